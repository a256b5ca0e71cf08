/*
 * Registers the layer record and layer table classes with the runtime class system, and implements
 * the layer record's accessors and binary filing. Each accessor calls the matching read or write
 * check before it touches a field, so a record in a database must be open in the right mode.
 * Binary filing writes the parent record's fields first, then the color index, a hard pointer to
 * the linetype and one flag byte. Reading takes these back in the same order.
 */
#include "host/db/layer_table.h"

#include "host/filer/dwg_filer.h"

CADHOST_RX_DEFINE(AcDbLayerTableRecord, AcDbSymbolTableRecord, L"LAYER",
                  []() -> AcRxObject* { return new AcDbLayerTableRecord; })
CADHOST_RX_DEFINE(AcDbLayerTable, AcDbSymbolTable, L"TABLE", []() -> AcRxObject* { return new AcDbLayerTable; })

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color = AcCmColor::fromIndex(7); }

AcCmColor AcDbLayerTableRecord::color() const { assertReadEnabled(); return m_color; }
void AcDbLayerTableRecord::setColor(const AcCmColor& color) { assertWriteEnabled(); m_color = color; }
bool AcDbLayerTableRecord::isOff() const { assertReadEnabled(); return m_off; }
void AcDbLayerTableRecord::setIsOff(bool off) { assertWriteEnabled(); m_off = off; }
bool AcDbLayerTableRecord::isFrozen() const { assertReadEnabled(); return m_frozen; }
void AcDbLayerTableRecord::setIsFrozen(bool frozen) { assertWriteEnabled(); m_frozen = frozen; }
bool AcDbLayerTableRecord::isLocked() const { assertReadEnabled(); return m_locked; }
void AcDbLayerTableRecord::setIsLocked(bool locked) { assertWriteEnabled(); m_locked = locked; }
bool AcDbLayerTableRecord::isPlottable() const { assertReadEnabled(); return m_plottable; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable)
{
    assertWriteEnabled();
    m_plottable = plottable;
    return Acad::eOk;
}
AcDbObjectId AcDbLayerTableRecord::linetypeObjectId() const { assertReadEnabled(); return m_linetype; }
void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) { assertWriteEnabled(); m_linetype = id; }

Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeUInt16(m_color.colorIndex());
    filer->writeHardPointerId(m_linetype);
    // Packs the four states into bits 1, 2, 4 and 8. For example, a layer that is off and locked
    // but plottable writes 1|4|8 = 13.
    uint8_t flags = (m_off ? 1 : 0) | (m_frozen ? 2 : 0) | (m_locked ? 4 : 0) | (m_plottable ? 8 : 0);
    filer->writeInt8(static_cast<int8_t>(flags));
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    uint16_t color = 7;
    filer->readUInt16(&color);
    m_color = AcCmColor::fromIndex(color);
    AcDbHardPointerId linetype;
    filer->readHardPointerId(&linetype);
    m_linetype = linetype;
    int8_t flags = 0;
    filer->readInt8(&flags);
    // Each bit maps back to its own flag. A byte of 13 gives off, locked and plottable, but not
    // frozen.
    m_off = flags & 1;
    m_frozen = flags & 2;
    m_locked = flags & 4;
    m_plottable = flags & 8;
    return filer->filerStatus();
}

// Lets the table hold only layer records or records of classes derived from them.
bool AcDbLayerTable::acceptsRecord(const AcDbSymbolTableRecord* record) const
{
    return record->isKindOf(AcDbLayerTableRecord::desc());
}
