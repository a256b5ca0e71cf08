#include "host/filer/drawing_proxies.h"

#include "host/db/proxy_entity.h"
#include "host/ut/wide_format.h"

namespace {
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
}  // namespace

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
    if (auto* entity = AcDbProxyEntity::cast(proxy)) {
        if (entity->proxyData().format == AcDbProxyData::Format::kDwg)
            entity->cadhostReadEntityPart(db);
    } else if (auto* plain = AcDbProxyObject::cast(proxy)) {
        if (plain->proxyData().format == AcDbProxyData::Format::kDwg)
            plain->cadhostReadObjectPart(db);
    }
}

AcDbObject* cadhostReviveDxfProxy(AcDbDatabase*, const AcDbProxyClassRecord& record, const uint8_t*, size_t,
                                  std::string& why)
{
    why = "class " + cadhostToUtf8(record.className.empty() ? record.dxfName : record.className) + " is not loaded";
    return nullptr;
}
