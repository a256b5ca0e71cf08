/*
 * Encodes, decodes and files the data a proxy keeps for a class this process cannot use, and files
 * AcDbProxyObject through it. fileBytes packs DXF groups into a byte record and setFileBytes
 * unpacks them. writeAll and readAll carry the class record, format, data and reason in a fixed
 * order for undo and copy filers, while writeFileRecord and readFileRecord move the bare data on
 * file filers. The read helpers check each length against the bytes remaining before they copy or
 * allocate.
 */
#include "host/db/proxy_object.h"

#include <cstring>

#include "host/db/proxy_entity.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/ut/strings.h"

CADHOST_RX_DEFINE(AcDbProxyObject, AcDbObject, L"ACAD_PROXY_OBJECT", []() -> AcRxObject* { return new AcDbProxyObject; })

namespace {
void appendBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

template <class T>
void appendPlain(std::vector<uint8_t>& out, T value)
{
    appendBytes(out, &value, sizeof value);
}

// Copies one value's raw bytes in host byte order and advances p; it returns false, with p
// unchanged, when fewer than sizeof value bytes remain.
template <class T>
bool takePlain(const uint8_t*& p, const uint8_t* end, T& value)
{
    if (static_cast<size_t>(end - p) < sizeof value)
        return false;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return true;
}

void writeText(AcDbDwgFiler* filer, const std::wstring& text) { filer->writeString(text.c_str()); }

// A null string from the filer reads as empty, and the buffer is passed to acutDelBuffer in both
// cases.
std::wstring readText(AcDbDwgFiler* filer)
{
    wchar_t* text = nullptr;
    filer->readString(&text);
    std::wstring out = text ? text : L"";
    acutDelBuffer(text);
    return out;
}

void writeBlob(AcDbDwgFiler* filer, const void* data, size_t size)
{
    filer->writeUInt32(static_cast<uint32_t>(size));
    filer->writeBytes(data, size);
}

// A blob's length is checked against what the filer still holds before anything is allocated.
bool readBlob(AcDbDwgFiler* filer, std::string& out)
{
    uint32_t size = 0;
    filer->readUInt32(&size);
    if (filer->filerStatus() != Acad::eOk)
        return false;
    if (auto* memory = dynamic_cast<MemoryDwgFiler*>(filer); memory && size > memory->size() - memory->position()) {
        filer->setFilerStatus(Acad::eCorruptRecord);
        return false;
    }
    out.resize(size);
    filer->readBytes(out.data(), size);
    return filer->filerStatus() == Acad::eOk;
}
}  // namespace

std::vector<uint8_t> AcDbProxyData::fileBytes() const
{
    // DWG data is already in the form of a record's bytes and goes out as held.
    if (format == Format::kDwg)
        return bytes;
    std::vector<uint8_t> out;
    // Reserves the exact size: 4 bytes for the count, then 6 fixed bytes plus the value for each
    // group. For example, two groups with values of 3 and 5 bytes give 4 + 9 + 11 = 24 bytes.
    size_t total = 4;
    for (const DxfGroup& g : groups)
        total += 6 + g.value.size();
    out.reserve(total);
    appendPlain(out, static_cast<uint32_t>(groups.size()));
    for (const DxfGroup& g : groups) {
        appendPlain(out, g.code);
        appendPlain(out, static_cast<uint32_t>(g.value.size()));
        appendBytes(out, g.value.data(), g.value.size());
    }
    return out;
}

bool AcDbProxyData::setFileBytes(Format dataFormat, const uint8_t* data, size_t size)
{
    // Both containers are cleared first, so after a failed decode, groups hold the entries read
    // before the bad one and bytes is empty.
    format = dataFormat;
    bytes.clear();
    groups.clear();
    if (format == Format::kDwg) {
        bytes.assign(data, data + size);
        return true;
    }
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    uint32_t count = 0;
    // Each group takes at least 6 bytes, so a count above size / 6 cannot fit and is refused
    // before the reserve; for example, 30 bytes allow at most 5 groups.
    if (!takePlain(p, end, count) || count > size / 6)
        return false;
    groups.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        DxfGroup g;
        uint32_t length = 0;
        // A length longer than the bytes left ends the decode.
        if (!takePlain(p, end, g.code) || !takePlain(p, end, length) || length > static_cast<size_t>(end - p))
            return false;
        g.value.assign(reinterpret_cast<const char*>(p), length);
        p += length;
        groups.push_back(std::move(g));
    }
    // Bytes left over after the last group also count as a failure.
    return p == end;
}

