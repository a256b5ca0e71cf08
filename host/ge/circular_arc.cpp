/*
 * Circle geometry held as a centre, a unit normal and a non-negative radius, with set() keeping
 * those rules for the constructor. intersectWith measures the line's height above the plane and
 * its climb per unit length. A line lying in the plane is solved as a chord, a line crossing the
 * plane is tested only at its crossing point, and each candidate is then kept or dropped by the
 * linear entity's isOnAtDistance bounds.
 */
#include "host/ge/circular_arc.h"

#include <cmath>

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
{
    set(center, normal, radius);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
{
    m_center = center;
    // A normal no longer than the default equalVector() counts as zero here, so near-zero normals
    // also become +Z.
    m_normal = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    m_radius = std::fabs(radius);
    return *this;
}

AcGeVector3d AcGeCircArc3d::refVec() const { return m_normal.perpVector().normal(); }

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const
{
    numInt = 0;
    const AcGePoint3d base = line.pointOnLine();
    const AcGeVector3d dir = line.direction();
    if (dir.isZeroLength(tol)) {
        return false;  // degenerate linear entity
    }
    // Parameters t (distance along dir from base) of the candidates, in increasing order.
    double params[2];
    int count = 0;
    // Signed height of base above the plane, and the height dir gains per unit length; climb is a
    // cosine because dir is unit.
    const double heightOfBase = (base - m_center).dotProduct(m_normal);
    const double climb = dir.dotProduct(m_normal);
    if (std::fabs(climb) <= tol.equalVector()) {
        if (std::fabs(heightOfBase) > tol.equalPoint()) {
            return false;  // parallel to the plane, off it
        }
        // In the plane: work with everything flattened onto it.
        const AcGeVector3d w = (base - m_center) - m_normal * heightOfBase;
        const AcGeVector3d d = dir - m_normal * climb;
        const double a = d.lengthSqrd();
        const double tMid = -w.dotProduct(d) / a;
        const double h = (w + d * tMid).length();  // distance from centre to the line
        if (h > m_radius + tol.equalPoint()) {
            return false;
        }
        if (std::fabs(h - m_radius) <= tol.equalPoint()) {
            params[count++] = tMid;  // tangent
        } else {
            // Half chord in parameter units: radius 5, h 3 and a 1 give sqrt(2 * 8 / 1) = 4, so
            // the candidates are tMid - 4 and tMid + 4, already in increasing order.
            const double half = std::sqrt((m_radius - h) * (m_radius + h) / a);
            params[count++] = tMid - half;
            params[count++] = tMid + half;
        }
    } else {
        const double t = -heightOfBase / climb;
        const AcGePoint3d crossing = base + dir * t;
        if (std::fabs(crossing.distanceTo(m_center) - m_radius) > tol.equalPoint()) {
            return false;
        }
        params[count++] = t;
    }
    // Keep only candidates within the ray's or segment's bounds; they lie on its line already.
    for (int i = 0; i < count; ++i) {
        if (!line.isOnAtDistance(params[i], tol)) {
            continue;
        }
        (numInt == 0 ? p1 : p2) = base + dir * params[i];
        ++numInt;
    }
    return numInt > 0;
}

AcGeEntity3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m)
{
    // u, v and the normal form a right-handed frame; the new normal is the cross product of the
    // moved u and v, and a degenerate product keeps the old normal.
    AcGeVector3d u = refVec();
    AcGeVector3d v = m_normal.crossProduct(u);
    m_center.transformBy(m);
    u.transformBy(m);
    v.transformBy(m);
    const AcGeVector3d n = u.crossProduct(v);
    if (!n.isZeroLength()) {
        m_normal = n.normal();
    }
    // u is unit before the transform, so its new length is the scale factor: with uniform scaling
    // 3, a radius of 2 becomes 6.
    m_radius *= u.length();
    return *this;
}
