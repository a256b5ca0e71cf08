#pragma once
#include <cstddef>
#include <string>

class AcDbDatabase;
class Console;

// What a large layout holds, for the summary.
struct LargeLayoutCounts {
    size_t pipes = 0;
    size_t risers = 0;
    size_t zones = 0;
};

// Lays out about `pipes` pipes (within twenty) in the drawing, which must be the working one:
// zones side by side, each a feed riser and feed main, a cross main in ten-foot segments with
// branch lines to both sides whose sizes step down away from it, a sprinkler nipple at the end
// of every branch segment (riser, drop and up nipples with symbols 0 to 3, and a linked twin
// pair in every zone), a drain and an auxiliary pipe; labelled as the sample layout; imperial
// units.
LargeLayoutCounts buildLargeLayout(AcDbDatabase* db, size_t pipes);

// `cadhost demo --pipes N`: builds the large layout and saves it as demo.cadb and demo.dxf in
// the folder, with a one-line summary; the commands then try it at scale. Answers the program's
// exit status.
int runLargeDemo(Console& console, const std::string& outDir, size_t pipes);
