/*
 * Turns drawing primitives into simple DXF entities and writes them. The sink methods check their
 * input for finite values and convert planar geometry into the coordinates of its normal. Each
 * then appends a PlainEntity whose points, numbers, flags and text fill the slots that its type's
 * group table names. writePlainEntity walks that table, and each PlainGroup takes a fixed value, a
 * point, a number, the flags or a name from the entity. A POLYLINE is followed by one VERTEX per
 * point and a SEQEND, which use consecutive handles after its own.
 */
#include "host/dxf/dxf_plain_entities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/dxf/dxf_output_filer.h"
#include "host/entities/entity_type.h"

namespace dxf {
namespace {

using V = PlainValue;

// Each PlainGroup gives a code, what supplies its value, an index into points or numbers, and, for
// kFixed, the text written verbatim. kPoint writes its code plus the codes 10 and 20 above it.
constexpr PlainGroup kLineGroups[] = {{100, V::kFixed, 0, "AcDbLine"}, {10, V::kPoint, 0}, {11, V::kPoint, 1}};
constexpr PlainGroup kPointGroups[] = {{100, V::kFixed, 0, "AcDbPoint"}, {10, V::kPoint, 0}};
// numbers[0]: the elevation.
constexpr PlainGroup kLightPolylineGroups[] = {{100, V::kFixed, 0, "AcDbPolyline"}, {90, V::kCount},
                                               {70, V::kFlags},  {38, V::kNumber, 0},
                                               {10, V::kVertices2d}};
// Used only through kVertex: each point of a POLYLINE becomes one VERTEX, whose position comes
// from the vertex pointer.
constexpr PlainGroup kVertexGroups[] = {{100, V::kFixed, 0, "AcDbVertex"},
                                        {100, V::kFixed, 0, "AcDb3dPolylineVertex"},
                                        {10, V::kVertex},
                                        {70, V::kFixed, 0, "32"}};
// Flags 8 (a 3D polyline), 1 when closed.
constexpr PlainGroup kPolylineGroups[] = {{100, V::kFixed, 0, "AcDb3dPolyline"}, {66, V::kFixed, 0, "1"},
                                          {10, V::kFixed, 0, "0.0"}, {20, V::kFixed, 0, "0.0"},
                                          {30, V::kFixed, 0, "0.0"}, {70, V::kFlags}};
// numbers[0]: the radius; for an arc numbers[1] and [2] the start and end angles in degrees.
constexpr PlainGroup kCircleGroups[] = {
    {100, V::kFixed, 0, "AcDbCircle"}, {10, V::kPoint, 0}, {40, V::kNumber, 0}, {210, V::kNormal}};
// The circle groups again, then the AcDbArc part with the start and end angles.
constexpr PlainGroup kArcGroups[] = {{100, V::kFixed, 0, "AcDbCircle"}, {10, V::kPoint, 0}, {40, V::kNumber, 0},
                                     {210, V::kNormal},                 {100, V::kFixed, 0, "AcDbArc"},
                                     {50, V::kNumber, 1},               {51, V::kNumber, 2}};
// numbers: height, rotation (degrees), width factor, obliquing angle (degrees). Texts are drawn
// from the left end of their base line, which is alignment 0 both ways.
constexpr PlainGroup kTextGroups[] = {{100, V::kFixed, 0, "AcDbText"}, {10, V::kPoint, 0},  {40, V::kNumber, 0},
                                      {1, V::kText},                   {50, V::kNumber, 1}, {41, V::kNumber, 2},
                                      {51, V::kNumber, 3},             {7, V::kStyle},      {72, V::kFixed, 0, "0"},
                                      {210, V::kNormal},               {100, V::kFixed, 0, "AcDbText"},
                                      {73, V::kFixed, 0, "0"}};
// Flags: the edges left undrawn (1, 2, 4, 8 for the edge from each corner).
constexpr PlainGroup kFaceGroups[] = {{100, V::kFixed, 0, "AcDbFace"}, {10, V::kPoint, 0}, {11, V::kPoint, 1},
                                      {12, V::kPoint, 2},              {13, V::kPoint, 3}, {70, V::kFlags}};

constexpr PlainType kVertex{"VERTEX", kVertexGroups};
// SEQEND has no groups of its own, so only the common head is written for it.
constexpr PlainType kSequenceEnd{"SEQEND", {}};
// Looked up by DXF name; only POLYLINE has a vertex type.
constexpr PlainType kTypes[] = {
    {"LINE", kLineGroups},     {"POINT", kPointGroups},   {"LWPOLYLINE", kLightPolylineGroups},
    {"POLYLINE", kPolylineGroups, &kVertex},              {"CIRCLE", kCircleGroups},
    {"ARC", kArcGroups},       {"TEXT", kTextGroups},     {"3DFACE", kFaceGroups},
};

// A linear search that returns null when no entry has that name.
const PlainType* typeNamed(const char* name)
{
    for (const PlainType& t : kTypes)
        if (std::strcmp(t.dxfName, name) == 0)
            return &t;
    return nullptr;
}

bool finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// A unit normal; +Z for one that has no direction.
AcGeVector3d unitNormal(const AcGeVector3d& n)
{
    // Lengths at or below 1e-12, infinite lengths and NaN all fall back to +Z.
    double length = n.length();
    return length > 1e-12 && std::isfinite(length) ? n / length : AcGeVector3d(0, 0, 1);
}

// Planar types keep their positions in the coordinates of their normal (the arbitrary axes).
struct Ocs {
    // entities::ocsAxes fills x and y from the unit normal; point and angle project onto n, x and
    // y.
    explicit Ocs(const AcGeVector3d& normal) : n(unitNormal(normal)) { entities::ocsAxes(n, x, y); }
    AcGePoint3d point(const AcGePoint3d& p) const
    {
        AcGeVector3d v = p - AcGePoint3d::kOrigin;
        // Dot products with the axes give the point in those coordinates, with z as the height
        // along the normal.
        return AcGePoint3d(v.dotProduct(x), v.dotProduct(y), v.dotProduct(n));
    }
    // Measured in the plane from x toward y, in radians.
    double angle(const AcGeVector3d& v) const { return std::atan2(v.dotProduct(y), v.dotProduct(x)); }
    AcGeVector3d n, x, y;
};

}  // namespace

PlainEntity& PlainEntitySink::add(const char* type, const GiTraits& traits)
{
    // The type stays null for a name that is not in the table.
    PlainEntity& e = m_entities.emplace_back();
    e.type = typeNamed(type);
    e.traits = traits;
    return e;
}

size_t PlainEntitySink::handleCount() const
{
    size_t count = 0;
    // The total of each entity's own handleCount.
    for (const PlainEntity& e : m_entities)
        count += e.handleCount();
    return count;
}

void PlainEntitySink::line(const GiTraits& traits, const AcGePoint3d& a, const AcGePoint3d& b)
{
    add("LINE", traits).points = {a, b};
}

// A run of points: a POINT where it stays on one spot, a LINE for two, a light polyline where it
// keeps one height, else a 3D polyline.
void PlainEntitySink::outline(const GiTraits& traits, std::vector<AcGePoint3d> points, bool closed)
{
    // A run whose points all equal the first, including a single point, becomes a POINT.
    if (std::all_of(points.begin(), points.end(), [&](const AcGePoint3d& p) { return p == points.front(); })) {
        add("POINT", traits).points = {points.front()};
        return;
    }
    // Only an open two-point run becomes a LINE; a closed one stays a polyline.
    if (points.size() == 2 && !closed) {
        line(traits, points[0], points[1]);
        return;
    }
    const double z = points.front().z;
    // z is compared exactly. Example: points at z 5, 5 and 5 give an LWPOLYLINE with elevation 5.
    // Any other z among them gives a POLYLINE with flag 8.
    const bool level = std::all_of(points.begin(), points.end(), [z](const AcGePoint3d& p) { return p.z == z; });
    PlainEntity& e = add(level ? "LWPOLYLINE" : "POLYLINE", traits);
    e.points = std::move(points);
    // Only the light polyline table writes this, as group 38; a 3D polyline does not use it.
    e.numbers[0] = z;
    e.flags = (closed ? 1 : 0) | (level ? 0 : 8);
}

void PlainEntitySink::polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points, const AcGeVector3d*,
                               int64_t)
{
    // Any non-finite point drops the whole polyline; the normals and the last argument are not
    // used.
    if (!std::all_of(points, points + count, [](const AcGePoint3d& p) { return finite(p); }))
        return;
    outline(traits, std::vector<AcGePoint3d>(points, points + count), false);
}

