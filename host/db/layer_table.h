/*
 * Declares the layer record and the layer table. The record keeps a layer's color, its linetype
 * and its on, frozen, locked and plottable states, and the table admits only such records.
 */
#pragma once
#include "host/db/color.h"
#include "host/db/symbol_table.h"

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
    CADHOST_RX_DECLARE(AcDbLayerTableRecord)
public:
    AcDbLayerTableRecord();

    AcCmColor color() const;
    void setColor(const AcCmColor& color);
    bool isOff() const;
    void setIsOff(bool off);
    bool isFrozen() const;
    void setIsFrozen(bool frozen);
    bool isLocked() const;
    void setIsLocked(bool locked);
    bool isPlottable() const;
    Acad::ErrorStatus setIsPlottable(bool plottable);
    AcDbObjectId linetypeObjectId() const;
    void setLinetypeObjectId(AcDbObjectId id);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    AcCmColor m_color;
    AcDbObjectId m_linetype;
    /* A new layer is on, thawed, unlocked and plottable, and the constructor sets its color to
       index 7. */
    bool m_off = false, m_frozen = false, m_locked = false, m_plottable = true;
};

class AcDbLayerTable : public AcDbSymbolTable {
    CADHOST_RX_DECLARE(AcDbLayerTable)
protected:
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override;
};
