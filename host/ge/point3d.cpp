/*
 * Applies a full matrix to a point, dividing by w for a projective bottom row. Rotation shifts to
 * wrtPoint, turns the offset vector and shifts back.
 */
#include "host/ge/point3d.h"

#include <cmath>

#include "host/ge/matrix3d.h"

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    // The copy keeps the original coordinates, since x is overwritten before y and z are computed.
    const AcGePoint3d p = *this;
    x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
    y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
    z = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3);
    // Affine matrices have w == 1; divide only for a genuine projective bottom row.
    const double w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    if (w != 1.0 && w != 0.0 && std::isfinite(w)) {
        x /= w;
        y /= w;
        z /= w;
    }
    return *this;
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint)
{
    *this = wrtPoint + (*this - wrtPoint).rotateBy(angle, axis);
    return *this;
}
