#pragma once
// A pipe's outside diameter, from the installed table file's size columns.

// The outside diameter of the size text (the compact inch text in an imperial drawing, the
// metric size in a metric one), in drawing units; fallback when the file or the size is missing.
double getAcSizeFlOutsideDiameter(const wchar_t* sizeText, double fallback);
