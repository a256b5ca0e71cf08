// The block family: block references (with their arrays), dimensions, which draw through their
// own anonymous block, and leaders. The host's own INSERT (host/db/block_reference.*) draws
// through the same block drawing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/db/proxy_object.h"
#include "host/entities/block_drawing.h"
#include "host/entities/entity_type.h"
#include "host/gi/world_draw.h"
#include "host/ut/command_line.h"
#include "host/ut/wide_format.h"

namespace entities {
namespace {

using K = FieldKind;

// Arrow size, its scale and the gap before a hook line where no dimension style gives them.
constexpr double kDefaultArrowSize = 0.18, kDefaultGap = 0.09;
// The most columns or rows an array draws; the block drawing's own limit stops it sooner.
constexpr double kMaxArrayCount = 32767;

// DXF angles are stored in degrees; drawing takes radians.
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// With no context the database is null; blockNamed then returns a null id and drawBlock draws
// nothing.
AcDbDatabase* drawingOf(AcGiWorldDraw& wd) { return wd.context() ? wd.context()->database() : nullptr; }

// Group 2 holds the block name in UTF-8.
AcDbObjectId blockOf(const Groups& g, AcDbDatabase* db) { return blockNamed(db, cadhostFromUtf8(g.string(2))); }

int arrayCount(const Groups& g, int code)
{
    // Defaults to 1, floors, then clamps to 1..32767: 2.7 gives 2, 0 or negative gives 1, 1e9
    // gives 32767.
    return static_cast<int>(std::clamp(std::floor(g.number(code, 1)), 1.0, kMaxArrayCount));
}

void drawInsert(const Groups& g, AcGiWorldDraw& wd)
{
    // Scales default to 1, the rotation (50) is in degrees, 70 and 71 are column and row counts,
    // and 44 and 45 are their spacings.
    AcDbObjectId block = blockOf(g, drawingOf(wd));
    drawBlock(block,
              placeBlock(block, g.point(10), {g.number(41, 1), g.number(42, 1), g.number(43, 1)},
                         radians(g.number(50)), g.normal(), arrayCount(g, 70), arrayCount(g, 71), g.number(44),
                         g.number(45)),
              wd);
}

// Scales and rotation also where the file left out their defaults.
void listInsert(const Groups& g)
{
    // Prints the defaults used by drawInsert, so a missing group lists as 1 or 0.
    const std::pair<const wchar_t*, double> values[] = {{L"X scale factor:", g.number(41, 1)},
                                                        {L"Y scale factor:", g.number(42, 1)},
                                                        {L"Z scale factor:", g.number(43, 1)},
                                                        {L"Rotation angle:", g.number(50)}};
    for (const auto& [label, value] : values)
        acutPrintf(L"%18s%16s %.4f\n", L"", label, value);
}

// A file leaves scales of 1 and a rotation of 0 out; a transform may change them.
void completeInsert(DxfGroupList& groups)
{
    // Inserts the missing 41, 42, 43 and 50 groups after the last point or scale group, in that
    // order. Example: 10, 20, 30, 50 becomes 10, 20, 30, 41, 42, 43, 50.
    Groups g(groups);
    size_t at = 0;
    for (size_t i = 0; i < g.dataEnd(); ++i)
        if (groups[i].code == 10 || groups[i].code == 20 || groups[i].code == 30 || groups[i].code == 41 ||
            groups[i].code == 42 || groups[i].code == 43)
            at = i + 1;
    // Without any point or scale group there is no place to insert after, so nothing is added.
    if (at == 0)
        return;
    const std::pair<int, const char*> defaults[] = {{41, "1.0"}, {42, "1.0"}, {43, "1.0"}, {50, "0.0"}};
    for (const auto& [code, value] : defaults) {
        // Groups is rebuilt from the list for each code, so has and dataEnd see groups inserted
        // earlier. A code already present moves the insertion point past its last occurrence.
        if (Groups(groups).has(code)) {
            for (size_t i = 0; i < Groups(groups).dataEnd(); ++i)
                if (groups[i].code == code)
                    at = i + 1;
            continue;
        }
        groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), DxfGroup{static_cast<int16_t>(code), value});
        // Later defaults follow the one just inserted, keeping 41, 42, 43, 50 in order.
        ++at;
    }
}

// A dimension's picture is its anonymous block, placed in the dimension's plane.
void drawDimension(const Groups& g, AcGiWorldDraw& wd)
{
    AcDbObjectId block = blockOf(g, drawingOf(wd));
    // Only the normal is used, so the block is placed at the origin with unit scale and no
    // rotation; placeBlock still moves the block's base point to that origin.
    drawBlock(block, placeBlock(block, AcGePoint3d::kOrigin, {1, 1, 1}, 0, g.normal()), wd);
}

