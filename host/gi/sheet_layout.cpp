/*
 * Turns a sheet request and the drawing's extent into a SheetLayout by one of two paths. On paper,
 * lengths are worked out in millimetres and then converted to page units at the chosen resolution.
 * As a bare picture, the page units are fixed first and the page size follows from the request or
 * from the drawing. Both paths split a frame into a right-hand panel and a padded drawing area,
 * pick a scale (fitted, or from the requested ratio), and record the view centre and the
 * real-to-paper ratio. A request that cannot be met returns false with a one-line cause.
 */
#include "host/gi/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kMmPerInch = 25.4, kPointsPerInch = 72;
constexpr double kPaperMarginMm = 10;  // paper edge to border: what printers cannot reach
constexpr double kPaddingMm = 6;       // border to drawing
constexpr double kPanelWidthMm = 90;
constexpr double kSmallestAreaMm = 20;
constexpr double kDefaultDpi = 100;
constexpr double kPixelsPerMmWithoutPaper = 4;  // about 100 dpi
constexpr int kDefaultLongSide = 1600;

std::string millimetres(double w, double h)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f x %.0f mm", w, h);
    return text;
}

// The drawing's span on the view plane; a point or a straight line has no span one way.
double spanX(const DrawingExtent& e) { return e.empty ? 0 : e.hi.x - e.lo.x; }
double spanY(const DrawingExtent& e) { return e.empty ? 0 : e.hi.y - e.lo.y; }

// The largest scale that fits the drawing into the area, 1 for an empty drawing.
double fittingScale(const DrawingExtent& e, double width, double height)
{
    // A span of 0 on an axis sets no limit on that axis. If both spans are 0 (a point or an empty
    // drawing), the result is infinite and falls back to 1. A 200 × 100 span in a 100 × 100 area
    // gives min(0.5, 1) = 0.5.
    const double sx = spanX(e) > 0 ? width / spanX(e) : INFINITY;
    const double sy = spanY(e) > 0 ? height / spanY(e) : INFINITY;
    const double s = std::min(sx, sy);
    return std::isfinite(s) && s > 0 ? s : 1;
}

ViewPoint centreOf(const DrawingExtent& e)
{
    // An empty drawing is centred on the view plane's origin.
    return e.empty ? ViewPoint{0, 0} : ViewPoint{(e.lo.x + e.hi.x) / 2, (e.lo.y + e.hi.y) / 2};
}

bool fits(const DrawingExtent& e, double scale, double width, double height)
{
    // Tolerates 0.01% excess, so a scale from fittingScale still passes when rounding pushes span
    // times scale just past the side.
    constexpr double kSlack = 1.0001;
    return spanX(e) * scale <= width * kSlack && spanY(e) * scale <= height * kSlack;
}

// The panel along the right of the frame, and the drawing area left of it.
void splitFrame(const PageRect& frame, double panelWidth, double padding, SheetLayout& layout)
{
    // The panel takes the frame's full height with no padding. Padding shrinks only the drawing
    // area, on all four sides. Callers check that the resulting area is large enough.
    PageRect drawing = frame;
    if (panelWidth > 0) {
        layout.panel = {frame.right() - panelWidth, frame.y, panelWidth, frame.height};
        drawing.width -= panelWidth;
    }
    layout.drawing = {drawing.x + padding, drawing.y + padding, drawing.width - 2 * padding,
                      drawing.height - 2 * padding};
}

