#pragma once
#include <string>
#include <string_view>

class AcDbDatabase;

// How large the drawing lies on paper: fitted to the room there is, or a fixed ratio of real
// length to paper length in the drawing's own units (96 for 1/8" = 1'-0", 100 for 1:100).
struct DrawingScale {
    bool fit = true;
    double ratio = 0;
    std::string text;  // as the user wrote it, for the title block
};

// Reads "fit", a ratio "1:100" (or "2:1"), or an architectural or engineering scale such as
// 1/8"=1'-0", 3/16"=1', 1-1/2"=1'-0" or 1"=20' (blanks allowed around the parts). False,
// leaving scale unchanged, for anything else or a ratio outside 1/1000 to 1,000,000.
bool cadhostParseScale(std::string_view text, DrawingScale& scale);

// The drawing unit in millimetres, as the module reads the units: an imperial drawing (USERR1 at
// most 1) is drawn in inches, a metric one (USERR1 above 1, e.g. 25.4) in millimetres.
double cadhostDrawingUnitMm(const AcDbDatabase* db);
