/*
 * Finds or makes the "COMPANION" block in the drawing's block table. When a record of that name
 * already exists, its id is answered as it is. Otherwise a new record is added and given two lines
 * that cross at its origin.
 */
#include "app/companion_block.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/line.h"
#include "host/db/open_object.h"

namespace {
constexpr double kArm = 6.0;  // half the cross's width, in drawing units

Acad::ErrorStatus appendLine(AcDbBlockTableRecord* block, AcGePoint3d start, AcGePoint3d end)
{
    auto* line = new AcDbLine(start, end);
    Acad::ErrorStatus es = block->appendAcDbEntity(line);
    // If the record refuses the line, the line is still owned here and is deleted; once the record
    // takes it, the line only needs closing.
    if (es != Acad::eOk) {
        delete line;
        return es;
    }
    return line->close();
}
}  // namespace

Acad::ErrorStatus companionBlock(AcDbDatabase* db, AcDbObjectId& id)
{
    ScopedOpen<AcDbBlockTable> table(db->blockTableId(), AcDb::kForWrite);
    if (!table)
        return table.status();
    // A drawing that already has the block keeps it unchanged, so its contents need not be the
    // cross.
    if (table->getAt(kCompanionBlockName, id) == Acad::eOk)
        return Acad::eOk;
    auto* block = new AcDbBlockTableRecord;
    block->setName(kCompanionBlockName);
    Acad::ErrorStatus es = table->add(id, block);
    // The table did not take the record, so it is still owned here and is deleted.
    if (es != Acad::eOk) {
        delete block;
        return es;
    }
    es = appendLine(block, AcGePoint3d(-kArm, 0, 0), AcGePoint3d(kArm, 0, 0));
    if (es == Acad::eOk)
        es = appendLine(block, AcGePoint3d(0, -kArm, 0), AcGePoint3d(0, kArm, 0));
    // The record is closed even when a line failed, so the block can be left with one arm or none;
    // the first failing status is answered.
    block->close();
    return es;
}
