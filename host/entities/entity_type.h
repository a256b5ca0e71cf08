#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/dxf/dxf_group.h"
#include "host/ge/matrix3d.h"

class AcDbExtents;
class AcGiGeometry;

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
};

struct Field {
    int code;
    FieldKind kind;
    const wchar_t* label;  // in the listing; nullptr lists nothing
};

// The groups of one entity as the file gave them, read by code. Values stop at the extended
// data and skip the 102 brace groups; repeated codes (polyline vertices) are read in order.
class Groups {
public:
    explicit Groups(const DxfGroupList& list) : m_list(list) {}
    double number(int code, double otherwise = 0) const;
    // The value of the group at index i; otherwise when it is not a finite number.
    double numberAt(size_t i, double otherwise = 0) const;
    bool has(int code) const;
    AcGePoint3d point(int code) const;  // missing coordinates are 0
    AcGeVector3d normal() const;        // group 210, +Z when absent
    const DxfGroupList& list() const { return m_list; }
    // Where the entity's own groups end: the first 1001, or the end.
    size_t dataEnd() const;

private:
    const DxfGroupList& m_list;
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
    const OwnWays* own = nullptr;
};

// The declared type of a DXF name, or nullptr.
const EntityType* entityType(std::wstring_view dxfName);

// The types of each family, in their own files.
std::span<const EntityType> curveTypes();
std::span<const EntityType> hatchTypes();

// Draws the entity.
void draw(const EntityType& type, const DxfGroupList& groups, const AcGiGeometry& geometry);
// The extents of its drawing; false when it draws nothing.
bool extents(const EntityType& type, const DxfGroupList& groups, AcDbExtents& extents);
// Applies xform to the declared fields in place, leaving every other group as it came. False
// (and the groups unchanged) for a transform the type cannot take: a non-uniform scale, or one
// that tilts the plane of a planar entity out of its normal.
bool transform(const EntityType& type, DxfGroupList& groups, const AcGeMatrix3d& xform);
// The lines of the listing after the common entity part.
void list(const EntityType& type, const DxfGroupList& groups);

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
// The degrees of the direction the transform turns the direction at `degrees` into, in [0, 360).
double turnedDegrees(const Similarity& similarity, double angle);
// A group's value as a finite number, or nothing; and a number as the shortest text reading back.
std::optional<double> numberOf(const std::string& text);
std::string numberText(double value);

// The arbitrary axes of an object coordinate system with the given normal.
void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis);
AcGePoint3d ocsToWorld(const AcGePoint3d& p, const AcGeVector3d& normal);

}  // namespace entities
