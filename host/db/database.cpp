/*
 * Implements the drawing database: objects receive a handle and a stub, are indexed by handle,
 * tied to an owner and recorded for undo, and the constructor can build the standard tables and
 * records. Stubs live in a deque and the index keeps pointers to them, so ids stay valid while the
 * database lives. getAcDbObjectId can make a stub before its object exists, and the add methods
 * fill that stub later.
 */
#include "host/db/database.h"

#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/object.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"

AcDbDatabase::AcDbDatabase(bool buildDefault, bool) : m_undo(this)
{
    if (buildDefault)
        buildDefaultDrawing();
}

AcDbDatabase::~AcDbDatabase()
{
    // A working database clears that setting before its objects go, so the services never point at
    // a destroyed database.
    if (acdbHostApplicationServices()->workingDatabase() == this)
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // Objects go first, newest last; their stubs stay valid until every object is gone, so a
    // destructor may still ask an id for its handle.
    for (AcDbStub& s : m_stubs) {
        delete s.object;
        s.object = nullptr;
    }
}

// Appends a stub, indexes it by handle and keeps the seed above it: with the seed at 10, handle 12
// moves it to 13, while handle 5 leaves it at 10. emplace_back on a deque keeps earlier elements
// in place, so the pointers already in m_byHandle stay valid.
AcDbStub* AcDbDatabase::newStub(AcDbHandle handle)
{
    AcDbStub& s = m_stubs.emplace_back();
    s.database = this;
    s.handle = handle;
    m_byHandle.insert(handle.value(), &s);
    if (!(handle < m_handseed))
        m_handseed = AcDbHandle(handle.value() + 1);
    return &s;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner)
{
    id = AcDbObjectId();
    if (!object)
        return Acad::eNullObjectPointer;
    if (object->database())
        return Acad::eAlreadyInDb;
    // Never hand out a handle that a forward reference already holds.
    while (m_byHandle.find(m_handseed.value()))
        ++m_handseed;
    if (!m_handseed.isUsable())
        return Acad::eOutOfMemory;  // every usable handle is given out
    return addAcDbObjectWithHandle(id, object, m_handseed, owner);
}

// Fails with eHandleInUse only when the handle's stub already has an object; a stub without one,
// left by a forward reference, is filled, so ids handed out earlier now reach this object.
Acad::ErrorStatus AcDbDatabase::addAcDbObjectWithHandle(AcDbObjectId& id, AcDbObject* object, AcDbHandle handle,
                                                        AcDbObjectId owner)
{
    id = AcDbObjectId();
    if (!object)
        return Acad::eNullObjectPointer;
    if (object->database())
        return Acad::eAlreadyInDb;
    if (!handle.isUsable())
        return Acad::eInvalidInput;
    AcDbStub* stub = m_byHandle.find(handle.value());
    if (stub && stub->object)
        return Acad::eHandleInUse;
    if (!stub)
        stub = newStub(handle);
    stub->object = object;
    stub->erased = false;
    stub->appendedInUndoGroup = m_undo.currentGroup();
    object->cadhostAttach(stub);
    object->setOwnerId(owner);
    object->cadhostRestoreOpenState(0, true);
    if (m_undo.recording() && !m_undo.isUndoing())
        m_undo.recordAppend(stub);
    m_modified = true;
    id = AcDbObjectId(stub);
    return Acad::eOk;
}

// A null handle always fails; an unknown one gives eUnknownHandle unless createIfMissing asks for
// an empty stub, which newStub also puts behind the seed.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfMissing, const AcDbHandle& handle,
                                                uint32_t)
{
    id = AcDbObjectId();
    if (handle.isNull())
        return Acad::eInvalidInput;
    if (AcDbStub* stub = m_byHandle.find(handle.value())) {
        id = AcDbObjectId(stub);
        return Acad::eOk;
    }
    if (!createIfMissing)
        return Acad::eUnknownHandle;
    if (!handle.isUsable())
        return Acad::eInvalidInput;
    id = AcDbObjectId(newStub(handle));
    return Acad::eOk;
}

// Only marks the stub erased; the object stays in memory and in the index, so its handle is never
// reissued. An id from another database is ignored.
void AcDbDatabase::cadhostDrop(AcDbObjectId id)
{
    if (AcDbStub* stub = id.stub(); stub && stub->database == this)
        stub->erased = true;
}

// The seed only moves upward: asking for a lower seed returns eOk and changes nothing.
Acad::ErrorStatus AcDbDatabase::setHandseed(AcDbHandle seed)
{
    if (seed.value() > AcDbHandle::kLimit)
        return Acad::eInvalidInput;
    if (m_handseed < seed)
        m_handseed = seed;
    return Acad::eOk;
}

