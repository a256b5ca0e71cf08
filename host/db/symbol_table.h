#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "host/db/object.h"

// A named record of a symbol table (layer, linetype, text style, block).
class AcDbSymbolTableRecord : public AcDbObject {
    CADHOST_RX_DECLARE(AcDbSymbolTableRecord)
public:
    // The name as a new buffer the caller releases with acutDelBuffer.
    Acad::ErrorStatus getName(wchar_t*& name) const;
    Acad::ErrorStatus getName(const wchar_t*& name) const;
    const wchar_t* name() const { return m_name.c_str(); }
    Acad::ErrorStatus setName(const wchar_t* name);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    std::wstring m_name;
};

// A table of uniquely named records; names compare case-insensitively.
class AcDbSymbolTable : public AcDbObject {
    CADHOST_RX_DECLARE(AcDbSymbolTable)
public:
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbObjectId& recordId, bool getErasedRecord = false) const;
    Acad::ErrorStatus getIdAt(const wchar_t* name, AcDbObjectId& recordId, bool getErasedRecord = false) const
    {
        return getAt(name, recordId, getErasedRecord);
    }
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRecord = false) const;
    bool has(const wchar_t* name) const;
    // Adds a record not yet in a database; the table must be open for write. The record is then
    // in the database and open for write, for the caller to close.
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record);
    // Record ids in the order they were added, erased ones included (host use).
    const std::vector<AcDbObjectId>& recordIds() const { return m_records; }
    // Host use, reading a file: a record dropped again leaves the list.
    void cadhostForgetRecord(AcDbObjectId id)
    {
        std::erase(m_records, id);
        m_indexStale = true;
    }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

protected:
    virtual bool acceptsRecord(const AcDbSymbolTableRecord* record) const = 0;

private:
    void rebuildIndex() const;
    std::vector<AcDbObjectId> m_records;
    mutable std::unordered_multimap<std::wstring, AcDbObjectId> m_byName;
    mutable bool m_indexStale = false;
};

// The name key of a table: upper-cased for case-insensitive look-up.
std::wstring cadhostSymbolKey(const wchar_t* name);
