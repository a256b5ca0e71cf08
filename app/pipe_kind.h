#pragma once
#include <string>

class ziruzUvod;

// What a pipe is in words: its riser code (RN, DN, UP, TWIN_RN, TWIN_DN, TWIN_UP) when IsRN makes
// it a riser, else "main" (Line_Main 1), "branch line" (2) or "kind N".
std::string pipeKindName(const ziruzUvod& pipe);

// Whether a pipe answers a kind word of a selection: main, line, riser, a riser code, or a
// Line_Main number.
bool pipeIsOfKind(const ziruzUvod& pipe, const std::string& word);