// Adds and closes in one step; the returned id is null when the add fails, since addAcDbObject
// clears it first.
AcDbObjectId AcDbDatabase::addOwned(AcDbObject* object, AcDbObjectId owner)
{
    AcDbObjectId id;
    addAcDbObject(id, object, owner);
    object->close();
    return id;
}

void AcDbDatabase::buildDefaultDrawing()
{
    m_blockTable = addOwned(new AcDbBlockTable, AcDbObjectId());
    m_layerTable = addOwned(new AcDbLayerTable, AcDbObjectId());
    m_linetypeTable = addOwned(new AcDbLinetypeTable, AcDbObjectId());
    m_textStyleTable = addOwned(new AcDbTextStyleTable, AcDbObjectId());
    m_namedObjects = addOwned(new AcDbDictionary, AcDbObjectId());

    auto addRecord = [](AcDbObjectId tableId, AcDbSymbolTableRecord* record, const wchar_t* name) {
        AcDbSymbolTable* table = nullptr;
        AcDbObjectId id;
        // If the table will not open or refuses the record, the record is deleted and a null id is
        // returned, leaving that member null.
        if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) {
            delete record;
            return id;
        }
        record->setName(name);
        if (table->add(id, record) == Acad::eOk)
            record->close();
        else
            delete record;
        table->close();
        return id;
    };
    m_byBlock = addRecord(m_linetypeTable, new AcDbLinetypeTableRecord, L"ByBlock");
    m_byLayer = addRecord(m_linetypeTable, new AcDbLinetypeTableRecord, L"ByLayer");
    auto* continuous = new AcDbLinetypeTableRecord;
    continuous->setComments(L"Solid line");
    m_continuous = addRecord(m_linetypeTable, continuous, L"Continuous");
    // Layer 0 is built after Continuous because it takes m_continuous as its linetype, with colour
    // 7 as its colour.
    auto* zero = new AcDbLayerTableRecord;
    zero->setColor(AcCmColor::fromIndex(7));
    zero->setLinetypeObjectId(m_continuous);
    m_layerZero = addRecord(m_layerTable, zero, L"0");
    auto* standard = new AcDbTextStyleTableRecord;
    standard->setFileName(L"txt");
    m_standardStyle = addRecord(m_textStyleTable, standard, L"Standard");
    m_modelSpace = addRecord(m_blockTable, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
    addRecord(m_blockTable, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);
    // Every add above set the modified flag, so it is cleared here: a new default drawing counts
    // as unmodified.
    m_modified = false;
}

void AcDbDatabase::cadhostSetRoots(AcDbObjectId blockTable, AcDbObjectId layerTable, AcDbObjectId linetypeTable,
                                   AcDbObjectId textStyleTable, AcDbObjectId namedObjects)
{
    m_blockTable = blockTable;
    m_layerTable = layerTable;
    m_linetypeTable = linetypeTable;
    m_textStyleTable = textStyleTable;
    m_namedObjects = namedObjects;
}

// Each lookup opens its table for read, and a missing table or name leaves that id null. The roots
// must be set before this call, since it reads m_blockTable and the other table ids.
void AcDbDatabase::cadhostResolveStandardRecords()
{
    auto find = [](AcDbObjectId tableId, const wchar_t* name) {
        AcDbObjectId id;
        ScopedOpen<AcDbSymbolTable> table(tableId, AcDb::kForRead);
        if (table)
            table->getAt(name, id);
        return id;
    };
    m_modelSpace = find(m_blockTable, ACDB_MODEL_SPACE);
    m_layerZero = find(m_layerTable, L"0");
    m_byLayer = find(m_linetypeTable, L"ByLayer");
    m_byBlock = find(m_linetypeTable, L"ByBlock");
    m_continuous = find(m_linetypeTable, L"Continuous");
    m_standardStyle = find(m_textStyleTable, L"Standard");
}

template <class Table>
static Acad::ErrorStatus openTable(AcDbObjectId id, Table*& table, AcDb::OpenMode mode)
{
    table = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    return acdbOpenObject(table, id, mode);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return openTable(m_blockTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return openTable(m_layerTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m)
{
    return openTable(m_linetypeTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m)
{
    return openTable(m_textStyleTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode m)
{
    return openTable(m_namedObjects, d, m);
}

Acad::ErrorStatus AcDbDatabase::setUserr1(double value)
{
    m_userr1 = value;
    m_modified = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setUserr2(double value)
{
    m_userr2 = value;
    m_modified = true;
    return Acad::eOk;
}

// Accepts only 1 to 5; anything else returns eInvalidInput and keeps the old value, which starts
// at 2.
Acad::ErrorStatus AcDbDatabase::setLunits(int16_t units)
{
    if (units < 1 || units > 5)
        return Acad::eInvalidInput;
    m_lunits = units;
    m_modified = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setLuprec(int16_t precision)
{
    if (precision < 0 || precision > 8)
        return Acad::eInvalidInput;
    m_luprec = precision;
    m_modified = true;
    return Acad::eOk;
}
