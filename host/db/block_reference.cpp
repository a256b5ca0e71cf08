/*
 * Implements the block insert entity. It reads and writes its block id, position, rotation and
 * scale factors, draws its block through the block-drawing helpers, and turns a matrix into a new
 * position, rotation and scale. setBlockTableRecord uses the block-nesting walk so that a
 * reference already in a drawing cannot make its owner contain itself. The DWG reader accepts
 * records that end before the scale factors. The DXF writer names the block by text and leaves out
 * scale factors of 1 and a rotation of 0.
 */
#include "host/db/block_reference.h"

#include <cmath>
#include <numbers>

#include "host/db/block_nesting.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity_listing.h"
#include "host/db/open_object.h"
#include "host/entities/block_drawing.h"
#include "host/entities/entity_type.h"
#include "host/filer/dwg_filer.h"
#include "host/filer/dxf_filer.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/ge/finite.h"
#include "host/ut/command_line.h"

// Registers the class under the DXF name INSERT, with a factory that makes a reference with
// default fields.
CADHOST_RX_DEFINE(AcDbBlockReference, AcDbEntity, L"INSERT", []() -> AcRxObject* { return new AcDbBlockReference; })

AcGePoint3d AcDbBlockReference::position() const { assertReadEnabled(); return m_position; }
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}
AcDbObjectId AcDbBlockReference::blockTableRecord() const { assertReadEnabled(); return m_blockTableRecord; }
// Only a reference already in a drawing is checked here; a free-standing one takes any id, and the
// block record checks it when the reference is appended.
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

AcGeVector3d AcDbBlockReference::scaleFactors() const { assertReadEnabled(); return m_scale; }
// Each factor must be finite and non-zero; the check runs before assertWriteEnabled, so a refusal
// leaves nothing to undo.
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeVector3d& scale)
{
    if (!cadhostIsFinite(scale) || scale.x == 0 || scale.y == 0 || scale.z == 0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_scale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& xform)
{
    // The matrix columns are the images of the X, Y and Z axes; for example, a doubling with a
    // quarter turn gives ex=(0,2,0), ey=(-2,0,0) and ez=(0,0,2).
    AcGeVector3d ex(xform(0, 0), xform(1, 0), xform(2, 0)), ey(xform(0, 1), xform(1, 1), xform(2, 1)),
        ez(xform(0, 2), xform(1, 2), xform(2, 2));
    // k, the length of the X image, is the uniform scale; the tolerance grows with it so that
    // large scales are not refused for rounding.
    const double k = ex.length(), tol = 1e-9 * std::max(1.0, k);
    // Y must be as long as X and perpendicular to it: in the example k=2, |ey|=2 and ex·ey=0.
    const bool keepsShape = k > 1e-12 && std::fabs(ey.length() - k) < tol && std::fabs(ex.dotProduct(ey)) < tol * k;
    // The block's Z axis stays +Z: the reference has no normal of its own.
    const bool keepsZ = keepsShape && (ez - AcGeVector3d::kZAxis * k).length() < tol;
    // A matrix with a non-finite column is not answered here but left to the finite checks below.
    if (!keepsZ && cadhostIsFinite(ex) && cadhostIsFinite(ey) && cadhostIsFinite(ez))
        return Acad::eNotApplicable;
    const bool mirrored = xform.det() < 0;
    // The block's current X direction, carried through the matrix, gives the new rotation.
    AcGeVector3d xAxis(std::cos(m_rotation), std::sin(m_rotation), 0);
    xAxis.transformBy(xform);
    // A mirror negates the X scale, which turns the X axis half a turn.
    if (mirrored)
        xAxis = -xAxis;
    AcGePoint3d position = m_position;
    position.transformBy(xform);
    // The doubling takes scale (1,1,1) to (2,2,2); the YZ mirror takes it to (-1,1,1).
    AcGeVector3d scale(m_scale.x * (mirrored ? -k : k), m_scale.y * k, m_scale.z * k);
    if (!cadhostIsFinite(position) || !cadhostIsFinite(xAxis) || !cadhostIsFinite(scale) || scale.x == 0 ||
        scale.y == 0 || scale.z == 0)
        return Acad::eInvalidInput;
    // Every result is checked before this point, so a refused transform records nothing for undo.
    assertWriteEnabled();
    m_position = position;
    m_rotation = std::atan2(xAxis.y + 0.0, xAxis.x + 0.0);  // no -0: a half turn is +pi
    m_scale = scale;
    return Acad::eOk;
}

bool AcDbBlockReference::subWorldDraw(AcGiWorldDraw* wd)
{
    assertReadEnabled();
    if (wd)
        entities::drawBlock(m_blockTableRecord,
                            entities::placeBlock(m_blockTableRecord, m_position, m_scale, m_rotation, AcGeVector3d::kZAxis),
                            *wd);
    return true;
}

// The extents of its block's entities as it places them; its insertion point when they draw
// nothing.
Acad::ErrorStatus AcDbBlockReference::subGetGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    auto* self = const_cast<AcDbBlockReference*>(this);  // drawing reads only
    if (!entities::drawnExtents(database(), [self](AcGiWorldDraw& wd) { self->worldDraw(&wd); }, extents))
        extents.addPoint(m_position);
    return Acad::eOk;
}

