/*
 * Declares the linetype record, which keeps a comment and an ordered list of signed dash lengths,
 * and the linetype table, which takes only such records.
 */
#pragma once
#include <string>
#include <vector>

#include "host/db/symbol_table.h"

// A linetype: a repeating pattern of dashes (positive lengths) and gaps (negative lengths).
class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
    CADHOST_RX_DECLARE(AcDbLinetypeTableRecord)
public:
    const wchar_t* comments() const;
    Acad::ErrorStatus setComments(const wchar_t* text);
    int numDashes() const;
    double dashLengthAt(int index) const;
    void setDashes(const std::vector<double>& dashes);
    double patternLength() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    std::wstring m_comments;
    // Signed lengths in pattern order. patternLength sums their absolute values.
    std::vector<double> m_dashes;
};

class AcDbLinetypeTable : public AcDbSymbolTable {
    CADHOST_RX_DECLARE(AcDbLinetypeTable)
protected:
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override;
};
