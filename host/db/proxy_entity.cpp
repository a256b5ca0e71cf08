/*
 * Gives a proxy entity its behaviour: filing its original data and stored graphics, and drawing,
 * listing, transforming, erasing and bounding it. When the original data is DXF for a standard
 * type with no class name, these operations go through the type's declaration in host/entities.
 * Otherwise drawing falls back to the stored graphics, listing falls back to the base entity, and
 * transforming and bounding return eNotApplicable. ownsMemberFields chooses how sub-entities are
 * handled: either OpenSubEntities opens them together and gives them to the type as member groups,
 * or each one is opened on its own with ScopedOpen and treated as an entity after the parent.
 */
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

// A file filer gets only the original record, so the drawing is written back as it was read. Undo
// and copy filers get the entity part, all of the proxy data, and the graphics with their length
// first.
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

// Reads in the same order that dwgOutFields writes. On a file filer only the proxy data is
// replaced, and the entity part and graphics stay as they were.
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
    // With a memory filer, the stored length is checked against the bytes left before the resize,
    // so a corrupt length cannot force a huge allocation; for example, a size of 100 at position
    // 96 allows at most 4 bytes.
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

// The sub-entities of a proxy that are not erased, open for the length of a scope; those that
// cannot be opened are left out, and complete() says so.
class OpenSubEntities {
public:
    // Each sub-entity is opened as a proxy entity, so one of another class also counts as not
    // opened and clears m_complete. Erased ids are skipped and do not make the set incomplete.
    OpenSubEntities(const std::vector<AcDbObjectId>& ids, AcDb::OpenMode mode)
    {
        m_open.reserve(ids.size());
        for (AcDbObjectId id : ids) {
            if (id.isErased())
                continue;
            AcDbProxyEntity* sub = nullptr;
            if (acdbOpenObject(sub, id, mode) == Acad::eOk)
                m_open.push_back(sub);
            else
                m_complete = false;
        }
    }
    // Closes exactly what the constructor opened, on whatever path the scope is left.
    ~OpenSubEntities()
    {
        for (AcDbProxyEntity* sub : m_open)
            sub->close();
    }
    OpenSubEntities(const OpenSubEntities&) = delete;
    OpenSubEntities& operator=(const OpenSubEntities&) = delete;

    bool complete() const { return m_complete; }
    // Returns pointers into the open sub-entities' own data, valid only while this object lives,
    // in m_subEntities order minus the ones left out.
    std::vector<const DxfGroupList*> groups() const
    {
        std::vector<const DxfGroupList*> groups;
        for (AcDbProxyEntity* sub : m_open)
            groups.push_back(&sub->proxyData().groups);
        return groups;
    }
    // Gives the sub-entities, open for write, the groups a transform made of theirs.
    void replaceGroups(std::vector<DxfGroupList>& changed) const
    {
        // Pairs entries by index, so changed must be in the order groups() gave; extra entries on
        // either side are ignored.
        for (size_t i = 0; i < m_open.size() && i < changed.size(); ++i) {
            m_open[i]->assertWriteEnabled();
            m_open[i]->cadhostProxyData().groups = std::move(changed[i]);
        }
    }

private:
    std::vector<AcDbProxyEntity*> m_open;
    bool m_complete = true;
};

}  // namespace

// A type that owns its sub-entities' fields (a polyline's vertices) draws, bounds, lists and
// moves them as its own data; the sub-entities of any other type (an insert's attributes) are
// entities of their own, drawn, bounded, listed and moved after it.
bool AcDbProxyEntity::subWorldDraw(AcGiWorldDraw* wd)
{
    assertReadEnabled();
    if (!wd)
        return true;
    const entities::EntityType* type = standardType();
    // When the type owns its members' fields, it draws the parent and its members in one pass, and
    // the sub-entities are not drawn again as entities.
    if (type && entities::ownsMemberFields(*type, m_proxy.groups)) {
        OpenSubEntities members(m_subEntities, AcDb::kForRead);
        entities::draw(*type, m_proxy.groups, *wd, database(), members.groups());
        return true;
    }
    // Otherwise the parent is drawn by its type, or by its stored graphics when it has no standard
    // type but has graphics.
    if (type)
        entities::draw(*type, m_proxy.groups, *wd, database());
    else if (!m_graphics.empty())
        cadhostDrawProxyGraphics(m_graphics, *wd);
    // Each remaining sub-entity is drawn inside the parent's draw unless it is erased, invisible
    // or cannot be opened; once the regen is aborted, the rest are skipped.
    for (const AcDbObjectId& id : m_subEntities) {
        if (id.isErased() || wd->regenAbort())
            continue;
        ScopedOpen<AcDbEntity> sub(id, AcDb::kForRead);
        if (sub && sub->visibility() != AcDb::kInvisible)
            entities::drawInside(*sub.get(), *wd);
    }
    return true;
}

