#include "host/db/proxy_entity.h"

#include "host/db/entity_listing.h"
#include "host/db/open_object.h"
#include "host/entities/entity_type.h"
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

namespace {

// The members of a proxy, open for the length of a scope; those that cannot be opened are left
// out, and complete() says so.
class OpenMembers {
public:
    OpenMembers(const std::vector<AcDbObjectId>& ids, AcDb::OpenMode mode)
    {
        m_open.reserve(ids.size());
        for (AcDbObjectId id : ids) {
            AcDbProxyEntity* member = nullptr;
            if (acdbOpenObject(member, id, mode) == Acad::eOk)
                m_open.push_back(member);
            else
                m_complete = false;
        }
    }
    ~OpenMembers()
    {
        for (AcDbProxyEntity* member : m_open)
            member->close();
    }
    OpenMembers(const OpenMembers&) = delete;
    OpenMembers& operator=(const OpenMembers&) = delete;

    bool complete() const { return m_complete; }
    std::vector<const DxfGroupList*> groups() const
    {
        std::vector<const DxfGroupList*> groups;
        for (AcDbProxyEntity* member : m_open)
            groups.push_back(&member->proxyData().groups);
        return groups;
    }
    // For members open for write, about to change.
    std::vector<DxfGroupList*> groupsToChange() const
    {
        std::vector<DxfGroupList*> groups;
        for (AcDbProxyEntity* member : m_open)
            groups.push_back(&member->cadhostProxyData().groups);
        return groups;
    }
    void recordChanges() const
    {
        for (AcDbProxyEntity* member : m_open)
            member->assertWriteEnabled();
    }

private:
    std::vector<AcDbProxyEntity*> m_open;
    bool m_complete = true;
};

}  // namespace

bool AcDbProxyEntity::subWorldDraw(AcGiWorldDraw* wd)
{
    assertReadEnabled();
    if (!wd)
        return true;
    if (const entities::EntityType* type = standardType()) {
        OpenMembers members(m_members, AcDb::kForRead);
        entities::draw(*type, m_proxy.groups, wd->geometry(), members.groups());
    }
    else if (!m_graphics.empty())
        cadhostDrawProxyGraphics(m_graphics, *wd);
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
    OpenMembers members(m_members, AcDb::kForRead);
    entities::list(*type, m_proxy.groups, members.groups());
}

Acad::ErrorStatus AcDbProxyEntity::subTransformBy(const AcGeMatrix3d& xform)
{
    assertReadEnabled();
    const entities::EntityType* type = standardType();
    if (!type)
        return Acad::eNotApplicable;
    OpenMembers members(m_members, AcDb::kForWrite);
    if (!members.complete())
        return Acad::eWasOpenForRead;  // a member another reader holds cannot move with it
    DxfGroupList groups = m_proxy.groups;
    std::vector<DxfGroupList> memberGroups;
    for (const DxfGroupList* g : members.groups())
        memberGroups.push_back(*g);
    std::vector<DxfGroupList*> memberViews;
    for (DxfGroupList& g : memberGroups)
        memberViews.push_back(&g);
    if (!entities::transform(*type, groups, xform, memberViews))
        return Acad::eNotApplicable;
    assertWriteEnabled();
    m_proxy.groups = std::move(groups);
    members.recordChanges();
    std::vector<DxfGroupList*> targets = members.groupsToChange();
    for (size_t i = 0; i < targets.size(); ++i)
        *targets[i] = std::move(memberGroups[i]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subGetGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    const entities::EntityType* type = standardType();
    if (!type)
        return Acad::eNotApplicable;
    OpenMembers members(m_members, AcDb::kForRead);
    return entities::extents(*type, m_proxy.groups, extents, members.groups()) ? Acad::eOk : Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbProxyEntity::subErase(bool erasing)
{
    if (isUndoing())
        return Acad::eOk;
    for (AcDbObjectId id : m_members) {
        ScopedOpen<AcDbEntity> member(id, AcDb::kForWrite, true);
        if (member && member->isErased() != erasing)
            member->erase(erasing);
    }
    return Acad::eOk;
}
