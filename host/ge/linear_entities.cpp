/*
 * Queries and transforms shared by lines, rays and segments, all working on a base point, a vector
 * and parameter bounds applied through clampParam. Closest-point queries project onto the carrying
 * line and then clamp the parameter into the bounds, and isOn builds on closestPointTo.
 * transformBy and rotateBy update m_point and m_vector together and leave the bounds untouched.
 */
#include "host/ge/linear_entities.h"

#include <algorithm>
#include <cmath>

#include "host/ge/matrix3d.h"

bool AcGeLinearEnt3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return closestPointTo(p, tol).isEqualTo(p, tol);
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& p, const AcGeTol&) const
{
    const double lenSqrd = m_vector.lengthSqrd();
    // Compared exactly with zero, with no tolerance, so only an exactly zero vector takes this
    // branch.
    if (lenSqrd == 0.0) {
        return m_point;  // degenerate entity: a single point
    }
    // Example: a segment from the origin with vector (2,0,0) and p (3,1,0) gives t = 6 / 4 = 1.5,
    // clamped to 1, so the end point (2,0,0).
    const double t = (p - m_point).dotProduct(m_vector) / lenSqrd;
    return m_point + m_vector * clampParam(t);
}

AcGePoint3d AcGeLinearEnt3d::projClosestPointTo(const AcGePoint3d& p, const AcGeVector3d& projectDirection,
                                                const AcGeTol& tol) const
{
    if (projectDirection.isZeroLength(tol) || m_vector.isZeroLength(tol) ||
        m_vector.isParallelTo(projectDirection, tol)) {
        return closestPointTo(p, tol);
    }
    // Drop the components along the projection direction, then solve in that plane; the
    // parameter found there names the point on the entity itself.
    const AcGeVector3d d = projectDirection.normal(tol);
    const AcGeVector3d w = p - m_point;
    const AcGeVector3d wFlat = w - d * w.dotProduct(d);
    const AcGeVector3d vFlat = m_vector - d * m_vector.dotProduct(d);
    // vFlat is non-zero here because the vector was checked above as not parallel to the
    // projection direction.
    const double t = wFlat.dotProduct(vFlat) / vFlat.lengthSqrd();
    return m_point + m_vector * clampParam(t);
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const
{
    return m_vector.isParallelTo(other.m_vector, tol);
}

AcGeLinearEnt3d& AcGeLinearEnt3d::set(const AcGePoint3d& point, const AcGeVector3d& vector)
{
    m_point = point;
    m_vector = vector;
    return *this;
}

AcGeLinearEnt3d& AcGeLinearEnt3d::set(const AcGePoint3d& point1, const AcGePoint3d& point2)
{
    return set(point1, point2 - point1);
}

AcGeEntity3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& m)
{
    // An affine matrix moves the vector as a vector; a projective one only through its tip.
    if (m(3, 0) == 0.0 && m(3, 1) == 0.0 && m(3, 2) == 0.0 && m(3, 3) == 1.0) {
        const AcGePoint3d p = m_point;
        const AcGeVector3d v = m_vector;
        m_point.set(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                    m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                    m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
        m_vector.set(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                     m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
        return *this;
    }
    AcGePoint3d tip = m_point + m_vector;
    m_point.transformBy(m);
    tip.transformBy(m);
    m_vector = tip - m_point;
    return *this;
}

AcGeEntity3d& AcGeLinearEnt3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint)
{
    const AcGeVector3d k = axis.normal();
    // normal() leaves a vector within tolerance of zero unchanged, so such an axis still tests as
    // zero length and nothing moves.
    if (k.isZeroLength())
        return *this;
    // Rodrigues' formula with one sine and cosine for both the point and the vector.
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const AcGeVector3d& v) { return v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1.0 - c)); };
    m_point = wrtPoint + turn(m_point - wrtPoint);
    m_vector = turn(m_vector);
    return *this;
}
