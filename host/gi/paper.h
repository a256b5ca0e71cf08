#pragma once
#include <string>
#include <string_view>

// A sheet of paper: its name as the user will read it and its size in millimetres, width first
// as the sheet lies.
struct PaperSize {
    std::string name;
    double widthMm = 0;
    double heightMm = 0;
};

// Reads a paper: a named size, ISO A4 to A0 or ARCH A to E ("A1", "ARCH D", "archd", "arch-d";
// landscape unless "portrait" follows, as in "A4 portrait" or "a4-portrait"), or a custom size
// "WxH" with a unit (mm, cm or in, e.g. "420x297mm", "11x17in"), which lies as given. Case is
// ignored. False, leaving paper unchanged, for anything else or a side outside 10 mm to 10 m.
bool cadhostParsePaper(std::string_view text, PaperSize& paper);
