/*
 * Makes and reads the objects held in a drawing file. Proxies keep an object's file bytes or DXF
 * groups when its class cannot read them, and real objects are read from DWG bytes or DXF groups
 * through their class. The readers return null and put a one-line reason in why, and they delete
 * any object they made. newProxy picks an entity or a plain proxy from the class record's
 * isEntity. cadhostReviveDxfProxy turns DXF data kept by a proxy back into an object through
 * cadhostReadDxfObject when its class is loaded. cadhostRebuildBlockLists needs the objects
 * already attached to their stubs.
 */
#include "host/filer/drawing_proxies.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/proxy_entity.h"
#include "host/db/stub.h"
#include "host/dxf/dxf_input_filer.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/rx/rx_class.h"
#include "host/ut/resbuf.h"
#include "host/ut/wide_format.h"

namespace {
// object receives the new proxy, and the return points into it, so both share one lifetime.
AcDbProxyData* newProxy(const AcDbProxyClassRecord& record, AcDbObject*& object)
{
    if (record.isEntity) {
        auto* entity = new AcDbProxyEntity;
        object = entity;
        return &entity->cadhostProxyData();
    }
    auto* plain = new AcDbProxyObject;
    object = plain;
    return &plain->cadhostProxyData();
}

// Falls back to the DXF name when the class name is empty.
std::string nameOf(const AcDbProxyClassRecord& record)
{
    return cadhostToUtf8(record.className.empty() ? record.dxfName : record.className);
}
}  // namespace

std::vector<dxf::Group> cadhostGroupViews(const DxfGroupList& groups)
{
    std::vector<dxf::Group> views;
    views.reserve(groups.size());
    for (const DxfGroup& g : groups)
        views.push_back(dxf::Group{g.code, g.value, 0});
    return views;
}

// When setFileBytes refuses the bytes, the new proxy is deleted and null is returned.
AcDbObject* cadhostMakeProxy(const AcDbProxyClassRecord& record, AcDbProxyData::Format format, const uint8_t* data,
                             size_t size, std::string why)
{
    AcDbObject* object = nullptr;
    AcDbProxyData* proxy = newProxy(record, object);
    proxy->classRecord = record;
    proxy->reason = std::move(why);
    if (!proxy->setFileBytes(format, data, size)) {
        delete object;
        return nullptr;
    }
    return object;
}

// The groups are stored without decoding, so this form of the call cannot fail.
AcDbObject* cadhostMakeProxy(const AcDbProxyClassRecord& record, DxfGroupList groups, std::string why)
{
    AcDbObject* object = nullptr;
    AcDbProxyData* proxy = newProxy(record, object);
    proxy->classRecord = record;
    proxy->reason = std::move(why);
    proxy->format = AcDbProxyData::Format::kDxf;
    proxy->groups = std::move(groups);
    return object;
}

void cadhostReadProxyParts(AcDbObject* proxy, AcDbDatabase* db)
{
    const AcDbProxyData* data = cadhostProxyDataOf(proxy);
    if (!data)
        return;
    // DWG proxies read their entity or object part themselves. DXF proxies are handled below,
    // where layoutObject splits the groups into the data part, [dataStart, xdataStart), and the
    // extended data that run to the end.
    if (data->format == AcDbProxyData::Format::kDwg) {
        if (auto* entity = AcDbProxyEntity::cast(proxy))
            entity->cadhostReadEntityPart(db);
        else if (auto* plain = AcDbProxyObject::cast(proxy))
            plain->cadhostReadObjectPart(db);
        return;
    }
    // DXF groups: the entity part through the host's own reading, and the extended data.
    std::vector<dxf::Group> views = cadhostGroupViews(data->groups);
    dxf::ObjectLayout layout = dxf::layoutObject(views.data(), views.size());
    if (auto* entity = AcDbProxyEntity::cast(proxy)) {
        DxfInputFiler filer(db, views.data() + layout.dataStart, layout.xdataStart - layout.dataStart);
        // The qualified call reads only the fields common to every entity, not the proxy's own
        // fields.
        entity->AcDbEntity::dxfInFields(&filer);
    }
    DxfInputFiler xdataFiler(db, views.data() + layout.xdataStart, views.size() - layout.xdataStart);
    resbuf* xdata = xdataFiler.readXData();
    if (xdata)
        proxy->setXData(xdata);
    acutRelRb(xdata);
}

// why is expected to be empty on entry, since any text in it makes the call fail.
AcDbObject* cadhostReadDwgObject(AcDbDatabase* db, AcRxClass* cls, const uint8_t* data, size_t size, std::string& why)
{
    AcRxObject* made = cls->create();
    AcDbObject* object = AcDbObject::cast(made);
    if (!object) {
        delete made;
        why = "class " + cadhostToUtf8(cls->name()) + " does not make database objects";
        return nullptr;
    }
    MemoryDwgFiler filer(AcDb::kFileFiler, db, data, size);
    Acad::ErrorStatus es = object->dwgInFields(&filer);
    // The class's own status takes precedence, and the filer's status is consulted only when the
    // class answered eOk.
    if (es == Acad::eOk)
        es = filer.filerStatus();
    if (es != Acad::eOk)
        why = std::string("its class answered ") + Acad::statusName(es) + " reading it";
    else if (!filer.atEnd())
        why = "its class read " + std::to_string(filer.position()) + " of its " + std::to_string(size) + " bytes";
    // All bytes must be consumed: reading 40 of 48 bytes rejects the object.
    if (!why.empty()) {
        delete object;
        return nullptr;
    }
    return object;
}

