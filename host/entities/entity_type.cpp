/*
 * Gives the declared standard entity types their shared behaviour: reading groups by code,
 * drawing, bounding, transforming and listing. A Groups view reads a DxfGroupList only up to the
 * first 1001 group and skips the 102 brace groups, both through forEachData. Each public entry
 * point first resolves the entity's form with formOf. It then hands over to the type's own ways,
 * its drawInDrawing hook or the generic field-driven path, in that order. Extents come from
 * drawing into BoundsOf geometry, which only grows an AcDbExtents. Transforms parse the moving
 * groups, map each by its field kind and write back only changed values, all on copies so a
 * refusal leaves the entity and its members as they were.
 */
#include "host/entities/entity_type.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host/db/extents.h"
#include "host/dxf/dxf_numbers.h"
#include "host/gi/draw_contexts.h"
#include "host/gi/geometry.h"
#include "host/gi/text_metrics.h"
#include "host/gi/text_style.h"
#include "host/ut/command_line.h"
#include "host/ut/wide_format.h"

namespace entities {
namespace {

// A group's value as a finite number, with spaces trimmed at both ends; empty or all-space text,
// unreadable text, infinity and NaN give nothing. Example: " 1.5 " gives a = 1, b = 3, and "1.5"
// is read.
std::optional<double> parse(const std::string& text)
{
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    double value = 0;
    // When a is npos, b is npos too, so a must be checked first, before b + 1 is formed and
    // readDouble is called.
    if (a == std::string::npos || !dxf::readDouble(text.data() + a, text.data() + b + 1, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string format(double value)
{
    char text[dxf::kMaxDoubleText];
    // Negative zero is written as 0.0, so -0.0 and 0.0 give the same text. formatShortest's result
    // serves as the length of the text.
    return std::string(text, dxf::formatShortest(text, value == 0 ? 0.0 : value));
}

// Calls each(index) for every group of the entity's own data, outside the 102 brace groups.
template <class F>
void forEachData(const DxfGroupList& list, size_t end, F each)
{
    // A 102 group whose value starts with '{' opens a brace section, and any other 102 group
    // closes it; the 102 groups themselves never reach each.
    bool inBraces = false;
    for (size_t i = 0; i < end; ++i) {
        if (list[i].code == 102) {
            inBraces = !list[i].value.empty() && list[i].value[0] == '{';
            continue;
        }
        if (!inBraces)
            each(i);
    }
}

// The first declared field with this code, found by a linear search over the type's fields, or
// nullptr.
const Field* fieldOf(const EntityType& type, int code)
{
    for (const Field& f : type.fields)
        if (f.code == code)
            return &f;
    return nullptr;
}

// A declared field whose value is a number (every kind but the strings).
const Field* numericFieldOf(const EntityType& type, int code)
{
    const Field* f = fieldOf(type, code);
    return f && f->kind != FieldKind::kName && f->kind != FieldKind::kText ? f : nullptr;
}

// The kinds whose X group is followed by Y and Z groups at code + 10 and code + 20.
bool isCoordinates(const Field* f)
{
    return f && (f->kind == FieldKind::kPoint || f->kind == FieldKind::kPoint2d || f->kind == FieldKind::kVector ||
                 f->kind == FieldKind::kDirection);
}

// Whether a group holds a number that transforms change or read: a declared field, or the Y or
// Z of a declared point; listed values and texts stay as they are.
bool movesWithTransforms(const EntityType& type, int code)
{
    const Field* f = fieldOf(type, code);
    if (f)
        return f->kind != FieldKind::kText && f->kind != FieldKind::kName && f->kind != FieldKind::kNumber &&
               f->kind != FieldKind::kInteger;
    // Example: with a point declared at 10, code 20 finds it at 20 - 10 and code 30 finds it at 30
    // - 20. A field declared at the code itself takes precedence over this coordinate match.
    return isCoordinates(fieldOf(type, code - 10)) || isCoordinates(fieldOf(type, code - 20));
}

// A coordinate group at index i + offset when it carries the expected code.
double* coordinate(std::vector<double>& values, const DxfGroupList& list, size_t i, size_t offset, int code)
{
    // Points into values only while that vector is not resized; nullptr when the group is absent
    // or carries another code.
    return i + offset < list.size() && list[i + offset].code == code ? &values[i + offset] : nullptr;
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }
// Normalises to [0, 360). Example: -30 gives 330, 720 gives 0, and 359.99999999999 gives 0.
double toTurn(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    a = a < 0 ? a + 360 : a;
    return a > 360 - 1e-10 ? 0 : a;  // a turn that rounding left a hair short is no turn
}

// Bounds of what a type draws.
template <class Base>
class BoundsOf : public Base {
public:
    explicit BoundsOf(AcDbExtents& extents) : m_extents(extents) {}
    bool circle(const AcGePoint3d& c, double r, const AcGeVector3d& normal) const override
    {
        // On each axis the circle reaches r * sqrt(1 - n_axis²) from its centre. Example: a normal
        // of +Z gives half = (r, r, 0).
        AcGeVector3d n = normal.normal();
        double n2[3] = {n.x * n.x, n.y * n.y, n.z * n.z};
        AcGeVector3d half(r * std::sqrt(std::max(0.0, 1 - n2[0])), r * std::sqrt(std::max(0.0, 1 - n2[1])),
                          r * std::sqrt(std::max(0.0, 1 - n2[2])));
        m_extents.addPoint(c - half);
        m_extents.addPoint(c + half);
        return false;
    }
    // Exact: the ends and, on each axis, the turning points that lie within the sweep.
    bool circularArc(const AcGePoint3d& c, double r, const AcGeVector3d& normal, const AcGeVector3d& start,
                     double sweep, AcGiArcType) const override
    {
        // u is the start direction and v completes the arc's plane, so at(t) is the point t
        // radians along the sweep.
        AcGeVector3d u = start.normal(), v = normal.normal().crossProduct(u);
        auto at = [&](double t) { return c + (u * std::cos(t) + v * std::sin(t)) * r; };
        m_extents.addPoint(at(0));
        m_extents.addPoint(at(sweep));
        double us[3] = {u.x, u.y, u.z}, vs[3] = {v.x, v.y, v.z};
        // On each axis, u_a cos t + v_a sin t is extreme at t = atan2(v_a, u_a) and half a turn
        // later. These are folded into [0, 2π) and kept only within the sweep. Example: u = X, v =
        // Y, sweep π/2 adds the top point at t = π/2.
        for (int axis = 0; axis < 3; ++axis)
            for (double t0 : {std::atan2(vs[axis], us[axis]), std::atan2(vs[axis], us[axis]) + std::numbers::pi}) {
                double t = std::fmod(t0, 2 * std::numbers::pi);
                if (t < 0)
                    t += 2 * std::numbers::pi;
                if (t <= sweep)
                    m_extents.addPoint(at(t));
            }
        return false;
    }
    bool polyline(uint32_t n, const AcGePoint3d* points, const AcGeVector3d*, int64_t) const override
    {
        for (uint32_t i = 0; i < n; ++i)
            m_extents.addPoint(points[i]);
        return false;
    }
    // An unbounded line counts by its base point, so that it does not stretch the drawing's
    // extents without end.
    bool xline(const AcGePoint3d& first, const AcGePoint3d&) const override
    {
        m_extents.addPoint(first);
        return false;
    }
    bool ray(const AcGePoint3d& base, const AcGePoint3d&) const override
    {
        m_extents.addPoint(base);
        return false;
    }
    bool shell(uint32_t n, const AcGePoint3d* points, uint32_t, const int32_t*, const AcGiEdgeData*,
               const AcGiFaceData*, const AcGiVertexData*, const resbuf*, bool) const override
    {
        // A shell is bounded by its vertices alone; its face lists add no points.
        return polyline(n, points, nullptr, -1);
    }
    bool text(const AcGePoint3d& p, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double width, double oblique, const wchar_t* message) const override
    {
        addTextBox(p, normal, direction, height, width, oblique, message ? message : L"");
        return false;
    }
    bool text(const AcGePoint3d& p, const AcGeVector3d& normal, const AcGeVector3d& direction,
              const wchar_t* message, int32_t length, bool, const AcGiTextStyle& style) const override
    {
        std::wstring_view text = message ? message : L"";
        // A negative length takes the message up to its terminator.
        if (length >= 0)
            text = text.substr(0, static_cast<size_t>(length));
        addTextBox(p, normal, direction, style.textSize(), style.xScale(), style.obliquingAngle(), text);
        return false;
    }

private:
    // The box of a line of text: along its baseline as far as it reaches, up to its cap height,
    // leaning with its obliquing angle.
    void addTextBox(const AcGePoint3d& p, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
                    double width, double oblique, std::wstring_view message) const
    {
        // !(height > 0) also rejects NaN heights.
        if (message.empty() || !(height > 0) || !std::isfinite(height))
            return;
        // A normal too short to normalise falls back to +Z.
        AcGeVector3d n = normal.length() > 1e-12 ? normal.normal() : AcGeVector3d::kZAxis;
        AcGeVector3d along = direction - n * direction.dotProduct(n);
        // The direction is projected into the text plane; when it runs along the normal, any
        // perpendicular is used instead.
        along = along.length() > 1e-12 ? along.normal() : n.perpVector().normal();
        const AcGeVector3d up = n.crossProduct(along);
        // A width factor that is not finite or not positive counts as 1.
        width = std::isfinite(width) && width > 0 ? width : 1.0;
        const AcGeVector3d run = along * cadhostTextWidth(message, height, width);
        const AcGeVector3d rise =
            up * height + along * (height * (std::isfinite(oblique) ? std::tan(std::clamp(oblique, -1.4, 1.4)) : 0.0));
        for (const AcGePoint3d& corner : {p, p + run, p + rise, p + run + rise})
            m_extents.addPoint(corner);
    }

    AcDbExtents& m_extents;
};
// Declared here for transformOwn; defined further down, in the same unnamed namespace.
bool transformFields(const EntityType& type, DxfGroupList& groups, const AcGeMatrix3d& xform, double scale,
                     bool mirrored);

using ExtentsGeometry = BoundsOf<AcGiGeometry>;
using WorldExtentsGeometry = BoundsOf<AcGiWorldGeometry>;

// A world draw whose geometry only bounds what is drawn.
class ExtentsWorldDraw : public AcGiWorldDraw {
public:
    // The context is built from db, so hooks that read the drawing's tables can run while the
    // drawing is bounded.
    ExtentsWorldDraw(AcDbDatabase* db, AcDbExtents& extents) : m_context(db), m_geometry(extents) {}
    // Never aborts, so every primitive reaches the bounds.
    bool regenAbort() const override { return false; }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
    AcGiContext* context() override { return &m_context; }
    AcGiWorldGeometry& geometry() const override { return m_geometry; }

private:
    CadhostGiContext m_context;
    mutable CadhostSubEntityTraits m_traits;
    mutable WorldExtentsGeometry m_geometry;
};

// The type's form hook may pick a subtype from the groups; with no hook, or a null result, the
// type stands for itself.
const EntityType& formOf(const EntityType& type, const Groups& groups)
{
    const EntityType* form = type.form ? type.form(groups) : nullptr;
    return form ? *form : type;
}

}  // namespace

size_t Groups::dataEnd() const
{
    // The scan starts at index 0 without regard to braces, so the first 1001 anywhere ends the
    // data.
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].code == 1001)
            return i;
    return m_list.size();
}

bool Groups::has(int code) const
{
    bool found = false;
    forEachData(m_list, dataEnd(), [&](size_t i) { found = found || m_list[i].code == code; });
    return found;
}

// The first group with the code that parses wins. A group that fails to parse is passed over.
// Example: code 40 with values "x" then "2" gives 2.
double Groups::number(int code, double otherwise) const
{
    std::optional<double> value;
    forEachData(m_list, dataEnd(), [&](size_t i) {
        if (!value && m_list[i].code == code)
            value = parse(m_list[i].value);
    });
    return value.value_or(otherwise);
}

double Groups::numberAt(size_t i, double otherwise) const
{
    // Reads by absolute index, so braces and extended data are not skipped here.
    return i < m_list.size() ? parse(m_list[i].value).value_or(otherwise) : otherwise;
}

// The view refers into the list and lives only as long as it does. An absent code and an empty
// value both give an empty view; has() tells them apart.
std::string_view Groups::string(int code) const
{
    std::string_view value;
    bool found = false;
    forEachData(m_list, dataEnd(), [&](size_t i) {
        if (!found && m_list[i].code == code) {
            value = m_list[i].value;
            found = true;
        }
    });
    return value;
}

// Every 3 group, in order, then the last 1 group. Example: 3 "ab", 3 "cd", 1 "ef" gives "abcdef".
std::string Groups::text() const
{
    std::string chunks, last;
    forEachData(m_list, dataEnd(), [&](size_t i) {
        if (m_list[i].code == 3)
            chunks += m_list[i].value;
        else if (m_list[i].code == 1)
            last = m_list[i].value;
    });
    return chunks + last;
}

// Each coordinate is the first of its own code, so for repeated points this is the first one.
AcGePoint3d Groups::point(int code) const { return {number(code), number(code + 10), number(code + 20)}; }

AcGeVector3d Groups::normal() const
{
    // Z defaults to 1, so an entity with no 210 groups gets +Z; a near-zero vector also falls back
    // to +Z.
    AcGeVector3d n(number(210), number(220), number(230, 1));
    return n.length() < 1e-12 ? AcGeVector3d::kZAxis : n.normal();
}

void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis)
{
    const double limit = 1.0 / 64;
    // The arbitrary-axis rule: when |x| and |y| are both under 1/64, X is Wy × N, otherwise Wz ×
    // N. Example: N = +Z gives X = Y × Z = +X and Y = Z × X = +Y.
    xAxis = (std::fabs(normal.x) < limit && std::fabs(normal.y) < limit ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis)
                .crossProduct(normal)
                .normal();
    yAxis = normal.crossProduct(xAxis).normal();
}

AcGePoint3d ocsToWorld(const AcGePoint3d& p, const AcGeVector3d& normal)
{
    AcGeVector3d ax, ay;
    ocsAxes(normal, ax, ay);
    // The normal is used at its own length for Z, so it is expected to be a unit vector, as
    // Groups::normal returns.
    return AcGePoint3d::kOrigin + ax * p.x + ay * p.y + normal * p.z;
}

const EntityType* entityType(std::wstring_view dxfName)
{
    // The families are searched in this order, and the first type with the name is returned.
    for (auto family : {curveTypes, textTypes, blockTypes, hatchTypes})
        for (const EntityType& type : family())
            if (type.dxfName == dxfName)
                return &type;
    return nullptr;
}

void draw(const EntityType& type, const DxfGroupList& groups, const AcGiGeometry& geometry, AcDbDatabase* db,
          Members members)
{
    const Groups view(groups, db, members);
    formOf(type, view).draw(view, geometry);
}

void draw(const EntityType& type, const DxfGroupList& groups, AcGiWorldDraw& wd, AcDbDatabase* db, Members members)
{
    const Groups view(groups, db, members);
    const EntityType& form = formOf(type, view);
    // A form with drawInDrawing draws through the world draw; any other form draws on the world
    // draw's geometry.
    if (form.drawInDrawing)
        form.drawInDrawing(view, wd);
    else
        form.draw(view, wd.geometry());
}

bool extents(const EntityType& type, const DxfGroupList& groups, AcDbExtents& extents, AcDbDatabase* db,
             Members members)
{
    const Groups view(groups, db, members);
    const EntityType& form = formOf(type, view);
    // Order: the type's own extents, then a world draw through drawInDrawing, then plain drawing.
    if (form.own)
        return form.own->extents(view, extents);
    if (form.drawInDrawing)
        return drawnExtents(db, [&](AcGiWorldDraw& wd) { form.drawInDrawing(view, wd); }, extents);
    // Bounded into a fresh box, so the caller's extents grow only when something was drawn, as the
    // result tells.
    AcDbExtents drawn;
    form.draw(view, ExtentsGeometry(drawn));
    if (drawn.isEmpty())
        return false;
    extents.addExt(drawn);
    return true;
}

bool drawnExtents(AcDbDatabase* db, const std::function<void(AcGiWorldDraw&)>& draw, AcDbExtents& extents)
{
    AcDbExtents drawn;
    ExtentsWorldDraw wd(db, drawn);
    draw(wd);
    if (drawn.isEmpty())
        return false;
    extents.addExt(drawn);
    return true;
}

bool similarityOf(const AcGeMatrix3d& xform, Similarity& s)
{
    // The matrix columns are the images of the unit axes.
    s.ex = AcGeVector3d(xform(0, 0), xform(1, 0), xform(2, 0));
    s.ey = AcGeVector3d(xform(0, 1), xform(1, 1), xform(2, 1));
    s.ez = AcGeVector3d(xform(0, 2), xform(1, 2), xform(2, 2));
    s.scale = s.ex.length();
    // Lengths must agree within tol, and dot products within tol * scale, since a dot of two
    // vectors of length s grows with s². Example: diag(2, 2, 2) passes with scale 2; diag(2, 1, 1)
    // fails because |ey| differs by 1.
    const double tol = 1e-9 * std::max(1.0, s.scale);
    if (s.scale < 1e-12 || std::fabs(s.ey.length() - s.scale) > tol || std::fabs(s.ez.length() - s.scale) > tol ||
        std::fabs(s.ex.dotProduct(s.ey)) > tol * s.scale || std::fabs(s.ex.dotProduct(s.ez)) > tol * s.scale ||
        std::fabs(s.ey.dotProduct(s.ez)) > tol * s.scale)
        return false;
    // The members of s are written even when false is returned.
    s.mirrored = xform.det() < 0;
    // ez scaled back to unit length must be +Z: the XY plane stays its own, with the same side up.
    s.keepsZ = (s.ez * (1 / s.scale) - AcGeVector3d::kZAxis).length() < 1e-9;
    return true;
}

double turnedDegrees(const Similarity& s, double angle)
{
    double a = radians(angle);
    // Example: a 90° turn about Z takes angle 0 to ex = (0, 1, 0), so 90. A mirror in the X axis
    // takes 30 to (cos 30, -sin 30), so -30, which is 330.
    AcGeVector3d d = s.ex * std::cos(a) + s.ey * std::sin(a);
    return toTurn(degrees(std::atan2(d.y, d.x)));
}

namespace {

bool transformOwn(const EntityType& type, DxfGroupList& groups, const AcGeMatrix3d& xform)
{
    // Own ways take the whole transform, with no similarity check here.
    if (type.own)
        return type.own->transform(groups, xform);
    Similarity similarity;
    if (!similarityOf(xform, similarity))
        return false;
    const double scale = similarity.scale;
    const bool mirrored = similarity.mirrored;
    DxfGroupList completed;
    // Completion runs on a copy, so the given groups stay as they were when transformFields
    // refuses. transformFields refuses only before it writes, so without completion it can work in
    // place.
    if (type.completeForTransform) {
        completed = groups;
        type.completeForTransform(completed);
    }
    DxfGroupList& target = type.completeForTransform ? completed : groups;
    if (!transformFields(type, target, xform, scale, mirrored))
        return false;
    if (type.completeForTransform)
        groups = std::move(completed);
    return true;
}

bool transformFields(const EntityType& type, DxfGroupList& groups, const AcGeMatrix3d& xform, double scale,
                     bool mirrored)
{
    AcGeVector3d ex(xform(0, 0), xform(1, 0), xform(2, 0)), ey(xform(0, 1), xform(1, 1), xform(2, 1)),
        ez(xform(0, 2), xform(1, 2), xform(2, 2));
    // view refers to groups, so the checks below read the groups as they came.
    Groups view(groups);
    // A planar entity's plane must stay its own: the normal +Z, kept by the transform. Other
    // entities with a normal but without that group keep the +Z they default to.
    bool keepsZ = (ez * (1 / scale) - AcGeVector3d::kZAxis).length() < 1e-9;
    // A planar type is refused unless Z is kept and its normal is +Z. A type with a declared 210
    // field but no 210 group is refused when Z is not kept, since there is no group to take the
    // turned normal.
    if ((type.planar && (!keepsZ || (view.normal() - AcGeVector3d::kZAxis).length() > 1e-12)) ||
        (!keepsZ && !view.has(210) && fieldOf(type, 210)))
        return false;

    const size_t end = view.dataEnd();
    std::vector<double> values(groups.size());
    std::vector<bool> numeric(groups.size(), false);
    bool readable = true;
    // First pass: every moving group must read as a number. One unreadable value refuses the
    // transform before anything is changed.
    forEachData(groups, end, [&](size_t i) {
        const int code = groups[i].code;
        if (!movesWithTransforms(type, code))
            return;
        std::optional<double> v = parse(groups[i].value);
        readable = readable && v;
        values[i] = v.value_or(0);
        numeric[i] = true;
    });
    if (!readable)
        return false;

    // Reads come from values; results go to out, including the Y and Z that pointers into out
    // receive while an X field is handled.
    std::vector<double> out = values;
    std::vector<size_t> starts, ends;
    // A 2D point takes its Z from group 38.
    const double elevation = view.number(38);
    forEachData(groups, end, [&](size_t i) {
        const Field* f = numericFieldOf(type, groups[i].code);
        if (!f)
            return;
        double* y = coordinate(out, groups, i, 1, f->code + 10);
        // Z is looked for only right after a found Y. Example: groups 10, 20, 30 in a row give y =
        // out[i+1] and z = out[i+2]; without the 30 group, Z is 0.
        double* z = y ? coordinate(out, groups, i, 2, f->code + 20) : nullptr;
        AcGePoint3d p(values[i], y ? *y : 0, z ? *z : 0);
        switch (f->kind) {
        case FieldKind::kPoint:
        case FieldKind::kPoint2d:
            // The elevation lets a tilt or a move in Z act on the XY of a 2D point; its Z is not
            // written back.
            if (f->kind == FieldKind::kPoint2d)
                p.z = elevation;
            p.transformBy(xform);
            break;
        case FieldKind::kVector:
        case FieldKind::kDirection: {
            AcGeVector3d v = p - AcGePoint3d::kOrigin;
            // Only the linear part applies; vectors are not moved.
            v = ex * v.x + ey * v.y + ez * v.z;
            if (f->code == 210 || f->kind == FieldKind::kDirection)
                v = v.length() > 1e-12 ? v.normal() : v;
            p = AcGePoint3d::kOrigin + v;
            break;
        }
        case FieldKind::kElevation:
            // Includes the move along Z. Example: a move by (5, 5, 3) takes an elevation of 2 to
            // 5.
            out[i] = AcGePoint3d(0, 0, values[i]).transformBy(xform).z;
            return;
        case FieldKind::kDistance:
            out[i] = values[i] * scale;
            return;
        case FieldKind::kAngle:
        case FieldKind::kStartAngle:
        case FieldKind::kEndAngle: {
            double a = radians(values[i]);
            AcGeVector3d d = ex * std::cos(a) + ey * std::sin(a);
            out[i] = toTurn(degrees(std::atan2(d.y, d.x)));
            if (f->kind == FieldKind::kStartAngle)
                starts.push_back(i);
            if (f->kind == FieldKind::kEndAngle)
                ends.push_back(i);
            return;
        }
        case FieldKind::kStartParam:
        case FieldKind::kEndParam:
            // Without a mirror the parameters stay as they are. Example: start 0.5, end 2 become
            // 5.783 and 4.283, and are swapped below.
            if (mirrored) {
                out[i] = 2 * std::numbers::pi - values[i];
                (f->kind == FieldKind::kStartParam ? starts : ends).push_back(i);
            }
            return;
        case FieldKind::kBulge:
            out[i] = mirrored ? -values[i] : values[i];
            return;
        case FieldKind::kScale:
            out[i] = values[i] * scale;
            return;
        case FieldKind::kScaleX:
            out[i] = values[i] * (mirrored ? -scale : scale);
            return;
        case FieldKind::kRotation: {
            double a = radians(values[i]);
            AcGeVector3d d = ex * std::cos(a) + ey * std::sin(a);
            // With the negated X scale this keeps the mirror. Example: for y → -y, rotation 0
            // becomes 180 and X scale s becomes -s, which maps local x to x and local y to -y.
            out[i] = toTurn(degrees(std::atan2(d.y, d.x)) + (mirrored ? 180 : 0));
            return;
        }
        case FieldKind::kNumber:
        case FieldKind::kInteger:
        case FieldKind::kName:
        case FieldKind::kText:
            return;
        }
        // Only points, vectors and directions get here; every other kind has returned.
        out[i] = p.x;
        if (y)
            *y = p.y;
        if (z && f->kind != FieldKind::kPoint2d)  // a 2D point's Z, when given, is not its place
            *z = p.z;
    });
    // A mirror turns an arc's direction: what started it now ends it.
    if (mirrored && starts.size() == 1 && ends.size() == 1)
        std::swap(out[starts[0]], out[ends[0]]);
    // Only changed values are rewritten, so untouched groups keep their original text.
    for (size_t i = 0; i < groups.size(); ++i)
        if (numeric[i] && out[i] != values[i])
            groups[i].value = format(out[i]);
    // The type's hook runs after the fields, on the written groups.
    if (type.transformed)
        type.transformed(groups, xform);
    return true;
}

// The Z of an entity's 2D points: the value of its elevation field, when it declares one.
double elevationOf(const EntityType& type, const Groups& groups)
{
    // The first declared elevation field; a missing group reads as 0.
    for (const Field& f : type.fields)
        if (f.kind == FieldKind::kElevation)
            return groups.number(f.code);
    return 0;
}

void listOwn(const EntityType& type, const DxfGroupList& groups, double elevation)
{
    Groups view(groups);
    // Own ways replace the whole field listing and listMore.
    if (type.own) {
        type.own->list(view);
        return;
    }
    forEachData(groups, view.dataEnd(), [&](size_t i) {
        const Field* f = fieldOf(type, groups[i].code);
        if (!f || !f->label)
            return;
        // A value that is not a number lists as 0.
        double v = parse(groups[i].value).value_or(0);
        acutPrintf(L"%18s%16s ", L"", f->label);
        switch (f->kind) {
        case FieldKind::kName:
            acutPrintf(L"%s\n", cadhostFromUtf8(groups[i].value).c_str());
            break;
        case FieldKind::kText:
            acutPrintf(L"%s\n", cadhostFromUtf8(view.text()).c_str());
            break;
        case FieldKind::kInteger:
            // Clamped before the cast, since converting an out-of-range double to int is
            // undefined.
            acutPrintf(L"%d\n", static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)));
            break;
        case FieldKind::kPoint:
        case FieldKind::kPoint2d:
        case FieldKind::kVector:
        case FieldKind::kDirection: {
            auto at = [&](size_t k, int code) {
                // A 2D point's Z is the entity's elevation; a missing Y or Z lists as 0.
                return f->kind == FieldKind::kPoint2d && k == 2 ? elevation
                       : i + k < groups.size() && groups[i + k].code == code ? parse(groups[i + k].value).value_or(0)
                                                                             : 0.0;
            };
            acutPrintf(L"X = %-9.16q0, Y = %-9.16q0, Z = %-9.16q0\n", v, at(1, f->code + 10), at(2, f->code + 20));
            break;
        }
        case FieldKind::kDistance:
        case FieldKind::kElevation:
            acutPrintf(L"%-9.16q0\n", v);
            break;
        case FieldKind::kStartParam:
        case FieldKind::kEndParam:
            // Ellipse parameters are stored in radians and listed in degrees.
            acutPrintf(L"%.4f\n", degrees(v));
            break;
        default:
            acutPrintf(L"%.4f\n", v);
            break;
        }
    });
    if (type.listMore)
        type.listMore(view);
}

}  // namespace

