// POLYLINE with its VERTEX and SEQEND members: 2D polylines, 3D polylines, polygon meshes and
// polyface meshes.
#include "host/entities/polylines.h"

#include <cmath>
#include <vector>

#include "host/entities/polyline_2d.h"
#include "host/gi/geometry.h"

namespace entities {
namespace {

using K = FieldKind;

// Polyline flags (group 70).
constexpr int kClosed = 1, kSplineFit = 4, kIs3d = 8, kIsMesh = 16, kClosedInN = 32, kIsPolyface = 64;
// Vertex flags.
constexpr int kFrameControlPoint = 16, kMeshVertex = 64, kPolyfaceVertex = 128;

// Group 70 is read as whole flags. A value below 0 or at 65536 and above counts as no flags, so
// that polyline is drawn as an open 2D one.
int flagsOf(const Groups& g)
{
    const double flags = g.number(70);
    return flags >= 0 && flags < 65536 ? static_cast<int>(flags) : 0;
}

// The vertices drawn: the members with a position, less the frame of a spline fit, which only
// guided the fitting. Curve-fit and spline-fit vertices are drawn as given.
std::vector<Groups> drawnVertices(const Groups& g)
{
    const bool splineFit = flagsOf(g) & kSplineFit;
    std::vector<Groups> vertices;
    for (const DxfGroupList* member : g.members()) {
        Groups v(*member);
        if (v.has(10) && !(splineFit && (flagsOf(v) & kFrameControlPoint)))
            vertices.push_back(v);
    }
    return vertices;
}

void drawPolyline2dForm(const Groups& g, const AcGiGeometry& geometry)
{
    // The polyline's groups 40 and 41 are passed as each vertex's widths for a vertex that has
    // none. Vertex z is not read: every point lies at the polyline's elevation, group 30.
    const double startWidth = g.number(40), endWidth = g.number(41);
    std::vector<Vertex2d> vertices;
    for (const Groups& v : drawnVertices(g))
        vertices.push_back({v.number(10), v.number(20), v.number(42), v.number(40, startWidth), v.number(41, endWidth)});
    drawPolyline2d(vertices, flagsOf(g) & kClosed, g.number(30), g.normal(), geometry);
}

void drawLine(std::vector<AcGePoint3d>& points, bool closed, const AcGiGeometry& geometry)
{
    // Only three or more points are closed, since closing two would retrace the same line.
    if (closed && points.size() > 2)
        points.push_back(points.front());
    if (points.size() >= 2)
        geometry.polyline(static_cast<uint32_t>(points.size()), points.data());
}

void drawPolyline3dForm(const Groups& g, const AcGiGeometry& geometry)
{
    std::vector<AcGePoint3d> points;
    for (const Groups& v : drawnVertices(g))
        points.push_back(v.point(10));
    drawLine(points, flagsOf(g) & kClosed, geometry);
}

// M rows of N vertices; each row and each column a line, closed in M (flag 1) and in N (32). A
// smoothed mesh gives its surface vertices, counted by groups 73 and 74.
void drawMeshForm(const Groups& g, const AcGiGeometry& geometry)
{
    std::vector<AcGePoint3d> points;
    for (const Groups& v : drawnVertices(g))
        points.push_back(v.point(10));
    const double count = static_cast<double>(points.size());
    double m = g.number(71), n = g.number(72);
    // The counts must be whole, at least 1, and multiply to the vertex count. Example: 12 vertices
    // with 71 = 3 and 72 = 4 give 3 rows of 4; with 71 = 5 the smoothed counts 73 and 74 are tried
    // instead.
    auto fits = [&] { return m >= 1 && n >= 1 && m == std::floor(m) && n == std::floor(n) && m * n == count; };
    if (!fits()) {
        m = g.number(73);
        n = g.number(74);
        if (!fits())
            return;  // counts that do not fit the vertices given draw nothing
    }
    const size_t rows = static_cast<size_t>(m), columns = static_cast<size_t>(n);
    const int flags = flagsOf(g);
    std::vector<AcGePoint3d> line;
    for (size_t i = 0; i < rows; ++i) {
        // Row i holds vertices i·N through i·N + N − 1. Rows close with flag 32 and the columns
        // below close with flag 1.
        line.assign(points.begin() + i * columns, points.begin() + (i + 1) * columns);
        drawLine(line, flags & kClosedInN, geometry);
    }
    for (size_t j = 0; j < columns; ++j) {
        line.clear();
        for (size_t i = 0; i < rows; ++i)
            line.push_back(points[i * columns + j]);
        drawLine(line, flags & kClosed, geometry);
    }
}

// Position vertices (flags 128 and 64) and face records (128 alone) whose groups 71 to 74 name
// the corners, counted from 1; a negative index hides the edge that starts at that corner.
void drawPolyfaceForm(const Groups& g, const AcGiGeometry& geometry)
{
    std::vector<AcGePoint3d> positions;
    std::vector<Groups> faces;
    for (const DxfGroupList* member : g.members()) {
        Groups v(*member);
        const int flags = flagsOf(v);
        // Members with neither flag are ignored.
        if ((flags & kPolyfaceVertex) && (flags & kMeshVertex))
            positions.push_back(v.point(10));
        else if (flags & kPolyfaceVertex)
            faces.push_back(v);
    }
    for (const Groups& face : faces) {
        std::vector<double> corners;
        for (int code = 71; code <= 74; ++code)
            if (double index = face.number(code); index != 0)
                corners.push_back(index);
        // A face with fewer than two corners left draws nothing.
        for (size_t k = 0; k < corners.size() && corners.size() >= 2; ++k) {
            // from keeps its sign, so a negative corner hides the edge that leaves it. to is taken
            // without its sign, which only governs the next edge. Example: corners 1, 2, −3 draw
            // 1→2 and 2→3 and hide −3→1.
            const double from = corners[k], to = std::fabs(corners[(k + 1) % corners.size()]);
            if (!(from >= 1 && from <= static_cast<double>(positions.size()) && to >= 1 &&
                  to <= static_cast<double>(positions.size())))
                continue;  // hidden, or an index outside the vertices
            // Indices count from 1, hence the − 1. An edge whose ends coincide is not drawn.
            AcGePoint3d edge[2] = {positions[static_cast<size_t>(from) - 1], positions[static_cast<size_t>(to) - 1]};
            if (!edge[0].isEqualTo(edge[1]))
                geometry.polyline(2, edge);
        }
    }
}

constexpr Field kVertex2dFields[] = {{10, K::kPoint2d, L"At point:"}, {42, K::kBulge, L"Bulge:"},
                                     {40, K::kDistance, L"Starting width:"}, {41, K::kDistance, L"Ending width:"},
                                     {50, K::kAngle, nullptr}};
constexpr Field kVertex3dFields[] = {{10, K::kPoint, L"At point:"}};
constexpr Field kFaceFields[] = {{71, K::kInteger, L"Face corner:"}, {72, K::kInteger, L"Face corner:"},
                                 {73, K::kInteger, L"Face corner:"}, {74, K::kInteger, L"Face corner:"}};

// Vertex types have no draw function: the drawing happens in the draw function of their polyline.
constexpr EntityType kVertex2d{.dxfName = L"VERTEX", .fields = kVertex2dFields, .draw = nullptr, .planar = false};
constexpr EntityType kVertex3d{.dxfName = L"VERTEX", .fields = kVertex3dFields, .draw = nullptr, .planar = false};
constexpr EntityType kFaceRecord{.dxfName = L"VERTEX", .fields = kFaceFields, .draw = nullptr, .planar = false};

const EntityType* vertex2d(const Groups&) { return &kVertex2d; }
const EntityType* vertex3d(const Groups&) { return &kVertex3d; }
const EntityType* polyfaceMember(const Groups& member)
{
    const int flags = flagsOf(member);
    // Uses the same flag tests as drawPolyfaceForm: 128 with 64 is a position vertex, 128 alone is
    // a face record, and a member without 128 gets no type.
    return !(flags & kPolyfaceVertex) ? nullptr : (flags & kMeshVertex) ? &kVertex3d : &kFaceRecord;
}

constexpr Field kPolyline2dFields[] = {{30, K::kElevation, L"Elevation:"}, {40, K::kDistance, nullptr},
                                       {41, K::kDistance, nullptr},        {39, K::kDistance, nullptr},
                                       {210, K::kVector, nullptr}};
constexpr Field kMeshFields[] = {{71, K::kInteger, L"Vertices in M:"}, {72, K::kInteger, L"Vertices in N:"}};
constexpr Field kPolyfaceFields[] = {{71, K::kInteger, L"Vertices:"}, {72, K::kInteger, L"Faces:"}};

// Only the 2D form is planar, its points all at one elevation in the plane of its normal.
// memberType gives the type of each VERTEX member.
constexpr EntityType kPolyline2d{
    .dxfName = L"POLYLINE", .fields = kPolyline2dFields, .draw = drawPolyline2dForm, .planar = true, .memberType = vertex2d};
constexpr EntityType kPolyline3d{
    .dxfName = L"POLYLINE", .fields = {}, .draw = drawPolyline3dForm, .planar = false, .memberType = vertex3d};
constexpr EntityType kMesh{
    .dxfName = L"POLYLINE", .fields = kMeshFields, .draw = drawMeshForm, .planar = false, .memberType = vertex3d};
constexpr EntityType kPolyface{.dxfName = L"POLYLINE",
                               .fields = kPolyfaceFields,
                               .draw = drawPolyfaceForm,
                               .planar = false,
                               .memberType = polyfaceMember};

}  // namespace

const EntityType* polylineForm(const Groups& groups)
{
    const int flags = flagsOf(groups);
    // Checked in this order, so polyface wins over mesh and mesh over 3D. Flags 72 (64 + 8) give a
    // polyface, 24 (16 + 8) a mesh, and anything without 8, 16 or 64 a 2D polyline.
    return (flags & kIsPolyface) ? &kPolyface : (flags & kIsMesh) ? &kMesh : (flags & kIs3d) ? &kPolyline3d : &kPolyline2d;
}

}  // namespace entities
