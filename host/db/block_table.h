#pragma once
#include <vector>

#include "host/db/symbol_table.h"
#include "host/ge/point3d.h"

class AcDbEntity;

// A block definition; "*Model_Space" holds the drawing's entities in order.
class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
    CADHOST_RX_DECLARE(AcDbBlockTableRecord)
public:
    // Adds the entity to the database with this record as owner; it is left open for write.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    // Entities in drawing order, erased ones included (callers skip them).
    const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }
    AcGePoint3d origin() const;
    void setOrigin(const AcGePoint3d& p);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // Host use: reading a drawing file, where entities arrive as their own records.
    void cadhostAddEntityId(AcDbObjectId id) { m_entities.push_back(id); }

private:
    std::vector<AcDbObjectId> m_entities;
    AcGePoint3d m_origin;
};

class AcDbBlockTable : public AcDbSymbolTable {
    CADHOST_RX_DECLARE(AcDbBlockTable)
protected:
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override;
};

inline constexpr const wchar_t* ACDB_MODEL_SPACE = L"*Model_Space";
inline constexpr const wchar_t* ACDB_PAPER_SPACE = L"*Paper_Space";
