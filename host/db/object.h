#pragma once
#include <vector>

#include "host/db/db_types.h"
#include "host/db/object_id.h"
#include "host/gi/drawable.h"
#include "host/rx/rx_class.h"
#include "host/ut/resbuf.h"

class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbObjectReactor;

// A database-resident object. The database owns it once appended; from then on it is reached by
// opening its id and closed after every use. An object not in a database counts as open for
// read and write, and its creator owns it.
class AcDbObject : public AcGiDrawable {
    CADHOST_RX_DECLARE(AcDbObject)
public:
    AcDbObject();
    ~AcDbObject() override;

    // Database objects live on the host heap, so the host can free what a module allocated.
    static void* operator new(size_t size);
    static void operator delete(void* p);
    static void* operator new(size_t, void* place) { return place; }
    static void operator delete(void*, void*) {}
    AcDbObject(const AcDbObject&) = delete;
    AcDbObject& operator=(const AcDbObject&) = delete;

    AcDbObjectId objectId() const { return AcDbObjectId(m_stub); }
    AcDbObjectId ownerId() const { return m_ownerId; }
    Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
    AcDbDatabase* database() const;
    AcDbHandle getDbHandle() const;
    bool isErased() const;

    // Opening and closing.
    Acad::ErrorStatus close();
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    bool isUndoing() const;
    bool isModified() const { return m_modifiedSinceOpen; }
    int openReaders() const { return m_readers; }

    // Access checks: an access without the matching open goes to the violation handler.
    void assertReadEnabled() const;
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const;

    Acad::ErrorStatus erase(bool erasing = true);

    // Transient reactors: added once, not owned, called in attach order.
    void addReactor(AcDbObjectReactor* reactor) const;
    void removeReactor(AcDbObjectReactor* reactor) const;
    const std::vector<AcDbObjectReactor*>& reactors() const { return m_reactors; }

    // Extended data: xData returns a copy the caller releases with acutRelRb; null appName gives
    // the data of every application.
    resbuf* xData(const wchar_t* appName = nullptr) const;
    Acad::ErrorStatus setXData(const resbuf* xdata);
    const resbuf* xDataChain() const { return m_xdata; }

    // Filing of the object's own part; derived classes call their parent's first.
    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
    virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

    Acad::ErrorStatus getClassID(CLSID* pClsid) const { return subGetClassID(pClsid); }

    // Host bookkeeping (database and undo).
    void cadhostAttach(AcDbStub* stub) { m_stub = stub; }
    // Opens the object in the given mode when its state allows (acdbOpenObject's last step).
    Acad::ErrorStatus cadhostOpen(AcDb::OpenMode mode);
    void cadhostForceOpenForWrite();
    void cadhostRestoreOpenState(uint16_t readers, bool writer);
    bool cadhostIsWriter() const { return m_writer; }

    // Every object alive in the process (the dynamic linker refuses to unload a module whose
    // classes still have objects).
    static size_t cadhostLiveObjectCount(const AcRxClass* ofClass);

protected:
    virtual Acad::ErrorStatus subGetClassID(CLSID* pClsid) const;
    // Called by erase before the flag changes, the object open for write; a status other than
    // eOk leaves the object as it was and is erase's answer.
    virtual Acad::ErrorStatus subErase(bool erasing);
    uint32_t subSetAttributes(AcGiDrawableTraits* traits) override;
    bool subWorldDraw(AcGiWorldDraw* wd) override;
    void subViewportDraw(AcGiViewportDraw* vd) override;

private:
    void notifyModifiedIfPending();
    bool inDatabase() const { return m_stub != nullptr; }

    AcDbStub* m_stub = nullptr;
    AcDbObjectId m_ownerId;
    uint16_t m_readers = 0;
    uint16_t m_notifiers = 0;
    bool m_writer = false;
    bool m_snapshotTaken = false;
    bool m_modifiedSinceOpen = false;
    mutable std::vector<AcDbObjectReactor*> m_reactors;
    resbuf* m_xdata = nullptr;
    AcDbObject* m_livePrev = nullptr;
    AcDbObject* m_liveNext = nullptr;
};

// Handler for access-check violations; the default aborts with the class name and the call.
using AccessViolationHandler = void (*)(const AcDbObject* object, const char* check);
AccessViolationHandler cadhostSetAccessViolationHandler(AccessViolationHandler handler);
