#include "host/gi/scene_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kLineWidth = 1.0;

// Dash periods shorter than this are stretched so that the pattern stays visible, longer ones
// shrunk so that a dashed line still looks dashed.
constexpr double kShortestPeriod = 12.0, kLongestPeriod = 96.0;

using Item = ProjectedScene::Item;

// On/off lengths in pixels for cairo from a pattern of dashes (positive), gaps (negative) and
// dots (zero); false when there is nothing to dash.
bool pixelDashes(const std::vector<double>& pattern, double pixelsPerUnit, double* out, int& count, int capacity)
{
    double period = 0;
    for (double d : pattern)
        period += std::abs(d);
    if (!(period > 0) || !std::isfinite(period))
        return false;
    const double pixels = std::clamp(period * pixelsPerUnit, kShortestPeriod, kLongestPeriod) / period;
    count = 0;
    bool wantOn = true;
    for (double d : pattern) {
        const bool on = d >= 0;
        if (on != wantOn) {
            if (count == capacity)
                return false;
            out[count++] = 0;  // keeps on and off alternating
        }
        if (count == capacity)
            return false;
        out[count++] = on ? std::max(std::abs(d) * pixels, 1.0) : std::abs(d) * pixels;
        wantOn = !on;
    }
    if (count % 2) {
        if (count == capacity)
            return false;
        out[count++] = 0;
    }
    return true;
}

void appendPolyline(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit, double width)
{
    const ViewPoint* p = scene.points().data() + item.first;
    bool dot = true;
    for (uint32_t i = 1; i < item.count && dot; ++i)
        dot = p[i].x == p[0].x && p[i].y == p[0].y;
    // A polyline that stays on one spot (a drawing's point) shows as a dot of the line's width,
    // which butt caps would not paint.
    if (dot) {
        cairo_move_to(cr, fit.x(p[0]) - width / 2, fit.y(p[0]));
        cairo_line_to(cr, fit.x(p[0]) + width / 2, fit.y(p[0]));
        return;
    }
    cairo_move_to(cr, fit.x(p[0]), fit.y(p[0]));
    for (uint32_t i = 1; i < item.count; ++i)
        cairo_line_to(cr, fit.x(p[i]), fit.y(p[i]));
}

// Arcs go out as short chords, as many as keep them smooth at their size on the page; unlike a
// transformed cairo arc this also holds for circles seen edge-on.
void appendArc(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit)
{
    const ViewPoint* p = scene.points().data() + item.first;
    const ViewPoint c = p[0], u = p[1], v = p[2];
    const double radiusPixels = fit.scale() * std::max(std::hypot(u.x, u.y), std::hypot(v.x, v.y));
    const double fullTurn = std::clamp(8.0 + 4.0 * std::sqrt(radiusPixels), 8.0, 512.0);
    const int segments = std::max(2, static_cast<int>(std::ceil(fullTurn * std::abs(item.sweep) / (2 * kPi))));
    for (int i = 0; i <= segments; ++i) {
        const double t = item.sweep * i / segments;
        const ViewPoint q{c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)};
        if (i == 0)
            cairo_move_to(cr, fit.x(q), fit.y(q));
        else
            cairo_line_to(cr, fit.x(q), fit.y(q));
    }
    const bool fullCircle = std::abs(std::abs(item.sweep) - 2 * kPi) < 1e-12;
    if (item.arcType == kAcGiArcSector && !fullCircle)
        cairo_line_to(cr, fit.x(c), fit.y(c));
    if (item.arcType != kAcGiArcSimple || fullCircle)
        cairo_close_path(cr);
}

