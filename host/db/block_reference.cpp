#include "host/db/block_reference.h"

#include <cmath>

#include "host/db/block_nesting.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/filer/dwg_filer.h"
#include "host/ge/finite.h"
#include "host/filer/dxf_filer.h"

CADHOST_RX_DEFINE(AcDbBlockReference, AcDbEntity, L"INSERT", []() -> AcRxObject* { return new AcDbBlockReference; })

AcGePoint3d AcDbBlockReference::position() const { assertReadEnabled(); return m_position; }
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}
AcDbObjectId AcDbBlockReference::blockTableRecord() const { assertReadEnabled(); return m_blockTableRecord; }
Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id)
{
    // Checked first, so that a refusal records no change for undo.
    if (database() && cadhostWouldContainItself(ownerId(), id))
        return Acad::eSelfReference;
    assertWriteEnabled();
    m_blockTableRecord = id;
    return Acad::eOk;
}
double AcDbBlockReference::rotation() const { assertReadEnabled(); return m_rotation; }
Acad::ErrorStatus AcDbBlockReference::setRotation(double angle)
{
    assertWriteEnabled();
    m_rotation = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& xform)
{
    AcGeVector3d xAxis(std::cos(m_rotation), std::sin(m_rotation), 0);
    xAxis.transformBy(xform);
    AcGePoint3d position = m_position;
    position.transformBy(xform);
    if (!cadhostIsFinite(position) || !cadhostIsFinite(xAxis))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_position = position;
    m_rotation = std::atan2(xAxis.y, xAxis.x);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subGetGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    extents.addPoint(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeHardPointerId(m_blockTableRecord);
    filer->writePoint3d(m_position);
    filer->writeDouble(m_rotation);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    AcDbHardPointerId block;
    filer->readHardPointerId(&block);
    m_blockTableRecord = block;
    filer->readPoint3d(&m_position);
    filer->readDouble(&m_rotation);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(100, L"AcDbBlockReference");
    ScopedOpen<AcDbBlockTableRecord> block(m_blockTableRecord, AcDb::kForRead);
    filer->writeString(2, block ? block->name() : L"*Model_Space");
    filer->writePoint3d(10, m_position);
    if (m_rotation != 0.0)
        filer->writeDouble(50, m_rotation * 180.0 / 3.14159265358979323846);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    if (es != Acad::eOk || !filer->atSubclassData(L"AcDbBlockReference"))
        return filer->filerStatus();
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        if (rb.restype == 2) {
            AcDbDatabase* db = filer->database();
            ScopedOpen<AcDbBlockTable> table(db ? db->blockTableId() : AcDbObjectId(), AcDb::kForRead);
            AcDbObjectId id;
            if (table && table->getAt(rb.resval.rstring, id) == Acad::eOk)
                m_blockTableRecord = id;
        } else if (rb.restype == 10) {
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        } else if (rb.restype == 50) {
            m_rotation = rb.resval.rreal * 3.14159265358979323846 / 180.0;
        } else {
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}
