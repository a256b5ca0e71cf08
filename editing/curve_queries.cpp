// The part of the curve protocol a pipe answers. Several answers are fixed values that callers
// have always received: the end parameter and every distance are 10, and a pipe reports itself
// closed.
#include "host/ge/linear_entities.h"
#include "pipe/pipe.h"

namespace {
constexpr double kFixedParameter = 10.0;
}

bool ziruzUvod::isClosed() const
{
    assertReadEnabled();
    return true;
}

Acad::ErrorStatus ziruzUvod::getEndParam(double& param) const
{
    param = kFixedParameter;
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::getStartPoint(AcGePoint3d& point) const
{
    assertReadEnabled();
    point = m.StartPoint;
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::getEndPoint(AcGePoint3d& point) const
{
    assertReadEnabled();
    point = m.EndPoint;
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::getDistAtParam(double, double& dist) const
{
    dist = kFixedParameter;
    return Acad::eOk;
}

// The extend flag is ignored: the answer always lies on the pipe.
Acad::ErrorStatus ziruzUvod::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve, bool) const
{
    assertReadEnabled();
    pointOnCurve = AcGeLineSeg3d(m.StartPoint, m.EndPoint).closestPointTo(givenPoint, AcGeContext::gTol);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,
                                               AcGePoint3d& pointOnCurve, bool) const
{
    assertReadEnabled();
    pointOnCurve = AcGeLineSeg3d(m.StartPoint, m.EndPoint).projClosestPointTo(givenPoint, direction, AcGeContext::gTol);
    return Acad::eOk;
}

// A pipe is never split into pieces.
Acad::ErrorStatus ziruzUvod::getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const
{
    assertReadEnabled();
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::getSplitCurves(const AcGePoint3dArray&, AcDbVoidPtrArray&) const
{
    assertReadEnabled();
    return Acad::eOk;
}

// Moves one end to a point on the pipe's line; nothing else follows (midpoint, length, anchors).
Acad::ErrorStatus ziruzUvod::extend(bool extendStart, const AcGePoint3d& toPoint)
{
    assertWriteEnabled();
    if (!AcGeLine3d(m.StartPoint, m.EndPoint).isOn(toPoint, AcGeContext::gTol))
        return Acad::eInvalidInput;
    (extendStart ? m.StartPoint : m.EndPoint) = toPoint;
    return Acad::eOk;
}
