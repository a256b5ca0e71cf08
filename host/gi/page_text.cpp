/*
 * Renders PageText items either through cairo or as SVG markup, with the same em size and halo
 * width on both paths. Cairo draws each string with a one-unit font under the text's own matrix.
 * SVG puts the em into font-size and divides it out of the matrix. Halos are painted first, in the
 * background colour, so the fill lies over them.
 */
#include "host/gi/page_text.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Halo width as a share of the em, and its floor in page units.
constexpr double kHaloEms = 0.16;
constexpr double kThinnestHalo = 2.0;  // page units, both sides together

std::string svgColor(double r, double g, double b)
{
    char text[32];
    // Channels in 0..1 are rounded to 0..255 and written as two hex digits each: 1, 0.5, 0 gives
    // #ff8000.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(r * 255)),
                  static_cast<int>(std::lround(g * 255)), static_cast<int>(std::lround(b * 255)));
    return text;
}

std::string number(double v)
{
    char text[32];
    // Three decimals, then trailing zeros and a bare dot are stripped: 2.500 becomes "2.5" and
    // 10.000 becomes "10". Values within 5e-4 of zero print as "0" rather than "-0".
    std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
}
}  // namespace

// The longer of the transformed x and y unit vectors: xx=3, yx=4 gives 5.
double PageText::emSize() const { return std::max(std::hypot(xx, yx), std::hypot(xy, yy)); }

double pageTextHaloEms(const PageText& text)
{
    const double em = text.emSize();
    // For an em of 5 page units, 2/5 = 0.4 em beats 0.16; for an em of 20, 0.1 loses to 0.16. An
    // em of zero falls back to 0.16.
    return em > 0 ? std::max(kHaloEms, kThinnestHalo / em) : kHaloEms;
}

void cadhostPaintTexts(cairo_t* cr, const std::vector<PageText>& texts, GiRgb background)
{
    cairo_save(cr);
    cairo_select_font_face(cr, kPictureFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // A one-unit font under the text's matrix makes one glyph unit equal one em on the page.
    cairo_set_font_size(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Clears any dash pattern the caller left, so halos are stroked solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (const PageText& text : texts) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, text.xx, text.yx, text.xy, text.yy, text.x0, text.y0);
        cairo_save(cr);
        cairo_transform(cr, &m);
        if (text.halo) {
            cairo_move_to(cr, 0, 0);
            // The halo is the stroked outline of the glyph path. Its line width is set under the
            // text's transform, so it is measured in ems.
            cairo_text_path(cr, text.utf8.c_str());
            cairo_set_source_rgb(cr, background.r / 255.0, background.g / 255.0, background.b / 255.0);
            cairo_set_line_width(cr, pageTextHaloEms(text));
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, text.red, text.green, text.blue);
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, text.utf8.c_str());
        // The path is not part of the state cairo_restore brings back, so it is cleared before the
        // next text.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

std::string cadhostSvgTexts(const std::vector<PageText>& texts, GiRgb background)
{
    std::string out = "<g font-family=\"" + std::string(kPictureFont) + "\" stroke-linejoin=\"round\">\n";
    const std::string halo = svgColor(background.r / 255.0, background.g / 255.0, background.b / 255.0);
    for (const PageText& text : texts) {
        // The size goes to font-size and the matrix keeps only direction and shear, which
        // renderers with a smallest font size handle better than a one-unit font.
        const double em = text.emSize();
        // A zero or NaN em would divide by zero below, so such texts are left out of the SVG.
        if (!(em > 0))
            continue;
        out += "<text xml:space=\"preserve\" font-size=\"" + number(em) + "\" transform=\"matrix(" +
               number(text.xx / em) + " " + number(text.yx / em) + " " + number(text.xy / em) + " " +
               number(text.yy / em) + " " + number(text.x0) + " " + number(text.y0) + ")\" fill=\"" +
               svgColor(text.red, text.green, text.blue) + "\"";
        if (text.halo)
            out += " stroke=\"" + halo + "\" stroke-width=\"" + number(pageTextHaloEms(text) * em) +
                   "\" paint-order=\"stroke\"";
        out += ">";
        appendEscaped(out, text.utf8);
        out += "</text>\n";
    }
    out += "</g>\n";
    return out;
}