void AcDbProxyData::writeAll(AcDbDwgFiler* filer) const
{
    writeText(filer, classRecord.className);
    writeText(filer, classRecord.dxfName);
    writeText(filer, classRecord.parentName);
    writeText(filer, classRecord.appName);
    filer->writeUInt32(classRecord.proxyFlags);
    filer->writeInt32(classRecord.dwgVersion);
    filer->writeInt32(classRecord.maintenanceVersion);
    filer->writeBool(classRecord.isEntity);
    // Format is written as its enum value, and readAll treats 1 as DXF and any other value as DWG.
    filer->writeInt8(static_cast<int8_t>(format));
    std::vector<uint8_t> data = fileBytes();
    writeBlob(filer, data.data(), data.size());
    writeBlob(filer, reason.data(), reason.size());
}

void AcDbProxyData::readAll(AcDbDwgFiler* filer)
{
    classRecord.className = readText(filer);
    classRecord.dxfName = readText(filer);
    classRecord.parentName = readText(filer);
    classRecord.appName = readText(filer);
    filer->readUInt32(&classRecord.proxyFlags);
    filer->readInt32(&classRecord.dwgVersion);
    filer->readInt32(&classRecord.maintenanceVersion);
    filer->readBool(&classRecord.isEntity);
    int8_t dataFormat = 0;
    filer->readInt8(&dataFormat);
    std::string data;
    // When the data blob fails to read, the filer's status already reports it, and the data,
    // format and reason keep their earlier values.
    if (!readBlob(filer, data))
        return;
    // Undecodable DXF marks the record corrupt, and the reason blob is still read after it.
    if (!setFileBytes(dataFormat == 1 ? Format::kDxf : Format::kDwg, reinterpret_cast<const uint8_t*>(data.data()),
                      data.size()))
        filer->setFilerStatus(Acad::eCorruptRecord);
    readBlob(filer, reason);
}

Acad::ErrorStatus AcDbProxyData::writeFileRecord(AcDbDwgFiler* filer) const
{
    // There is no length prefix, because the reader takes everything left in the record.
    std::vector<uint8_t> data = fileBytes();
    filer->writeBytes(data.data(), data.size());
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbProxyData::readFileRecord(AcDbDwgFiler* filer)
{
    // Only a memory filer can tell how much of the record remains, so any other filer is refused.
    auto* memory = dynamic_cast<MemoryDwgFiler*>(filer);
    if (!memory)
        return Acad::eNotApplicable;
    std::vector<uint8_t> rest(memory->size() - memory->position());
    memory->readBytes(rest.data(), rest.size());
    // The data is decoded in the format set before this call, since the bare record does not carry
    // its format.
    if (!setFileBytes(format, rest.data(), rest.size()))
        filer->setFilerStatus(Acad::eCorruptRecord);
    return filer->filerStatus();
}

bool AcDbProxyObject::cadhostReadObjectPart(AcDbDatabase* db)
{
    return cadhostReadProxiedBasePart<AcDbObject>(this, m_proxy, db);
}

// Uses the same split as the proxy entity: a file filer gets only the original record, and other
// filers get the object part followed by all of the proxy data.
Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (filer->filerType() == AcDb::kFileFiler)
        return m_proxy.writeFileRecord(filer);
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    m_proxy.writeAll(filer);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled(false, false);
    if (filer->filerType() == AcDb::kFileFiler)
        return m_proxy.readFileRecord(filer);
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    m_proxy.readAll(filer);
    return filer->filerStatus();
}

const AcDbProxyData* cadhostProxyDataOf(const AcDbObject* object)
{
    if (!object)
        return nullptr;
    // The entity class is tried first, then the plain object class; they are separate classes, so
    // at most one matches.
    if (const auto* entity = AcDbProxyEntity::cast(object))
        return &entity->proxyData();
    if (const auto* plain = AcDbProxyObject::cast(object))
        return &plain->proxyData();
    return nullptr;
}

AcDbProxyData* cadhostMutableProxyDataOf(AcDbObject* object)
{
    if (auto* entity = AcDbProxyEntity::cast(object))
        return &entity->cadhostProxyData();
    if (auto* plain = AcDbProxyObject::cast(object))
        return &plain->cadhostProxyData();
    return nullptr;
}