void listDimension(const Groups& g)
{
    static const wchar_t* const kKinds[] = {L"Rotated", L"Aligned", L"Angular", L"Diameter",
                                            L"Radius",  L"Angular 3-point", L"Ordinate"};
    // Only the low three bits select the kind; value 7 has no name and prints "?".
    const int kind = static_cast<int>(g.number(70)) & 7;
    acutPrintf(L"%18s%16s %s\n", L"", L"Type:", kind < 7 ? kKinds[kind] : L"?");
}

// The dimension's block draws it, so it goes where the dimension's points go, unless another
// entity draws the same block (a copy): then the transform is refused.
bool transformDimensionBlock(const Groups& g, AcDbEntity& self, const AcGeMatrix3d& xform)
{
    // With no block there is nothing to move, so the transform is allowed.
    AcDbObjectId block = blockOf(g, self.database());
    if (block.isNull())
        return true;
    const std::string name(g.string(2));
    std::vector<AcDbObjectId> space;
    {
        ScopedOpen<AcDbBlockTableRecord> owner(self.ownerId(), AcDb::kForRead);
        if (owner)
            space = owner->entityIds();
    }
    // Another DIMENSION proxy in the same owner naming the same block would move with this one, so
    // the transform is refused before anything is changed.
    for (const AcDbObjectId& id : space) {
        if (id == self.objectId() || id.isErased())
            continue;
        ScopedOpen<AcDbProxyEntity> other(id, AcDb::kForRead);
        if (other && std::wstring_view(other->originalDxfName()) == L"DIMENSION" &&
            Groups(other->proxyData().groups).string(2) == name)
            return false;
    }
    std::vector<AcDbObjectId> entities;
    {
        ScopedOpen<AcDbBlockTableRecord> record(block, AcDb::kForRead);
        if (record)
            entities = record->entityIds();
    }
    std::vector<AcDbObjectId> moved;
    for (const AcDbObjectId& id : entities) {
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForWrite);
        // Entities are moved one at a time, and ids are recorded only after they succeed.
        if (entity && entity->transformBy(xform) == Acad::eOk) {
            moved.push_back(id);
            continue;
        }
        // What moved goes back.
        const AcGeMatrix3d back = xform.inverse();
        // On the first failure, every entity already moved gets the inverse transform, and false
        // is returned.
        for (const AcDbObjectId& done : moved) {
            ScopedOpen<AcDbEntity> undone(done, AcDb::kForWrite);
            if (undone)
                undone->transformBy(back);
        }
        return false;
    }
    return true;
}

// A value of the named dimension style (kept as the file gave it), or otherwise.
double dimensionStyleValue(AcDbDatabase* db, std::string_view style, int code, double otherwise)
{
    // Searches the DIMSTYLE records kept from the file and takes the value from the first record
    // whose group 2 equals the style. A missing database, style, record or group gives otherwise.
    if (!db)
        return otherwise;
    for (const KeptDxf::Table& table : db->cadhostKeptDxf().tables) {
        if (table.name != "DIMSTYLE")
            continue;
        for (uint64_t handle : table.records) {
            AcDbObjectId id;
            if (db->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk)
                continue;
            ScopedOpen<AcDbProxyObject> record(id, AcDb::kForRead);
            if (!record)
                continue;
            Groups groups(record->proxyData().groups);
            if (groups.string(2) == style)
                return groups.number(code, otherwise);
        }
    }
    return otherwise;
}

