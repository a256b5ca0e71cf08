#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/db/object.h"

// A database dictionary: named entries owning their objects. Keys compare case-insensitively.
class AcDbDictionary : public AcDbObject {
    CADHOST_RX_DECLARE(AcDbDictionary)
public:
    AcDbDictionary() = default;

    Acad::ErrorStatus getAt(const wchar_t* entryName, AcDbObjectId& entryId) const;
    Acad::ErrorStatus getAt(const wchar_t* entryName, AcDbObject*& entry, AcDb::OpenMode mode) const;
    bool has(const wchar_t* entryName) const;
    // Adds the object to the dictionary's database when it is not in one yet; it is then left
    // open for write for the caller to close. An existing entry of that name is replaced.
    Acad::ErrorStatus setAt(const wchar_t* entryName, AcDbObject* newValue, AcDbObjectId& newId);
    Acad::ErrorStatus remove(const wchar_t* entryName);
    Acad::ErrorStatus remove(const wchar_t* entryName, AcDbObjectId& returnId);
    unsigned numEntries() const;
    // Entries in the order they were added (host use: filing and listing).
    const std::vector<std::pair<std::wstring, AcDbObjectId>>& entries() const { return m_entries; }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    int indexOf(const wchar_t* entryName) const;
    std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;
};
