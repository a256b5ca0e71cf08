/*
 * Text style records keep a font file name, a big font file name, a text height, a width factor,
 * an obliquing angle and a shape-file flag. Every getter first checks read access and every setter
 * checks write access. Filing writes the base record's fields and then these six in a fixed order,
 * which dwgInFields must read back in the same order. The table admits only records of this kind
 * through acceptsRecord.
 */
#include "host/db/text_style_table.h"

#include "host/filer/dwg_filer.h"
#include "host/ut/strings.h"

// Each definition pairs a class with its parent, a name and a factory that returns a new default
// instance.
CADHOST_RX_DEFINE(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, L"STYLE",
                  []() -> AcRxObject* { return new AcDbTextStyleTableRecord; })
CADHOST_RX_DEFINE(AcDbTextStyleTable, AcDbSymbolTable, L"TABLE", []() -> AcRxObject* { return new AcDbTextStyleTable; })

Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(wchar_t*& name) const
{
    assertReadEnabled();
    // The caller receives a fresh copy of the name and owns it, so the record's own string is
    // never handed out.
    return acutNewString(m_fileName.c_str(), name);
}
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(wchar_t*& name) const
{
    assertReadEnabled();
    return acutNewString(m_bigFontFileName.c_str(), name);
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const wchar_t* name)
{
    assertWriteEnabled();
    // A null name is stored as an empty string, so later reads never see null.
    m_fileName = name ? name : L"";
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const wchar_t* name)
{
    assertWriteEnabled();
    m_bigFontFileName = name ? name : L"";
    return Acad::eOk;
}
double AcDbTextStyleTableRecord::textSize() const { assertReadEnabled(); return m_textSize; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size)
{
    // Zero passes, and it is also the default height. A negative size is refused before the write
    // check, so a refused call changes nothing and needs no write access.
    if (size < 0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_textSize = size;
    return Acad::eOk;
}
double AcDbTextStyleTableRecord::xScale() const { assertReadEnabled(); return m_xScale; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale)
{
    // Written as a negated greater-than so that NaN fails as well, since every comparison with NaN
    // is false. Zero and negative factors are refused.
    if (!(scale > 0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_xScale = scale;
    return Acad::eOk;
}
double AcDbTextStyleTableRecord::obliquingAngle() const { assertReadEnabled(); return m_obliquingAngle; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double angle)
{
    // The angle is stored as given, with no range check.
    assertWriteEnabled();
    m_obliquingAngle = angle;
    return Acad::eOk;
}
bool AcDbTextStyleTableRecord::isShapeFile() const { assertReadEnabled(); return m_shapeFile; }
void AcDbTextStyleTableRecord::setIsShapeFile(bool shapeFile) { assertWriteEnabled(); m_shapeFile = shapeFile; }

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    // The base record's fields come first, so a reader that knows only the base record can still
    // read its part.
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(m_fileName.c_str());
    filer->writeString(m_bigFontFileName.c_str());
    filer->writeDouble(m_textSize);
    filer->writeDouble(m_xScale);
    filer->writeDouble(m_obliquingAngle);
    filer->writeBool(m_shapeFile);
    // Any write that failed shows up in the filer status rather than in the single write calls.
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    wchar_t* text = nullptr;
    // The filer allocates the buffer; its contents are copied into the member and the buffer is
    // released before the next read reuses the pointer.
    filer->readString(&text);
    m_fileName = text;
    acutDelBuffer(text);
    filer->readString(&text);
    m_bigFontFileName = text;
    acutDelBuffer(text);
    // Numbers are read in exactly the order dwgOutFields writes them.
    filer->readDouble(&m_textSize);
    filer->readDouble(&m_xScale);
    filer->readDouble(&m_obliquingAngle);
    filer->readBool(&m_shapeFile);
    return filer->filerStatus();
}

bool AcDbTextStyleTable::acceptsRecord(const AcDbSymbolTableRecord* record) const
{
    // Derived record types pass as well, because the test is a kind-of check.
    return record->isKindOf(AcDbTextStyleTableRecord::desc());
}
