/*
 * Passes every primitive to a target geometry after mapping it through a matrix. The constructor
 * maps the three unit axes and calls the transform conformal when their images have equal lengths
 * and are mutually perpendicular; that common length becomes the scale. When the transform is
 * conformal, circles and arcs go on as circles with a scaled radius. Otherwise they are sampled in
 * their own plane and sent as polylines of transformed points. Texts are rebuilt from the images
 * of their reading and up directions, and every result is the target's answer.
 */
#include "host/gi/transformed_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/gi/text_style.h"

namespace {
// Segments a full turn of a circle that a transform made an ellipse is drawn with.
constexpr int kSegmentsPerTurn = 96;
}  // namespace

TransformedGeometry::TransformedGeometry(const AcGiGeometry& target, const AcGeMatrix3d& xform)
    : m_target(target), m_xform(xform)
{
    // apply uses only the 3x3 part of the matrix, so these axis images carry no translation.
    AcGeVector3d ex = apply(AcGeVector3d::kXAxis), ey = apply(AcGeVector3d::kYAxis), ez = apply(AcGeVector3d::kZAxis);
    m_scale = ex.length();
    // The tolerance grows with the scale: a scale of 1000 gives 1e-6. Dot products are tested
    // against tol * m_scale because they grow with the product of two lengths.
    const double tol = 1e-9 * std::max(1.0, m_scale);
    // A scale of 1e-12 or less counts as not conformal, so a transform that collapses the axes
    // never draws a circle of near-zero radius.
    m_conformal = m_scale > 1e-12 && std::fabs(ey.length() - m_scale) < tol && std::fabs(ez.length() - m_scale) < tol &&
                  std::fabs(ex.dotProduct(ey)) < tol * m_scale && std::fabs(ex.dotProduct(ez)) < tol * m_scale &&
                  std::fabs(ey.dotProduct(ez)) < tol * m_scale;
}

AcGeVector3d TransformedGeometry::apply(const AcGeVector3d& v) const
{
    // entry[row][col] multiplies a column vector; the fourth column, the translation, is left out
    // because vectors have no position.
    const auto& m = m_xform.entry;
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

bool TransformedGeometry::arcAsPolyline(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                        const AcGeVector3d& startVector, double sweep) const
{
    // u and v span the arc's plane, with v = normal x u, so a positive sweep turns anticlockwise
    // about the normal starting at u.
    AcGeVector3d u = startVector.normal(), v = normal.normal().crossProduct(u);
    // For example, a sweep of pi gives ceil(0.5 * 96) = 48 segments; a short arc gets at least 4.
    // The n + 1 points include both ends, so a full turn repeats its start point and closes.
    const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * std::numbers::pi) * kSegmentsPerTurn)));
    std::vector<AcGePoint3d> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        double t = sweep * i / n;
        // The points are placed on the untransformed circle and only then transformed, so a
        // non-uniform transform yields the ellipse.
        points.push_back(AcGePoint3d(center + (u * std::cos(t) + v * std::sin(t)) * radius).transformBy(m_xform));
    }
    return m_target.polyline(static_cast<uint32_t>(points.size()), points.data());
}

bool TransformedGeometry::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const
{
    // For a full turn any direction in the plane serves as the start, so the normal's
    // perpendicular is used.
    if (!m_conformal)
        return arcAsPolyline(center, radius, normal, normal.perpVector(), 2 * std::numbers::pi);
    AcGeVector3d n = apply(normal).normal();
    return m_target.circle(AcGePoint3d(center).transformBy(m_xform), radius * m_scale, n);
}

bool TransformedGeometry::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                      const AcGeVector3d& startVector, double sweepAngle, AcGiArcType arcType) const
{
    if (!m_conformal)
        return arcAsPolyline(center, radius, normal, startVector, sweepAngle);
    // The image of the arc's own axes: a mirror turns its sweep, which the new normal follows.
    AcGeVector3d u = startVector.normal(), v = normal.normal().crossProduct(u);
    AcGeVector3d u2 = apply(u), v2 = apply(v);
    return m_target.circularArc(AcGePoint3d(center).transformBy(m_xform), radius * m_scale,
                                u2.crossProduct(v2).normal(), u2, sweepAngle, arcType);
}