void PlainEntitySink::circle(const GiTraits& traits, const AcGePoint3d& center, double radius,
                             const AcGeVector3d& normal)
{
    if (!finite(center) || !finite(normal))
        return;
    Ocs ocs(normal);
    PlainEntity& e = add("CIRCLE", traits);
    // The center is projected into the normal's coordinates, which is the form group 10 of a
    // circle takes here.
    e.points = {ocs.point(center)};
    e.normal = ocs.n;
    e.numbers[0] = radius;
}

void PlainEntitySink::circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius,
                                  const AcGeVector3d& normal, const AcGeVector3d& startVector, double sweep,
                                  AcGiArcType arcType)
{
    if (!finite(center) || !finite(normal) || !finite(startVector) || startVector.length() < 1e-12)
        return;
    // A sweep within 1e-12 of a full turn, in either direction, is drawn as a circle.
    if (std::fabs(sweep) >= 2 * std::numbers::pi - 1e-12) {
        circle(traits, center, radius, normal);
        return;
    }
    Ocs ocs(normal);
    // An arc runs counter-clockwise about its normal: a negative sweep starts at its other end.
    double start = ocs.angle(startVector) + std::min(sweep, 0.0);
    // Example: a start vector at 90 degrees with sweep -pi/2 gives start 0 and end 90 degrees.
    // With a positive sweep the start keeps the start vector's angle.
    double end = start + std::fabs(sweep);
    PlainEntity& e = add("ARC", traits);
    e.points = {ocs.point(center)};
    e.normal = ocs.n;
    e.numbers[0] = radius;
    e.numbers[1] = degrees(start);
    e.numbers[2] = degrees(end);
    // A simple arc stops here; sectors and chords add plain lines after it.
    if (arcType == kAcGiArcSimple)
        return;
    // Converts back to world coordinates from the center and the plane's axes, because LINE points
    // are not in object coordinates.
    auto at = [&](double a) { return center + (ocs.x * std::cos(a) + ocs.y * std::sin(a)) * radius; };
    // A sector draws both radii; every other arc type draws the chord between the ends.
    if (arcType == kAcGiArcSector) {
        line(traits, center, at(start));
        line(traits, center, at(end));
    } else {
        line(traits, at(start), at(end));
    }
}