AcDbObject* cadhostReadDxfObject(AcDbDatabase* db, AcRxClass* cls, const dxf::Group* groups, size_t count,
                                 std::string& why, std::string* malformed)
{
    dxf::ObjectLayout layout = dxf::layoutObject(groups, count);
    if (layout.foreign) {
        why = "it has an extension dictionary or reactors the host does not keep";
        return nullptr;
    }
    AcRxObject* made = cls->create();
    AcDbObject* object = AcDbObject::cast(made);
    if (!object) {
        delete made;
        why = "class " + cadhostToUtf8(cls->name()) + " does not make database objects";
        return nullptr;
    }
    // A parse failure puts the line number and the filer's message in *malformed and gives a
    // generic reason in why.
    auto failWith = [&](const DxfInputFiler& filer) {
        if (malformed)
            *malformed = "line " + std::to_string(filer.errorLine()) + ": " + filer.error();
        why = "a value does not parse";
        delete object;
        return nullptr;
    };
    // Only the data groups go to the class; the extended data are read separately below.
    DxfInputFiler filer(db, groups + layout.dataStart, layout.xdataStart - layout.dataStart);
    Acad::ErrorStatus es = object->dxfInFields(&filer);
    // A bad group sequence is reported as a parse failure even when the class answered eOk.
    if (filer.filerStatus() == Acad::eBadDxfSequence)
        return failWith(filer);
    if (es != Acad::eOk)
        why = std::string("its class answered ") + Acad::statusName(es) + " reading it";
    else if (!filer.atEndOfObject())
        why = "its class read " + std::to_string(filer.position()) + " of its " +
              std::to_string(layout.xdataStart - layout.dataStart) + " data groups";
    if (!why.empty()) {
        delete object;
        return nullptr;
    }
    DxfInputFiler xdataFiler(db, groups + layout.xdataStart, count - layout.xdataStart);
    resbuf* xdata = xdataFiler.readXData();
    if (xdataFiler.filerStatus() != Acad::eOk)
        return failWith(xdataFiler);
    // setXData refuses the list when it does not start with an application name; the object is
    // then deleted.
    if (xdata && object->setXData(xdata) != Acad::eOk)
        why = "its extended data do not start with an application name";
    acutRelRb(xdata);
    if (!why.empty()) {
        delete object;
        return nullptr;
    }
    return object;
}

AcDbObject* cadhostReviveDxfProxy(AcDbDatabase* db, const AcDbProxyClassRecord& record, const uint8_t* data,
                                  size_t size, std::string& why)
{
    // The class name is preferred, and the DXF name is used when it is empty.
    AcRxClass* cls = record.className.empty() ? cadhostFindClassByDxfName(record.dxfName.c_str())
                                              : acrxFindAcRxClass(record.className.c_str());
    // A found class is still refused when it cannot construct objects, is a proxy class itself,
    // has another DXF name, or differs from the record in being an entity.
    if (!cls || !cls->pseudoConstructor() || cls == AcDbProxyEntity::desc() || cls == AcDbProxyObject::desc() ||
        std::wstring(cls->dxfName()) != record.dxfName ||
        cls->isDerivedFrom(AcDbEntity::desc()) != record.isEntity) {
        why = "class " + nameOf(record) + " is not loaded";
        return nullptr;
    }
    AcDbProxyData decoded;
    if (!decoded.setFileBytes(AcDbProxyData::Format::kDxf, data, size)) {
        why = "its DXF data are damaged";
        return nullptr;
    }
    std::vector<dxf::Group> views = cadhostGroupViews(decoded.groups);
    std::string malformed;
    AcDbObject* object = cadhostReadDxfObject(db, cls, views.data(), views.size(), why, &malformed);
    // When the data do not parse, the line and message replace the generic reason.
    if (!object && !malformed.empty())
        why = "its DXF data do not parse: " + malformed;
    return object;
}

void cadhostRebuildBlockLists(const std::vector<AcDbObjectId>& entities)
{
    const AcRxClass* blockClass = AcDbBlockTableRecord::desc();
    const AcRxClass* entityClass = AcDbEntity::desc();
    const AcRxClass* proxyClass = AcDbProxyEntity::desc();
    AcDbStub* lastOwner = nullptr;
    AcDbBlockTableRecord* lastBlock = nullptr;
    AcDbProxyEntity* lastProxy = nullptr;
    // Entities are appended in the order given, which sets the order of each owner's list. The
    // last owner is cached, so a run of entities with the same owner resolves it only once.
    // Entities whose owner is neither a block record nor a proxy entity are added to no list.
    for (AcDbObjectId id : entities) {
        AcDbObject* entity = id.stub() ? id.stub()->object : nullptr;
        if (!entity || !entity->isKindOf(entityClass))
            continue;
        AcDbStub* owner = entity->ownerId().stub();
        if (owner != lastOwner) {
            lastOwner = owner;
            AcDbObject* o = owner ? owner->object : nullptr;
            lastBlock = o && o->isKindOf(blockClass) ? static_cast<AcDbBlockTableRecord*>(o) : nullptr;
            lastProxy = o && o->isKindOf(proxyClass) ? static_cast<AcDbProxyEntity*>(o) : nullptr;
        }
        if (lastBlock)
            lastBlock->cadhostAddEntityId(id);
        else if (lastProxy)
            lastProxy->cadhostAddSubEntityId(id);  // a vertex, an attribute or the end of their sequence
    }
}
