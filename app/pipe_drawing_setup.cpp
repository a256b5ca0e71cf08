/*
 * Gives a drawing the reference layers, the DASHED linetype and the WCAD text style. One template
 * adds a record to its symbol table only when no record of that name exists, and a callback fills
 * in the record first. The work stops at the first error status and answers it, so records added
 * before that point stay in the drawing.
 */
#include "app/pipe_drawing_setup.h"

#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"

namespace {
struct ReferenceLayer {
    const wchar_t* name;
    uint16_t color;
};
constexpr ReferenceLayer kLayers[] = {{L"SPRKDAT1", 5}, {L"SPRKDAT2", 3}, {L"SPRKDATA", 7},
                                      {L"SPRKDATB", 8}, {L"SPRNK2", 4},   {L"WPIPESCGEN", 6}};

// Adds a table record unless the table has one of that name.
template <class Table, class Record, class Fill>
Acad::ErrorStatus addRecord(AcDbObjectId tableId, const wchar_t* name, AcDbObjectId& id, Fill fill)
{
    ScopedOpen<Table> table(tableId, AcDb::kForWrite);
    if (!table)
        return table.status();
    // An existing record is kept as it is: `id` is set to it and the fill never runs, so an
    // existing layer keeps its own colour.
    if (table->getAt(name, id) == Acad::eOk)
        return Acad::eOk;
    auto* record = new Record;
    record->setName(name);
    fill(*record);
    // The table rejected the record and did not take it, so it is deleted here. On success the id
    // is read before the record is closed.
    if (Acad::ErrorStatus es = table->add(record); es != Acad::eOk) {
        delete record;
        return es;
    }
    id = record->objectId();
    return record->close();
}
}  // namespace

Acad::ErrorStatus makeLayer(AcDbDatabase* db, const wchar_t* name, AcDbObjectId& id)
{
    // The empty fill leaves the new layer with the record's default properties.
    return addRecord<AcDbLayerTable, AcDbLayerTableRecord>(db->layerTableId(), name, id, [](AcDbLayerTableRecord&) {});
}

Acad::ErrorStatus setUpDrawingForPipes(AcDbDatabase* db)
{
    // Each call overwrites this one id, and the setup ignores it.
    AcDbObjectId id;
    for (const ReferenceLayer& layer : kLayers) {
        Acad::ErrorStatus es = addRecord<AcDbLayerTable, AcDbLayerTableRecord>(
            db->layerTableId(), layer.name, id,
            [&](AcDbLayerTableRecord& r) { r.setColor(AcCmColor::fromIndex(layer.color)); });
        if (es != Acad::eOk)
            return es;
    }
    Acad::ErrorStatus es = addRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(
        db->linetypeTableId(), L"DASHED", id, [](AcDbLinetypeTableRecord& r) {
            r.setComments(L"Dashed __ __ __");
            // A 12-unit dash followed by a 6-unit gap; in a linetype pattern a negative length is
            // a gap.
            r.setDashes({12.0, -6.0});
        });
    if (es != Acad::eOk)
        return es;
    return addRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(
        db->textStyleTableId(), L"WCAD", id, [](AcDbTextStyleTableRecord& r) { r.setFileName(L"romans.shx"); });
}
