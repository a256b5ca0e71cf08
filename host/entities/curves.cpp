// The curve family: circles, arcs, ellipses, points, light polylines and the filled and 3D
// faces. LINE is the host's own entity (host/db/line.*).
#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities/entity_type.h"
#include "host/gi/geometry.h"

namespace entities {
namespace {

using K = FieldKind;

// Segments a full turn of an ellipse is drawn with.
constexpr int kEllipseSegments = 96;

void drawCircle(const Groups& g, const AcGiGeometry& geometry)
{
    AcGeVector3d n = g.normal();
    geometry.circle(ocsToWorld(g.point(10), n), std::fabs(g.number(40)), n);
}

void drawArc(const Groups& g, const AcGiGeometry& geometry)
{
    AcGeVector3d n = g.normal(), ax, ay;
    ocsAxes(n, ax, ay);
    double start = g.number(50) * std::numbers::pi / 180, end = g.number(51) * std::numbers::pi / 180;
    double sweep = std::fmod(end - start, 2 * std::numbers::pi);
    if (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    geometry.circularArc(ocsToWorld(g.point(10), n), std::fabs(g.number(40)), n,
                         ax * std::cos(start) + ay * std::sin(start), sweep);
}

void drawEllipse(const Groups& g, const AcGiGeometry& geometry)
{
    AcGePoint3d center = g.point(10);
    AcGeVector3d major = g.point(11) - AcGePoint3d::kOrigin;
    AcGeVector3d minor = g.normal().crossProduct(major) * g.number(40, 1);
    double start = g.number(41), end = g.number(42, 2 * std::numbers::pi);
    double sweep = std::fmod(end - start, 2 * std::numbers::pi);
    if (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    int n = std::max(4, static_cast<int>(std::ceil(sweep / (2 * std::numbers::pi) * kEllipseSegments)));
    std::vector<AcGePoint3d> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        double t = start + sweep * i / n;
        points.push_back(center + major * std::cos(t) + minor * std::sin(t));
    }
    geometry.polyline(static_cast<uint32_t>(points.size()), points.data());
}

void drawPoint(const Groups& g, const AcGiGeometry& geometry)
{
    AcGePoint3d p[2] = {g.point(10), g.point(10)};
    geometry.polyline(2, p);
}

// Straight runs go out as one polyline; a bulged segment as the arc it stands for.
void drawLightPolyline(const Groups& g, const AcGiGeometry& geometry)
{
    struct Vertex {
        double x, y, bulge;
    };
    std::vector<Vertex> vertices;
    const DxfGroupList& list = g.list();
    for (size_t i = 0, end = g.dataEnd(); i < end; ++i) {
        if (list[i].code == 10)
            vertices.push_back({g.numberAt(i), i + 1 < end && list[i + 1].code == 20 ? g.numberAt(i + 1) : 0, 0});
        else if (list[i].code == 42 && !vertices.empty())
            vertices.back().bulge = g.numberAt(i);
    }
    if (vertices.size() < 2)
        return;
    const AcGeVector3d n = g.normal();
    AcGeVector3d ax, ay;
    ocsAxes(n, ax, ay);
    const double z = g.number(38);
    const bool closed = (static_cast<int>(g.number(70)) & 1) != 0;
    auto world = [&](double x, double y) { return ocsToWorld(AcGePoint3d(x, y, z), n); };
    std::vector<AcGePoint3d> run;
    auto flush = [&] {
        if (run.size() >= 2)
            geometry.polyline(static_cast<uint32_t>(run.size()), run.data());
        run.clear();
    };
    const size_t segments = closed ? vertices.size() : vertices.size() - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Vertex& a = vertices[s];
        const Vertex& b = vertices[(s + 1) % vertices.size()];
        double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
        if (std::fabs(a.bulge) < 1e-12 || d < 1e-12) {
            if (run.empty())
                run.push_back(world(a.x, a.y));
            run.push_back(world(b.x, b.y));
            continue;
        }
        flush();
        // The centre lies left of the chord by h; a negative bulge turns clockwise.
        double h = d / 2 * (1 - a.bulge * a.bulge) / (2 * a.bulge);
        double cx = (a.x + b.x) / 2 - dy / d * h, cy = (a.y + b.y) / 2 + dx / d * h;
        double r = d / 2 * (1 + a.bulge * a.bulge) / (2 * std::fabs(a.bulge));
        const Vertex& from = a.bulge > 0 ? a : b;
        AcGeVector3d start = ax * (from.x - cx) + ay * (from.y - cy);
        geometry.circularArc(world(cx, cy), r, n, start, 4 * std::atan(std::fabs(a.bulge)));
    }
    flush();
}

// The fourth corner of a SOLID or TRACE comes before the third along its outline.
void drawFilled(const Groups& g, const AcGiGeometry& geometry)
{
    AcGeVector3d n = g.normal();
    AcGePoint3d p[4] = {ocsToWorld(g.point(10), n), ocsToWorld(g.point(11), n),
                        ocsToWorld(g.has(13) ? g.point(13) : g.point(12), n), ocsToWorld(g.point(12), n)};
    const bool triangle = p[2].isEqualTo(p[3]);
    int32_t faces[5] = {triangle ? 3 : 4, 0, 1, 2, 3};
    geometry.shell(triangle ? 3 : 4, p, 5 - (triangle ? 1 : 0), faces);
}

// Edges drawn unless flag 70 hides them (1, 2, 4, 8 for the edges from each corner).
void drawFace(const Groups& g, const AcGiGeometry& geometry)
{
    AcGePoint3d p[4] = {g.point(10), g.point(11), g.point(12), g.has(13) ? g.point(13) : g.point(12)};
    const int hidden = static_cast<int>(g.number(70));
    for (int e = 0; e < 4; ++e) {
        AcGePoint3d edge[2] = {p[e], p[(e + 1) % 4]};
        if (!(hidden & (1 << e)) && !edge[0].isEqualTo(edge[1]))
            geometry.polyline(2, edge);
    }
}

constexpr Field kCircleFields[] = {
    {10, K::kPoint, L"Center point:"}, {40, K::kDistance, L"Radius:"}, {39, K::kDistance, nullptr}};
constexpr Field kArcFields[] = {{10, K::kPoint, L"Center point:"},   {40, K::kDistance, L"Radius:"},
                                {50, K::kStartAngle, L"Start angle:"}, {51, K::kEndAngle, L"End angle:"},
                                {39, K::kDistance, nullptr}};
constexpr Field kEllipseFields[] = {{10, K::kPoint, L"Center:"},          {11, K::kVector, L"Major axis:"},
                                    {210, K::kVector, nullptr},
                                    {41, K::kStartParam, L"Start param:"}, {42, K::kEndParam, L"End param:"}};
constexpr Field kPointFields[] = {{10, K::kPoint, L"At point:"}, {39, K::kDistance, nullptr}};
constexpr Field kLightPolylineFields[] = {{38, K::kElevation, L"Elevation:"}, {10, K::kPoint2d, L"At point:"},
                                          {42, K::kBulge, L"Bulge:"},         {40, K::kDistance, nullptr},
                                          {41, K::kDistance, nullptr},        {43, K::kDistance, nullptr},
                                          {39, K::kDistance, nullptr}};
constexpr Field kCornerFields[] = {{10, K::kPoint, L"First corner:"}, {11, K::kPoint, L"Second corner:"},
                                   {12, K::kPoint, L"Third corner:"}, {13, K::kPoint, L"Fourth corner:"},
                                   {39, K::kDistance, nullptr}};

constexpr EntityType kCurves[] = {
    {L"CIRCLE", kCircleFields, drawCircle, true},
    {L"ARC", kArcFields, drawArc, true},
    {L"ELLIPSE", kEllipseFields, drawEllipse, false},
    {L"POINT", kPointFields, drawPoint, false},
    {L"LWPOLYLINE", kLightPolylineFields, drawLightPolyline, true},
    {L"SOLID", kCornerFields, drawFilled, true},
    {L"TRACE", kCornerFields, drawFilled, true},
    {L"3DFACE", kCornerFields, drawFace, false},
};

}  // namespace

std::span<const EntityType> curveTypes() { return kCurves; }

}  // namespace entities
