/*
 * Implements the transient reactor that follows pipes. It records the ids it is attached to in
 * m_attached, adding and removing each id together with the reactor on the pipe, and detaches from
 * every recorded object when destroyed. copied clears the links of copies made off the riser
 * layer. erased cascades a pipe's erase to the companions named by handle text in its
 * extra-property string.
 */
#include "reactor/pipe_reactor.h"

#include "host/db/block_reference.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/line.h"
#include "host/db/open_object.h"
#include "host/rx/rx_class.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"
#include "platform/message_box.h"

namespace {
PipeTransientObjReactor* g_currentReactor = nullptr;
bool g_pipeOnlyErase = false;
// Looked up on the first isA call and cached; while no class is registered under that name it
// stays null and is looked up again.
AcRxClass* g_reactorClass = nullptr;

constexpr unsigned kSystemModal = 4096;

// The object id of a companion named by a handle item of the pipe's extra-property string.
AcDbObjectId companionId(ziruzUvod* pipe, const wchar_t* item)
{
    // The handle is built before the buffer is freed. A failed lookup, or no working drawing,
    // leaves the id null.
    wchar_t* text = pipe->retrieveItemFromXtraPropStringByName(item);
    AcDbHandle handle(text);
    acutDelBuffer(text);
    AcDbObjectId id;
    if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase())
        db->getAcDbObjectId(id, false, handle);
    return id;
}
}  // namespace

PipeTransientObjReactor* PipeTransientObjReactor::current() { return g_currentReactor; }
void PipeTransientObjReactor::setCurrent(PipeTransientObjReactor* reactor) { g_currentReactor = reactor; }
bool PipeTransientObjReactor::pipeOnlyErase() { return g_pipeOnlyErase; }
void PipeTransientObjReactor::setPipeOnlyErase(bool on) { g_pipeOnlyErase = on; }

AcRxClass* PipeTransientObjReactor::isA() const
{
    if (!g_reactorClass)
        g_reactorClass = acrxFindAcRxClass(L"PipeTransientObjReactor");
    return g_reactorClass;
}

PipeTransientObjReactor::~PipeTransientObjReactor()
{
    for (const AcDbObjectId& id : m_attached) {
        AcDbObject* object = nullptr;
        // openErased is true, so an erased pipe is still detached. The list is cleared even when
        // some opens failed.
        Acad::ErrorStatus es = acdbOpenObject(object, id, AcDb::kForWrite, true);
        if (es != Acad::eOk) {
            platform::messageBox(cadhostFormat(L"Failure to open pipe for write: %d", static_cast<int>(es)),
                                 L"Pipe Reactor Deletion Error", kSystemModal);
            continue;
        }
        object->removeReactor(this);
        object->close();
    }
    m_attached.removeAll();
}

bool PipeTransientObjReactor::attachTo(ziruzUvod* pipe)
{
    AcDbObjectId id = pipe->objectId();
    if (m_attached.contains(id))
        return false;
    pipe->addReactor(this);
    m_attached.append(id);
    return true;
}

bool PipeTransientObjReactor::detachFrom(ziruzUvod* pipe)
{
    int index = 0;
    if (!m_attached.find(pipe->objectId(), index))
        return false;
    pipe->removeReactor(this);
    m_attached.removeAt(index);
    return true;
}

void PipeTransientObjReactor::forget(ziruzUvod* pipe)
{
    // A pipe is recorded under the null id it had while being constructed, or under its own.
    pipe->removeReactor(this);
    AcDbObjectId own = pipe->objectId();
    // Scans backwards so that removeAt does not shift entries still to be checked. With [null, A,
    // B] and own id A, index 1 and then index 0 go, leaving [B].
    for (int i = m_attached.length() - 1; i >= 0; --i)
        if (m_attached[i].isNull() || m_attached[i] == own)
            m_attached.removeAt(i);
}

void PipeTransientObjReactor::copied(const AcDbObject*, const AcDbObject* newObj)
{
    // A copy with no id yet is not in a database, so nothing is written to it.
    if (!newObj || newObj->objectId().isNull())
        return;
    ziruzUvod* copy = ziruzUvod::cast(newObj);
    if (!copy)
        return;
    wchar_t* layerName = copy->layer();
    // Copies on the riser layer keep their links; every other copy is its own permanent pipe.
    if (!layerName || std::wstring(layerName) != L"SPRNK2") {
        copy->addItemToXtraPropStringAtName(L"Permanent", L"2-Permanent - User Defined");
        copy->addItemToXtraPropStringAtName(L"Ground_Handle", L"");
        copy->addItemToXtraPropStringAtName(L"Pipex_Handle", L"");
    }
    acutDelBuffer(layerName);
}

void PipeTransientObjReactor::erased(const AcDbObject* object, bool erasing)
{
    // Skipped during undo, while the pipe-only flag is set, on unerase (erasing false), and for
    // objects with no id.
    if (!object || object->isUndoing() || g_pipeOnlyErase || !erasing || object->objectId().isNull())
        return;
    ziruzUvod* pipe = ziruzUvod::cast(object);
    if (!pipe)
        return;
    AcDbObjectId groundId = companionId(pipe, L"Ground_Handle");
    AcDbObjectId blockId = companionId(pipe, L"Pipex_Handle");
    // The block reference goes only when the ground line can be opened; it goes first.
    ScopedOpen<AcDbLine> ground(groundId, AcDb::kForWrite);
    if (!ground)
        return;
    {
        ScopedOpen<AcDbBlockReference> block(blockId, AcDb::kForWrite);
        if (block)
            block->erase(true);
    }
    ground->erase(true);
}
