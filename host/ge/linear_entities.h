#pragma once
#include "host/ge/entity3d.h"

// A straight entity given by a base point and a vector: point(t) = base + t * vector.
// Lines take any t, rays t >= 0, segments 0 <= t <= 1 (the vector runs from start to end).
class AcGeLinearEnt3d : public AcGeEntity3d {
public:
    AcGePoint3d pointOnLine() const { return m_point; }
    // Unit vector along the entity (zero for a degenerate entity).
    AcGeVector3d direction() const { return m_vector.normal(); }

    bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // The point of the entity closest to p when both are projected along projectDirection onto
    // the plane normal to it; a direction parallel to the entity falls back to closestPointTo.
    AcGePoint3d projClosestPointTo(const AcGePoint3d& p, const AcGeVector3d& projectDirection,
                                   const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeLinearEnt3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
    AcGeLinearEnt3d& set(const AcGePoint3d& point1, const AcGePoint3d& point2);

    AcGeEntity3d& transformBy(const AcGeMatrix3d& m) override;
    // A rotation turns the base point and the vector directly, without building a matrix.
    AcGeEntity3d& rotateBy(double angle, const AcGeVector3d& axis,
                           const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin) override;

protected:
    AcGeLinearEnt3d(const AcGePoint3d& point, const AcGeVector3d& vector) : m_point(point), m_vector(vector) {}
    // The range of t the entity covers.
    virtual double minParam() const = 0;
    virtual double maxParam() const = 0;
    double clampParam(double t) const;

    AcGePoint3d m_point;
    AcGeVector3d m_vector;
};

// Unbounded line.
class AcGeLine3d : public AcGeLinearEnt3d {
public:
    AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector) : AcGeLinearEnt3d(point, vector) {}
    AcGeLine3d(const AcGePoint3d& point1, const AcGePoint3d& point2) : AcGeLinearEnt3d(point1, point2 - point1) {}

protected:
    double minParam() const override;
    double maxParam() const override;
};

// Segment between two points.
class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : AcGeLinearEnt3d(start, end - start) {}

    AcGePoint3d startPoint() const { return m_point; }
    AcGePoint3d endPoint() const { return m_point + m_vector; }
    AcGePoint3d midPoint() const { return m_point + m_vector * 0.5; }
    double length() const { return m_vector.length(); }

protected:
    double minParam() const override;
    double maxParam() const override;
};

// Half-line from a start point.
class AcGeRay3d : public AcGeLinearEnt3d {
public:
    AcGeRay3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    AcGeRay3d(const AcGePoint3d& start, const AcGeVector3d& vector) : AcGeLinearEnt3d(start, vector) {}
    AcGeRay3d(const AcGePoint3d& start, const AcGePoint3d& through) : AcGeLinearEnt3d(start, through - start) {}

protected:
    double minParam() const override;
    double maxParam() const override;
};
