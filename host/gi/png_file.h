#pragma once
#include <string>

// Writes an opaque picture held as rows of 0x00RRGGBB words (cairo's RGB24 layout, stride bytes
// from one row to the next) to a PNG file at the fastest compression level: a drawing is mostly
// background, which even that level packs tightly, and the encoder is otherwise a large share of
// a big picture's time. False with the cause in *cause; a failure leaves a file to be removed.
bool cadhostWritePngRows(const std::string& path, const unsigned char* rows, int width, int height, int stride,
                         std::string* cause);
