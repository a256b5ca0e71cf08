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

// Moves to a point on the page, then draws to each of the others.
void appendPath(cairo_t* cr, const ViewPoint* p, uint32_t count, const PageFit& fit)
{
    cairo_move_to(cr, fit.x(p[0]), fit.y(p[0]));
    for (uint32_t i = 1; i < count; ++i)
        cairo_line_to(cr, fit.x(p[i]), fit.y(p[i]));
}

// A dot as wide as the line where a primitive shrinks to a point, which butt caps would not paint.
void appendDot(cairo_t* cr, ViewPoint p, const PageFit& fit, double width = kLineWidth)
{
    cairo_move_to(cr, fit.x(p) - width / 2, fit.y(p));
    cairo_line_to(cr, fit.x(p) + width / 2, fit.y(p));
}

void appendPolyline(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit, double width)
{
    const ViewPoint* p = scene.points().data() + item.first;
    bool dot = true;
    for (uint32_t i = 1; i < item.count && dot; ++i)
        dot = p[i].x == p[0].x && p[i].y == p[0].y;
    // A polyline that stays on one spot (a drawing's point) shows as a dot.
    if (dot)
        appendDot(cr, p[0], fit, width);
    else
        appendPath(cr, p, item.count, fit);
}

// Clipped to the page (the clip's extents): the part of the line inside, if any.
void appendRay(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit)
{
    const ViewPoint* p = scene.points().data() + item.first;
    const double bx = fit.x(p[0]), by = fit.y(p[0]), dx = fit.scale() * p[1].x, dy = -fit.scale() * p[1].y;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    double lo = item.extra ? -INFINITY : 0, hi = INFINITY;
    // Each side of the page narrows the range of the line's parameter (Liang and Barsky).
    auto keep = [&](double step, double room) {
        if (step == 0)
            return room >= 0;
        const double t = room / step;
        if (step < 0)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
        return lo <= hi;
    };
    if (!keep(-dx, bx - x1) || !keep(dx, x2 - bx) || !keep(-dy, by - y1) || !keep(dy, y2 - by) ||
        !std::isfinite(lo) || !std::isfinite(hi))
        return;
    cairo_move_to(cr, bx + dx * lo, by + dy * lo);
    cairo_line_to(cr, bx + dx * hi, by + dy * hi);
}

// Arcs go out as short chords, as many as keep them smooth at their size on the page; unlike a
// transformed cairo arc this also holds for circles seen edge-on. One under a pixel across is a dot.
void appendArc(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit)
{
    const ViewPoint* p = scene.points().data() + item.first;
    const ViewPoint c = p[0], u = p[1], v = p[2];
    const double radiusPixels = fit.scale() * std::max(std::hypot(u.x, u.y), std::hypot(v.x, v.y));
    if (radiusPixels < 0.5) {
        appendDot(cr, c, fit);
        return;
    }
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

// Twice the signed area of a loop on the view plane (counter-clockwise positive).
double signedArea(const ViewPoint* p, uint32_t count)
{
    double area = 0;
    for (uint32_t i = 0, j = count - 1; i < count; j = i++)
        area += (p[j].x - p[i].x) * (p[j].y + p[i].y);
    return area;
}

// A face of one loop that turns one way and goes round once. Such faces of one colour can share a
// path filled by the non-zero rule once all run the same way round, which paints their union.
bool isConvexLoop(const Item& item, const ProjectedScene& scene)
{
    if (item.extraCount != 1 || item.count < 3)
        return false;
    const ViewPoint* p = scene.points().data() + item.first;
    const uint32_t n = item.count;
    int turn = 0, xFlips = 0;
    double lastDx = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const ViewPoint a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int sign = (cross > 0) - (cross < 0);
        if (sign != 0) {
            if (turn != 0 && sign != turn)
                return false;
            turn = sign;
        }
        const double dx = b.x - a.x;
        if (dx != 0) {
            xFlips += lastDx != 0 && (dx > 0) != (lastDx > 0);
            lastDx = dx;
        }
    }
    return turn != 0 && xFlips <= 2;
}

void appendConvexFace(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit)
{
    const ViewPoint* p = scene.points().data() + item.first;
    if (signedArea(p, item.count) >= 0) {
        appendPath(cr, p, item.count, fit);
    } else {
        cairo_move_to(cr, fit.x(p[item.count - 1]), fit.y(p[item.count - 1]));
        for (uint32_t i = item.count - 1; i-- > 0;)
            cairo_line_to(cr, fit.x(p[i]), fit.y(p[i]));
    }
    cairo_close_path(cr);
}

// A face with holes, or one that is not convex, is filled alone by the even-odd rule.
void appendFace(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageFit& fit)
{
    const ViewPoint* p = scene.points().data() + item.first;
    for (uint32_t loop = 0; loop < item.extraCount; ++loop) {
        const uint32_t size = scene.loopSizes()[item.extra + loop];
        appendPath(cr, p, size, fit);
        cairo_close_path(cr);
        p += size;
    }
}

// The page vectors of a text: x0, y0 where its baseline starts, xx, yx one em along it, xy, yy
// one em down its glyphs.
PageText placedText(const ProjectedScene& scene, const Item& item, const PageFit& fit)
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
    return text;
}

// Cap heights on the page, in pixels: below the first a text is left out (its glyphs would be a
// smudge, and its halo would blot out what lies under it); below the second it cannot be read
// and shows as a line where it lies.
constexpr double kSmallestShownCap = 1.5, kSmallestLegibleCap = 3.0;

// What a text comes to on the page: nothing (edge-on, or too small to show), a line along the
// middle of its capitals (too small to read), or glyphs.
enum class TextShape { kNone, kLine, kGlyphs };

