#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/filer/dxf_filer.h"

// Writes the groups of objects as DXF text into a string. A value that cannot go into a DXF
// line (longer than dxf::kMaxValueBytes) sets the filer's status; error() says which group.
class DxfOutputFiler : public AcDbDxfFiler {
public:
    DxfOutputFiler(AcDbDatabase* database, std::string& out) : m_database(database), m_out(out) {}

    Acad::ErrorStatus filerStatus() const override { return m_status; }
    AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
    void setFilerStatus(Acad::ErrorStatus status) override { m_status = status; }
    void resetFilerStatus() override
    {
        m_status = Acad::eOk;
        m_error.clear();
    }
    AcDbDatabase* database() const override { return m_database; }

    // An output filer reads nothing.
    Acad::ErrorStatus readResBuf(resbuf*) override { return Acad::eNotApplicable; }
    void pushBackItem() override {}
    bool atSubclassData(const wchar_t*) override { return false; }
    bool atEndOfObject() override { return true; }

    Acad::ErrorStatus writeString(int code, const wchar_t* value) override;
    Acad::ErrorStatus writeBool(int code, bool value) override;
    Acad::ErrorStatus writeInt8(int code, int8_t value) override;
    Acad::ErrorStatus writeInt16(int code, int16_t value) override;
    Acad::ErrorStatus writeInt32(int code, int32_t value) override;
    Acad::ErrorStatus writeInt64(int code, int64_t value) override;
    Acad::ErrorStatus writeUInt16(int code, uint16_t value) override;
    Acad::ErrorStatus writeUInt32(int code, uint32_t value) override;
    Acad::ErrorStatus writeDouble(int code, double value, int precision = -1) override;
    Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& value, int precision = -1) override;
    Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& value, int precision = -1) override;
    Acad::ErrorStatus writeObjectId(int code, const AcDbObjectId& id) override;
    Acad::ErrorStatus writeAcDbHandle(int code, const AcDbHandle& handle) override;
    Acad::ErrorStatus writeBinaryChunk(int code, const void* data, size_t size) override;
    Acad::ErrorStatus writeResBuf(const resbuf& rb) override;

    // Host use, writing a document.
    // A group whose value is already DXF text (verbatim groups of proxies, fixed values).
    void writeRaw(int code, std::string_view value);
    void writeHandle(int code, uint64_t handle);
    void writeInt(int code, int64_t value);
    // Extended data: every item of the chain as its DXF groups.
    Acad::ErrorStatus writeXData(const resbuf* chain);
    // Entities of paper space carry group 67 right after their "100 AcDbEntity".
    void setPaperSpace(bool on) { m_paperSpace = on; }
    // Proxy graphics of the entity about to be written: group 160 (the byte count) and 310
    // chunks at the end of its AcDbEntity part, where readers look for them, that is before the
    // next subclass marker, or at flushEntityGraphics when none follows.
    void setEntityGraphics(std::vector<uint8_t> stream);
    void flushEntityGraphics();
    const std::string& error() const { return m_error; }
    std::string& out() { return m_out; }

private:
    Acad::ErrorStatus fail(int code, const std::string& why);
    // A point or vector as code, code+10, code+20.
    void writeXyz(int code, double x, double y, double z, int precision);

    AcDbDatabase* m_database;
    std::string& m_out;
    Acad::ErrorStatus m_status = Acad::eOk;
    std::string m_error;
    bool m_paperSpace = false;
    std::vector<uint8_t> m_entityGraphics;
    bool m_inEntityPart = false;
};