bool layOutPaper(const SheetRequest& r, const DrawingExtent& e, SheetLayout& layout, std::string& cause)
{
    // Only reached when the request has a paper; cadhostLayOutSheet chooses this path on that
    // condition.
    const PaperSize& paper = *r.paper;
    const bool furniture = r.panelHeightMm > 0;
    // Everything in millimetres first; the page units follow from the resolution.
    const PageRect frame{kPaperMarginMm, kPaperMarginMm, paper.widthMm - 2 * kPaperMarginMm,
                         paper.heightMm - 2 * kPaperMarginMm};
    // With furniture, the panel must fit the frame's height, and its width must still leave at
    // least the smallest drawing area.
    if (furniture && (r.panelHeightMm > frame.height || kPanelWidthMm + kSmallestAreaMm > frame.width)) {
        cause = paper.name + " is too small for the legend and title block";
        return false;
    }
    splitFrame(frame, furniture ? kPanelWidthMm : 0, kPaddingMm, layout);
    // A4 portrait: a 190 mm frame minus the 90 mm panel minus 12 mm of padding leaves 88 mm of
    // width, which passes.
    if (layout.drawing.width < kSmallestAreaMm || layout.drawing.height < kSmallestAreaMm) {
        cause = paper.name + " leaves no room for the drawing";
        return false;
    }
    // Millimetres on paper per drawing unit. A fixed ratio divides the unit's length: metres (1000
    // mm) at a ratio of 100 give 10 mm per unit.
    double mmPerUnit = r.scale.fit ? fittingScale(e, layout.drawing.width, layout.drawing.height)
                                   : e.unitMm / r.scale.ratio;
    if (!fits(e, mmPerUnit, layout.drawing.width, layout.drawing.height)) {
        cause = "at " + r.scale.text + " the drawing is " + millimetres(spanX(e) * mmPerUnit, spanY(e) * mmPerUnit) +
                ", more than the " + millimetres(layout.drawing.width, layout.drawing.height) + " " + paper.name +
                " has for it (use a larger paper or a smaller scale)";
        return false;
    }

    const double longSideInches = std::max(paper.widthMm, paper.heightMm) / kMmPerInch;
    // Vector pages use points, so u becomes 72 / 25.4 page units per millimetre.
    double dpi = kPointsPerInch;
    if (!r.vector) {
        dpi = r.dpi;
        if (dpi <= 0) {
            // Enough for the smallest text to be legible, within the largest picture.
            const double smallestMm = std::min(e.smallestText > 0 ? e.smallestText * mmPerUnit : INFINITY,
                                               r.smallestCaptionMm > 0 ? r.smallestCaptionMm : INFINITY);
            dpi = kDefaultDpi;
            if (std::isfinite(smallestMm) && smallestMm > 0)
                dpi = std::max(dpi, std::ceil(kLegibleTextPixels / smallestMm * kMmPerInch));
            // Keeps the long side within 10000 pixels. An A0 long side of 1189 mm is 46.81 inches,
            // which caps the dpi at floor(213.6) = 213.
            dpi = std::min(dpi, std::floor(kMaxRenderSide / longSideInches));
        }
        // Also rejects an explicit dpi that is too large. The negated comparison makes a NaN
        // product fail as well.
        if (!(longSideInches * dpi <= kMaxRenderSide)) {
            char text[160];
            std::snprintf(text, sizeof text, "%s at %.0f dpi is %.0f pixels long, more than %d", paper.name.c_str(),
                          dpi, longSideInches * dpi, kMaxRenderSide);
            cause = text;
            return false;
        }
        layout.dpi = dpi;
    }
    const double u = dpi / kMmPerInch;
    layout.unitsPerMm = u;
    // Raster pages are rounded to whole pixels; vector pages keep the paper's exact size in
    // points.
    layout.width = r.vector ? paper.widthMm * u : std::round(paper.widthMm * u);
    layout.height = r.vector ? paper.heightMm * u : std::round(paper.heightMm * u);
    layout.border = PageRect{frame.x * u, frame.y * u, frame.width * u, frame.height * u};
    // Converts the millimetre rectangles set above into page units.
    for (PageRect* rect : {&layout.drawing, &layout.panel})
        *rect = {rect->x * u, rect->y * u, rect->width * u, rect->height * u};
    layout.scale = mmPerUnit * u;
    layout.centre = centreOf(e);
    // Real length per paper length; for a fitted scale this reports the ratio actually chosen.
    layout.ratio = e.unitMm / mmPerUnit;
    return true;
}

