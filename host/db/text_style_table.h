/*
 * Declares the text style record with its defaults and a table that takes only such records.
 */
#pragma once
#include <string>

#include "host/db/symbol_table.h"

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
    CADHOST_RX_DECLARE(AcDbTextStyleTableRecord)
public:
    // Font names as new buffers the caller releases with acutDelBuffer.
    Acad::ErrorStatus fileName(wchar_t*& name) const;
    Acad::ErrorStatus bigFontFileName(wchar_t*& name) const;
    Acad::ErrorStatus setFileName(const wchar_t* name);
    Acad::ErrorStatus setBigFontFileName(const wchar_t* name);
    double textSize() const;
    Acad::ErrorStatus setTextSize(double size);
    double xScale() const;
    Acad::ErrorStatus setXScale(double scale);
    double obliquingAngle() const;
    Acad::ErrorStatus setObliquingAngle(double angle);
    bool isShapeFile() const;
    void setIsShapeFile(bool shapeFile);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    // New styles name the font "txt" and start with height 0, width factor 1, no obliquing angle
    // and no shape file.
    std::wstring m_fileName = L"txt";
    std::wstring m_bigFontFileName;
    double m_textSize = 0.0, m_xScale = 1.0, m_obliquingAngle = 0.0;
    bool m_shapeFile = false;
};

class AcDbTextStyleTable : public AcDbSymbolTable {
    CADHOST_RX_DECLARE(AcDbTextStyleTable)
protected:
    // The only override the table adds; naming and look-up come from the symbol table base class.
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override;
};
