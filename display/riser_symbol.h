#pragma once

class ziruzUvod;
class AcGiCommonDraw;

// A vertical riser seen from above: concentric circles or arcs at the start point by the symbol
// number, a ring for generated components, two text lines with the kind tag, size and lengths,
// a tiny point circle, and a dashed line to the twin riser drawn once per pair.
void drawRiserSymbol(ziruzUvod* pipe, AcGiCommonDraw* draw);
