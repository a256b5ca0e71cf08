/*
 * Records a database's changes in groups, one per outermost command, and replays the newest group
 * in reverse to undo it. Snapshots hold an object's filed fields taken through an undo filer.
 * Append and Erase records hold only the stub. beginGroup and endGroup must pair up, undo is
 * refused while a group is open, and empty groups are dropped so they never count as an undo step.
 */
#include "host/db/undo_history.h"

#include "host/db/database.h"
#include "host/db/object.h"
#include "host/db/object_reactor.h"
#include "host/db/stub.h"
#include "host/filer/memory_dwg_filer.h"

void UndoHistory::beginGroup()
{
    // Only the call that raises the depth from zero opens a group and takes a new serial. Nested
    // begins only deepen the count, so nesting three deep leaves a single group.
    if (m_depth++ == 0) {
        ++m_serial;
        m_groups.emplace_back();
    }
}

void UndoHistory::endGroup()
{
    if (m_depth == 0)
        return;
    // An end without a matching begin is ignored, so the depth never goes below zero.
    if (--m_depth == 0 && !m_groups.empty() && m_groups.back().empty())
        m_groups.pop_back();  // a command that changed nothing leaves nothing to undo
}

void UndoHistory::recordSnapshot(AcDbObject* object)
{
    // With no group at all there is nowhere to put the record, so the change is not recorded;
    // otherwise the record joins the newest group.
    if (m_groups.empty())
        return;
    // The object's whole filed state is stored as bytes so that dwgInFields can later restore it
    // through the same kind of filer.
    MemoryDwgFiler filer(AcDb::kUndoFiler, m_db);
    object->dwgOutFields(&filer);
    Record r;
    r.kind = Record::Snapshot;
    r.stub = AcDbObjectId(object->objectId()).stub();
    r.bytes = filer.takeBytes();
    m_groups.back().push_back(std::move(r));
}

void UndoHistory::recordAppend(AcDbStub* stub)
{
    if (m_groups.empty())
        return;
    Record r;
    r.kind = Record::Append;
    r.stub = stub;
    m_groups.back().push_back(std::move(r));
}

void UndoHistory::recordErase(AcDbStub* stub, bool erasing)
{
    if (m_groups.empty())
        return;
    Record r;
    r.kind = Record::Erase;
    r.stub = stub;
    r.erasing = erasing;
    m_groups.back().push_back(std::move(r));
}

Acad::ErrorStatus UndoHistory::undoLastGroup()
{
    if (m_depth > 0)
        return Acad::eNoUndoGroup;  // undo runs between commands, never inside one
    if (m_groups.empty())
        return Acad::eNothingToUndo;
    // The group leaves the history before it is replayed, so a second undo reaches the group
    // before it.
    std::vector<Record> group = std::move(m_groups.back());
    m_groups.pop_back();
    m_undoing = true;
    // Records are replayed newest first, so an object snapshotted and then erased is unerased
    // before its fields are restored.
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
        AcDbObject* object = it->stub->object;
        // An object no longer in memory behind its stub is skipped, and the rest of the group is
        // still undone.
        if (!object)
            continue;
        // Replay writes whatever the object's open state is; that state comes back afterwards.
        uint16_t readers = static_cast<uint16_t>(object->openReaders());
        bool writer = object->cadhostIsWriter();
        // Forcing write access lets erase and dwgInFields run even when callers hold the object
        // open for read.
        object->cadhostForceOpenForWrite();
        switch (it->kind) {
        case Record::Snapshot: {
            MemoryDwgFiler filer(AcDb::kUndoFiler, m_db, it->bytes.data(), it->bytes.size());
            object->dwgInFields(&filer);
            // The reactor list is copied first, so a reactor that detaches itself inside
            // modifyUndone cannot disturb the loop.
            for (AcDbObjectReactor* r : std::vector<AcDbObjectReactor*>(object->reactors()))
                r->modifyUndone(object);
            break;
        }
        case Record::Append:
            // Undoing an append erases the new object rather than deleting it.
            object->erase(true);
            break;
        case Record::Erase:
            // The flag records which way the erase went, so undo applies the opposite: a record
            // with erasing true unerases.
            object->erase(!it->erasing);
            break;
        }
        // Puts back the reader count and writer flag taken before the replay.
        object->cadhostRestoreOpenState(readers, writer);
    }
    m_undoing = false;
    // Even a replay that skipped every object marks the database modified.
    m_db->setModified(true);
    return Acad::eOk;
}
