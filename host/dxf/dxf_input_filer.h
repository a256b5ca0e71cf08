#pragma once
#include <string>
#include <vector>

#include "host/filer/dxf_filer.h"
#include "host/dxf/dxf_text.h"

// Reads the groups of one object's data (without its type, handle, owner and extended data)
// back through the AcDbDxfFiler interface. Texts and binary data handed out belong to the filer
// and stay valid until the next read. A value that does not parse as its group's kind sets the
// filer status; error() then names the line and the cause.
class DxfInputFiler : public AcDbDxfFiler {
public:
    DxfInputFiler(AcDbDatabase* database, const dxf::Group* groups, size_t count)
        : m_database(database), m_groups(groups), m_count(count)
    {
    }

    Acad::ErrorStatus filerStatus() const override { return m_status; }
    AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
    void setFilerStatus(Acad::ErrorStatus status) override { m_status = status; }
    void resetFilerStatus() override { m_status = Acad::eOk; }
    AcDbDatabase* database() const override { return m_database; }

    Acad::ErrorStatus readResBuf(resbuf* rb) override;
    void pushBackItem() override;
    bool atSubclassData(const wchar_t* subClassName) override;
    bool atEndOfObject() override { return m_pos >= m_count; }

    // An input filer writes nothing.
    Acad::ErrorStatus writeString(int, const wchar_t*) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeBool(int, bool) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeInt8(int, int8_t) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeInt16(int, int16_t) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeInt32(int, int32_t) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeInt64(int, int64_t) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeUInt16(int, uint16_t) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeUInt32(int, uint32_t) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeDouble(int, double, int = -1) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writePoint3d(int, const AcGePoint3d&, int = -1) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeVector3d(int, const AcGeVector3d&, int = -1) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeObjectId(int, const AcDbObjectId&) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeAcDbHandle(int, const AcDbHandle&) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeBinaryChunk(int, const void*, size_t) override { return Acad::eNotApplicable; }
    Acad::ErrorStatus writeResBuf(const resbuf&) override { return Acad::eNotApplicable; }

    // Host use.
    size_t position() const { return m_pos; }
    const std::string& error() const { return m_error; }
    uint32_t errorLine() const { return m_errorLine; }
    // A whole chain of extended data from groups 1001 on (the reader's own use); null and the
    // status set when a value does not parse.
    resbuf* readXData();

private:
    Acad::ErrorStatus fail(const dxf::Group& g, const char* kind);

    AcDbDatabase* m_database;
    const dxf::Group* m_groups;
    size_t m_count;
    size_t m_pos = 0;
    size_t m_lastItem = 0;
    Acad::ErrorStatus m_status = Acad::eOk;
    std::string m_error;
    uint32_t m_errorLine = 0;
    std::wstring m_text;
    std::vector<unsigned char> m_binary;
    std::string m_nameUtf8;
};

// Decodes a hexadecimal binary chunk; false when it is not hexadecimal.
bool cadhostDecodeDxfBinary(std::string_view text, std::vector<unsigned char>& out);
