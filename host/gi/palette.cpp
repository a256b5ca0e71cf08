/*
 * Builds the 256-entry colour index table on first use and maps indices to RGB. Entries 0 to 9 are
 * fixed, 10 to 249 come from wheelColor, and 250 to 255 are greys.
 */
#include "host/gi/palette.h"

#include <array>

namespace {
// Entries 10..249: hue (index - 10) / 10 * 15 degrees; within a group of ten the even entries are
// full tones and the odd ones pale (their weakest channel at half the brightness), at these
// brightnesses.
constexpr int kWheelBrightness[5] = {255, 165, 127, 76, 38};

GiRgb wheelColor(int index)
{
    // Index 23: hueStep 1, shade 3, high is kWheelBrightness[1] = 165, and low is 82 because shade
    // is odd. Sector 0 with fraction 0.25 gives rising 82 + int(83 × 0.25) = 102, so the colour is
    // RGB (165, 102, 82).
    const int hueStep = (index - 10) / 10;  // 0..23
    const int shade = (index - 10) % 10;
    const int high = kWheelBrightness[shade / 2];
    const int low = (shade % 2) ? high / 2 : 0;
    const int sector = hueStep / 4;  // 60 degree sectors
    // Each 60-degree sector holds four 15-degree steps; rising climbs from low towards high across
    // it, and falling drops the other way.
    const double fraction = (hueStep % 4) / 4.0;
    const int rising = low + static_cast<int>((high - low) * fraction);
    const int falling = low + static_cast<int>((high - low) * (1.0 - fraction));
    int r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = high; g = rising; b = low; break;
    case 1: r = falling; g = high; b = low; break;
    case 2: r = low; g = high; b = rising; break;
    case 3: r = low; g = falling; b = high; break;
    case 4: r = rising; g = low; b = high; break;
    // Sector 5, hue steps 20 to 23.
    default: r = high; g = low; b = falling; break;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

std::array<GiRgb, 256> buildPalette()
{
    std::array<GiRgb, 256> palette{};
    const GiRgb standard[10] = {{255, 255, 255}, {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                {0, 0, 255},     {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        palette[i] = standard[i];
    for (int i = 10; i < 250; ++i)
        palette[i] = wheelColor(i);
    const uint8_t greys[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i)
        palette[250 + i] = {greys[i], greys[i], greys[i]};
    return palette;
}
}  // namespace

GiRgb cadhostPaletteColor(uint16_t index)
{
    // A function-local static, so it is built once, on first call, with thread-safe
    // initialization.
    static const std::array<GiRgb, 256> palette = buildPalette();
    // Index 0 and anything above 255 return entry 7.
    return (index >= 1 && index <= 255) ? palette[index] : palette[7];
}

uint16_t cadhostResolveColorIndex(uint16_t color, uint16_t layerColor)
{
    // The layer's colour is range-checked too, so an out-of-range layer colour also becomes 7.
    if (color == 256)
        color = layerColor;
    return (color >= 1 && color <= 255) ? color : 7;
}