bool layOutPicture(const SheetRequest& r, const DrawingExtent& e, SheetLayout& layout, std::string& cause)
{
    // Points for vector output, otherwise the given dpi converted to pixels per millimetre,
    // otherwise 4 pixels a millimetre.
    const double u = r.vector ? kPointsPerInch / kMmPerInch : r.dpi > 0 ? r.dpi / kMmPerInch : kPixelsPerMmWithoutPaper;
    layout.unitsPerMm = u;
    // Without a dpi, the reported value is 4 × 25.4 = 101.6.
    layout.dpi = r.vector ? 0 : u * kMmPerInch;
    const bool furniture = r.panelHeightMm > 0;
    // Without furniture there is neither panel nor padding, so the drawing fills the frame.
    const double panelWidth = furniture ? kPanelWidthMm * u : 0, padding = furniture ? kPaddingMm * u : 0;
    // 0 marks a fitted scale; otherwise page units per drawing unit.
    const double fixedScale = r.scale.fit ? 0 : e.unitMm / r.scale.ratio * u;

    double width = r.width, height = r.height;
    if (r.sizeToDrawing) {
        double scale = fixedScale;
        // A fitted scale draws the smallest text 12 pixels tall: a 0.5-unit text gives 24 pixels
        // per unit. A drawing without text is fitted instead into a 1600-pixel square less the
        // margins.
        if (!(scale > 0)) {
            // Legible text, or a picture of the usual size for a drawing without any.
            const double room = kDefaultLongSide - 2 * r.margin;
            scale = e.smallestText > 0 ? kLegibleTextPixels / e.smallestText : fittingScale(e, room, room);
        }
        // Page space besides the drawing. The page height is never less than the panel plus its
        // margins.
        const double extraWidth = 2 * r.margin + panelWidth + 2 * padding, extraHeight = 2 * r.margin + 2 * padding;
        auto pageWidth = [&](double s) { return spanX(e) * s + extraWidth; };
        auto pageHeight = [&](double s) {
            return std::max(spanY(e) * s + extraHeight, r.panelHeightMm * u + 2 * r.margin);
        };
        // An empty drawing gets a 1600 × 1200 page.
        if (e.empty) {
            width = kDefaultLongSide;
            height = kDefaultLongSide * 3 / 4;
        } else if (pageWidth(scale) > kMaxRenderSide || pageHeight(scale) > kMaxRenderSide) {
            // A fixed scale that is too large fails; a fitted scale is refitted into the largest
            // page instead.
            if (fixedScale > 0) {
                char text[160];
                std::snprintf(text, sizeof text, "at %s the picture would be %.0f x %.0f, more than %d a side",
                              r.scale.text.c_str(), pageWidth(scale), pageHeight(scale), kMaxRenderSide);
                cause = text;
                return false;
            }
            scale = fittingScale(e, kMaxRenderSide - extraWidth, kMaxRenderSide - extraHeight);
        }
        if (!e.empty) {
            width = std::ceil(pageWidth(scale));
            height = std::ceil(pageHeight(scale));
        }
    } else if (width < 1 || height < 1) {
        // One side given: the other follows the drawing's shape (4:3 for a drawing without one).
        const double extraWidth = 2 * r.margin + panelWidth + 2 * padding, extraHeight = 2 * r.margin + 2 * padding;
        // Width 1000 with no extras and a 200 × 100 drawing gives a ratio of 0.5 and a height of
        // 500. The max with 1 keeps the result positive when the extras exceed the given side.
        const double ratio = spanX(e) > 0 && spanY(e) > 0 ? spanY(e) / spanX(e) : 0.75;
        if (height < 1)
            height = std::ceil(std::max(width - extraWidth, 1.0) * ratio + extraHeight);
        else
            width = std::ceil(std::max(height - extraHeight, 1.0) / ratio + extraWidth);
    }
    // Whatever was asked for or derived, each side ends up a whole number from 1 to 10000.
    layout.width = std::clamp(std::round(width), 1.0, double(kMaxRenderSide));
    layout.height = std::clamp(std::round(height), 1.0, double(kMaxRenderSide));
    const PageRect frame{r.margin, r.margin, layout.width - 2 * r.margin, layout.height - 2 * r.margin};
    if (furniture) {
        // A border is drawn only around a page that has furniture.
        layout.border = frame;
        // The >= keeps the drawing area's width above zero once the panel and padding are taken
        // out.
        if (r.panelHeightMm * u > frame.height || panelWidth + padding * 2 >= frame.width) {
            cause = "the picture is too small for the legend and title block";
            return false;
        }
    }
    splitFrame(frame, panelWidth, padding, layout);
    layout.scale = fixedScale > 0 ? fixedScale : fittingScale(e, layout.drawing.width, layout.drawing.height);
    // A fixed scale can only be checked now, once the drawing area is known.
    if (fixedScale > 0 && !fits(e, fixedScale, layout.drawing.width, layout.drawing.height)) {
        cause = "at " + r.scale.text + " the drawing does not fit the picture";
        return false;
    }
    layout.centre = centreOf(e);
    // u turns the unit's millimetres into page units, so dividing by the scale gives real length
    // per page length.
    layout.ratio = e.unitMm * u / layout.scale;
    return true;
}
}  // namespace

bool cadhostLayOutSheet(const SheetRequest& request, const DrawingExtent& extent, SheetLayout& layout,
                        std::string& cause)
{
    // Resets every field, so nothing from an earlier layout survives, even on failure.
    layout = SheetLayout();
    return request.paper ? layOutPaper(request, extent, layout, cause) : layOutPicture(request, extent, layout, cause);
}
