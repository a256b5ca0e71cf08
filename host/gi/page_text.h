#pragma once
#include <string>
#include <vector>

#include "host/gi/palette.h"

typedef struct _cairo cairo_t;

// The one font of every picture (Debian package fonts-dejavu-core).
inline constexpr const char* kPictureFont = "DejaVu Sans";

// A line of text placed on the page. Glyph space (one unit an em, y down, the baseline's start
// at the origin) maps to the page by x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct PageText {
    std::string utf8;
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
    float red = 0, green = 0, blue = 0;
    bool halo = true;  // a thin outline in the background colour keeps it legible over lines

    // The size of an em on the page.
    double emSize() const;
};

// The halo's width in ems, both sides together: 0.16 em, and never under two page units.
double pageTextHaloEms(const PageText& text);

// Paints the texts in order, each as a whole string (PDF keeps them as text), halo first.
void cadhostPaintTexts(cairo_t* cr, const std::vector<PageText>& texts, GiRgb background);

// The texts as SVG <text> elements in one group, halos as a stroke painted under the fill.
std::string cadhostSvgTexts(const std::vector<PageText>& texts, GiRgb background);
