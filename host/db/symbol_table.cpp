/*
 * Keeps symbol table records findable by name regardless of case. A table holds its record ids in
 * order, plus a multimap from an upper-cased key to an id. The map is rebuilt lazily, either after
 * filing in or after a lookup had to fall back to a linear scan. Each lookup rechecks a
 * candidate's current name against the key, because a record can be renamed through its own
 * setName without the table knowing.
 */
#include "host/db/symbol_table.h"

#include <cwctype>

#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/filer/dwg_filer.h"
#include "host/ut/strings.h"

CADHOST_RX_DEFINE(AcDbSymbolTableRecord, AcDbObject, nullptr, nullptr)
CADHOST_RX_DEFINE(AcDbSymbolTable, AcDbObject, nullptr, nullptr)

namespace {
wchar_t upper(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); }

// name == key, ignoring case as cadhostSymbolKey does, without building a second key.
bool matchesKey(const wchar_t* name, const std::wstring& key)
{
    // Walks the key and the name together: a name shorter than the key fails at its terminator,
    // and a longer one fails at the final check. For example, "Layer1" against the key "LAYER"
    // matches five letters and then fails, because "1" remains.
    for (wchar_t k : key)
        if (*name == L'\0' || upper(*name++) != k)
            return false;
    return *name == L'\0';
}
}  // namespace

std::wstring cadhostSymbolKey(const wchar_t* name)
{
    // A null name gives an empty key.
    std::wstring key = name ? name : L"";
    for (wchar_t& c : key)
        c = upper(c);
    return key;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(wchar_t*& name) const
{
    assertReadEnabled();
    // The name is copied through acutNewString into a new buffer; the other overload returns a
    // pointer into m_name that stays valid only until the name changes.
    return acutNewString(m_name.c_str(), name);
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const wchar_t*& name) const
{
    assertReadEnabled();
    name = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const wchar_t* name)
{
    // Empty names are refused here, and uniqueness within a table is checked only by the table's
    // add.
    if (!name || !*name)
        return Acad::eInvalidInput;
    // Reports not being open for write as a status instead of failing an assertion.
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_name = name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(m_name.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    wchar_t* name = nullptr;
    filer->readString(&name);
    m_name = name;
    acutDelBuffer(name);
    return filer->filerStatus();
}

void AcDbSymbolTable::rebuildIndex() const
{
    // Records are renamed through their own setName, so names are read afresh when asked.
    m_byName.clear();
    for (const AcDbObjectId& id : m_records) {
        // Ids whose stub is not valid are left out of the index.
        if (!id.isValid())
            continue;
        auto* record = static_cast<AcDbSymbolTableRecord*>(id.stub()->object);
        // A multimap keeps every record under its key, so an erased record and a live one with the
        // same name can both be indexed.
        m_byName.emplace(cadhostSymbolKey(record->name()), id);
    }
    m_indexStale = false;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbObjectId& recordId, bool getErasedRecord) const
{
    assertReadEnabled();
    recordId = AcDbObjectId();
    if (!name)
        return Acad::eInvalidInput;
    if (m_indexStale)
        rebuildIndex();
    std::wstring key = cadhostSymbolKey(name);
    // A candidate counts only if its id is valid, it is live or erased records were asked for, and
    // its current name still matches the key, since the index may hold an old name.
    auto matches = [&](const AcDbObjectId& id) {
        return id.isValid() && (getErasedRecord || !id.isErased()) &&
               matchesKey(static_cast<AcDbSymbolTableRecord*>(id.stub()->object)->name(), key);
    };
    // The fast path tries only the records indexed under the key.
    auto [first, last] = m_byName.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (matches(it->second)) {
            recordId = it->second;
            return Acad::eOk;
        }
    // A record renamed through its own setName is not indexed under its new name yet.
    for (const AcDbObjectId& id : m_records)
        if (matches(id)) {
            // Marking the index stale makes the next lookup rebuild it and find this record
            // directly.
            m_indexStale = true;
            recordId = id;
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                         bool openErasedRecord) const
{
    record = nullptr;
    AcDbObjectId id;
    // The lookup and the open share openErasedRecord, so an erased record that is found can also
    // be opened.
    Acad::ErrorStatus es = getAt(name, id, openErasedRecord);
    if (es != Acad::eOk)
        return es;
    return acdbOpenObject(record, id, mode, openErasedRecord);
}

bool AcDbSymbolTable::has(const wchar_t* name) const
{
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record)
{
    AcDbObjectId ignored;
    return add(ignored, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record)
{
    recordId = AcDbObjectId();
    if (!record)
        return Acad::eNullObjectPointer;
    if (!acceptsRecord(record))
        return Acad::eNotThatKindOfClass;
    if (record->database())
        return Acad::eAlreadyInDb;
    if (!*record->name())
        return Acad::eInvalidInput;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    // has() ignores erased records, so a name held only by an erased record can be added again; a
    // duplicate is reported only after the earlier checks pass.
    if (has(record->name()))
        return Acad::eDuplicateKey;
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    // No snapshot of the record list: undoing the append erases the record, which hides it.
    assertWriteEnabled(false, true);
    // The table's own id is passed as the owner, and the record enters the list and index only
    // after the database accepts it.
    Acad::ErrorStatus es = db->addAcDbObject(recordId, record, objectId());
    if (es != Acad::eOk)
        return es;
    m_records.push_back(recordId);
    m_byName.emplace(cadhostSymbolKey(record->name()), recordId);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // Writes the count, then each record id as a hard ownership reference in list order.
    filer->writeUInt32(static_cast<uint32_t>(m_records.size()));
    for (const AcDbObjectId& id : m_records)
        filer->writeHardOwnershipId(id);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTable::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    uint32_t count = 0;
    filer->readUInt32(&count);
    m_records.clear();
    // The loop stops early once the filer fails, and null ids are dropped, so fewer records than
    // the count may be kept.
    for (uint32_t i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcDbHardOwnershipId id;
        filer->readHardOwnershipId(&id);
        if (!id.isNull())
            m_records.push_back(id);
    }
    // The index is rebuilt at the next lookup rather than here.
    m_indexStale = true;
    return filer->filerStatus();
}
