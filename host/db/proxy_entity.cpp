#include "host/db/proxy_entity.h"

#include "host/db/entity_listing.h"
#include "host/db/open_object.h"
#include "host/entities/block_drawing.h"
#include "host/entities/entity_type.h"
#include "host/ut/command_line.h"
#include "host/ut/wide_format.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/gi/proxy_graphics_reader.h"
#include "host/gi/world_draw.h"

CADHOST_RX_DEFINE(AcDbProxyEntity, AcDbEntity, L"ACAD_PROXY_ENTITY", []() -> AcRxObject* { return new AcDbProxyEntity; })

bool AcDbProxyEntity::cadhostReadEntityPart(AcDbDatabase* db)
{
    return cadhostReadProxiedBasePart<AcDbEntity>(this, m_proxy, db);
}

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (filer->filerType() == AcDb::kFileFiler)
        return m_proxy.writeFileRecord(filer);
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    m_proxy.writeAll(filer);
    filer->writeUInt32(static_cast<uint32_t>(m_graphics.size()));
    filer->writeBytes(m_graphics.data(), m_graphics.size());
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled(false, false);
    if (filer->filerType() == AcDb::kFileFiler)
        return m_proxy.readFileRecord(filer);
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    m_proxy.readAll(filer);
    uint32_t size = 0;
    filer->readUInt32(&size);
    auto* memory = dynamic_cast<MemoryDwgFiler*>(filer);
    if (filer->filerStatus() != Acad::eOk || (memory && size > memory->size() - memory->position())) {
        filer->setFilerStatus(Acad::eCorruptRecord);
        return filer->filerStatus();
    }
    m_graphics.resize(size);
    filer->readBytes(m_graphics.data(), size);
    return filer->filerStatus();
}

bool AcDbProxyEntity::subWorldDraw(AcGiWorldDraw* wd)
{
    assertReadEnabled();
    if (!wd)
        return true;
    if (const entities::EntityType* type = standardType())
        entities::draw(*type, m_proxy.groups, *wd, database());
    else if (!m_graphics.empty())
        cadhostDrawProxyGraphics(m_graphics, *wd);
    for (const AcDbObjectId& id : m_subEntities) {
        if (id.isErased() || wd->regenAbort())
            continue;
        ScopedOpen<AcDbEntity> sub(id, AcDb::kForRead);
        if (sub && sub->visibility() != AcDb::kInvisible)
            entities::drawInside(*sub.get(), *wd);
    }
    return true;
}

const entities::EntityType* AcDbProxyEntity::standardType() const
{
    return m_proxy.format == AcDbProxyData::Format::kDxf && m_proxy.classRecord.className.empty()
               ? entities::entityType(m_proxy.classRecord.dxfName)
               : nullptr;
}

void AcDbProxyEntity::subList() const
{
    assertReadEnabled();
    const entities::EntityType* type = standardType();
    if (!type) {
        AcDbEntity::subList();
        return;
    }
    cadhostListEntityHeader(this, originalDxfName());
    entities::list(*type, m_proxy.groups);
    for (const AcDbObjectId& id : m_subEntities) {
        ScopedOpen<AcDbProxyEntity> sub(id, AcDb::kForRead);
        if (!sub || id.isErased() || std::wstring_view(sub->originalDxfName()) != L"ATTRIB")
            continue;
        entities::Groups groups(sub->proxyData().groups);
        acutPrintf(L"%18s%16s %s = %s\n", L"", L"Attribute:", cadhostFromUtf8(groups.string(2)).c_str(),
                   cadhostFromUtf8(groups.string(1)).c_str());
    }
}

Acad::ErrorStatus AcDbProxyEntity::subTransformBy(const AcGeMatrix3d& xform)
{
    assertReadEnabled();
    const entities::EntityType* type = standardType();
    if (!type)
        return Acad::eNotApplicable;
    DxfGroupList groups = m_proxy.groups;
    if (!entities::transform(*type, groups, xform))
        return Acad::eNotApplicable;
    // Sub-entities move with it, all or none: an end of sequence has nothing to move.
    std::vector<AcDbObjectId> moved;
    auto moveBack = [&] {
        const AcGeMatrix3d back = xform.inverse();
        for (const AcDbObjectId& id : moved)
            if (ScopedOpen<AcDbEntity> sub(id, AcDb::kForWrite); sub)
                sub->transformBy(back);
    };
    for (const AcDbObjectId& id : m_subEntities) {
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> sub(id, AcDb::kForWrite);
        auto* proxy = AcDbProxyEntity::cast(sub.get());
        if (proxy && std::wstring_view(proxy->originalDxfName()) == L"SEQEND")
            continue;
        if (!sub || sub->transformBy(xform) != Acad::eOk) {
            moveBack();
            return Acad::eNotApplicable;
        }
        moved.push_back(id);
    }
    if (type->transformDrawing && !type->transformDrawing(entities::Groups(groups), *this, xform)) {
        moveBack();
        return Acad::eNotApplicable;
    }
    assertWriteEnabled();
    m_proxy.groups = std::move(groups);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subErase(bool erasing)
{
    if (isUndoing())
        return Acad::eOk;  // undo brings each sub-entity back by its own record
    for (const AcDbObjectId& id : m_subEntities) {
        if (id.isErased() == erasing)
            continue;
        ScopedOpen<AcDbEntity> sub(id, AcDb::kForWrite, true);
        if (!sub)
            return sub.status();
        if (Acad::ErrorStatus es = sub->erase(erasing); es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subGetGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    const entities::EntityType* type = standardType();
    if (!type || !entities::extents(*type, m_proxy.groups, extents, database()))
        return Acad::eNotApplicable;
    for (const AcDbObjectId& id : m_subEntities)
        if (ScopedOpen<AcDbEntity> sub(id, AcDb::kForRead); sub && !id.isErased())
            sub->getGeomExtents(extents);
    return Acad::eOk;
}
