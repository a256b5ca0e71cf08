#include "host/db/entity_copy.h"

#include <memory>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/object_reactor.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/filer/memory_dwg_filer.h"

namespace {

// A new entity of the source's class with the source's fields.
Acad::ErrorStatus copyFields(const AcDbEntity& source, std::unique_ptr<AcDbEntity>& copy)
{
    AcRxObject* created = source.isA()->create();
    copy.reset(AcDbEntity::cast(created));
    if (!copy) {
        delete created;
        return Acad::eNotApplicable;
    }
    MemoryDwgFiler filer(AcDb::kCopyFiler, source.database());
    Acad::ErrorStatus es = source.dwgOutFields(&filer);
    if (es != Acad::eOk)
        return es;
    filer.rewind();
    return copy->dwgInFields(&filer);
}

// The sub-entities of a source (an insert's attributes) copied to belong to its copy.
Acad::ErrorStatus copySubEntities(const AcDbProxyEntity& source, AcDbProxyEntity& copy)
{
    for (const AcDbObjectId& id : source.subEntityIds()) {
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> sub(id, AcDb::kForRead);
        if (!sub)
            return sub.status();
        std::unique_ptr<AcDbEntity> subCopy;
        Acad::ErrorStatus es = copyFields(*sub.get(), subCopy);
        AcDbObjectId subCopyId;
        if (es == Acad::eOk)
            es = copy.database()->addAcDbObject(subCopyId, subCopy.get(), copy.objectId());
        if (es != Acad::eOk)
            return es;
        subCopy.release()->close();  // the database owns it now
        copy.cadhostAddSubEntityId(subCopyId);
    }
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus cadhostCopyEntity(AcDbObjectId sourceId, AcDbObjectId& copyId)
{
    copyId = AcDbObjectId();
    ScopedOpen<AcDbEntity> source(sourceId, AcDb::kForRead);
    if (!source)
        return source.status();
    std::unique_ptr<AcDbEntity> copy;
    Acad::ErrorStatus es = copyFields(*source.get(), copy);
    if (es != Acad::eOk)
        return es;

    ScopedOpen<AcDbBlockTableRecord> space(source->ownerId(), AcDb::kForWrite);
    if (!space)
        return space.status();
    es = space->appendAcDbEntity(copyId, copy.get());
    if (es != Acad::eOk)
        return es;
    AcDbEntity* appended = copy.release();  // the database owns it now
    if (auto* proxy = AcDbProxyEntity::cast(source.get()))
        es = copySubEntities(*proxy, *AcDbProxyEntity::cast(appended));
    for (AcDbObjectReactor* reactor : std::vector<AcDbObjectReactor*>(source->reactors()))
        reactor->copied(source.get(), appended);
    appended->close();
    return es;
}