void PlainEntitySink::text(const GiTraits& traits, const GiText& text)
{
    // An empty message or any non-finite value writes nothing.
    if (text.message.empty() || !finite(text.position) || !finite(text.normal) || !finite(text.direction) ||
        !std::isfinite(text.height) || !std::isfinite(text.widthFactor) || !std::isfinite(text.oblique))
        return;
    Ocs ocs(text.normal);
    PlainEntity& e = add("TEXT", traits);
    e.points = {ocs.point(text.position)};
    e.normal = ocs.n;
    e.numbers[0] = text.height;
    // A zero direction gives rotation 0; otherwise the rotation is the direction's angle in the
    // text's plane.
    e.numbers[1] = text.direction.length() > 1e-12 ? degrees(ocs.angle(text.direction)) : 0.0;
    e.numbers[2] = text.widthFactor;
    e.numbers[3] = degrees(text.oblique);
    e.text.assign(text.message);
    // The font file is kept only for styled texts.
    if (text.styled)
        e.fontFile.assign(text.fontFile);
}

// Each face a 3D face, larger ones a fan of them whose inner edges stay undrawn; a face with
// holes, which 3D faces cannot leave open, its outline and the holes' outlines.
void PlainEntitySink::shell(const GiTraits& traits, const GiShell& shell)
{
    if (!std::all_of(shell.vertices, shell.vertices + shell.vertexCount, [](const AcGePoint3d& p) { return finite(p); }))
        return;
    struct Face {
        std::vector<int32_t> outer;
        std::vector<std::vector<int32_t>> holes;
        GiTraits traits;
    };
    std::vector<Face> faces;
    // faceList holds, for each loop, a count followed by that many vertex indices. A negative
    // count marks a hole of the face before it; a hole with no face before it becomes a face
    // itself.
    for (uint32_t i = 0; i < shell.faceListSize;) {
        const int32_t count = shell.faceList[i++];
        std::vector<int32_t> loop(shell.faceList + i, shell.faceList + i + std::abs(count));
        i += static_cast<uint32_t>(std::abs(count));
        if (count < 0 && !faces.empty()) {
            faces.back().holes.push_back(std::move(loop));
            continue;
        }
        Face& face = faces.emplace_back(Face{std::move(loop), {}, traits});
        // Colors are indexed by face, with holes not counted. Only colors from 0 to 256 replace
        // the traits' color.
        const short color = shell.faceColors && faces.size() <= shell.faceCount ? shell.faceColors[faces.size() - 1] : -1;
        if (color >= 0 && color <= 256)
            face.traits.color = static_cast<uint16_t>(color);
    }
    auto corner = [&](int32_t index) { return shell.vertices[index]; };
    for (const Face& face : faces) {
        const size_t n = face.outer.size();
        // Loops of fewer than three corners are skipped.
        if (n < 3)
            continue;
        // A face with holes is written as closed outlines through outline, one per loop.
        if (!face.holes.empty()) {
            std::vector<const std::vector<int32_t>*> loops{&face.outer};
            for (const std::vector<int32_t>& hole : face.holes)
                loops.push_back(&hole);
            for (const std::vector<int32_t>* loop : loops) {
                std::vector<AcGePoint3d> points;
                for (int32_t index : *loop)
                    points.push_back(corner(index));
                outline(face.traits, std::move(points), true);
            }
            continue;
        }
        if (n <= 4) {
            PlainEntity& e = add("3DFACE", face.traits);
            // For a triangle, corner n-1 is the third corner again, which gives a 3D face with
            // three distinct corners.
            e.points = {corner(face.outer[0]), corner(face.outer[1]), corner(face.outer[2]), corner(face.outer[n - 1])};
            continue;
        }
        // Example for five corners: faces (0,1,2,2) with flag 8, (0,2,3,3) with flags 9, and
        // (0,3,4,4) with flag 1. Flag 1 hides the edge from corner 0 to k, and flag 8 hides the
        // edge from the last corner back to 0, so only the outline's edges show.
        for (size_t k = 1; k + 1 < n; ++k) {
            PlainEntity& e = add("3DFACE", face.traits);
            AcGePoint3d last = corner(face.outer[k + 1]);
            e.points = {corner(face.outer[0]), corner(face.outer[k]), last, last};
            e.flags = (k != 1 ? 1 : 0) | (k + 2 != n ? 8 : 0);
        }
    }
}

