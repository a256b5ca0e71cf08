#pragma once
#include <cstdint>

struct GiRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const GiRgb&) const = default;
};

// The 256-entry colour index palette: 1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta,
// 7 white, 8 and 9 greys, 10..249 a wheel of 24 hues in steps of 15 degrees, each with five
// brightnesses in full and pale tones, 250..255 greys. Indices outside 1..255 give white (7).
GiRgb cadhostPaletteColor(uint16_t index);

// The palette index a primitive is drawn in: 256 (by layer) takes the layer's colour, 0 (by
// block) and anything else outside 1..255 is drawn as 7.
uint16_t cadhostResolveColorIndex(uint16_t color, uint16_t layerColor);