bool TransformedGeometry::polyline(uint32_t nbPoints, const AcGePoint3d* vertexList, const AcGeVector3d* normal,
                                   int64_t baseSubEntMarker) const
{
    // The input is const, so the points are copied before transforming; zero points give an empty
    // copy that is still forwarded.
    std::vector<AcGePoint3d> points(vertexList, vertexList + nbPoints);
    for (AcGePoint3d& p : points)
        p.transformBy(m_xform);
    // A missing normal stays missing; a given one is mapped like a vector and made unit length.
    AcGeVector3d n = normal ? apply(*normal).normal() : AcGeVector3d();
    return m_target.polyline(nbPoints, points.data(), normal ? &n : nullptr, baseSubEntMarker);
}

bool TransformedGeometry::shell(uint32_t nbVertex, const AcGePoint3d* vertexList, uint32_t faceListSize,
                                const int32_t* faceList, const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                                const AcGiVertexData* vertexData, const resbuf* resBuf, bool autoGenerateNormals) const
{
    // Only the vertex positions are transformed; the face list and the edge, face and vertex data
    // are forwarded unchanged.
    std::vector<AcGePoint3d> points(vertexList, vertexList + nbVertex);
    for (AcGePoint3d& p : points)
        p.transformBy(m_xform);
    return m_target.shell(nbVertex, points.data(), faceListSize, faceList, edgeData, faceData, vertexData, resBuf,
                          autoGenerateNormals);
}

bool TransformedGeometry::xline(const AcGePoint3d& first, const AcGePoint3d& second) const
{
    return m_target.xline(AcGePoint3d(first).transformBy(m_xform), AcGePoint3d(second).transformBy(m_xform));
}

bool TransformedGeometry::ray(const AcGePoint3d& base, const AcGePoint3d& through) const
{
    return m_target.ray(AcGePoint3d(base).transformBy(m_xform), AcGePoint3d(through).transformBy(m_xform));
}

bool TransformedGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                               double height, double width, double oblique, const wchar_t* message) const
{
    // Height follows the up direction, width the reading direction.
    AcGeVector3d d = direction.normal(), up = normal.normal().crossProduct(d);
    // For example, scaling x by 2 and reading along x gives along = 2 and across = 1. The height
    // stays the same and the width factor doubles, because height follows across and width along /
    // across.
    AcGeVector3d d2 = apply(d), up2 = apply(up);
    double along = d2.length(), across = up2.length();
    // When the transform flattens either direction, nothing is drawn and false is returned.
    if (along < 1e-12 || across < 1e-12)
        return false;
    return m_target.text(AcGePoint3d(position).transformBy(m_xform), d2.crossProduct(up2).normal(), d2 / along,
                         height * across, width * along / across, oblique, message);
}

bool TransformedGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                               const wchar_t* message, int32_t length, bool raw, const AcGiTextStyle& textStyle) const
{
    AcGeVector3d d = direction.normal(), up = normal.normal().crossProduct(d);
    AcGeVector3d d2 = apply(d), up2 = apply(up);
    double along = d2.length(), across = up2.length();
    if (along < 1e-12 || across < 1e-12)
        return false;
    // The style is copied so the caller's stays as it was; size and x scale change as the height
    // and width do in the other overload, and the obliquing angle is kept.
    AcGiTextStyle style = textStyle;
    style.setTextSize(textStyle.textSize() * across);
    style.setXScale(textStyle.xScale() * along / across);
    return m_target.text(AcGePoint3d(position).transformBy(m_xform), d2.crossProduct(up2).normal(), d2 / along,
                         message, length, raw, style);
}
