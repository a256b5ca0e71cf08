/*
 * Turns a 2D polyline's vertices into drawing calls on an AcGiGeometry. drawPolyline2d walks the
 * segments in order and gathers consecutive thin straight segments into one run, sent as a single
 * polyline. A wide or bulged segment first sends that run and then draws itself. A bulged segment
 * becomes a Bulge through arcOf: a thin one is drawn as a circular arc, a wide one as a filled
 * band by drawWideArc. A wide straight segment becomes one quad by drawWideLine, and Plane lifts
 * every x and y to the world at the elevation.
 */
#include "host/entities/polyline_2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/entities/entity_type.h"
#include "host/gi/geometry.h"

namespace entities {
namespace {

// Pieces a full turn of a wide arc is filled with.
constexpr int kBandPiecesPerTurn = 64;

// The arc a bulged segment stands for, in the entity's own coordinates.
struct Bulge {
    double cx, cy, r, startAngle, sweep;  // sweep signed: counter-clockwise positive
};

// The sweep is 4·atan(bulge), so bulge is the tangent of a quarter of the included angle. Example:
// chord (0,0)–(2,0) with bulge 1 gives h = 0, centre (1,0), r = 1, startAngle π and sweep π, a
// half circle. It divides by the bulge and the chord, which the caller passes only for segments
// that are not straight.
Bulge arcOf(const Vertex2d& a, const Vertex2d& b)
{
    double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
    // The centre lies left of the chord by h; a negative bulge turns clockwise.
    double h = d / 2 * (1 - a.bulge * a.bulge) / (2 * a.bulge);
    double cx = (a.x + b.x) / 2 - dy / d * h, cy = (a.y + b.y) / 2 + dx / d * h;
    double r = d / 2 * (1 + a.bulge * a.bulge) / (2 * std::fabs(a.bulge));
    return {cx, cy, r, std::atan2(a.y - cy, a.x - cx), 4 * std::atan(a.bulge)};
}

class Plane {
public:
    Plane(double elevation, const AcGeVector3d& normal) : m_z(elevation), m_normal(normal)
    {
        ocsAxes(normal, m_ax, m_ay);
    }
    AcGePoint3d at(double x, double y) const { return ocsToWorld(AcGePoint3d(x, y, m_z), m_normal); }
    AcGeVector3d along(double x, double y) const { return m_ax * x + m_ay * y; }
    const AcGeVector3d& normal() const { return m_normal; }

private:
    double m_z;
    AcGeVector3d m_normal, m_ax, m_ay;
};

// Quads between the left and right edges, one face each.
void fillStrip(const std::vector<AcGePoint3d>& left, const std::vector<AcGePoint3d>& right,
               const AcGiGeometry& geometry)
{
    // The points are the left edge followed by the right edge, so right[i] sits at n + i, and both
    // edges must have the same length. Each face is the count 4 followed by i, i+1, n+i+1 and n+i,
    // going round the quad. Example: two points per edge give the single face {4, 0, 1, 3, 2}.
    std::vector<AcGePoint3d> points(left);
    points.insert(points.end(), right.begin(), right.end());
    const int32_t n = static_cast<int32_t>(left.size());
    std::vector<int32_t> faces;
    for (int32_t i = 0; i + 1 < n; ++i)
        faces.insert(faces.end(), {4, i, i + 1, n + i + 1, n + i});
    geometry.shell(static_cast<uint32_t>(points.size()), points.data(), static_cast<uint32_t>(faces.size()),
                   faces.data());
}

void drawWideLine(const Vertex2d& a, const Vertex2d& b, const Plane& plane, const AcGiGeometry& geometry)
{
    double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
    double nx = -dy / d, ny = dx / d;  // left of the direction
    double ha = a.startWidth / 2, hb = a.endWidth / 2;
    fillStrip({plane.at(a.x + nx * ha, a.y + ny * ha), plane.at(b.x + nx * hb, b.y + ny * hb)},
              {plane.at(a.x - nx * ha, a.y - ny * ha), plane.at(b.x - nx * hb, b.y - ny * hb)}, geometry);
}

void drawWideArc(const Vertex2d& a, const Bulge& arc, const Plane& plane, const AcGiGeometry& geometry)
{
    // About 64 pieces per full turn and never fewer than 2. Example: a half turn (sweep π) gives
    // 32 pieces and 33 points on each edge.
    const int pieces =
        std::max(2, static_cast<int>(std::ceil(std::fabs(arc.sweep) / (2 * std::numbers::pi) * kBandPiecesPerTurn)));
    std::vector<AcGePoint3d> outer, inner;
    for (int i = 0; i <= pieces; ++i) {
        double f = static_cast<double>(i) / pieces, angle = arc.startAngle + arc.sweep * f;
        double half = (a.startWidth + (a.endWidth - a.startWidth) * f) / 2;
        double c = std::cos(angle), s = std::sin(angle);
        outer.push_back(plane.at(arc.cx + c * (arc.r + half), arc.cy + s * (arc.r + half)));
        inner.push_back(plane.at(arc.cx + c * (arc.r - half), arc.cy + s * (arc.r - half)));
    }
    fillStrip(outer, inner, geometry);
}

}  // namespace

void drawPolyline2d(const std::vector<Vertex2d>& vertices, bool closed, double elevation, const AcGeVector3d& normal,
                    const AcGiGeometry& geometry)
{
    if (vertices.size() < 2)
        return;
    const Plane plane(elevation, normal);
    std::vector<AcGePoint3d> run;
    auto flush = [&] {
        if (run.size() >= 2)
            geometry.polyline(static_cast<uint32_t>(run.size()), run.data());
        run.clear();
    };
    // A closed polyline has one more segment, from the last vertex back to the first through the
    // modulo below, and takes its bulge and widths from the last vertex.
    const size_t segments = closed ? vertices.size() : vertices.size() - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Vertex2d& a = vertices[s];
        const Vertex2d& b = vertices[(s + 1) % vertices.size()];
        // A near-zero bulge or a chord too short to fix an arc counts as straight, so arcOf never
        // divides by zero.
        const bool straight = std::fabs(a.bulge) < 1e-12 || std::hypot(b.x - a.x, b.y - a.y) < 1e-12;
        const bool wide = a.startWidth > 0 || a.endWidth > 0;
        if (straight && !wide) {
            if (run.empty())
                run.push_back(plane.at(a.x, a.y));
            run.push_back(plane.at(b.x, b.y));
            continue;
        }
        flush();
        if (straight) {
            // A zero-length wide segment has no direction for its width and is skipped.
            if (std::hypot(b.x - a.x, b.y - a.y) >= 1e-12)
                drawWideLine(a, b, plane, geometry);
            continue;
        }
        const Bulge arc = arcOf(a, b);
        if (wide) {
            drawWideArc(a, arc, plane, geometry);
            continue;
        }
        // Counter-clockwise from whichever end starts the arc that way.
        const double from = arc.sweep > 0 ? arc.startAngle : arc.startAngle + arc.sweep;
        // The start direction is the in-plane unit vector at angle from, and only the sweep's size
        // is passed. Example: startAngle 0 with sweep −π/2 draws from −π/2 through a quarter turn.
        geometry.circularArc(plane.at(arc.cx, arc.cy), arc.r, plane.normal(),
                             plane.along(std::cos(from), std::sin(from)), std::fabs(arc.sweep));
    }
    flush();
}

}  // namespace entities
