/*
 * 4x4 transform arithmetic: products, Gauss-Jordan inversion, a first-row determinant, and
 * builders that overwrite the matrix with a translation, rotation, uniform scaling or mirroring.
 * Each builder starts from setToIdentity, so only the entries it writes differ from identity. The
 * static factories apply a builder to a fresh matrix. Singular or non-finite matrices invert to
 * the identity instead of failing.
 */
#include "host/ge/matrix3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// A pivot this small relative to the largest entry makes the matrix singular for inversion.
constexpr double kSingularRatio = 1e-14;
}  // namespace

// Standard row-by-column product; applied to a point, (A * B) p equals A (B p), so B acts first.
AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const
{
    AcGeMatrix3d r;
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (unsigned k = 0; k < 4; ++k) {
                sum += entry[i][k] * m.entry[k][j];
            }
            r.entry[i][j] = sum;
        }
    }
    return r;
}

// left is applied after this transform; in postMultBy, right is applied before it.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left)
{
    *this = left * *this;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right)
{
    *this = *this * right;
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    // Gauss-Jordan elimination with partial pivoting on [this | identity].
    double a[4][4];
    double maxAbs = 0.0;
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 4; ++j) {
            a[i][j] = entry[i][j];
            maxAbs = std::max(maxAbs, std::fabs(a[i][j]));
        }
    }
    AcGeMatrix3d inv;
    // The negated comparison also catches a NaN maximum, since NaN > 0 is false.
    if (!(maxAbs > 0.0) || !std::isfinite(maxAbs)) {
        return inv;  // all zero or not finite: no inverse, hand back the identity
    }
    for (unsigned col = 0; col < 4; ++col) {
        unsigned pivot = col;
        for (unsigned r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        // Relative test: with a largest entry of 1000, a best pivot at or below 1e-11 stops the
        // inversion.
        if (std::fabs(a[pivot][col]) <= kSingularRatio * maxAbs) {
            return AcGeMatrix3d{};  // singular: the identity keeps callers' geometry intact
        }
        // Swapping both halves together keeps a and inv a row-equivalent pair.
        if (pivot != col) {
            for (unsigned j = 0; j < 4; ++j) {
                std::swap(a[pivot][j], a[col][j]);
                std::swap(inv.entry[pivot][j], inv.entry[col][j]);
            }
        }
        // d is copied before the row is divided, since dividing a[col][col] first would change the
        // divisor.
        const double d = a[col][col];
        for (unsigned j = 0; j < 4; ++j) {
            a[col][j] /= d;
            inv.entry[col][j] /= d;
        }
        for (unsigned r = 0; r < 4; ++r) {
            if (r == col) {
                continue;
            }
            // The pivot column is cleared in every other row, not only those below, so a is the
            // identity when the loop ends and inv holds the inverse.
            const double f = a[r][col];
            if (f == 0.0) {
                continue;
            }
            for (unsigned j = 0; j < 4; ++j) {
                a[r][j] -= f * a[col][j];
                inv.entry[r][j] -= f * inv.entry[col][j];
            }
        }
    }
    return inv;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const
{
    // Entry by entry, each within the vector tolerance.
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 4; ++j) {
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector()) {
                return false;
            }
        }
    }
    return true;
}

double AcGeMatrix3d::det() const
{
    // Laplace expansion along the first row using 3x3 minors.
    auto minor3 = [this](unsigned skipCol) {
        unsigned c[3];
        for (unsigned j = 0, n = 0; j < 4; ++j) {
            if (j != skipCol) {
                c[n++] = j;
            }
        }
        const auto& e = entry;
        return e[1][c[0]] * (e[2][c[1]] * e[3][c[2]] - e[2][c[2]] * e[3][c[1]])
             - e[1][c[1]] * (e[2][c[0]] * e[3][c[2]] - e[2][c[2]] * e[3][c[0]])
             + e[1][c[2]] * (e[2][c[0]] * e[3][c[1]] - e[2][c[1]] * e[3][c[0]]);
    };
    double result = 0.0;
    double sign = 1.0;
    for (unsigned j = 0; j < 4; ++j) {
        // Signs alternate +, -, +, - across the first row, and each term multiplies the entry by
        // the minor that drops row 0 and column j.
        result += sign * entry[0][j] * minor3(j);
        sign = -sign;
    }
    return result;
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity()
{
    *this = AcGeMatrix3d{};
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    setToIdentity();
    const AcGeVector3d k = axis.normal();
    if (k.isZeroLength()) {
        return *this;  // no axis, no rotation
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // The upper 3x3 is the right-handed axis-angle matrix for unit axis k; with k = Z it reduces
    // to cos and sin in the x-y block.
    entry[0][0] = t * k.x * k.x + c;
    entry[0][1] = t * k.x * k.y - s * k.z;
    entry[0][2] = t * k.x * k.z + s * k.y;
    entry[1][0] = t * k.x * k.y + s * k.z;
    entry[1][1] = t * k.y * k.y + c;
    entry[1][2] = t * k.y * k.z - s * k.x;
    entry[2][0] = t * k.x * k.z - s * k.y;
    entry[2][1] = t * k.y * k.z + s * k.x;
    entry[2][2] = t * k.z * k.z + c;
    // p' = R (p - c) + c, so the translation is c - R c.
    AcGeVector3d rc = center.asVector();
    // transformBy on a vector ignores column 3, which is still zero here, so rc is just R c.
    rc.transformBy(*this);
    entry[0][3] = center.x - rc.x;
    entry[1][3] = center.y - rc.y;
    entry[2][3] = center.z - rc.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center)
{
    setToIdentity();
    for (unsigned i = 0; i < 3; ++i) {
        entry[i][i] = scale;
        // Example: scale 2 about (1,0,0) gives entry[0][3] = -1, so x = 1 maps to 2 - 1 = 1 and
        // the centre stays put.
        entry[i][3] = (1.0 - scale) * center[i];
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& pointOnPlane, const AcGeVector3d& planeNormal)
{
    setToIdentity();
    const AcGeVector3d n = planeNormal.normal();
    if (n.isZeroLength()) {
        return *this;  // no plane, no reflection
    }
    // p' = p - 2 ((p - p0) . n) n
    const double d = pointOnPlane.asVector().dotProduct(n);
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j) {
            entry[i][j] -= 2.0 * n[i] * n[j];
        }
        entry[i][3] = 2.0 * d * n[i];
    }
    return *this;
}

// Each factory applies its builder to a fresh identity matrix and returns that matrix.
AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d{}.setToTranslation(v); }

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    return AcGeMatrix3d{}.setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center)
{
    return AcGeMatrix3d{}.setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& pointOnPlane, const AcGeVector3d& planeNormal)
{
    return AcGeMatrix3d{}.setToMirroring(pointOnPlane, planeNormal);
}
