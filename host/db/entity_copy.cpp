#include "host/db/entity_copy.h"

#include <memory>

#include "host/db/block_table.h"
#include "host/db/entity.h"
#include "host/db/object_reactor.h"
#include "host/db/open_object.h"
#include "host/filer/memory_dwg_filer.h"

Acad::ErrorStatus cadhostCopyEntity(AcDbObjectId sourceId, AcDbObjectId& copyId)
{
    copyId = AcDbObjectId();
    ScopedOpen<AcDbEntity> source(sourceId, AcDb::kForRead);
    if (!source)
        return source.status();
    AcRxObject* created = source->isA()->create();
    std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(created));
    if (!copy) {
        delete created;
        return Acad::eNotApplicable;
    }
    MemoryDwgFiler filer(AcDb::kCopyFiler, source->database());
    Acad::ErrorStatus es = source->dwgOutFields(&filer);
    if (es != Acad::eOk)
        return es;
    filer.rewind();
    es = copy->dwgInFields(&filer);
    if (es != Acad::eOk)
        return es;

    ScopedOpen<AcDbBlockTableRecord> space(source->ownerId(), AcDb::kForWrite);
    if (!space)
        return space.status();
    es = space->appendAcDbEntity(copyId, copy.get());
    if (es != Acad::eOk)
        return es;
    AcDbEntity* appended = copy.release();  // the database owns it now
    for (AcDbObjectReactor* reactor : std::vector<AcDbObjectReactor*>(source->reactors()))
        reactor->copied(source.get(), appended);
    appended->close();
    return Acad::eOk;
}
