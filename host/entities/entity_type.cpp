#include "host/entities/entity_type.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host/db/extents.h"
#include "host/dxf/dxf_numbers.h"
#include "host/gi/geometry.h"
#include "host/ut/command_line.h"

namespace entities {

std::optional<double> numberOf(const std::string& text)
{
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    double value = 0;
    if (a == std::string::npos || !dxf::readDouble(text.data() + a, text.data() + b + 1, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string numberText(double value)
{
    char text[dxf::kMaxDoubleText];
    return std::string(text, dxf::formatShortest(text, value == 0 ? 0.0 : value));
}

namespace {

std::optional<double> parse(const std::string& text) { return numberOf(text); }
std::string format(double value) { return numberText(value); }

// Calls each(index) for every group of the entity's own data, outside the 102 brace groups.
template <class F>
void forEachData(const DxfGroupList& list, size_t end, F each)
{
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

const Field* fieldOf(const EntityType& type, int code)
{
    for (const Field& f : type.fields)
        if (f.code == code)
            return &f;
    return nullptr;
}

// A coordinate group at index i + offset when it carries the expected code.
double* coordinate(std::vector<double>& values, const DxfGroupList& list, size_t i, size_t offset, int code)
{
    return i + offset < list.size() && list[i + offset].code == code ? &values[i + offset] : nullptr;
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double toTurn(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    a = a < 0 ? a + 360 : a;
    return a > 360 - 1e-10 ? 0 : a;  // a turn that rounding left a hair short is no turn
}

// Bounds of what a type draws.
class ExtentsGeometry : public AcGiGeometry {
public:
    explicit ExtentsGeometry(AcDbExtents& extents) : m_extents(extents) {}
    bool circle(const AcGePoint3d& c, double r, const AcGeVector3d& normal) const override
    {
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
        AcGeVector3d u = start.normal(), v = normal.normal().crossProduct(u);
        auto at = [&](double t) { return c + (u * std::cos(t) + v * std::sin(t)) * r; };
        m_extents.addPoint(at(0));
        m_extents.addPoint(at(sweep));
        double us[3] = {u.x, u.y, u.z}, vs[3] = {v.x, v.y, v.z};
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
    bool shell(uint32_t n, const AcGePoint3d* points, uint32_t, const int32_t*, const AcGiEdgeData*,
               const AcGiFaceData*, const AcGiVertexData*, const resbuf*, bool) const override
    {
        return polyline(n, points, nullptr, -1);
    }
    bool text(const AcGePoint3d& p, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
              const wchar_t*) const override
    {
        m_extents.addPoint(p);
        return false;
    }
    bool text(const AcGePoint3d& p, const AcGeVector3d&, const AcGeVector3d&, const wchar_t*, int32_t, bool,
              const AcGiTextStyle&) const override
    {
        m_extents.addPoint(p);
        return false;
    }

private:
    AcDbExtents& m_extents;
};

}  // namespace

size_t Groups::dataEnd() const
{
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
    return i < m_list.size() ? parse(m_list[i].value).value_or(otherwise) : otherwise;
}

AcGePoint3d Groups::point(int code) const { return {number(code), number(code + 10), number(code + 20)}; }

AcGeVector3d Groups::normal() const
{
    AcGeVector3d n(number(210), number(220), number(230, 1));
    return n.length() < 1e-12 ? AcGeVector3d::kZAxis : n.normal();
}

void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis)
{
    const double limit = 1.0 / 64;
    xAxis = (std::fabs(normal.x) < limit && std::fabs(normal.y) < limit ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis)
                .crossProduct(normal)
                .normal();
    yAxis = normal.crossProduct(xAxis).normal();
}

AcGePoint3d ocsToWorld(const AcGePoint3d& p, const AcGeVector3d& normal)
{
    AcGeVector3d ax, ay;
    ocsAxes(normal, ax, ay);
    return AcGePoint3d::kOrigin + ax * p.x + ay * p.y + normal * p.z;
}

const EntityType* entityType(std::wstring_view dxfName)
{
    for (std::span<const EntityType> family : {curveTypes(), hatchTypes()})
        for (const EntityType& type : family)
            if (type.dxfName == dxfName)
                return &type;
    return nullptr;
}

void draw(const EntityType& type, const DxfGroupList& groups, const AcGiGeometry& geometry)
{
    type.draw(Groups(groups), geometry);
}

bool extents(const EntityType& type, const DxfGroupList& groups, AcDbExtents& extents)
{
    if (type.own)
        return type.own->extents(Groups(groups), extents);
    AcDbExtents drawn;
    type.draw(Groups(groups), ExtentsGeometry(drawn));
    if (drawn.isEmpty())
        return false;
    extents.addExt(drawn);
    return true;
}

bool similarityOf(const AcGeMatrix3d& xform, Similarity& s)
{
    s.ex = AcGeVector3d(xform(0, 0), xform(1, 0), xform(2, 0));
    s.ey = AcGeVector3d(xform(0, 1), xform(1, 1), xform(2, 1));
    s.ez = AcGeVector3d(xform(0, 2), xform(1, 2), xform(2, 2));
    s.scale = s.ex.length();
    const double tol = 1e-9 * std::max(1.0, s.scale);
    if (s.scale < 1e-12 || std::fabs(s.ey.length() - s.scale) > tol || std::fabs(s.ez.length() - s.scale) > tol ||
        std::fabs(s.ex.dotProduct(s.ey)) > tol * s.scale || std::fabs(s.ex.dotProduct(s.ez)) > tol * s.scale ||
        std::fabs(s.ey.dotProduct(s.ez)) > tol * s.scale)
        return false;
    s.mirrored = xform.det() < 0;
    s.keepsZ = (s.ez * (1 / s.scale) - AcGeVector3d::kZAxis).length() < 1e-9;
    return true;
}

double turnedDegrees(const Similarity& s, double angle)
{
    double a = radians(angle);
    AcGeVector3d d = s.ex * std::cos(a) + s.ey * std::sin(a);
    return toTurn(degrees(std::atan2(d.y, d.x)));
}

bool transform(const EntityType& type, DxfGroupList& groups, const AcGeMatrix3d& xform)
{
    if (type.own)
        return type.own->transform(groups, xform);
    Similarity similarity;
    if (!similarityOf(xform, similarity))
        return false;
    const AcGeVector3d ex = similarity.ex, ey = similarity.ey, ez = similarity.ez;
    const double scale = similarity.scale;
    const bool mirrored = similarity.mirrored;
    Groups view(groups);
    // A planar entity's plane must stay its own: the normal +Z, kept by the transform. Other
    // entities with a normal but without that group keep the +Z they default to.
    const bool keepsZ = similarity.keepsZ;
    if ((type.planar && (!keepsZ || (view.normal() - AcGeVector3d::kZAxis).length() > 1e-12)) ||
        (!keepsZ && !view.has(210) && fieldOf(type, 210)))
        return false;

    const size_t end = view.dataEnd();
    std::vector<double> values(groups.size());
    std::vector<bool> numeric(groups.size(), false);
    bool readable = true;
    forEachData(groups, end, [&](size_t i) {
        const int code = groups[i].code;
        bool declared = fieldOf(type, code) || fieldOf(type, code - 10) || fieldOf(type, code - 20);
        if (!declared)
            return;
        std::optional<double> v = parse(groups[i].value);
        readable = readable && v;
        values[i] = v.value_or(0);
        numeric[i] = true;
    });
    if (!readable)
        return false;

    std::vector<double> out = values;
    std::vector<size_t> starts, ends;
    const double elevation = view.number(38);
    forEachData(groups, end, [&](size_t i) {
        const Field* f = fieldOf(type, groups[i].code);
        if (!f)
            return;
        double* y = coordinate(out, groups, i, 1, f->code + 10);
        double* z = y ? coordinate(out, groups, i, 2, f->code + 20) : nullptr;
        AcGePoint3d p(values[i], y ? *y : 0, z ? *z : 0);
        switch (f->kind) {
        case FieldKind::kPoint:
        case FieldKind::kPoint2d:
            if (f->kind == FieldKind::kPoint2d)
                p.z = elevation;
            p.transformBy(xform);
            break;
        case FieldKind::kVector: {
            AcGeVector3d v = p - AcGePoint3d::kOrigin;
            v = ex * v.x + ey * v.y + ez * v.z;
            if (f->code == 210)
                v = v.normal();
            p = AcGePoint3d::kOrigin + v;
            break;
        }
        case FieldKind::kElevation:
            out[i] = AcGePoint3d(0, 0, values[i]).transformBy(xform).z;
            return;
        case FieldKind::kDistance:
            out[i] = values[i] * scale;
            return;
        case FieldKind::kAngle:
        case FieldKind::kStartAngle:
        case FieldKind::kEndAngle: {
            out[i] = turnedDegrees(similarity, values[i]);
            if (f->kind == FieldKind::kStartAngle)
                starts.push_back(i);
            if (f->kind == FieldKind::kEndAngle)
                ends.push_back(i);
            return;
        }
        case FieldKind::kStartParam:
        case FieldKind::kEndParam:
            if (mirrored) {
                out[i] = 2 * std::numbers::pi - values[i];
                (f->kind == FieldKind::kStartParam ? starts : ends).push_back(i);
            }
            return;
        case FieldKind::kBulge:
            out[i] = mirrored ? -values[i] : values[i];
            return;
        }
        out[i] = p.x;
        if (y)
            *y = p.y;
        if (z)
            *z = p.z;
    });
    // A mirror turns an arc's direction: what started it now ends it.
    if (mirrored && starts.size() == 1 && ends.size() == 1)
        std::swap(out[starts[0]], out[ends[0]]);
    for (size_t i = 0; i < groups.size(); ++i)
        if (numeric[i] && out[i] != values[i])
            groups[i].value = format(out[i]);
    return true;
}

void list(const EntityType& type, const DxfGroupList& groups)
{
    Groups view(groups);
    if (type.own) {
        type.own->list(view);
        return;
    }
    forEachData(groups, view.dataEnd(), [&](size_t i) {
        const Field* f = fieldOf(type, groups[i].code);
        if (!f || !f->label)
            return;
        double v = parse(groups[i].value).value_or(0);
        acutPrintf(L"%18s%16s ", L"", f->label);
        switch (f->kind) {
        case FieldKind::kPoint:
        case FieldKind::kPoint2d:
        case FieldKind::kVector: {
            auto at = [&](size_t k, int code) {
                return i + k < groups.size() && groups[i + k].code == code ? parse(groups[i + k].value).value_or(0)
                       : f->kind == FieldKind::kPoint2d && k == 2          ? view.number(38)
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
            acutPrintf(L"%.4f\n", degrees(v));
            break;
        default:
            acutPrintf(L"%.4f\n", v);
            break;
        }
    });
}

}  // namespace entities