TextShape textShape(const PageText& text)
{
    // A singular matrix would also put the cairo context in an error state for the rest of the page.
    const double det = text.xx * text.yy - text.xy * text.yx;
    const double capPixels = text.emSize() * ProjectedScene::kCapHeightPerEm;
    if (!(std::abs(det) > 1e-3 * text.emSize() * text.emSize()) || capPixels < kSmallestShownCap)
        return TextShape::kNone;
    return capPixels < kSmallestLegibleCap ? TextShape::kLine : TextShape::kGlyphs;
}

// The line of a text too small to read: along its baseline, half its cap height up, as long as
// the estimate of its bounds (0.6 em a character).
void appendTextLine(cairo_t* cr, const ProjectedScene& scene, const Item& item, const PageText& text)
{
    size_t characters = 0;
    for (size_t i = 0; i < item.extraCount; ++i)
        characters += (static_cast<unsigned char>(scene.texts()[item.extra + i]) & 0xc0) != 0x80;
    const double rise = -ProjectedScene::kCapHeightPerEm / 2, advance = 0.6 * static_cast<double>(characters);
    cairo_move_to(cr, text.x0 + text.xy * rise, text.y0 + text.yy * rise);
    cairo_line_to(cr, text.x0 + text.xy * rise + text.xx * advance, text.y0 + text.yy * rise + text.yx * advance);
}

// The pending run of paths sharing one style: strokes of one colour, dash pattern and width, or convex
// faces of one colour, filled and outlined. A run is kept short: cairo fills or strokes a path
// as one polygon, and a huge one with many crossings is slower than many small.
constexpr int kLongestRun = 64;

struct PathStyle {
    bool fill = false;
    float red = 0, green = 0, blue = 0;
    const std::vector<double>* dashes = nullptr;
    float dashScale = 1, widthMm = 0;

    bool operator==(const PathStyle&) const = default;
};

PathStyle strokeOf(const Item& item, bool dashed = true)
{
    return {false, item.red, item.green, item.blue, dashed ? item.dashes : nullptr, item.dashScale, item.widthMm};
}

class PathRun {
public:
    PathRun(cairo_t* cr, double pixelsPerUnit, double unitsPerMm)
        : m_cr(cr), m_pixelsPerUnit(pixelsPerUnit), m_unitsPerMm(unitsPerMm)
    {
    }
    ~PathRun() { flush(); }
    PathRun(const PathRun&) = delete;
    PathRun& operator=(const PathRun&) = delete;

    // Makes the current path one of the given style, ending the run before when it differs.
    void join(const PathStyle& style)
    {
        if (!m_open || m_length == kLongestRun || !(style == m_style)) {
            flush();
            start(style);
        }
        ++m_length;
    }
    void flush()
    {
        if (!m_open)
            return;
        m_open = false;
        if (m_style.fill) {
            // Outlining in the fill colour closes the hairline seams between neighbouring faces.
            cairo_fill_preserve(m_cr);
        }
        cairo_stroke(m_cr);
    }
    // The width of the run's lines on the page.
    double width() const { return m_width; }

private:
    void start(const PathStyle& style)
    {
        m_open = true;
        m_length = 0;
        m_style = style;
        cairo_set_source_rgb(m_cr, style.red, style.green, style.blue);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        // A lineweight as wide as it prints, never thinner than the thinnest line.
        m_width = std::max(kLineWidth, style.widthMm * m_unitsPerMm);
        cairo_set_line_width(m_cr, m_width);
        double lengths[32];
        int count = 0;
        if (style.dashes && pixelDashes(*style.dashes, m_pixelsPerUnit * style.dashScale, lengths, count, 32))
            cairo_set_dash(m_cr, lengths, count, 0);
        else
            cairo_set_dash(m_cr, nullptr, 0, 0);
    }

    cairo_t* m_cr;
    double m_pixelsPerUnit, m_unitsPerMm;
    double m_width = kLineWidth;
    bool m_open = false;
    int m_length = 0;
    PathStyle m_style;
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

    PathRun run(cr, fit.scale(), unitsPerMm);
    for (uint32_t index : scene.paintOrder(fit.scale())) {
        const Item& item = scene.items()[index];
        switch (item.kind) {
        case ProjectedScene::ItemKind::kPolyline:
        case ProjectedScene::ItemKind::kShell:
            run.join(strokeOf(item));
            appendPolyline(cr, scene, item, fit, run.width());
            break;
        case ProjectedScene::ItemKind::kArc:
            run.join(strokeOf(item));
            appendArc(cr, scene, item, fit);
            break;
        case ProjectedScene::ItemKind::kRay:
            run.join(strokeOf(item));
            appendRay(cr, scene, item, fit);
            break;
        case ProjectedScene::ItemKind::kFace:
            if (isConvexLoop(item, scene)) {
                run.join({true, item.red, item.green, item.blue, nullptr});
                appendConvexFace(cr, scene, item, fit);
            } else {
                run.flush();
                run.join({true, item.red, item.green, item.blue, nullptr});
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                appendFace(cr, scene, item, fit);
                run.flush();
            }
            break;
        case ProjectedScene::ItemKind::kText: {
            PageText text = placedText(scene, item, fit);
            const TextShape shape = textShape(text);
            if (shape == TextShape::kLine) {
                run.join(strokeOf(item, false));
                appendTextLine(cr, scene, item, text);
            } else if (shape == TextShape::kGlyphs) {
                // Painted over everything once the scene is done, so that no line covers a label.
                text.utf8 = scene.texts().substr(item.extra, item.extraCount);
                text.red = item.red;
                text.green = item.green;
                text.blue = item.blue;
                texts.push_back(std::move(text));
            }
            break;
        }
        }
    }
    run.flush();
}