void paintFace(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit)
{
    const ViewPoint* p = scene.points().data() + item.first;
    for (uint32_t loop = 0; loop < item.extraCount; ++loop) {
        const uint32_t size = scene.loopSizes()[item.extra + loop];
        cairo_move_to(cr, fit.x(p[0]), fit.y(p[0]));
        for (uint32_t i = 1; i < size; ++i)
            cairo_line_to(cr, fit.x(p[i]), fit.y(p[i]));
        cairo_close_path(cr);
        p += size;
    }
    cairo_set_source_rgb(cr, item.red, item.green, item.blue);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Outlining in the fill colour closes the hairline seams between neighbouring faces.
    cairo_fill_preserve(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
}

void addText(const ProjectedScene& scene, const Item& item, const PageFit& fit, std::vector<PageText>& texts)
{
    const ViewPoint* p = scene.points().data() + item.first;
    const double s = fit.scale();
    PageText text;
    text.xx = s * p[1].x;
    text.yx = -s * p[1].y;
    text.xy = s * p[2].x;
    text.yy = -s * p[2].y;
    text.x0 = fit.x(p[0]);
    text.y0 = fit.y(p[0]);
    // Text seen edge-on, or too small to read, leaves nothing legible; a singular matrix would
    // also put the cairo context in an error state for the rest of the page.
    const double det = text.xx * text.yy - text.xy * text.yx;
    const double emPixels = text.emSize();
    if (!(std::abs(det) > 1e-3 * emPixels * emPixels) || emPixels < 1.0)
        return;
    text.utf8 = scene.texts().substr(item.extra, item.extraCount);
    text.red = item.red;
    text.green = item.green;
    text.blue = item.blue;
    texts.push_back(std::move(text));
}

// The pending run of strokes sharing one colour and dash pattern. A run is kept short: cairo
// strokes a path as one polygon, and a huge one with many crossings is slower than many small.
constexpr int kLongestRun = 64;

struct StrokeRun {
    bool open = false;
    int length = 0;
    float red = 0, green = 0, blue = 0;
    const std::vector<double>* dashes = nullptr;
    float dashScale = 1, widthMm = 0;
    double width = kLineWidth;

    bool matches(const Item& item) const
    {
        return open && length < kLongestRun && item.red == red && item.green == green && item.blue == blue &&
               item.dashes == dashes && item.dashScale == dashScale && item.widthMm == widthMm;
    }
    void flush(cairo_t* cr)
    {
        if (open)
            cairo_stroke(cr);
        open = false;
    }
    void start(cairo_t* cr, const Item& item, double pixelsPerUnit, double unitsPerMm)
    {
        open = true;
        length = 0;
        red = item.red;
        green = item.green;
        blue = item.blue;
        dashes = item.dashes;
        dashScale = item.dashScale;
        widthMm = item.widthMm;
        // A lineweight as wide as it prints, never thinner than the thinnest line.
        width = std::max(kLineWidth, item.widthMm * unitsPerMm);
        cairo_set_line_width(cr, width);
        cairo_set_source_rgb(cr, red, green, blue);
        double lengths[32];
        int count = 0;
        if (dashes && pixelDashes(*dashes, pixelsPerUnit * dashScale, lengths, count, 32))
            cairo_set_dash(cr, lengths, count, 0);
        else
            cairo_set_dash(cr, nullptr, 0, 0);
    }
};
}  // namespace

PageFit::PageFit(const ProjectedScene& scene, int width, int height, double margin)
{
    const double usableWidth = std::max(1.0, width - 2 * margin), usableHeight = std::max(1.0, height - 2 * margin);
    ViewPoint centre{0, 0};
    if (!scene.isEmpty()) {
        const ViewPoint lo = scene.boundsMin(), hi = scene.boundsMax();
        centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
        const double spanX = hi.x - lo.x, spanY = hi.y - lo.y;
        // A drawing that is a single point or a straight line fits by the span it has.
        const double sx = spanX > 0 ? usableWidth / spanX : INFINITY;
        const double sy = spanY > 0 ? usableHeight / spanY : INFINITY;
        m_scale = std::min(sx, sy);
        if (!std::isfinite(m_scale) || !(m_scale > 0))
            m_scale = 1;
    }
    m_offsetX = width / 2.0 - m_scale * centre.x;
    m_offsetY = height / 2.0 + m_scale * centre.y;
}

PageFit::PageFit(double scale, ViewPoint centre, double pageX, double pageY)
    : m_scale(scale), m_offsetX(pageX - scale * centre.x), m_offsetY(pageY + scale * centre.y)
{
}

void cadhostPaintScene(cairo_t* cr, const ProjectedScene& scene, const PageFit& fit, std::vector<PageText>& texts,
                       double unitsPerMm)
{
    cairo_set_line_width(cr, kLineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    StrokeRun run;
    for (uint32_t index : scene.paintOrder()) {
        const Item& item = scene.items()[index];
        switch (item.kind) {
        case ProjectedScene::ItemKind::kPolyline:
        case ProjectedScene::ItemKind::kArc:
            if (!run.matches(item)) {
                run.flush(cr);
                run.start(cr, item, fit.scale(), unitsPerMm);
            }
            ++run.length;
            if (item.kind == ProjectedScene::ItemKind::kPolyline)
                appendPolyline(cr, scene, item, fit, run.width);
            else
                appendArc(cr, scene, item, fit);
            break;
        case ProjectedScene::ItemKind::kFace:
            run.flush(cr);
            cairo_set_line_width(cr, kLineWidth);
            paintFace(cr, scene, item, fit);
            break;
        case ProjectedScene::ItemKind::kText:
            addText(scene, item, fit, texts);
            break;
        }
    }
    run.flush(cr);
}
