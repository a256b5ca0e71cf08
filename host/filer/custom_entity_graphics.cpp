#include "host/filer/custom_entity_graphics.h"

#include "host/db/entity.h"
#include "host/db/host_services.h"
#include "host/db/proxy_entity.h"
#include "host/db/proxy_object.h"
#include "host/dxf/dxf_standard_types.h"
#include "host/gi/proxy_graphics_writer.h"
#include "host/rx/rx_class.h"

namespace {
// Drawables look their layers and linetypes up in the working drawing: while an entity draws
// for its file, that is the entity's own drawing, whichever one the user works in.
class WorkingDatabaseScope {
public:
    explicit WorkingDatabaseScope(AcDbDatabase* db) : m_saved(acdbHostApplicationServices()->workingDatabase())
    {
        if (db)
            acdbHostApplicationServices()->setWorkingDatabase(db);
    }
    ~WorkingDatabaseScope() { acdbHostApplicationServices()->setWorkingDatabase(m_saved); }
    WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
    WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

private:
    AcDbDatabase* m_saved;
};
}  // namespace

bool cadhostClassStoresSaveAsGraphics(const AcRxClass* cls)
{
    return cls && cls->isDerivedFrom(AcDbEntity::desc()) && !cls->isDerivedFrom(AcDbProxyEntity::desc()) &&
           !cls->isDerivedFrom(AcDbProxyObject::desc()) && !cadhostIsStandardDxfType(cls->dxfName());
}

bool cadhostStoresSaveAsGraphics(const AcDbObject* object)
{
    return object && cadhostClassStoresSaveAsGraphics(object->isA());
}

std::vector<uint8_t> cadhostSaveAsGraphicsStream(AcDbObject* object, const ProxyGraphicsTables& tables)
{
    if (!cadhostStoresSaveAsGraphics(object))
        return {};
    return cadhostDrawSaveAsGraphics(static_cast<AcDbEntity*>(object), tables);
}

std::vector<uint8_t> cadhostDrawSaveAsGraphics(AcDbEntity* entity, const ProxyGraphicsTables& tables)
{
    // A file is written from whatever state the objects are in: open for read only when needed.
    const bool open = !entity->isReadEnabled() && entity->cadhostOpen(AcDb::kForRead) == Acad::eOk;
    if (!entity->isReadEnabled())
        return {};
    std::vector<uint8_t> stream;
    {
        WorkingDatabaseScope working(entity->database());
        stream = cadhostEncodeSaveAsGraphics(entity, tables);
    }
    if (open)
        entity->close();
    return stream;
}
