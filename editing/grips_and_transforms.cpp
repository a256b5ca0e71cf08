// Editing a pipe: the two end points are its geometry, the midpoint grip carries the whole pipe,
// and the label anchors are free handles. A vertical riser shown as its plan symbol offers only
// the start point and the riser text.
#include "display/plan_view.h"
#include "host/ge/finite.h"
#include "host/ge/linear_entities.h"
#include "pipe/pipe.h"

namespace {
enum PipeGrip { kStartGrip, kMiddleGrip, kEndGrip, kTextGrip, kLengthLabelGrip, kDiameterLabelGrip };

// Exact equality of x and y here, unlike the drawing's tolerance of one unit.
bool riserInPlan(const PipeRecord& r)
{
    return planViewFlag() && r.StartPoint.x == r.EndPoint.x && r.StartPoint.y == r.EndPoint.y &&
           isRiserKind(r.IsRN);
}

constexpr AcGePoint3d PipeRecord::*kPlacedPoints[] = {&PipeRecord::MidPoint,     &PipeRecord::StartPoint,
                                                      &PipeRecord::EndPoint,     &PipeRecord::StrDiamLoc,
                                                      &PipeRecord::StrLengthLoc, &PipeRecord::TextLoc,
                                                      &PipeRecord::RNTextLoc};

// Whether every point stays finite when moved, and the length between the ends with them: an
// edit that would leave an infinite or undefined coordinate is refused before anything changes.
template <class Move>
bool staysFinite(const PipeRecord& r, Move move)
{
    for (AcGePoint3d PipeRecord::*p : kPlacedPoints)
        if (!cadhostIsFinite(move(r.*p)))
            return false;
    return std::isfinite(move(r.StartPoint).distanceTo(move(r.EndPoint)));
}
}  // namespace

Acad::ErrorStatus ziruzUvod::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const
{
    assertReadEnabled();
    if (riserInPlan(m)) {
        gripPoints.append(m.StartPoint);
        if (m.LenVisible != 0 || m.DiamVisible != 0)
            gripPoints.append(m.RNTextLoc);
        return Acad::eOk;
    }
    for (const AcGePoint3d& p : {m.StartPoint, m.MidPoint, m.EndPoint, m.TextLoc, m.StrLengthLoc, m.StrDiamLoc})
        gripPoints.append(p);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    // Every point is tried with the offset, moved by the grip or not: only a drawing already at
    // the edge of the range can be refused for a point that would stay.
    if (!staysFinite(m, [&offset](const AcGePoint3d& p) { return p + offset; }))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    if (indices.isEmpty() || offset.isZeroLength(AcGeContext::gTol))
        return Acad::eOk;
    if (indices.length() >= 2)
        return transformBy(AcGeMatrix3d::translation(offset));
    int index = indices[0];
    if (riserInPlan(m)) {
        if (index == 0) {
            for (AcGePoint3d PipeRecord::*p : {&PipeRecord::StartPoint, &PipeRecord::EndPoint, &PipeRecord::MidPoint,
                                               &PipeRecord::TextLoc, &PipeRecord::StrLengthLoc, &PipeRecord::StrDiamLoc,
                                               &PipeRecord::RNTextLoc})
                m.*p += offset;
        } else if (index == 1) {
            m.RNTextLoc += offset;
        }
        return Acad::eOk;
    }
    switch (index) {
    case kStartGrip:
        m.StartPoint += offset;
        m.MidPoint += offset * 0.5;
        m.RNTextLoc += offset;  // the riser text follows the start grip, not the end grip
        setDefaultTextPos();
        break;
    case kMiddleGrip:
        return transformBy(AcGeMatrix3d::translation(offset));
    case kEndGrip:
        m.EndPoint += offset;
        m.MidPoint += offset * 0.5;
        setDefaultTextPos();
        break;
    case kTextGrip:
        m.TextLoc += offset;
        m.StrLengthLoc += offset;
        m.StrDiamLoc += offset;
        break;
    case kLengthLabelGrip:
        m.StrLengthLoc += offset;
        break;
    case kDiameterLabelGrip:
        m.StrDiamLoc += offset;
        break;
    default:
        break;
    }
    if (m.Override == kLengthFromGeometry)
        m.Length = m.StartPoint.distanceTo(m.EndPoint);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const
{
    assertReadEnabled();
    stretchPoints.append(m.StartPoint);
    stretchPoints.append(m.MidPoint);
    stretchPoints.append(m.EndPoint);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    assertWriteEnabled();
    return AcDbEntity::moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus ziruzUvod::subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray&) const
{
    assertReadEnabled();
    if (gsSelectionMark == 0)
        return Acad::eOk;
    switch (mode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(m.StartPoint);
        snapPoints.append(m.EndPoint);
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(m.MidPoint);  // the stored midpoint, not a fresh one
        break;
    case AcDb::kOsModePerp: {
        AcGeLine3d line;
        line.set(m.StartPoint, (m.EndPoint - m.StartPoint).normalize(AcGeContext::gTol));
        snapPoints.append(line.closestPointTo(lastPoint, AcGeContext::gTol));
        break;
    }
    case AcDb::kOsModeNear: {
        AcGeVector3d viewDirection(viewXform(2, 0), viewXform(2, 1), viewXform(2, 2));
        snapPoints.append(
            AcGeLineSeg3d(m.StartPoint, m.EndPoint).projClosestPointTo(pickPoint, viewDirection, AcGeContext::gTol));
        break;
    }
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::subGetGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    extents.addPoint(m.StartPoint);
    extents.addPoint(m.EndPoint);
    return Acad::eOk;
}

// Points follow the matrix and the labels go back to their defaults; Length, the end vectors,
// the rotations, the text sizes and the diameter keep their values.
Acad::ErrorStatus ziruzUvod::subTransformBy(const AcGeMatrix3d& xform)
{
    if (!staysFinite(m, [&xform](AcGePoint3d p) { return p.transformBy(xform); }))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    for (AcGePoint3d PipeRecord::*p : kPlacedPoints)
        (m.*p).transformBy(xform);
    setDefaultTextPos();
    return Acad::eOk;
}
