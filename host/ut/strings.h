#pragma once
#include "host/rx/error_status.h"

// Heap copies of wide strings, released with acutDelBuffer.
Acad::ErrorStatus acutNewString(const wchar_t* source, wchar_t*& copy);
// Replaces dest by a copy of source (dest's old buffer released first); a null source gives null.
Acad::ErrorStatus acutUpdString(const wchar_t* source, wchar_t*& dest);
void acutDelBuffer(wchar_t*& buffer);
