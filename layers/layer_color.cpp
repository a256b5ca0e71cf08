/*
 * Reads a named layer's colour index from the working drawing. It opens the layer table for read,
 * looks the name up, and opens the layer record. Any failure yields 256, and a missing or
 * unopenable layer also prints a message. Both table and record are closed before returning.
 */
#include "layers/layer_color.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/open_object.h"
#include "host/ut/command_line.h"
#include "settings/pipe_display_settings.h"

uint16_t getLayerColorIndex(const wchar_t* layerName)
{
    uint16_t color = 256;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return color;
    AcDbObjectId layerId;
    if (table->getAt(layerName, layerId) != Acad::eOk) {
        acutPrintf(L"\nLayer %s does not exist.", layerName);
        // The table is closed on each return path once it was opened.
        closeObjectFully(table);
        return color;
    }
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"\nCannot open layer %s!", layerName);
    } else {
        AcCmColor layerColor = layer->color();
        // The record is closed as soon as its colour has been copied out.
        layer->close();
        color = layerColor.colorIndex();
    }
    closeObjectFully(table);
    return color;
}
