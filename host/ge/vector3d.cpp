#include "host/ge/vector3d.h"

#include <cmath>

#include "host/ge/matrix3d.h"

namespace {
// Below this the normalised vector is treated as lying along the Z axis (the arbitrary-axis rule).
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
}  // namespace

double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    // atan2 keeps full precision for nearly parallel and nearly opposite vectors, where acos of
    // the cosine would not.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    const AcGeVector3d k = axis.normal();
    if (k.isZeroLength()) {
        return *this;  // no axis, no rotation
    }
    // Rodrigues: v cos + (k x v) sin + k (k.v)(1 - cos).
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
    return *this;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    // A vector is a difference of points: the translation column does not apply.
    const AcGeVector3d v = *this;
    x = m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z;
    y = m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z;
    z = m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z;
    return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const
{
    const AcGeVector3d n = normal();
    if (std::fabs(n.x) < kArbitraryAxisLimit && std::fabs(n.y) < kArbitraryAxisLimit) {
        return kYAxis.crossProduct(*this);
    }
    return kZAxis.crossProduct(*this);
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol)) {
        return false;
    }
    // Sine of the angle between them.
    const double sine = normal(tol).crossProduct(v.normal(tol)).length();
    return sine <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol)) {
        return false;
    }
    // Cosine of the angle between them.
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
