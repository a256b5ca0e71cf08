#pragma once
#include <string_view>

// The length of a line of text along its baseline as pictures draw it (the picture font,
// page_text.h), in drawing units: for a text of the given cap height and width factor.
// Measured without hinting, so it is the same at every size.
double cadhostTextWidth(std::wstring_view text, double height, double widthFactor = 1.0);

// How far the picture font reaches below the baseline, as a share of the cap height (DejaVu
// Sans: a descent of 0.236 em under a cap height of 0.729 em).
inline constexpr double kTextDescentPerHeight = 0.236 / 0.729;

// cairo and the font library keep caches for the life of the process, which leak checkers report
// at exit; whatever measures or draws text registers their release then (once).
void cadhostReleaseFontCachesAtExit();
