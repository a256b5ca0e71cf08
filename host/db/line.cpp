/*
 * Implements the line entity: reading and setting its two end points, drawing it as a two-point
 * polyline, transforming it, reporting extents and grips, and filing it in binary and DXF form.
 * Edits that can fail first compute the new points and check that they are finite, and only then
 * open for write. So a rejected edit changes nothing and takes no undo snapshot.
 */
#include "host/db/line.h"

#include "host/filer/dwg_filer.h"
#include "host/filer/dxf_filer.h"
#include "host/ge/finite.h"
#include "host/gi/world_draw.h"

CADHOST_RX_DEFINE(AcDbLine, AcDbCurve, L"LINE", []() -> AcRxObject* { return new AcDbLine; })

AcGePoint3d AcDbLine::startPoint() const { assertReadEnabled(); return m_start; }
AcGePoint3d AcDbLine::endPoint() const { assertReadEnabled(); return m_end; }
Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_start = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_end = p;
    return Acad::eOk;
}
// These return through the read-checked accessors, so the same open-mode check applies.
Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& p) const { p = startPoint(); return Acad::eOk; }
Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& p) const { p = endPoint(); return Acad::eOk; }

bool AcDbLine::subWorldDraw(AcGiWorldDraw* wd)
{
    assertReadEnabled();
    AcGePoint3d points[2] = {m_start, m_end};
    wd->geometry().polyline(2, points);
    return true;
}

Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& xform)
{
    // Works on copies, so a transform that yields an infinite or NaN coordinate leaves the line
    // untouched.
    AcGePoint3d start = m_start, end = m_end;
    start.transformBy(xform);
    end.transformBy(xform);
    if (!cadhostIsFinite(start) || !cadhostIsFinite(end))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_start = start;
    m_end = end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subGetGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    extents.addPoint(m_start);
    extents.addPoint(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const
{
    assertReadEnabled();
    gripPoints.append(m_start);
    gripPoints.append(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    // Checks every requested grip before changing any, so a bad offset on one end cannot leave the
    // other end moved. Indices other than 0 and 1 are ignored.
    for (int i : indices)
        if ((i == 0 && !cadhostIsFinite(m_start + offset)) || (i == 1 && !cadhostIsFinite(m_end + offset)))
            return Acad::eInvalidInput;
    assertWriteEnabled();
    for (int i : indices) {
        if (i == 0)
            m_start += offset;
        else if (i == 1)
            m_end += offset;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writePoint3d(m_start);
    filer->writePoint3d(m_end);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->readPoint3d(&m_start);
    filer->readPoint3d(&m_end);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The subclass marker is written before the points so that dxfInFields can find this part with
    // atSubclassData.
    filer->writeString(100, L"AcDbLine");
    filer->writePoint3d(10, m_start);
    filer->writePoint3d(11, m_end);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
    // If the parent fails, or the next data is not this subclass's, the points stay as they were
    // and the filer's status is returned.
    if (es != Acad::eOk || !filer->atSubclassData(L"AcDbLine"))
        return filer->filerStatus();
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        if (rb.restype == 10)
            m_start.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else if (rb.restype == 11)
            m_end.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else {
            // The first group that is not 10 or 11 is handed back for whatever reads next. Groups
            // 10 and 11 may come in any order, and a repeated group overwrites the earlier one.
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}