// Only DXF data with an empty class name, meaning a type the DXF file named directly, can map to a
// standard type, and entityType decides from the DXF name. DWG data or a named class gives null.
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
    if (entities::ownsMemberFields(*type, m_proxy.groups)) {
        OpenSubEntities members(m_subEntities, AcDb::kForRead);
        entities::list(*type, m_proxy.groups, members.groups());
        return;
    }
    entities::list(*type, m_proxy.groups);
    // Only ATTRIB sub-entities are listed, one line each showing group 2's text, an equals sign,
    // then group 1's text; vertices and the end of sequence are not listed.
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
    // Works on a copy of the groups, so nothing in the parent changes until every step has
    // succeeded.
    DxfGroupList groups = m_proxy.groups;
    if (entities::ownsMemberFields(*type, m_proxy.groups)) {
        // Every member must open for write, so a member held elsewhere makes the whole transform
        // fail before anything changes.
        OpenSubEntities members(m_subEntities, AcDb::kForWrite);
        if (!members.complete())
            return Acad::eWasOpenForRead;  // a member another reader holds cannot move with it
        // Members are also transformed as copies, through pointer views, and handed back only
        // after the parent's groups are committed.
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
        members.replaceGroups(memberGroups);
        return Acad::eOk;
    }
    if (!entities::transform(*type, groups, xform))
        return Acad::eNotApplicable;
    // Sub-entities move with it, all or none: an end of sequence has nothing to move.
    std::vector<AcDbObjectId> moved;
    // Applies the inverse matrix to the sub-entities already moved, so a failure part-way leaves
    // both the parent and its sub-entities where they were.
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
        // An end-of-sequence proxy is left where it is and is not recorded as moved.
        if (proxy && std::wstring_view(proxy->originalDxfName()) == L"SEQEND")
            continue;
        // A single failure moves back the sub-entities already moved and refuses the transform.
        // For example, with three sub-entities where the second refuses, the first gets the
        // inverse and the parent's groups stay unchanged.
        if (!sub || sub->transformBy(xform) != Acad::eOk) {
            moveBack();
            return Acad::eNotApplicable;
        }
        moved.push_back(id);
    }
    // The type's optional extra step runs last, after the sub-entities have moved; if it fails,
    // they are moved back and the parent's groups are not replaced.
    if (type->transformDrawing && !type->transformDrawing(entities::Groups(groups), *this, xform)) {
        moveBack();
        return Acad::eNotApplicable;
    }
    // Write is asserted only at this point, once every step has succeeded.
    assertWriteEnabled();
    m_proxy.groups = std::move(groups);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subErase(bool erasing)
{
    if (isUndoing())
        return Acad::eOk;  // undo brings each sub-entity back by its own record
    // Sub-entities already in the wanted state are skipped, and the others are opened with
    // openErased so they can also be unerased. The first failure stops the loop and is returned,
    // and sub-entities handled before it stay changed.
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
    if (!type)
        return Acad::eNotApplicable;
    if (entities::ownsMemberFields(*type, m_proxy.groups)) {
        OpenSubEntities members(m_subEntities, AcDb::kForRead);
        return entities::extents(*type, m_proxy.groups, extents, database(), members.groups()) ? Acad::eOk
                                                                                               : Acad::eNotApplicable;
    }
    // With no owned members, the type's extents for the parent come first and are then grown by
    // each live sub-entity's geometric extents; the sub-entities' statuses are ignored.
    if (!entities::extents(*type, m_proxy.groups, extents, database()))
        return Acad::eNotApplicable;
    for (const AcDbObjectId& id : m_subEntities)
        if (ScopedOpen<AcDbEntity> sub(id, AcDb::kForRead); sub && !id.isErased())
            sub->getGeomExtents(extents);
    return Acad::eOk;
}
