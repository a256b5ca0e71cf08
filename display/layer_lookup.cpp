/*
 * Looks up symbol table records by name. Each lookup picks the drawing (the working one when none
 * is given or when null is passed), opens its layer or linetype table for read through ScopedOpen
 * for the span of one getAt call, and returns the id found. The id stays null when there is no
 * drawing, the table does not open or the name is absent.
 */
#include "display/layer_lookup.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"

namespace {
template <class Table>
AcDbObjectId findRecord(AcDbObjectId tableId, const wchar_t* name)
{
    AcDbObjectId id;
    ScopedOpen<Table> table(tableId, AcDb::kForRead);
    if (table)
        table->getAt(name, id);
    return id;
}
}  // namespace

AcDbObjectId findLayerId(const wchar_t* name, AcDbDatabase* db)
{
    if (!db)
        db = acdbHostApplicationServices()->workingDatabase();
    return db ? findRecord<AcDbLayerTable>(db->layerTableId(), name) : AcDbObjectId();
}

AcDbObjectId findLinetypeId(const wchar_t* name)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    return db ? findRecord<AcDbLinetypeTable>(db->linetypeTableId(), name) : AcDbObjectId();
}
