#pragma once

class ziruzUvod;
class AcGiViewportDraw;

// The diameter label, then the length label or, in info mode, the display information in its
// place, on layer "SPRKDATA" by layer colour, along the pipe in its reading direction. Selection
// markers start at firstMarker. The cut length and the length texts are refreshed first.
int drawPipeLabels(ziruzUvod* pipe, AcGiViewportDraw* draw, short firstMarker);
