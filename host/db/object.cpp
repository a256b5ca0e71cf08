/*
 * Implements the base database object: its open state, access checks, reactor notification,
 * erasure, extended data and base filing, plus a process-wide list of live objects. Opening goes
 * through cadhostOpen, which counts readers and notifiers or sets a single writer. Each close
 * undoes one open and tells reactors once no open is left. assertWriteEnabled takes the first undo
 * snapshot of a write open and marks the object and its database modified, so setters call it
 * before they change fields. Every object joins the live list when constructed and leaves it when
 * destroyed.
 */
#include "host/db/object.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <new>

#include "host/db/database.h"
#include "host/db/object_reactor.h"
#include "host/db/stub.h"
#include "host/db/undo_history.h"
#include "host/filer/dwg_filer.h"
#include "host/filer/dxf_filer.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/heap.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"

namespace {
// Head of the list of live objects, newest first, because each constructor pushes at the front.
AcDbObject* g_liveHead = nullptr;

void abortOnViolation(const AcDbObject* object, const char* check)
{
    const AcRxClass* cls = object ? object->isA() : nullptr;
    acrx_abort(L"%s on an object of class %s that is not open for it", cadhostFromUtf8(check).c_str(),
               cls ? cls->name() : L"(unknown)");
}

// Called by the assert functions when a check fails. cadhostSetAccessViolationHandler replaces it.
AccessViolationHandler g_violationHandler = abortOnViolation;

template <class Notify>
void notifyReactors(const std::vector<AcDbObjectReactor*>& reactors, Notify notify)
{
    // A reactor may detach itself or others while being told; walk a copy. Most objects have a
    // reactor or two and are told on every close, so a short list is copied onto the stack.
    constexpr size_t kOnStack = 4;
    const size_t count = reactors.size();
    if (count <= kOnStack) {
        std::array<AcDbObjectReactor*, kOnStack> copy;
        std::copy(reactors.begin(), reactors.end(), copy.begin());
        for (size_t i = 0; i < count; ++i)
            notify(copy[i]);
        return;
    }
    std::vector<AcDbObjectReactor*> copy = reactors;
    for (AcDbObjectReactor* r : copy)
        notify(r);
}
}  // namespace

AccessViolationHandler cadhostSetAccessViolationHandler(AccessViolationHandler handler)
{
    AccessViolationHandler previous = g_violationHandler;
    // A null handler restores the default abort rather than leaving no handler. The previous
    // handler is returned so that a caller can put it back.
    g_violationHandler = handler ? handler : abortOnViolation;
    return previous;
}

CADHOST_RX_DEFINE(AcDbObject, AcRxObject, nullptr, nullptr)

void* AcDbObject::operator new(size_t size)
{
    if (void* p = acHeapAlloc(nullptr, size))
        return p;
    throw std::bad_alloc();
}

void AcDbObject::operator delete(void* p) { acHeapFree(nullptr, p); }

AcDbObject::AcDbObject()
{
    m_liveNext = g_liveHead;
    if (g_liveHead)
        g_liveHead->m_livePrev = this;
    g_liveHead = this;
}

AcDbObject::~AcDbObject()
{
    // Reactors hear goodbye before the extended data is freed and before the object leaves the
    // live list.
    notifyReactors(m_reactors, [this](AcDbObjectReactor* r) { r->goodbye(this); });
    acutRelRb(m_xdata);
    // Unlinks the object from the live list. An object with no previous link is the head, so the
    // head moves on to its successor.
    if (m_livePrev)
        m_livePrev->m_liveNext = m_liveNext;
    else
        g_liveHead = m_liveNext;
    if (m_liveNext)
        m_liveNext->m_livePrev = m_livePrev;
}

size_t AcDbObject::cadhostLiveObjectCount(const AcRxClass* ofClass)
{
    size_t count = 0;
    for (AcDbObject* o = g_liveHead; o; o = o->m_liveNext)
        if (!ofClass || o->isKindOf(ofClass))
            ++count;
    return count;
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner)
{
    m_ownerId = owner;
    return Acad::eOk;
}

AcDbDatabase* AcDbObject::database() const { return m_stub ? m_stub->database : nullptr; }
AcDbHandle AcDbObject::getDbHandle() const { return m_stub ? m_stub->handle : AcDbHandle(); }
bool AcDbObject::isErased() const { return m_stub && m_stub->erased; }

bool AcDbObject::isReadEnabled() const { return !inDatabase() || m_readers > 0 || m_writer; }
bool AcDbObject::isWriteEnabled() const { return !inDatabase() || m_writer; }
bool AcDbObject::isNotifyEnabled() const { return !inDatabase() || m_notifiers > 0; }

