/*
 * A 3D displacement with public coordinates, arithmetic operators, products and tolerance-based
 * tests. Length, dot product, cross product and normalisation are inline here. Zero-length checks
 * compare the length with equalVector, the same tolerance normalisation uses, so a vector too
 * short to normalise also reads as zero length.
 */
#pragma once
#include <cmath>

#include "host/ge/tolerance.h"

class AcGeMatrix3d;

class AcGeVector3d {
public:
    double x = 0, y = 0, z = 0;

    constexpr AcGeVector3d() = default;
    constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGeVector3d kIdentity;  // (0,0,0)
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

    AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-() const { return {-x, -y, -z}; }
    AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    // Equality compares the length of the difference with the default vector tolerance, not exact
    // coordinates.
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }

    double length() const { return std::sqrt(lengthSqrd()); }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed: kXAxis x kYAxis gives (0*0 - 0*1, 0*0 - 1*0, 1*1 - 0*0) = (0,0,1).
    AcGeVector3d crossProduct(const AcGeVector3d& v) const
    {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    // Angle between the two vectors, 0 to pi.
    double angleTo(const AcGeVector3d& v) const;

    // Scales to unit length; a vector shorter than tol.equalVector() is left unchanged.
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol)
    {
        const double len = length();
        // A NaN or infinite length also leaves the vector unchanged.
        if (len > tol.equalVector() && std::isfinite(len)) {
            x /= len;
            y /= len;
            z /= len;
        }
        return *this;
    }
    // Returns a normalised copy; *this is not modified.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const
    {
        AcGeVector3d copy = *this;
        return copy.normalize(tol);
    }
    // Right-handed rotation by angle (radians) about axis.
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    // Uses only the upper 3x3, so a translation leaves a vector unchanged.
    AcGeVector3d& transformBy(const AcGeMatrix3d& m);
    // A vector perpendicular to this one: Z x v, or Y x v when the normalised v has |x| and |y|
    // both below 1/64 (the arbitrary-axis rule).
    AcGeVector3d perpVector() const;

    // With the default tolerance, a vector of length 1e-10 already counts as zero length.
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
};

// Lets a scalar appear on the left, as in 2.0 * v.
inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }
