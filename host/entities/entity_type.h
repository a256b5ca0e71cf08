#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/dxf/dxf_group.h"
#include "host/ge/matrix3d.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbExtents;
class AcGiGeometry;
class AcGiWorldDraw;

namespace entities {

// How a declared DXF group of a standard entity moves when the entity is transformed, and how it
// is listed. Points and vectors name the group of their X (Y and Z follow at +10 and +20).
enum class FieldKind {
    kPoint,       // a position: moved, rotated, scaled
    kPoint2d,     // a position without Z (the elevation group gives it)
    kElevation,   // the Z of 2D positions
    kVector,      // a direction with a length: rotated and scaled, not moved
    kDistance,    // scaled
    kAngle,       // degrees from the X axis: rotated
    kStartAngle,  // degrees; start and end swap when mirrored
    kEndAngle,
    kStartParam,  // radians of an ellipse; negated and swapped when mirrored
    kEndParam,
    kBulge,       // negated when mirrored
    kDirection,   // a unit direction: rotated, kept of unit length
    kNumber,      // a plain number (a width factor, an obliquing angle): listed, never transformed
    kInteger,     // a whole number (flags, alignments): listed, never transformed
    kName,        // a string (a style, a tag): listed as it is
    kText,        // the entity's text, its groups 3 and then 1: listed whole
    kScale,       // a scale factor: scaled
    kScaleX,      // scaled, and negated when mirrored (a reference's X scale and column spacing)
    kRotation,    // a reference's rotation: rotated, and half a turn more when mirrored
};

struct Field {
    int code;
    FieldKind kind;
    const wchar_t* label;  // in the listing; nullptr lists nothing
};

// The groups of the entities an entity owns, in their order (a polyline's vertices and the end
// of its sequence).
using Members = std::span<const DxfGroupList* const>;

// The groups of one entity as the file gave them, read by code. Values stop at the extended
// data and skip the 102 brace groups; repeated codes (polyline vertices) are read in order.
class Groups {
public:
    // db, when given, is the drawing the entity lies in (for the tables it names); members are
    // the groups of the entities it owns.
    explicit Groups(const DxfGroupList& list, AcDbDatabase* db = nullptr, Members members = {})
        : m_list(list), m_db(db), m_members(members)
    {
    }
    double number(int code, double otherwise = 0) const;
    // The value of the group at index i; otherwise when it is not a finite number.
    double numberAt(size_t i, double otherwise = 0) const;
    bool has(int code) const;
    AcGePoint3d point(int code) const;  // missing coordinates are 0
    AcGeVector3d normal() const;        // group 210, +Z when absent
    std::string_view string(int code) const;  // the first value of the code; empty when absent
    // Groups 3 and then 1, joined: a text too long for one group.
    std::string text() const;
    AcDbDatabase* database() const { return m_db; }
    const DxfGroupList& list() const { return m_list; }
    Members members() const { return m_members; }
    // Where the entity's own groups end: the first 1001, or the end.
    size_t dataEnd() const;

private:
    const DxfGroupList& m_list;
    AcDbDatabase* m_db;
    Members m_members;
};

// What a type whose codes mean different things by their place (a hatch's boundary edges and
// pattern lines repeat the same codes) does itself instead of through its fields.
struct OwnWays {
    // As transform() below.
    bool (*transform)(DxfGroupList& groups, const AcGeMatrix3d& xform);
    // The lines of the listing after the common entity part.
    void (*list)(const Groups& groups);
    // False when there is nothing to bound.
    bool (*extents)(const Groups& groups, AcDbExtents& extents);
};

// One standard entity type: its DXF name, its fields and how it draws. Extents come from its
// drawing; transforms and listings from its fields, unless it has ways of its own.
struct EntityType {
    std::wstring_view dxfName;
    std::span<const Field> fields;
    void (*draw)(const Groups& groups, const AcGiGeometry& geometry);
    bool planar;  // its positions lie in the plane of its normal (group 210)
    // What a transform does beyond the declared fields, after them (a text's rotation the file
    // left at its default; a mirror keeping a text readable); may be null.
    void (*transformed)(DxfGroupList& groups, const AcGeMatrix3d& xform) = nullptr;
    // A type drawn from other objects of the drawing (a block's entities) draws through the world
    // draw instead, which knows the drawing and the traits of the entity.
    void (*drawInDrawing)(const Groups& groups, AcGiWorldDraw& wd) = nullptr;
    // Lines of the listing after the declared fields.
    void (*listMore)(const Groups& groups) = nullptr;
    // Before a transform: adds the groups a file may leave out at their default value, which
    // the transform is to change.
    void (*completeForTransform)(DxfGroupList& groups) = nullptr;
    // Once the fields take a transform: moves what draws the entity besides its groups (a
    // dimension's block), self being the entity, open for write; false refuses the transform
    // with nothing changed.
    bool (*transformDrawing)(const Groups& groups, AcDbEntity& self, const AcGeMatrix3d& xform) = nullptr;
    // A type that takes several forms by its flags (POLYLINE: 2D, 3D, mesh, polyface): the form
    // of this entity, whose fields, drawing and plane stand for the type's.
    const EntityType* (*form)(const Groups& groups) = nullptr;
    // The type of each entity it owns (a polyline's vertices), whose fields move and list with
    // it; null for one that has none (the end of the sequence).
    const EntityType* (*memberType)(const Groups& member) = nullptr;
    const OwnWays* own = nullptr;
};

// The declared type of a DXF name, or nullptr.
const EntityType* entityType(std::wstring_view dxfName);

// The types of each family, in their own files.
std::span<const EntityType> curveTypes();
std::span<const EntityType> textTypes();
std::span<const EntityType> blockTypes();
std::span<const EntityType> hatchTypes();

// Draws the entity of the drawing db (its text styles, its blocks; null draws without them);
// members are the groups of the entities it owns.
void draw(const EntityType& type, const DxfGroupList& groups, const AcGiGeometry& geometry,
          AcDbDatabase* db = nullptr, Members members = {});
void draw(const EntityType& type, const DxfGroupList& groups, AcGiWorldDraw& wd, AcDbDatabase* db = nullptr,
          Members members = {});
// The extents of its drawing in db; false when it draws nothing.
bool extents(const EntityType& type, const DxfGroupList& groups, AcDbExtents& extents, AcDbDatabase* db = nullptr,
             Members members = {});
// The extents of what draw draws through a world draw of db; false when it draws nothing.
bool drawnExtents(AcDbDatabase* db, const std::function<void(AcGiWorldDraw&)>& draw, AcDbExtents& extents);
// True when the type moves and lists the fields of the entities it owns itself (a polyline's
// vertices); the owned entities of any other type (an insert's attributes) move on their own.
bool ownsMemberFields(const EntityType& type, const DxfGroupList& groups);
// Applies xform to the declared fields in place, those of the members too, leaving every other
// group as it came. False (and every group unchanged) for a transform the type cannot take: a
// non-uniform scale, or one that tilts the plane of a planar entity out of its normal.
bool transform(const EntityType& type, DxfGroupList& groups, const AcGeMatrix3d& xform,
               std::span<DxfGroupList* const> members = {});
// A number as the DXF document writes it: the shortest text that reads back the same; and a
// group's value as a finite number, or nothing.
std::string formatNumber(double value);
std::optional<double> numberOf(const std::string& text);

// The lines of the listing after the common entity part, the members' after the entity's own.
void list(const EntityType& type, const DxfGroupList& groups, Members members = {});

// A transform the types can take: a uniform scale, rotations, mirrors and moves. ex, ey, ez are
// the images of the unit axes; keepsZ tells that the plane of +Z stays its own.
struct Similarity {
    AcGeVector3d ex, ey, ez;
    double scale = 1;
    bool mirrored = false;
    bool keepsZ = false;
};
// False for any other transform (a non-uniform scale, a shear, a collapse).
bool similarityOf(const AcGeMatrix3d& xform, Similarity& similarity);
// The degrees of the direction the transform turns the direction at `angle` degrees into, in
// [0, 360).
double turnedDegrees(const Similarity& similarity, double angle);

// The arbitrary axes of an object coordinate system with the given normal.
void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis);
AcGePoint3d ocsToWorld(const AcGePoint3d& p, const AcGeVector3d& normal);

}  // namespace entities