bool AcDbObject::isUndoing() const
{
    AcDbDatabase* db = database();
    return db && db->undoHistory().isUndoing();
}

Acad::ErrorStatus AcDbObject::cadhostOpen(AcDb::OpenMode mode)
{
    switch (mode) {
    case AcDb::kForRead:
        if (m_writer)
            return Acad::eWasOpenForWrite;
        // Read opens are capped at 256; a 257th read open fails with eAtMaxReaders.
        if (m_readers >= 256)
            return Acad::eAtMaxReaders;
        ++m_readers;
        return Acad::eOk;
    // A write open needs no reader and no writer. It clears the snapshot and modified flags, so
    // the first edit takes a snapshot and notifies reactors again.
    case AcDb::kForWrite:
        if (m_writer)
            return Acad::eWasOpenForWrite;
        if (m_readers > 0)
            return Acad::eWasOpenForRead;
        m_writer = true;
        m_snapshotTaken = false;
        m_modifiedSinceOpen = false;
        return Acad::eOk;
    // Notify opens are counted and do not conflict with read or write opens.
    case AcDb::kForNotify:
        ++m_notifiers;
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

void AcDbObject::notifyModifiedIfPending()
{
    if (!m_modifiedSinceOpen)
        return;
    m_modifiedSinceOpen = false;
    notifyReactors(m_reactors, [this](AcDbObjectReactor* r) { r->modified(this); });
}

Acad::ErrorStatus AcDbObject::close()
{
    if (!inDatabase())
        return Acad::eNotInDatabase;
    // Closing a write open first sends any pending modified notice. Each close releases the writer
    // if there is one, otherwise one reader, otherwise one notifier.
    if (m_writer) {
        notifyModifiedIfPending();
        m_writer = false;
        m_snapshotTaken = false;
    } else if (m_readers > 0) {
        --m_readers;
    } else if (m_notifiers > 0) {
        --m_notifiers;
    } else {
        return Acad::eNotOpen;
    }
    // objectClosed goes out only when this close leaves no open of any kind. With two readers, the
    // first close says nothing and the second one tells reactors.
    if (!m_writer && m_readers == 0 && m_notifiers == 0) {
        AcDbObjectId id = objectId();
        notifyReactors(m_reactors, [id](AcDbObjectReactor* r) { r->objectClosed(id); });
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (!inDatabase())
        return Acad::eOk;
    if (m_writer)
        return Acad::eWasOpenForWrite;
    if (m_readers == 0)
        return Acad::eWasNotOpenForRead;
    // Upgrade works only from exactly one reader, which becomes the writer. The modified flag is
    // left as it was.
    if (m_readers > 1)
        return Acad::eHadMultipleReaders;
    m_readers = 0;
    m_writer = true;
    m_snapshotTaken = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    if (!inDatabase())
        return Acad::eOk;
    if (!m_writer)
        return Acad::eWasNotOpenForWrite;
    notifyModifiedIfPending();
    m_writer = false;
    m_readers = 1;
    m_snapshotTaken = false;
    return Acad::eOk;
}

void AcDbObject::cadhostForceOpenForWrite()
{
    m_writer = true;
    m_readers = 0;
}

void AcDbObject::cadhostRestoreOpenState(uint16_t readers, bool writer)
{
    m_readers = readers;
    m_writer = writer;
    m_snapshotTaken = false;
    m_modifiedSinceOpen = false;
}

void AcDbObject::assertReadEnabled() const
{
    if (!isReadEnabled())
        g_violationHandler(this, "assertReadEnabled");
}

void AcDbObject::assertNotifyEnabled() const
{
    if (!isNotifyEnabled() && !isReadEnabled())
        g_violationHandler(this, "assertNotifyEnabled");
}

void AcDbObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    // After a violation the function returns once the handler is done. A handler that does not
    // abort lets the caller go on with no undo or modified bookkeeping.
    if (!isWriteEnabled()) {
        g_violationHandler(this, "assertWriteEnabled");
        return;
    }
    AcDbDatabase* db = database();
    if (!db)
        return;
    UndoHistory& undo = db->undoHistory();
    if (autoUndo && !m_snapshotTaken && !undo.isUndoing()) {
        m_snapshotTaken = true;
        // A snapshot is taken at most once per write open and never while undoing. An object
        // appended within the current undo group gets no snapshot, although the flag is still set.
        if (undo.recording() && m_stub->appendedInUndoGroup != undo.currentGroup())
            undo.recordSnapshot(this);
    }
    // During undo, no reactor is told and the database is not marked. Otherwise openedForModify
    // goes out on the first edit of each open, and the database is marked on every edit.
    if (recordModified && !undo.isUndoing()) {
        if (!m_modifiedSinceOpen) {
            m_modifiedSinceOpen = true;
            notifyReactors(m_reactors, [this](AcDbObjectReactor* r) { r->openedForModify(this); });
        }
        db->setModified(true);
    }
}

Acad::ErrorStatus AcDbObject::erase(bool erasing)
{
    if (!inDatabase())
        return Acad::eNotInDatabase;
    if (!m_writer)
        return Acad::eWasNotOpenForWrite;
    // Erasing an erased object, or unerasing a live one, fails with a status that names the
    // object's current state.
    if (m_stub->erased == erasing)
        return erasing ? Acad::eWasErased : Acad::eWasNotErased;
    // subErase may veto the change. Only after it succeeds is the change recorded for undo,
    // flagged and announced.
    if (Acad::ErrorStatus es = subErase(erasing); es != Acad::eOk)
        return es;
    AcDbDatabase* db = database();
    UndoHistory& undo = db->undoHistory();
    if (undo.recording() && !undo.isUndoing())
        undo.recordErase(m_stub, erasing);
    m_stub->erased = erasing;
    db->setModified(true);
    notifyReactors(m_reactors, [this, erasing](AcDbObjectReactor* r) { r->erased(this, erasing); });
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::subErase(bool) { return Acad::eOk; }

void AcDbObject::addReactor(AcDbObjectReactor* reactor) const
{
    if (!reactor)
        return;
    for (AcDbObjectReactor* r : m_reactors)
        if (r == reactor)
            return;
    // Null and duplicate reactors are ignored, so each reactor is told once per event.
    m_reactors.push_back(reactor);
}

void AcDbObject::removeReactor(AcDbObjectReactor* reactor) const
{
    for (auto it = m_reactors.begin(); it != m_reactors.end(); ++it)
        if (*it == reactor) {
            m_reactors.erase(it);
            return;
        }
}

resbuf* AcDbObject::xData(const wchar_t* appName) const
{
    assertReadEnabled();
    if (!appName)
        return cadhostCopyRbChain(m_xdata);
    // The items of one application: from its 1001 group to the next 1001.
    for (const resbuf* rb = m_xdata; rb; rb = rb->rbnext) {
        if (rb->restype == 1001 && rb->resval.rstring && std::wcscmp(rb->resval.rstring, appName) == 0) {
            resbuf* head = nullptr;
            resbuf** tail = &head;
            // Copies the 1001 group and each item after it, up to but not including the next 1001.
            // Items are copied one at a time so the copy stops there.
            for (const resbuf* item = rb; item && (item == rb || item->restype != 1001); item = item->rbnext) {
                resbuf single = *item;
                single.rbnext = nullptr;
                *tail = cadhostCopyRbChain(&single);
                tail = &(*tail)->rbnext;
            }
            return head;
        }
    }
    return nullptr;
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata)
{
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    // A non-empty chain must begin with an application name group. A null chain clears the data.
    if (xdata && xdata->restype != 1001)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    acutRelRb(m_xdata);
    m_xdata = cadhostCopyRbChain(xdata);
    notifyReactors(m_reactors, [this](AcDbObjectReactor* r) { r->modifiedXData(this); });
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    return filer->writeResBufChain(m_xdata);
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer)
{
    // Reading does not count as a user edit: it takes no undo snapshot and sends no modified
    // notice.
    assertWriteEnabled(false, false);
    resbuf* chain = nullptr;
    // On a failed read, the partial chain is freed and the old data is kept.
    Acad::ErrorStatus es = filer->readResBufChain(&chain);
    if (es != Acad::eOk) {
        acutRelRb(chain);
        return es;
    }
    acutRelRb(m_xdata);
    m_xdata = chain;
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* filer) const
{
    assertReadEnabled();
    (void)filer;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* filer)
{
    assertWriteEnabled(false, false);
    (void)filer;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::subGetClassID(CLSID* pClsid) const
{
    if (pClsid)
        *pClsid = CLSID{};
    return Acad::eOk;
}

uint32_t AcDbObject::subSetAttributes(AcGiDrawableTraits*) { return kDrawableNone; }
bool AcDbObject::subWorldDraw(AcGiWorldDraw*) { return true; }
void AcDbObject::subViewportDraw(AcGiViewportDraw*) {}
