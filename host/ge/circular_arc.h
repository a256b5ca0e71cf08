#pragma once
#include "host/ge/entity3d.h"
#include "host/ge/linear_entities.h"

// A circle in 3D: a centre, a unit normal of its plane and a radius.
class AcGeCircArc3d : public AcGeEntity3d {
public:
    AcGeCircArc3d() = default;
    // A full circle. A zero normal falls back to +Z; a negative radius is taken as its size.
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    double radius() const { return m_radius; }
    // Where angle zero lies in the plane: the normalised perpVector() of the normal.
    AcGeVector3d refVec() const;

    AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);

    // Intersections with a line, ray or segment, within its bounds; p1 comes first along the
    // linear entity's direction. A line in the circle's plane gives 0, 1 (tangent) or 2 points;
    // a line crossing the plane gives its crossing point if that lies on the circle.
    bool intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
                       const AcGeTol& tol = AcGeContext::gTol) const;

    // Exact for rigid motions, mirroring and uniform scaling; the radius follows the scaling
    // of refVec().
    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_radius = 1.0;
};
