#pragma once
#include <cstddef>

class AcDbDatabase;

// What the sample layout holds, for the summary.
struct DemoLayoutCounts {
    size_t pipes = 0;
    size_t risers = 0;
    size_t companions = 0;
};

// Builds the sample layout in the drawing, which must be the working one: a cross main, branch
// lines of several sizes with cut-backs and take-outs, risers of kinds RN, DN and UP with symbols
// 0 to 3, a twin pair, a generated-component riser, a pipe with a hydraulic error, a kind-6
// pipe, and a pipe with its ground line and block; imperial units.
DemoLayoutCounts buildDemoLayout(AcDbDatabase* db);
