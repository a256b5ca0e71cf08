#include "host/db/proxy_entity.h"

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
    if (filer->filerType() == AcDb::kFileFiler) {
        std::vector<uint8_t> data = m_proxy.fileBytes();
        filer->writeBytes(data.data(), data.size());
        return filer->filerStatus();
    }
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
    if (filer->filerType() == AcDb::kFileFiler) {
        auto* memory = dynamic_cast<MemoryDwgFiler*>(filer);
        if (!memory)
            return Acad::eNotApplicable;
        std::vector<uint8_t> rest(memory->size() - memory->position());
        memory->readBytes(rest.data(), rest.size());
        if (!m_proxy.setFileBytes(m_proxy.format, rest.data(), rest.size()))
            filer->setFilerStatus(Acad::eCorruptRecord);
        return filer->filerStatus();
    }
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
    if (wd && !m_graphics.empty())
        cadhostDrawProxyGraphics(m_graphics, *wd);
    return true;
}
