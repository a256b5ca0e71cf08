/*
 * Implements the linetype record's comment text and dash list, their binary filing, and a linetype
 * table that admits only linetype records. The record files its parent's fields, then the comment,
 * then a dash count followed by that many doubles. Reading rejects a count above 64.
 */
#include "host/db/linetype_table.h"

#include "host/filer/dwg_filer.h"
#include "host/ut/strings.h"

CADHOST_RX_DEFINE(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, L"LTYPE",
                  []() -> AcRxObject* { return new AcDbLinetypeTableRecord; })
CADHOST_RX_DEFINE(AcDbLinetypeTable, AcDbSymbolTable, L"TABLE", []() -> AcRxObject* { return new AcDbLinetypeTable; })

const wchar_t* AcDbLinetypeTableRecord::comments() const { assertReadEnabled(); return m_comments.c_str(); }
Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const wchar_t* text)
{
    assertWriteEnabled();
    // A null text is stored as an empty comment.
    m_comments = text ? text : L"";
    return Acad::eOk;
}
int AcDbLinetypeTableRecord::numDashes() const { assertReadEnabled(); return static_cast<int>(m_dashes.size()); }
double AcDbLinetypeTableRecord::dashLengthAt(int index) const
{
    assertReadEnabled();
    // An out-of-range index gives 0.0 instead of failing.
    return index >= 0 && index < numDashes() ? m_dashes[static_cast<size_t>(index)] : 0.0;
}
void AcDbLinetypeTableRecord::setDashes(const std::vector<double>& dashes) { assertWriteEnabled(); m_dashes = dashes; }
double AcDbLinetypeTableRecord::patternLength() const
{
    assertReadEnabled();
    double total = 0;
    // Adds absolute values so that gaps count toward the length. For example, a dash of 0.5 and a
    // gap of -0.25 give 0.75.
    for (double d : m_dashes)
        total += d < 0 ? -d : d;
    return total;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(m_comments.c_str());
    filer->writeUInt32(static_cast<uint32_t>(m_dashes.size()));
    for (double d : m_dashes)
        filer->writeDouble(d);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    wchar_t* comments = nullptr;
    filer->readString(&comments);
    m_comments = comments;
    acutDelBuffer(comments);
    uint32_t count = 0;
    filer->readUInt32(&count);
    m_dashes.clear();
    // Stops at 64 dashes or at the first filer error, so a corrupt count cannot make the loop run
    // long. For example, a count of 100 reads 64 values and then marks the record corrupt.
    for (uint32_t i = 0; i < count && i < 64 && filer->filerStatus() == Acad::eOk; ++i) {
        double d = 0;
        filer->readDouble(&d);
        m_dashes.push_back(d);
    }
    if (count > 64)
        filer->setFilerStatus(Acad::eCorruptRecord);
    return filer->filerStatus();
}

bool AcDbLinetypeTable::acceptsRecord(const AcDbSymbolTableRecord* record) const
{
    return record->isKindOf(AcDbLinetypeTableRecord::desc());
}
