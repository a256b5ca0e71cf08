#pragma once
#include <limits>

#include "host/ge/entity3d.h"

// A straight entity given by a base point and a vector: point(t) = base + t * vector.
// Lines take any t, rays t >= 0, segments 0 <= t <= 1 (the vector runs from start to end).
class AcGeLinearEnt3d : public AcGeEntity3d {
public:
    AcGePoint3d pointOnLine() const { return m_point; }
    // Unit vector along the entity (zero for a degenerate entity).
    AcGeVector3d direction() const { return m_vector.normal(); }

    bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // For a point known to lie on the carrying line at distance t along direction() from
    // pointOnLine(): whether it is on the entity, that is within tol.equalPoint() of its bounds.
    // The same answer as isOn(point) without projecting the point again.
    bool isOnAtDistance(double t, const AcGeTol& tol = AcGeContext::gTol) const
    {
        const double length = m_vector.length();
        if (length == 0.0)
            return std::fabs(t) <= tol.equalPoint();
        const double param = t / length;
        return std::fabs(param - clampParam(param)) * length <= tol.equalPoint();
    }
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
    // The entity covers point(t) for minParam <= t <= maxParam.
    AcGeLinearEnt3d(const AcGePoint3d& point, const AcGeVector3d& vector, double minParam, double maxParam)
        : m_point(point), m_vector(vector), m_minParam(minParam), m_maxParam(maxParam)
    {
    }
    double clampParam(double t) const { return t < m_minParam ? m_minParam : (t > m_maxParam ? m_maxParam : t); }

    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

    AcGePoint3d m_point;
    AcGeVector3d m_vector;

private:
    double m_minParam;
    double m_maxParam;
};

// Unbounded line.
class AcGeLine3d : public AcGeLinearEnt3d {
public:
    AcGeLine3d() : AcGeLine3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector)
        : AcGeLinearEnt3d(point, vector, -kUnbounded, kUnbounded)
    {
    }
    AcGeLine3d(const AcGePoint3d& point1, const AcGePoint3d& point2) : AcGeLine3d(point1, point2 - point1) {}
};

// Segment between two points.
class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, 0.0, 1.0) {}
    AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : AcGeLinearEnt3d(start, end - start, 0.0, 1.0) {}

    AcGePoint3d startPoint() const { return m_point; }
    AcGePoint3d endPoint() const { return m_point + m_vector; }
    AcGePoint3d midPoint() const { return m_point + m_vector * 0.5; }
    double length() const { return m_vector.length(); }
};

// Half-line from a start point.
class AcGeRay3d : public AcGeLinearEnt3d {
public:
    AcGeRay3d() : AcGeRay3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    AcGeRay3d(const AcGePoint3d& start, const AcGeVector3d& vector) : AcGeLinearEnt3d(start, vector, 0.0, kUnbounded) {}
    AcGeRay3d(const AcGePoint3d& start, const AcGePoint3d& through) : AcGeRay3d(start, through - start) {}
};
