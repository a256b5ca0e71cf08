#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/db/object.h"
#include "host/dxf/dxf_group.h"
#include "host/filer/memory_dwg_filer.h"

// The class record a file gave for a class this process cannot use: kept so that the object is
// written back under its own class.
struct AcDbProxyClassRecord {
    std::wstring className;  // empty when a DXF file named only the entity type
    std::wstring dxfName;
    std::wstring parentName;
    std::wstring appName;
    uint32_t proxyFlags = 0;
    int32_t dwgVersion = 0;
    int32_t maintenanceVersion = 0;
    bool isEntity = false;

    bool operator==(const AcDbProxyClassRecord&) const = default;
};

// What a proxy stands in for: the original class and the object's data exactly as the file had
// them. The data is the source of truth and is written back unchanged.
struct AcDbProxyData {
    enum class Format : uint8_t {
        kDwg = 0,  // the bytes the object's dwgOutFields wrote on a file filer
        kDxf = 1,  // every DXF group after the type name, verbatim
    };
    AcDbProxyClassRecord classRecord;
    Format format = Format::kDwg;
    std::vector<uint8_t> bytes;
    DxfGroupList groups;
    std::string reason;  // why the object is a proxy, for audits and messages

    // The data as a drawing-file record carries it: the bytes, or the groups encoded as a count
    // and (int16 code, uint32 length, UTF-8 bytes) each.
    std::vector<uint8_t> fileBytes() const;
    // Takes a record's data in the given format; false when DXF groups do not decode.
    bool setFileBytes(Format format, const uint8_t* data, size_t size);

    // The data as a file filer carries it: written verbatim, and read back from whatever remains
    // of the record, in the format already chosen.
    Acad::ErrorStatus writeFileRecord(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus readFileRecord(AcDbDwgFiler* filer);

    // Everything, for undo and copy filers (ids there are not handles, the data stays as it is).
    void writeAll(AcDbDwgFiler* filer) const;
    void readAll(AcDbDwgFiler* filer);
};

// Reads the host's own part (the Base class's fields) of a proxy's drawing-file bytes into self.
// A trial read without a database comes first, so that data in another layout neither changes
// self nor leaves references to handles that exist nowhere.
template <class Base>
bool cadhostReadProxiedBasePart(Base* self, const AcDbProxyData& proxy, AcDbDatabase* db)
{
    if (proxy.format != AcDbProxyData::Format::kDwg)
        return false;
    {
        Base probe;
        MemoryDwgFiler trial(AcDb::kFileFiler, nullptr, proxy.bytes.data(), proxy.bytes.size());
        if (probe.Base::dwgInFields(&trial) != Acad::eOk)
            return false;
    }
    MemoryDwgFiler filer(AcDb::kFileFiler, db, proxy.bytes.data(), proxy.bytes.size());
    return self->Base::dwgInFields(&filer) == Acad::eOk;
}

// An object of a class that is not loaded, or whose data its class could not read.
class AcDbProxyObject : public AcDbObject {
    CADHOST_RX_DECLARE(AcDbProxyObject)
public:
    AcDbProxyObject() = default;

    const wchar_t* originalClassName() const { return m_proxy.classRecord.className.c_str(); }
    const wchar_t* originalDxfName() const { return m_proxy.classRecord.dxfName.c_str(); }
    const wchar_t* applicationDescription() const { return m_proxy.classRecord.appName.c_str(); }
    int proxyFlags() const { return static_cast<int>(m_proxy.classRecord.proxyFlags); }

    // Host use: filing and auditing.
    const AcDbProxyData& proxyData() const { return m_proxy; }
    AcDbProxyData& cadhostProxyData() { return m_proxy; }
    // Reads the object part (extended data) from DWG-format data, ids resolved in db; false
    // when the data does not hold one the host can read.
    bool cadhostReadObjectPart(AcDbDatabase* db);

    // On a file filer the original data goes out verbatim; undo and copy filers carry it all.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    AcDbProxyData m_proxy;
};

// The proxy data of an object when it is a proxy (entity or object), else null.
const AcDbProxyData* cadhostProxyDataOf(const AcDbObject* object);
AcDbProxyData* cadhostMutableProxyDataOf(AcDbObject* object);
