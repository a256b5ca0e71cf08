/*
 * Implements the dictionary as an ordered vector of name and id pairs, searched linearly by
 * cadhostSymbolKey. Lookups treat entries with erased objects as absent, yet those entries stay in
 * the vector and are still filed. setAt puts a new object into the dictionary's database, owned by
 * the dictionary.
 */
#include "host/db/dictionary.h"

#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/symbol_table.h"
#include "host/filer/dwg_filer.h"
#include "host/ut/strings.h"

// Registers the class under the DXF name DICTIONARY with a factory that makes an empty dictionary.
CADHOST_RX_DEFINE(AcDbDictionary, AcDbObject, L"DICTIONARY", []() -> AcRxObject* { return new AcDbDictionary; })

int AcDbDictionary::indexOf(const wchar_t* entryName) const
{
    if (!entryName)
        return -1;
    // Each stored name is normalised again on every comparison, in one linear pass.
    std::wstring key = cadhostSymbolKey(entryName);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (cadhostSymbolKey(m_entries[i].first.c_str()) == key)
            return static_cast<int>(i);
    return -1;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* entryName, AcDbObjectId& entryId) const
{
    assertReadEnabled();
    entryId = AcDbObjectId();
    int i = indexOf(entryName);
    // An erased entry reads as eKeyNotFound even though it still holds its name.
    if (i < 0 || m_entries[static_cast<size_t>(i)].second.isErased())
        return Acad::eKeyNotFound;
    entryId = m_entries[static_cast<size_t>(i)].second;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* entryName, AcDbObject*& entry, AcDb::OpenMode mode) const
{
    entry = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = getAt(entryName, id);
    if (es != Acad::eOk)
        return es;
    return acdbOpenObject(entry, id, mode);
}

bool AcDbDictionary::has(const wchar_t* entryName) const
{
    AcDbObjectId id;
    return getAt(entryName, id) == Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::setAt(const wchar_t* entryName, AcDbObject* newValue, AcDbObjectId& newId)
{
    newId = AcDbObjectId();
    if (!entryName || !*entryName)
        return Acad::eInvalidKey;
    if (!newValue)
        return Acad::eNullObjectPointer;
    // A dictionary open only for read gets eWasNotOpenForWrite back instead of tripping the
    // assertion below.
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    // A new object joins the database here and stays open for write; an object already in a
    // database only changes owner, and its existing id is used.
    if (!newValue->database()) {
        AcDbDatabase* db = database();
        if (!db)
            return Acad::eNoDatabase;
        Acad::ErrorStatus es = db->addAcDbObject(newId, newValue, objectId());
        if (es != Acad::eOk)
            return es;
    } else {
        newId = newValue->objectId();
        newValue->setOwnerId(objectId());
    }
    // Replacing an entry keeps its position in the order; the old object is neither erased nor
    // closed here.
    int i = indexOf(entryName);
    if (i >= 0)
        m_entries[static_cast<size_t>(i)].second = newId;
    else
        m_entries.emplace_back(entryName, newId);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const wchar_t* entryName)
{
    AcDbObjectId ignored;
    return remove(entryName, ignored);
}

Acad::ErrorStatus AcDbDictionary::remove(const wchar_t* entryName, AcDbObjectId& returnId)
{
    returnId = AcDbObjectId();
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    // Removal drops the entry whether or not its object is erased, and does not erase the object
    // itself.
    int i = indexOf(entryName);
    if (i < 0)
        return Acad::eKeyNotFound;
    assertWriteEnabled();
    returnId = m_entries[static_cast<size_t>(i)].second;
    m_entries.erase(m_entries.begin() + i);
    return Acad::eOk;
}

unsigned AcDbDictionary::numEntries() const
{
    assertReadEnabled();
    unsigned n = 0;
    // Erased entries are left out, so this can be less than entries().size().
    for (const auto& e : m_entries)
        if (!e.second.isErased())
            ++n;
    return n;
}

Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeUInt32(static_cast<uint32_t>(m_entries.size()));
    for (const auto& [name, id] : m_entries) {
        filer->writeString(name.c_str());
        filer->writeHardOwnershipId(id);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    uint32_t count = 0;
    filer->readUInt32(&count);
    m_entries.clear();
    // Reading stops early once the filer reports an error, so a short stream leaves fewer entries
    // than the count.
    for (uint32_t i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        wchar_t* name = nullptr;
        filer->readString(&name);
        AcDbHardOwnershipId id;
        filer->readHardOwnershipId(&id);
        m_entries.emplace_back(name, id);
        acutDelBuffer(name);
    }
    return filer->filerStatus();
}
