// The curve family: circles, arcs, ellipses, points, light polylines, polylines, splines and
// the filled and 3D faces. LINE is the host's own entity (host/db/line.*).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities/entity_type.h"
#include "host/entities/polyline_2d.h"
#include "host/entities/polylines.h"
#include "host/entities/spline.h"
#include "host/gi/geometry.h"

namespace entities {
namespace {

using K = FieldKind;

// Segments a full turn of an ellipse is drawn with.
constexpr int kEllipseSegments = 96;
// Pieces each knot span of a spline is drawn with, the most points a spline draws, and the
// highest degree drawn (so that a file's claims keep the work bounded).
constexpr int kSplineSegmentsPerSpan = 16;
// The sampling cap is divided among the spans when segments per span are chosen.
constexpr size_t kMaxSplinePoints = 20000;
// Degrees outside 1 to 25 are set to 0, and such a spline then draws nothing.
constexpr int kMaxSplineDegree = 25;

void drawCircle(const Groups& g, const AcGiGeometry& geometry)
{
    // The centre is in the coordinate system of the normal; a negative radius is drawn as its
    // absolute value.
    AcGeVector3d n = g.normal();
    geometry.circle(ocsToWorld(g.point(10), n), std::fabs(g.number(40)), n);
}

void drawArc(const Groups& g, const AcGiGeometry& geometry)
{
    AcGeVector3d n = g.normal(), ax, ay;
    ocsAxes(n, ax, ay);
    double start = g.number(50) * std::numbers::pi / 180, end = g.number(51) * std::numbers::pi / 180;
    // Sweeps counterclockwise from the start to the end. fmod lies in (−2π, 2π), and anything ≤ 0
    // gains a full turn. Example: start 350°, end 10° gives −340° + 360° = 20°. Equal angles give
    // a full circle.
    double sweep = std::fmod(end - start, 2 * std::numbers::pi);
    if (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    geometry.circularArc(ocsToWorld(g.point(10), n), std::fabs(g.number(40)), n,
                         ax * std::cos(start) + ay * std::sin(start), sweep);
}

void drawEllipse(const Groups& g, const AcGiGeometry& geometry)
{
    // Centre and major axis are taken as given, with no conversion from the normal's coordinate
    // system.
    AcGePoint3d center = g.point(10);
    AcGeVector3d major = g.point(11) - AcGePoint3d::kOrigin;
    // The minor axis is normal × major scaled by the ratio in 40, which defaults to 1.
    AcGeVector3d minor = g.normal().crossProduct(major) * g.number(40, 1);
    double start = g.number(41), end = g.number(42, 2 * std::numbers::pi);
    double sweep = std::fmod(end - start, 2 * std::numbers::pi);
    // Parameters 0 and 2π give fmod 0; the small threshold turns that and equal parameters into a
    // full turn.
    if (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    // Segments scale with the sweep, at least 4: a full turn gives 96 (97 points), and a quarter
    // gives 24.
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
    // A point is drawn as a zero-length polyline.
    AcGePoint3d p[2] = {g.point(10), g.point(10)};
    geometry.polyline(2, p);
}

// Each vertex's widths follow its point (40 and 41); the constant width (43) stands for those
// not given.
void drawLightPolyline(const Groups& g, const AcGiGeometry& geometry)
{
    const double width = g.number(43);
    std::vector<Vertex2d> vertices;
    const DxfGroupList& list = g.list();
    for (size_t i = 0, end = g.dataEnd(); i < end; ++i) {
        const int code = list[i].code;
        // Y is read only from a 20 that directly follows; 40, 41 and 42 change the last vertex
        // read and are ignored before the first one.
        if (code == 10)
            vertices.push_back({g.numberAt(i), i + 1 < end && list[i + 1].code == 20 ? g.numberAt(i + 1) : 0, 0, width,
                                width});
        else if (!vertices.empty() && (code == 40 || code == 41 || code == 42))
            (code == 40 ? vertices.back().startWidth : code == 41 ? vertices.back().endWidth : vertices.back().bulge) =
                g.numberAt(i);
    }
    // Bit 1 of 70 closes the polyline, and 38 gives its elevation.
    drawPolyline2d(vertices, (static_cast<int>(g.number(70)) & 1) != 0, g.number(38), g.normal(), geometry);
}

// Control points with their knots and weights when given, else a smooth curve through the fit
// points.
void drawSpline(const Groups& g, const AcGiGeometry& geometry)
{
    BSpline spline;
    // The degree defaults to 3.
    const double degree = g.number(71, 3);
    spline.degree = degree >= 1 && degree <= kMaxSplineDegree ? static_cast<int>(degree) : 0;
    std::vector<AcGePoint3d> fitPoints;
    const DxfGroupList& list = g.list();
    auto pointAt = [&](size_t i, size_t end) {
        auto coordinate = [&](size_t k, int code) {
            return i + k < end && list[i + k].code == code ? g.numberAt(i + k) : 0.0;
        };
        // Coordinates come from code+10 and code+20 when they follow directly: 20 and 30 for a
        // control point, 21 and 31 for a fit point; a missing coordinate is 0.
        return AcGePoint3d(g.numberAt(i), coordinate(1, list[i].code + 10), coordinate(2, list[i].code + 20));
    };
    for (size_t i = 0, end = g.dataEnd(); i < end; ++i) {
        const int code = list[i].code;
        if (code == 10)
            spline.controlPoints.push_back(pointAt(i, end));
        else if (code == 11)
            fitPoints.push_back(pointAt(i, end));
        else if (code == 40)
            spline.knots.push_back(g.numberAt(i, NAN));
        else if (code == 41)
            spline.weights.push_back(g.numberAt(i, NAN));
    }
    std::vector<AcGePoint3d> points;
    if (!spline.controlPoints.empty()) {
        if (spline.degree == 0)
            return;  // a degree that is not one the host draws
        // What does not fit gives way: the weights to 1, else the knots to clamped uniform ones,
        // else both.
        for (int attempt = 0; attempt < 3 && !spline.isValid(); ++attempt) {
            BSpline unweighted = spline;
            unweighted.weights.clear();
            if (unweighted.isValid() || attempt == 2)
                spline = std::move(unweighted);
            else
                spline.knots = clampedUniformKnots(spline.controlPoints.size(), spline.degree);
        }
        if (!spline.isValid())
            return;
        const size_t spans = spline.controlPoints.size() - spline.degree;
        // Degree 1 needs one segment per span. Otherwise the point cap is shared among the spans,
        // 1 to 16 each: 100 spans get 16, and 5000 spans get 4.
        const int segments =
            spline.degree == 1 ? 1 : static_cast<int>(std::clamp<size_t>(kMaxSplinePoints / spans, 1, kSplineSegmentsPerSpan));
        points = spline.sample(segments);
    } else {
        points = curveThroughPoints(fitPoints, kSplineSegmentsPerSpan);
    }
    // Fewer than two points draws nothing.
    if (points.size() >= 2)
        geometry.polyline(static_cast<uint32_t>(points.size()), points.data());
}

// Unbounded lines from the base point (10) along the direction (11).
void drawXline(const Groups& g, const AcGiGeometry& geometry)
{
    const AcGePoint3d base = g.point(10);
    // Group 11 is a direction, so it is added to the base to get the second point.
    geometry.xline(base, base + (g.point(11) - AcGePoint3d::kOrigin));
}

void drawRay(const Groups& g, const AcGiGeometry& geometry)
{
    const AcGePoint3d base = g.point(10);
    geometry.ray(base, base + (g.point(11) - AcGePoint3d::kOrigin));
}

// What draws is the form its flags make of it.
void drawPolyline(const Groups& g, const AcGiGeometry& geometry) { polylineForm(g)->draw(g, geometry); }

// The fourth corner of a SOLID or TRACE comes before the third along its outline.
void drawFilled(const Groups& g, const AcGiGeometry& geometry)
{
    AcGeVector3d n = g.normal();
    // Corners go 10, 11, 13, 12 around the outline. Without 13, the third corner is used twice.
    AcGePoint3d p[4] = {ocsToWorld(g.point(10), n), ocsToWorld(g.point(11), n),
                        ocsToWorld(g.has(13) ? g.point(13) : g.point(12), n), ocsToWorld(g.point(12), n)};
    // Equal third and fourth corners make a triangle, which drops the last index from the face
    // list.
    const bool triangle = p[2].isEqualTo(p[3]);
    int32_t faces[5] = {triangle ? 3 : 4, 0, 1, 2, 3};
    geometry.shell(triangle ? 3 : 4, p, 5 - (triangle ? 1 : 0), faces);
}

// Edges drawn unless flag 70 hides them (1, 2, 4, 8 for the edges from each corner).
void drawFace(const Groups& g, const AcGiGeometry& geometry)
{
    // A missing fourth corner repeats the third, which gives a triangle.
    AcGePoint3d p[4] = {g.point(10), g.point(11), g.point(12), g.has(13) ? g.point(13) : g.point(12)};
    const int hidden = static_cast<int>(g.number(70));
    for (int e = 0; e < 4; ++e) {
        AcGePoint3d edge[2] = {p[e], p[(e + 1) % 4]};
        // Edge e runs from corner e to the next one. It is skipped when bit 1<<e of 70 is set or
        // when it has zero length, as the repeated corner of a triangle makes it.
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
constexpr Field kLightPolylineFields[] = {
    {38, K::kElevation, L"Elevation:"},    {10, K::kPoint2d, L"At point:"},     {42, K::kBulge, L"Bulge:"},
    {40, K::kDistance, L"Starting width:"}, {41, K::kDistance, L"Ending width:"}, {43, K::kDistance, L"Constant width:"},
    {39, K::kDistance, nullptr}};
constexpr Field kSplineFields[] = {{71, K::kInteger, L"Degree:"},          {10, K::kPoint, L"Control point:"},
                                   {11, K::kPoint, L"Fit point:"},         {12, K::kVector, L"Start tangent:"},
                                   {13, K::kVector, L"End tangent:"}};
constexpr Field kUnboundedLineFields[] = {{10, K::kPoint, L"Base point:"}, {11, K::kDirection, L"Direction:"}};
constexpr Field kCornerFields[] = {{10, K::kPoint, L"First corner:"}, {11, K::kPoint, L"Second corner:"},
                                   {12, K::kPoint, L"Third corner:"}, {13, K::kPoint, L"Fourth corner:"},
                                   {39, K::kDistance, nullptr}};

// POLYLINE has no fields of its own; its form, chosen from its flags, both lists and draws it.
constexpr EntityType kCurves[] = {
    {L"CIRCLE", kCircleFields, drawCircle, true},
    {L"ARC", kArcFields, drawArc, true},
    {L"ELLIPSE", kEllipseFields, drawEllipse, false},
    {L"POINT", kPointFields, drawPoint, false},
    {L"LWPOLYLINE", kLightPolylineFields, drawLightPolyline, true},
    {L"SOLID", kCornerFields, drawFilled, true},
    {L"TRACE", kCornerFields, drawFilled, true},
    {L"3DFACE", kCornerFields, drawFace, false},
    {L"SPLINE", kSplineFields, drawSpline, false},
    {L"XLINE", kUnboundedLineFields, drawXline, false},
    {L"RAY", kUnboundedLineFields, drawRay, false},
    {.dxfName = L"POLYLINE", .fields = {}, .draw = drawPolyline, .planar = false, .form = polylineForm},
};

}  // namespace

std::span<const EntityType> curveTypes() { return kCurves; }

}  // namespace entities
