/*
 * Declares the curve protocol that curve entities override: closure and periodicity tests,
 * conversion between parameter, point and distance, derivatives, closest points, projection,
 * offsetting, splitting, extending, area, reversal and conversion to and from a geometry curve.
 * Each default only returns eNotImplemented, or false for the two tests, so a derived class
 * overrides just the queries it can answer and a caller must check the status of every call.
 */
#pragma once
#include "host/db/entity.h"

class AcGeCurve3d;
class AcGePlane;

// The curve protocol. A class answers what it can; every default says eNotImplemented.
class AcDbCurve : public AcDbEntity {
    CADHOST_RX_DECLARE(AcDbCurve)
public:
    // Both tests answer false unless overridden, so a curve that does not say is treated as open
    // and non-periodic.
    virtual bool isClosed() const { return false; }
    virtual bool isPeriodic() const { return false; }
    // None of these defaults writes its output argument; a caller that reads the output without
    // checking the status gets whatever it held before the call.
    virtual Acad::ErrorStatus getStartParam(double&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getEndParam(double&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getPointAtParam(double, AcGePoint3d&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d&, double&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getDistAtParam(double, double&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getParamAtDist(double, double&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d&, double&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getPointAtDist(double, AcGePoint3d&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getFirstDeriv(double, AcGeVector3d&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d&, AcGeVector3d&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getSecondDeriv(double, AcGeVector3d&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getSecondDeriv(const AcGePoint3d&, AcGeVector3d&) const { return Acad::eNotImplemented; }
    // The default reads the extend flag nowhere; the cast to void only keeps the unused parameter
    // quiet.
    virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, bool extend = false) const
    {
        (void)extend;
        return Acad::eNotImplemented;
    }
    virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d&, const AcGeVector3d&, AcGePoint3d&,
                                                bool extend = false) const
    {
        (void)extend;
        return Acad::eNotImplemented;
    }
    // By default the output pointer keeps whatever value the caller gave it, so it needs a known
    // value, such as null, before the call.
    virtual Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane&, AcDbCurve*&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getProjectedCurve(const AcGePlane&, const AcGeVector3d&, AcDbCurve*&) const
    {
        return Acad::eNotImplemented;
    }
    virtual Acad::ErrorStatus getOffsetCurves(double, AcDbVoidPtrArray&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getOffsetCurvesGivenPlaneNormal(const AcGeVector3d&, double, AcDbVoidPtrArray&) const
    {
        return Acad::eNotImplemented;
    }
    virtual Acad::ErrorStatus getSpline(AcDbCurve*&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray&, AcDbVoidPtrArray&) const { return Acad::eNotImplemented; }
    // The two extend overloads, reverseCurve and setFromAcGeCurve are the only non-const members
    // here, and by default none of them changes the curve.
    virtual Acad::ErrorStatus extend(double) { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus extend(bool, const AcGePoint3d&) { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getArea(double&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus reverseCurve() { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus getAcGeCurve(AcGeCurve3d*&) const { return Acad::eNotImplemented; }
    virtual Acad::ErrorStatus setFromAcGeCurve(const AcGeCurve3d&) { return Acad::eNotImplemented; }
};