std::string formatNumber(double value) { return format(value); }
std::optional<double> numberOf(const std::string& text) { return parse(text); }

bool ownsMemberFields(const EntityType& type, const DxfGroupList& groups)
{
    // Judged by the form, so a POLYLINE can own its vertices' fields in one form and not in
    // another.
    return formOf(type, Groups(groups)).memberType != nullptr;
}

bool transform(const EntityType& type, DxfGroupList& groups, const AcGeMatrix3d& xform,
               std::span<DxfGroupList* const> members)
{
    // Groups takes const pointers, so the mutable span is copied into them.
    std::vector<const DxfGroupList*> views(members.begin(), members.end());
    const EntityType& form = formOf(type, Groups(groups, nullptr, views));
    // Every part on copies first, so that a refusal anywhere changes nothing.
    DxfGroupList own = groups;
    // The entity and each member are transformed on copies. Any refusal returns before anything is
    // assigned, so nothing changes.
    if (!transformOwn(form, own, xform))
        return false;
    std::vector<DxfGroupList> moved;
    moved.reserve(members.size());
    for (const DxfGroupList* member : members) {
        moved.push_back(*member);
        // A member without a type is carried over unchanged.
        const EntityType* memberType = form.memberType ? form.memberType(Groups(*member)) : nullptr;
        if (memberType && !transformOwn(*memberType, moved.back(), xform))
            return false;
    }
    // Reached only when every part took the transform; all copies are committed together.
    groups = std::move(own);
    for (size_t i = 0; i < members.size(); ++i)
        *members[i] = std::move(moved[i]);
    return true;
}

void list(const EntityType& type, const DxfGroupList& groups, Members members)
{
    const EntityType& form = formOf(type, Groups(groups, nullptr, members));
    // The owner's elevation also serves as the Z of the members' 2D points.
    const double elevation = elevationOf(form, Groups(groups));
    listOwn(form, groups, elevation);
    for (const DxfGroupList* member : members)
        if (const EntityType* memberType = form.memberType ? form.memberType(Groups(*member)) : nullptr)
            listOwn(*memberType, *member, elevation);
}

}  // namespace entities
