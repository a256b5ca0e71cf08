#pragma once
#include <vector>

#include "host/db/entity.h"
#include "host/db/proxy_object.h"

namespace entities {
struct EntityType;
}

// An entity of a class that is not loaded, or whose data its class could not read. Its entity
// part (layer, colour, linetype) is read from the original data where that data allows, so the
// entity shows on its layer; the original data stays the source of truth and is written back
// unchanged. It may carry graphics stored by its class for readers without it.
class AcDbProxyEntity : public AcDbEntity {
    CADHOST_RX_DECLARE(AcDbProxyEntity)
public:
    AcDbProxyEntity() = default;

    const wchar_t* originalClassName() const { return m_proxy.classRecord.className.c_str(); }
    const wchar_t* originalDxfName() const { return m_proxy.classRecord.dxfName.c_str(); }
    const wchar_t* applicationDescription() const { return m_proxy.classRecord.appName.c_str(); }
    int proxyFlags() const { return static_cast<int>(m_proxy.classRecord.proxyFlags); }

    // Stored graphics (opaque bytes), filed with the entity.
    const std::vector<uint8_t>& graphicsData() const { return m_graphics; }
    void cadhostSetGraphicsData(std::vector<uint8_t> bytes) { m_graphics = std::move(bytes); }

    // Entities it owns that follow it in a file (a polyline's vertices, an insert's attributes
    // and the end of their sequence), in their order: drawn, listed, moved, copied and erased with
    // it. Worked out from their owners when a drawing is read, not filed; copies make their own.
    const std::vector<AcDbObjectId>& subEntityIds() const { return m_subEntities; }
    void cadhostAddSubEntityId(AcDbObjectId id) { m_subEntities.push_back(id); }

    // Host use: filing and auditing.
    const AcDbProxyData& proxyData() const { return m_proxy; }
    AcDbProxyData& cadhostProxyData() { return m_proxy; }
    // Reads the entity part from DWG-format data, ids resolved in db; false (and the part left
    // at its defaults) when the data does not hold one the host can read.
    bool cadhostReadEntityPart(AcDbDatabase* db);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

protected:
    // A standard type read from DXF draws, lists and transforms through its declaration in
    // host/entities, its groups changed in place, its sub-entities drawn, listed and transformed
    // with it; any other draws its stored graphics, when they read, and refuses transforms.
    bool subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Its sub-entities go and come back with it, unless undo is replaying (their own records
    // bring them back).
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    const entities::EntityType* standardType() const;

    AcDbProxyData m_proxy;
    std::vector<uint8_t> m_graphics;
    std::vector<AcDbObjectId> m_subEntities;
};