// Straight segments through the vertices, a filled arrowhead at the first, and the hook line
// towards the annotation when there is one.
void drawLeader(const Groups& g, AcGiWorldDraw& wd)
{
    // Each group 10 starts a vertex; its Y and Z come from 20 and 30 only when they follow
    // directly, and are 0 otherwise.
    std::vector<AcGePoint3d> vertices;
    const DxfGroupList& list = g.list();
    for (size_t i = 0, end = g.dataEnd(); i < end; ++i)
        if (list[i].code == 10) {
            auto at = [&](size_t k, int code) { return i + k < end && list[i + k].code == code ? g.numberAt(i + k) : 0.0; };
            vertices.emplace_back(g.numberAt(i), at(1, 20), at(2, 30));
        }
    // One vertex or none draws nothing.
    if (vertices.size() < 2)
        return;
    AcDbDatabase* db = drawingOf(wd);
    const std::string_view style = g.string(3);
    double dimscale = dimensionStyleValue(db, style, 40, 1);
    // A zero or negative scale would shrink or flip the arrow and gap, so it becomes 1.
    if (dimscale <= 0)
        dimscale = 1;
    const double arrow = dimensionStyleValue(db, style, 41, kDefaultArrowSize) * dimscale;
    const AcGeVector3d normal = g.normal();
    const double textWidth = g.number(41);
    // The hook line is added only when 73 is 0 (its default is 3), 75 is 1 and the width in 41 is
    // positive. It runs from the last vertex along 211/221/231 (default X), reversed when 74 is 1.
    // Example: gap 0.09, scale 1, width 2 gives a segment 2.09 long.
    if (g.number(73, 3) == 0 && g.number(75) == 1 && textWidth > 0) {
        AcGeVector3d h(g.number(211, 1), g.number(221), g.number(231));
        if (g.number(74) == 1)
            h = -h;
        vertices.push_back(vertices.back() + h.normal() * (dimensionStyleValue(db, style, 147, kDefaultGap) * dimscale + textWidth));
    }
    wd.geometry().polyline(static_cast<uint32_t>(vertices.size()), vertices.data());
    AcGeVector3d along = vertices[1] - vertices[0];
    // No arrow is drawn when 71 is 0, when the first segment has zero length, or when the arrow
    // size is not positive; the negated test also catches NaN.
    if (g.number(71, 1) == 0 || along.isZeroLength() || !(arrow > 0))
        return;
    along = along.normal() * arrow;
    // The half-width is one sixth of the arrow length: an arrow of 0.18 has a base 0.06 wide.
    AcGeVector3d across = normal.crossProduct(along) * (1.0 / 6);
    AcGePoint3d corners[3] = {vertices[0], vertices[0] + along + across, vertices[0] + along - across};
    // Face list: one face of three vertices, 0, 1, 2.
    const int32_t faces[4] = {3, 0, 1, 2};
    wd.geometry().shell(3, corners, 4, faces);
}

// These types draw only through drawInDrawing, which needs the drawing to look up blocks and
// dimension styles.
void drawNothing(const Groups&, const AcGiGeometry&) {}

constexpr Field kInsertFields[] = {
    {2, K::kName, L"Block name:"},         {10, K::kPoint, L"At point:"},
    {41, K::kScaleX, nullptr},             {42, K::kScale, nullptr},
    {43, K::kScale, nullptr},              {50, K::kRotation, nullptr},
    {70, K::kInteger, L"Columns:"},          {71, K::kInteger, L"Rows:"},
    {44, K::kScaleX, L"Column spacing:"},  {45, K::kScale, L"Row spacing:"},
    {210, K::kVector, nullptr},
};
constexpr Field kDimensionFields[] = {
    {2, K::kName, L"Block:"},                 {3, K::kName, L"Style:"},
    {10, K::kPoint, L"Dimension line:"},       {11, K::kPoint, L"Text position:"},
    {12, K::kPoint, nullptr},                  {13, K::kPoint, L"First point:"},
    {14, K::kPoint, L"Second point:"},         {15, K::kPoint, L"Definition point:"},
    {16, K::kPoint, L"Arc point:"},            {42, K::kNumber, L"Measurement:"},
    {1, K::kName, L"Text override:"},          {50, K::kAngle, L"Rotation:"},
    {53, K::kAngle, nullptr},                  {210, K::kVector, nullptr},
};
constexpr Field kLeaderFields[] = {
    {3, K::kName, L"Style:"},           {10, K::kPoint, L"Vertex:"},   {40, K::kDistance, nullptr},
    {41, K::kDistance, nullptr},        {210, K::kVector, nullptr},    {211, K::kVector, nullptr},
    {212, K::kVector, nullptr},         {213, K::kVector, nullptr},
};

// INSERT gets its default groups filled in before it is transformed. DIMENSION also moves its
// block when transformed. LEADER is the only type here not marked planar.
constexpr EntityType kBlocks[] = {
    {.dxfName = L"INSERT", .fields = kInsertFields, .draw = drawNothing, .planar = true, .drawInDrawing = drawInsert,
     .listMore = listInsert, .completeForTransform = completeInsert},
    {.dxfName = L"DIMENSION", .fields = kDimensionFields, .draw = drawNothing, .planar = true,
     .drawInDrawing = drawDimension, .listMore = listDimension, .transformDrawing = transformDimensionBlock},
    {.dxfName = L"LEADER", .fields = kLeaderFields, .draw = drawNothing, .planar = false, .drawInDrawing = drawLeader},
};

}  // namespace

std::span<const EntityType> blockTypes() { return kBlocks; }

}  // namespace entities