void AcDbBlockReference::subList() const
{
    AcDbEntity::subList();
    ScopedOpen<AcDbBlockTableRecord> block(m_blockTableRecord, AcDb::kForRead);
    // A block id that does not open is listed as "?".
    acutPrintf(L"%18s%16s %s\n", L"", L"Block name:", block ? block->name() : L"?");
    acutPrintf(L"%18s%16s X = %-9.16q0, Y = %-9.16q0, Z = %-9.16q0\n", L"", L"At point:", m_position.x, m_position.y,
               m_position.z);
    acutPrintf(L"%18s%16s %.4f\n", L"", L"X scale factor:", m_scale.x);
    acutPrintf(L"%18s%16s %.4f\n", L"", L"Y scale factor:", m_scale.y);
    acutPrintf(L"%18s%16s %.4f\n", L"", L"Z scale factor:", m_scale.z);
    // Stored in radians and listed in degrees.
    acutPrintf(L"%18s%16s %.4f\n", L"", L"Rotation angle:", m_rotation * 180 / std::numbers::pi);
}

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The order here (block, position, rotation, then X, Y and Z scale) is the order dwgInFields
    // reads.
    filer->writeHardPointerId(m_blockTableRecord);
    filer->writePoint3d(m_position);
    filer->writeDouble(m_rotation);
    filer->writeDouble(m_scale.x);
    filer->writeDouble(m_scale.y);
    filer->writeDouble(m_scale.z);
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
    // Drawing files of before the scale factors end here.
    auto* memory = dynamic_cast<MemoryDwgFiler*>(filer);
    // Only a memory filer can show that the record has ended; with any other filer the three
    // factors are always read, and they stay 1 only when nothing is left.
    m_scale.set(1, 1, 1);
    if (!memory || memory->position() < memory->size()) {
        filer->readDouble(&m_scale.x);
        filer->readDouble(&m_scale.y);
        filer->readDouble(&m_scale.z);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(100, L"AcDbBlockReference");
    ScopedOpen<AcDbBlockTableRecord> block(m_blockTableRecord, AcDb::kForRead);
    // A block that does not open is written under the name *Model_Space.
    filer->writeString(2, block ? block->name() : L"*Model_Space");
    filer->writePoint3d(10, m_position);
    const int scaleCodes[3] = {41, 42, 43};
    // A factor of exactly 1 is left out, so a plain insert writes only its name and its point.
    for (int i = 0; i < 3; ++i)
        if (m_scale[i] != 1.0)
            filer->writeDouble(scaleCodes[i], m_scale[i]);
    if (m_rotation != 0.0)
        filer->writeDouble(50, m_rotation * 180.0 / 3.14159265358979323846);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    // When the base fields fail or the subclass marker is absent, nothing of this class is read.
    if (es != Acad::eOk || !filer->atSubclassData(L"AcDbBlockReference"))
        return filer->filerStatus();
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        if (rb.restype == 2) {
            AcDbDatabase* db = filer->database();
            ScopedOpen<AcDbBlockTable> table(db ? db->blockTableId() : AcDbObjectId(), AcDb::kForRead);
            AcDbObjectId id;
            // A name the block table does not hold leaves the current block id in place.
            if (table && table->getAt(rb.resval.rstring, id) == Acad::eOk)
                m_blockTableRecord = id;
        } else if (rb.restype == 10) {
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        } else if (rb.restype == 50) {
            m_rotation = rb.resval.rreal * 3.14159265358979323846 / 180.0;
        } else {
            // The first code not handled here is pushed back and ends this entity's fields, so the
            // caller reads it next.
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}