namespace {
void writeGroups(DxfOutputFiler& filer, const PlainEntity& e, std::span<const PlainGroup> groups,
                 const PlainNames& names, const AcGePoint3d* vertex)
{
    // Groups are written in table order.
    for (const PlainGroup& g : groups) {
        switch (g.value) {
        case V::kFixed: filer.writeRaw(g.code, g.fixed); break;
        case V::kPoint: filer.writePoint3d(g.code, e.points[static_cast<size_t>(g.index)]); break;
        // vertex is non-null only while a VERTEX is being written.
        case V::kVertex: filer.writePoint3d(g.code, *vertex); break;
        case V::kVertices2d:
            // Only x and y are written for each point, as code and code+10; the height goes out as
            // the elevation group.
            for (const AcGePoint3d& p : e.points) {
                filer.writeDouble(g.code, p.x);
                filer.writeDouble(g.code + 10, p.y);
            }
            break;
        case V::kCount: filer.writeInt(g.code, static_cast<int64_t>(e.points.size())); break;
        case V::kNormal: filer.writeVector3d(g.code, e.normal); break;
        case V::kNumber: filer.writeDouble(g.code, e.numbers[g.index]); break;
        case V::kFlags: filer.writeInt(g.code, e.flags); break;
        case V::kText: filer.writeString(g.code, e.text.c_str()); break;
        case V::kStyle: filer.writeString(g.code, names.style.c_str()); break;
        }
    }
}

void writeHead(DxfOutputFiler& filer, const PlainType& type, const GiTraits& traits, uint64_t handle, uint64_t owner,
               const PlainNames& names)
{
    // The common head: type, handle and owner, then the AcDbEntity marker, which makes the filer
    // add paper space and arm pending graphics.
    filer.writeRaw(0, type.dxfName);
    filer.writeHandle(5, handle);
    filer.writeHandle(330, owner);
    filer.writeString(100, L"AcDbEntity");
    filer.writeString(8, names.layer.c_str());
    // The linetype is written only when named, and the color only when it is not 256.
    if (!names.linetype.empty())
        filer.writeString(6, names.linetype.c_str());
    if (traits.color != 256)
        filer.writeInt(62, traits.color);
}
}  // namespace

void writePlainEntity(DxfOutputFiler& filer, const PlainEntity& e, uint64_t first, uint64_t owner,
                      const PlainNames& names)
{
    writeHead(filer, *e.type, e.traits, first, owner, names);
    writeGroups(filer, e, e.type->groups, names, nullptr);
    if (!e.type->vertex)
        return;
    // Example: three points with first 100 give POLYLINE 100, VERTEX 101 to 103 and SEQEND 104,
    // each of the last four owned by 100.
    uint64_t handle = first;
    for (const AcGePoint3d& p : e.points) {
        writeHead(filer, *e.type->vertex, e.traits, ++handle, first, names);
        writeGroups(filer, e, e.type->vertex->groups, names, &p);
    }
    writeHead(filer, kSequenceEnd, e.traits, ++handle, first, names);
}

}  // namespace dxf
