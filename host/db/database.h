#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "host/db/db_types.h"
#include "host/db/handle_map.h"
#include "host/db/kept_dxf.h"
#include "host/db/object_id.h"
#include "host/db/stub.h"
#include "host/db/undo_history.h"
#include "host/rx/error_status.h"

class AcDbObject;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbDictionary;
class AcDbSymbolTable;

// A drawing: it owns its objects, hands out handles from its seed (never twice), and keeps the
// tables, the named-object dictionary and the header variables.
class AcDbDatabase {
public:
    // With buildDefaultDrawing the standard tables and records exist: layer "0", linetypes
    // "ByBlock", "ByLayer" and "Continuous", text style "Standard", "*Model_Space".
    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    // Gives the object a handle and an id; it is left open for write for the caller to close.
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner = AcDbObjectId());
    // Host use, reading a file: the object takes the handle it was saved with.
    Acad::ErrorStatus addAcDbObjectWithHandle(AcDbObjectId& id, AcDbObject* object, AcDbHandle handle,
                                              AcDbObjectId owner);
    // The id for a handle; with createIfMissing a stub is made for an object still to be read.
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfMissing, const AcDbHandle& handle,
                                      uint32_t xRefId = 0);
    AcDbHandle handseed() const { return m_handseed; }
    // The seed never moves below a handle in use; eInvalidInput above AcDbHandle::kLimit.
    Acad::ErrorStatus setHandseed(AcDbHandle seed);
    // Host use, reading a DXF document this host wrote: the objects the document made for the
    // drawing are dropped again (erased, no undo, no reactors) and the seed goes back to what
    // the drawing had. Handles of dropped objects are never given out again.
    void cadhostDrop(AcDbObjectId id);
    void cadhostResetHandseed(AcDbHandle seed) { m_handseed = seed; }
    size_t objectCount() const { return m_stubs.size(); }
    // Host use, reading a file: room for this many more objects, so that the index of handles
    // does not grow while they come in.
    void cadhostReserve(size_t objects) { m_byHandle.reserve(m_byHandle.size() + objects); }
    // Every stub in the order objects were added (host use: saving, auditing).
    template <class Visit>
    void forEachStub(Visit visit) const
    {
        for (const AcDbStub& s : m_stubs)
            visit(s);
    }

    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) { return getBlockTable(table, mode); }
    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) { return getLayerTable(table, mode); }
    Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) { return getLinetypeTable(table, mode); }
    Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode) { return getTextStyleTable(table, mode); }
    Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);

    AcDbObjectId blockTableId() const { return m_blockTable; }
    AcDbObjectId layerTableId() const { return m_layerTable; }
    AcDbObjectId linetypeTableId() const { return m_linetypeTable; }
    AcDbObjectId textStyleTableId() const { return m_textStyleTable; }
    AcDbObjectId namedObjectsDictionaryId() const { return m_namedObjects; }
    AcDbObjectId modelSpaceId() const { return m_modelSpace; }
    AcDbObjectId layerZero() const { return m_layerZero; }
    AcDbObjectId byLayerLinetype() const { return m_byLayer; }
    AcDbObjectId byBlockLinetype() const { return m_byBlock; }
    AcDbObjectId continuousLinetype() const { return m_continuous; }
    AcDbObjectId textstyle() const { return m_standardStyle; }
    // Host use, reading a file: the well-known objects by their ids.
    void cadhostSetRoots(AcDbObjectId blockTable, AcDbObjectId layerTable, AcDbObjectId linetypeTable,
                         AcDbObjectId textStyleTable, AcDbObjectId namedObjects);
    // Finds model space, layer "0", the standard linetypes and style in the tables.
    void cadhostResolveStandardRecords();

    // Header variables.
    double userr1() const { return m_userr1; }
    Acad::ErrorStatus setUserr1(double value);
    double userr2() const { return m_userr2; }
    Acad::ErrorStatus setUserr2(double value);
    int16_t lunits() const { return m_lunits; }
    Acad::ErrorStatus setLunits(int16_t units);
    int16_t luprec() const { return m_luprec; }
    Acad::ErrorStatus setLuprec(int16_t precision);

    // What a DXF document held beyond what the host models (host use: DXF and drawing files).
    KeptDxf& cadhostKeptDxf() { return m_keptDxf; }
    const KeptDxf& cadhostKeptDxf() const { return m_keptDxf; }

    // Undo: one group per host command.
    UndoHistory& undoHistory() { return m_undo; }
    void beginUndoGroup() { m_undo.beginGroup(); }
    void endUndoGroup() { m_undo.endGroup(); }
    Acad::ErrorStatus undo() { return m_undo.undoLastGroup(); }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    const std::wstring& fileName() const { return m_fileName; }
    void setFileName(const std::wstring& name) { m_fileName = name; }

private:
    AcDbStub* newStub(AcDbHandle handle);
    void buildDefaultDrawing();
    AcDbObjectId addOwned(AcDbObject* object, AcDbObjectId owner);

    std::deque<AcDbStub> m_stubs;
    HandleMap m_byHandle;
    AcDbHandle m_handseed{1};
    AcDbObjectId m_blockTable, m_layerTable, m_linetypeTable, m_textStyleTable, m_namedObjects;
    AcDbObjectId m_modelSpace, m_layerZero, m_byLayer, m_byBlock, m_continuous, m_standardStyle;
    double m_userr1 = 0.0, m_userr2 = 0.0;
    int16_t m_lunits = 2, m_luprec = 4;
    KeptDxf m_keptDxf;
    UndoHistory m_undo;
    bool m_modified = false;
    std::wstring m_fileName;
};
