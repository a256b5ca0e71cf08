/*
 * Fills a graphics text style from a text style record. The record is opened for read and then
 * closed with closeObjectFully on every path that follows. Each font name the record hands out is
 * copied into the style and then freed with acutDelBuffer. loadStyleRec runs only after the record
 * has been closed and every field has been set.
 */
#include "display/text_style_loading.h"

#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "host/ut/strings.h"
#include "settings/close_object_fully.h"

Acad::ErrorStatus loadTextStyle(AcGiTextStyle& style, AcDbObjectId styleId)
{
    AcDbTextStyleTableRecord* record = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(record, styleId, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    wchar_t* name = nullptr;
    if ((es = record->fileName(name)) != Acad::eOk) {
        closeObjectFully(record);
        return es;
    }
    style.setFileName(name);
    acutDelBuffer(name);
    if ((es = record->bigFontFileName(name)) != Acad::eOk) {
        closeObjectFully(record);
        return es;
    }
    style.setBigFontFileName(name);
    acutDelBuffer(name);
    style.setTextSize(record->textSize());
    style.setXScale(record->xScale());
    style.setObliquingAngle(record->obliquingAngle());
    closeObjectFully(record);
    style.loadStyleRec(nullptr);
    return Acad::eOk;
}
