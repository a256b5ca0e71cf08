#pragma once
#include "host/db/object_reactor.h"
#include "host/ut/array.h"

class ziruzUvod;

// Follows pipes through copy and erase: a copy is marked as a user-defined permanent pipe and
// loses its links to the source's companions; an erased pipe takes its ground line and block
// reference with it. Transient: it lives in memory only and is never filed. Private to the
// module: nothing outside may reach its state.
class PipeTransientObjReactor : public AcDbObjectReactor {
public:
    PipeTransientObjReactor() = default;
    // Detaches from every object it still watches; an object that cannot be opened is reported
    // in a message box and skipped.
    ~PipeTransientObjReactor() override;

    // The runtime class registered under "PipeTransientObjReactor", if any (none by default).
    AcRxClass* isA() const override;

    // Adds the reactor to the pipe and records its id; false when that id is recorded already.
    bool attachTo(ziruzUvod* pipe);
    // Removes the reactor from the pipe and its first recorded id; false when not recorded.
    bool detachFrom(ziruzUvod* pipe);
    // Lets go of a pipe that is being destroyed, whatever id it was recorded under.
    void forget(ziruzUvod* pipe);
    const AcArray<AcDbObjectId>& attachedObjects() const { return m_attached; }

    void copied(const AcDbObject* source, const AcDbObject* newObj) override;
    void erased(const AcDbObject* object, bool erasing = true) override;

    // The reactor most recently made by a pipe's constructor.
    static PipeTransientObjReactor* current();
    static void setCurrent(PipeTransientObjReactor* reactor);
    // True only while erasePipeNotGroundLine erases a pipe.
    static bool pipeOnlyErase();
    static void setPipeOnlyErase(bool on);

private:
    AcArray<AcDbObjectId> m_attached{0, 8};
};
