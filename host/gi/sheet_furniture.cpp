/*
 * Paints the sheet's border, the legend in the right-hand panel and the title block with cairo,
 * sizing every part in millimetres times the layout's unitsPerMm. Lines are stroked at once in the
 * ink colour. Each text is only added to the caller's texts vector as a PageText, so it is painted
 * later, by whoever consumes that vector. sheetPanelHeightMm sums the same constants the painter
 * lays out with, so a panel that reserves that height has room for the legend at its top and the
 * title block at its bottom. Legend samples go through cadhostPaintScene, clipped to their own
 * cell.
 */
#include "host/gi/sheet_furniture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "host/gi/scene_painter.h"

namespace {
// Sizes in millimetres on the sheet; texts by their cap height.
constexpr double kPadMm = 4;
constexpr double kHeadingMm = 4, kTitleMm = 5, kCaptionMm = 2.5;
constexpr double kLegendRowMm = 10, kSampleWidthMm = 30, kSampleHeightMm = 8;
constexpr double kTitleRowMm = 6, kTitleRows = 5;
constexpr double kFrameLineMm = 0.5, kRuleLineMm = 0.25;

// Pad, heading, pad, then one row per entry; no rows gives 0, so no padding is reserved either.
// Three rows: 4 + 4 + 4 + 30 = 42 mm.
double legendHeightMm(size_t rows) { return rows ? kPadMm + kHeadingMm + kPadMm + rows * kLegendRowMm : 0; }
// Pad, title, pad, five 6 mm rows, pad: 4 + 5 + 4 + 30 + 4 = 47 mm. The painter measures the title
// block's top up from the panel bottom by this same height.
double titleHeightMm() { return kPadMm + kTitleMm + kPadMm + kTitleRows * kTitleRowMm + kPadMm; }

struct Ink {
    float red, green, blue;
};

// One horizontal line of text with its baseline starting at (x, y), shrunk to fit maxWidth.
void addLine(cairo_t* cr, std::vector<PageText>& texts, const std::string& utf8, double x, double y, double capHeight,
             double maxWidth, Ink ink)
{
    // An empty string adds no text, so an empty title-block value leaves its slot blank.
    if (utf8.empty())
        return;
    double em = capHeight / ProjectedScene::kCapHeightPerEm;
    cairo_text_extents_t extents;
    cairo_save(cr);
    cairo_select_font_face(cr, kPictureFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Measured at a fixed size of 100 and scaled linearly to em; save and restore keep this font
    // from affecting anything drawn later on the context.
    cairo_set_font_size(cr, 100.0);
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_restore(cr);
    const double width = extents.x_advance / 100.0 * em;
    // Only shrinks: text 60 units wide in a 40-unit slot gets em times 2/3, while narrower text
    // keeps the cap height it was asked for.
    if (width > maxWidth && width > 0)
        em *= maxWidth / width;
    PageText text;
    text.utf8 = utf8;
    // Equal scale on both axes and no shear gives upright, unrotated text.
    text.xx = text.yy = em;
    text.x0 = x;
    text.y0 = y;
    text.red = ink.red;
    text.green = ink.green;
    text.blue = ink.blue;
    text.halo = false;
    texts.push_back(std::move(text));
}

void strokeRect(cairo_t* cr, const PageRect& r, double width)
{
    cairo_set_line_width(cr, width);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_stroke(cr);
}

void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, double width)
{
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// The samples of one line, centred on their origin in the cell, at the drawing's scale or
// smaller when they would not fit; clipped to the cell.
void paintSamples(cairo_t* cr, const ProjectedScene& samples, const PageRect& cell, double drawingScale,
                  double unitsPerMm)
{
    // A scene with no samples paints nothing, and the cell stays empty.
    if (samples.isEmpty())
        return;
    const ViewPoint lo = samples.boundsMin(), hi = samples.boundsMax();
    // The height about the origin that holds every sample, and the scale that fits it in the
    // cell; samples longer than the cell are cut at its ends.
    const double halfHeight = std::max(std::abs(lo.y), std::abs(hi.y));
    double scale = drawingScale;
    // Only the vertical extent limits the scale. For example, an 8 mm cell, samples reaching 10
    // units from the origin and a drawing scale of 1 mm per unit give min(1, 0.8 × 8 / 20) = 0.32.
    // Flat samples (halfHeight 0) keep the drawing's scale.
    if (halfHeight > 0)
        scale = std::min(scale, 0.8 * cell.height / (2 * halfHeight));
    // The clip lives inside save and restore, so it ends with this cell.
    cairo_save(cr);
    cairo_rectangle(cr, cell.x, cell.y, cell.width, cell.height);
    cairo_clip(cr);
    std::vector<PageText> ignored;  // the samples' own labels are left out
    // The samples' origin lands on the cell centre.
    cadhostPaintScene(cr, samples, PageFit(scale, {0, 0}, cell.x + cell.width / 2, cell.y + cell.height / 2), ignored,
                      unitsPerMm);
    cairo_restore(cr);
}
}  // namespace

double sheetPanelHeightMm(size_t legendRows, bool titleBlock)
{
    const double legend = legendHeightMm(legendRows), title = titleBlock ? titleHeightMm() : 0;
    // A pad separates the legend from the title block only when both are present. Three legend
    // rows and a title block: 42 + 47 + 4 = 93 mm.
    return legend + title + (legend > 0 && title > 0 ? kPadMm : 0);
}

double sheetSmallestCaptionMm() { return kCaptionMm; }

void cadhostPaintSheetFurniture(cairo_t* cr, const SheetLayout& layout, const std::vector<LegendEntry>& legend,
                                const std::optional<TitleBlock>& titleBlock, const std::string& sheetText,
                                const std::string& scaleText, GiRgb inkColor, std::vector<PageText>& texts)
{
    const double u = layout.unitsPerMm;
    const Ink ink{inkColor.r / 255.0f, inkColor.g / 255.0f, inkColor.b / 255.0f};
    cairo_save(cr);
    cairo_set_source_rgb(cr, ink.red, ink.green, ink.blue);
    // Clears any dash pattern left on the context, so frame and rule lines come out solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (layout.border)
        strokeRect(cr, *layout.border, kFrameLineMm * u);
    const PageRect& panel = layout.panel;
    // Without a panel only the border is drawn; the restore balances the save above before the
    // early return.
    if (panel.isEmpty()) {
        cairo_restore(cr);
        return;
    }
    // A frame-weight line down the panel's left edge separates it from the drawing area.
    strokeLine(cr, panel.x, panel.y, panel.x, panel.bottom(), kFrameLineMm * u);
    const double left = panel.x + kPadMm * u, textWidth = panel.width - 2 * kPadMm * u;

    if (!legend.empty()) {
        // y is a text baseline: the heading's cap height sits one pad below the panel top.
        double y = panel.y + (kPadMm + kHeadingMm) * u;
        addLine(cr, texts, "LEGEND", left, y, kHeadingMm * u, textWidth, ink);
        y += kPadMm * u;
        for (const LegendEntry& entry : legend) {
            // The 8 mm sample cell is centred in its 10 mm row, 1 mm below the row top.
            // entry.samples is dereferenced, so every entry must carry a non-null scene.
            const PageRect cell{left, y + (kLegendRowMm - kSampleHeightMm) / 2 * u, kSampleWidthMm * u,
                                kSampleHeightMm * u};
            paintSamples(cr, *entry.samples, cell, layout.scale, u);
            cairo_set_source_rgb(cr, ink.red, ink.green, ink.blue);
            const double captionX = cell.right() + kPadMm * u;
            // The baseline sits (10 + 2.5) / 2 = 6.25 mm below the row top, so the 2.5 mm cap
            // height spans 3.75 to 6.25 mm, centred in the row. The caption may use whatever width
            // is left up to the panel's right pad.
            addLine(cr, texts, entry.caption, captionX, y + (kLegendRowMm + kCaptionMm) / 2 * u, kCaptionMm * u,
                    panel.right() - kPadMm * u - captionX, ink);
            y += kLegendRowMm * u;
        }
    }

    if (titleBlock) {
        // The title block is anchored to the panel bottom, so the legend's length does not move
        // it.
        const double top = panel.bottom() - titleHeightMm() * u;
        strokeLine(cr, panel.x, top, panel.right(), top, kFrameLineMm * u);
        double y = top + (kPadMm + kTitleMm) * u;
        addLine(cr, texts, titleBlock->title, left, y, kTitleMm * u, textWidth, ink);
        y += kPadMm * u;
        strokeLine(cr, panel.x, y, panel.right(), y, kRuleLineMm * u);
        // Scale and Sheet come from the caller's strings; the other rows come from the title
        // block.
        const std::pair<const char*, std::string> rows[] = {{"Drawing", titleBlock->drawing},
                                                            {"Date", titleBlock->date},
                                                            {"Scale", scaleText},
                                                            {"Sheet", sheetText},
                                                            {"View", titleBlock->view}};
        // Values start in a column 20 mm in; names are held to 18 mm, which keeps a 2 mm gap
        // before the values.
        const double valueX = left + 20 * u;
        for (const auto& [name, value] : rows) {
            // Each row first moves down 6 mm, then sets its baseline (6 − 2.5) / 2 = 1.75 mm above
            // the row bottom, which centres the caption's cap height in the row.
            y += kTitleRowMm * u;
            addLine(cr, texts, name, left, y - (kTitleRowMm - kCaptionMm) / 2 * u, kCaptionMm * u, 18 * u, ink);
            addLine(cr, texts, value, valueX, y - (kTitleRowMm - kCaptionMm) / 2 * u, kCaptionMm * u,
                    panel.right() - kPadMm * u - valueX, ink);
        }
    }
    cairo_restore(cr);
}
