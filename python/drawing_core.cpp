/*
 * Owns the database behind one Python drawing and makes it the host's working database on each
 * use. It sends the load message to modules when the working database changes, and clears that
 * pointer on close.
 */
#include "python/drawing_core.h"

#include "host/db/host_services.h"
#include "host/rx/dynamic_linker.h"
#include "python/host_access.h"

namespace {
AcDbHostApplicationServices* services() { return acdbHostApplicationServices(); }
}  // namespace

DrawingCore::DrawingCore(std::unique_ptr<AcDbDatabase> db) : m_db(std::move(db)) {}

DrawingCore::~DrawingCore() { close(); }

AcDbDatabase* DrawingCore::db()
{
    if (!m_db)
        throw HostError(Acad::eNoDatabase, "the drawing is closed");
    // If a different drawing was working, loaded modules hear kLoadDwgMsg; so alternating between
    // two drawings sends it on every switch.
    if (services()->workingDatabase() != m_db.get()) {
        services()->setWorkingDatabase(m_db.get());
        acrxDynamicLinker()->sendMessageToModules(AcRx::kLoadDwgMsg);
    }
    return m_db.get();
}

void DrawingCore::close()
{
    // Python may let go of a drawing on any thread, while another works in the host.
    std::lock_guard<std::recursive_mutex> lock(hostMutex());
    if (m_db && services()->workingDatabase() == m_db.get())
        services()->setWorkingDatabase(nullptr);
    m_db.reset();
}

void DrawingCore::rollBack(AcDbDatabase* d, size_t groupsBefore)
{
    // Undoes one group only if the history has grown past groupsBefore.
    if (d->undoHistory().groupCount() > groupsBefore)
        d->undo();
}
