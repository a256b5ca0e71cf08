/*
 * Implements block definitions and the block table. A block record keeps the ids of the entities
 * appended to it, in append order. appendAcDbEntity refuses a null entity, one already in a
 * drawing, a record not open for write, a record outside a drawing and a reference that would nest
 * the block in itself, and only then adds the entity to the database with this record as its
 * owner. The record files its origin and, except in drawing files, its entity list. The block
 * table accepts only block records.
 */
#include "host/db/block_table.h"

#include "host/db/block_nesting.h"
#include "host/db/block_reference.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/filer/dwg_filer.h"

CADHOST_RX_DEFINE(AcDbBlockTableRecord, AcDbSymbolTableRecord, L"BLOCK_RECORD",
                  []() -> AcRxObject* { return new AcDbBlockTableRecord; })
CADHOST_RX_DEFINE(AcDbBlockTable, AcDbSymbolTable, L"TABLE", []() -> AcRxObject* { return new AcDbBlockTable; })

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity)
{
    AcDbObjectId ignored;
    return appendAcDbEntity(ignored, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity)
{
    // Cleared first, so every refusal leaves a null id.
    id = AcDbObjectId();
    if (!entity)
        return Acad::eNullObjectPointer;
    if (entity->database())
        return Acad::eAlreadyInDb;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    // A block that contains itself makes every reader of it recurse.
    if (auto* reference = AcDbBlockReference::cast(entity);
        reference && cadhostWouldContainItself(objectId(), reference->blockTableRecord()))
        return Acad::eSelfReference;
    // No snapshot of the entity list: undoing the append erases the entity, which hides it.
    assertWriteEnabled(false, true);
    // Defaults come from the receiving drawing before the entity is added; the id is listed only
    // when the database accepts it.
    entity->setDatabaseDefaults(db);
    Acad::ErrorStatus es = db->addAcDbObject(id, entity, objectId());
    if (es == Acad::eOk)
        m_entities.push_back(id);
    return es;
}

AcGePoint3d AcDbBlockTableRecord::origin() const { assertReadEnabled(); return m_origin; }
void AcDbBlockTableRecord::setOrigin(const AcGePoint3d& p) { assertWriteEnabled(); m_origin = p; }

Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writePoint3d(m_origin);
    // Entities are filed as their own records; a drawing file rebuilds this list from their owners.
    if (filer->filerType() != AcDb::kFileFiler) {
        filer->writeUInt32(static_cast<uint32_t>(m_entities.size()));
        for (const AcDbObjectId& id : m_entities)
            filer->writeHardOwnershipId(id);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->readPoint3d(&m_origin);
    // Must match dwgOutFields: the count and the ids are present only when the filer is not a file
    // filer.
    if (filer->filerType() != AcDb::kFileFiler) {
        uint32_t count = 0;
        filer->readUInt32(&count);
        m_entities.clear();
        // A count too large for the data stops at the first filer error instead of running to its
        // full length.
        for (uint32_t i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            AcDbHardOwnershipId id;
            filer->readHardOwnershipId(&id);
            m_entities.push_back(id);
        }
    }
    return filer->filerStatus();
}

bool AcDbBlockTable::acceptsRecord(const AcDbSymbolTableRecord* record) const
{
    // Any record that is not a block record is refused by this table.
    return record->isKindOf(AcDbBlockTableRecord::desc());
}
