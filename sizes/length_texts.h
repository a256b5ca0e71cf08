#pragma once
// Lengths as written on the drawing: feet and inches in an imperial drawing, whole millimetres
// in a metric one, rounded as the display settings' rounding asks ("0.25", "0.50", "1.00").

// For example 150.6 gives 12-6½ with rounding "0.50" in an imperial drawing. The text stays valid
// until the next call (one buffer for this function); "?" for a length that is not a finite number.
const wchar_t* convertDoubleLengthToCString(double length);
