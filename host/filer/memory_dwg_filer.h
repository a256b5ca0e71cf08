#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "host/filer/dwg_filer.h"
#include "host/ut/byte_buffer.h"

// A DWG filer over a byte buffer, little-endian. It serves files (ids as handles), copies and
// undo records (ids as the stubs themselves, valid within this process).
class MemoryDwgFiler : public AcDbDwgFiler {
public:
    explicit MemoryDwgFiler(AcDb::FilerType type, AcDbDatabase* database = nullptr);
    // A reader over bytes held elsewhere (they must outlive the filer).
    MemoryDwgFiler(AcDb::FilerType type, AcDbDatabase* database, const uint8_t* data, size_t size);

    Acad::ErrorStatus filerStatus() const override { return m_status; }
    AcDb::FilerType filerType() const override { return m_type; }
    void setFilerStatus(Acad::ErrorStatus status) override { m_status = status; }
    void resetFilerStatus() override { m_status = Acad::eOk; }
    AcDbDatabase* database() const override { return m_database; }

    Acad::ErrorStatus readBool(bool* value) override;
    Acad::ErrorStatus writeBool(bool value) override;
    Acad::ErrorStatus readInt8(int8_t* value) override;
    Acad::ErrorStatus writeInt8(int8_t value) override;
    Acad::ErrorStatus readInt16(int16_t* value) override;
    Acad::ErrorStatus writeInt16(int16_t value) override;
    Acad::ErrorStatus readInt32(int32_t* value) override;
    Acad::ErrorStatus writeInt32(int32_t value) override;
    Acad::ErrorStatus readInt64(int64_t* value) override;
    Acad::ErrorStatus writeInt64(int64_t value) override;
    Acad::ErrorStatus readUInt16(uint16_t* value) override;
    Acad::ErrorStatus writeUInt16(uint16_t value) override;
    Acad::ErrorStatus readUInt32(uint32_t* value) override;
    Acad::ErrorStatus writeUInt32(uint32_t value) override;
    Acad::ErrorStatus readDouble(double* value) override;
    Acad::ErrorStatus writeDouble(double value) override;
    Acad::ErrorStatus readPoint3d(AcGePoint3d* value) override;
    Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) override;
    Acad::ErrorStatus readVector3d(AcGeVector3d* value) override;
    Acad::ErrorStatus writeVector3d(const AcGeVector3d& value) override;
    Acad::ErrorStatus readString(wchar_t** value) override;
    Acad::ErrorStatus writeString(const wchar_t* value) override;
    Acad::ErrorStatus readBytes(void* buffer, size_t size) override;
    Acad::ErrorStatus writeBytes(const void* buffer, size_t size) override;
    Acad::ErrorStatus readAcDbHandle(AcDbHandle* value) override;
    Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& value) override;
    Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) override;
    Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override;
    Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) override;
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override;
    Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) override;
    Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override;
    Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) override;
    Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override;

    std::span<const uint8_t> bytes() const { return m_written.bytes(); }
    std::vector<uint8_t> takeBytes() { return m_written.take(); }
    // Forgets what was written or read; the room written bytes took is kept for the next ones.
    void clear();
    size_t position() const { return m_position; }
    size_t size() const { return m_data ? m_size : m_written.size(); }
    // Reading starts again from the first byte (a written buffer can then be read back).
    void rewind() { m_position = 0; m_status = Acad::eOk; }
    bool atEnd() const { return m_position >= size(); }

private:
    Acad::ErrorStatus put(const void* data, size_t size);
    Acad::ErrorStatus get(void* data, size_t size);
    // The same for one value of a fixed size: the common case copies without a call.
    template <class T>
    Acad::ErrorStatus putValue(const T& value)
    {
        if (m_data)
            return put(&value, sizeof value);
        m_written.putValue(value);
        return Acad::eOk;
    }
    template <class T>
    Acad::ErrorStatus getValue(T* value)
    {
        const size_t total = size();
        if (m_position > total || sizeof *value > total - m_position)
            return get(value, sizeof *value);
        std::memcpy(value, readData() + m_position, sizeof *value);
        m_position += sizeof *value;
        return Acad::eOk;
    }
    Acad::ErrorStatus writeId(const AcDbObjectId& id);
    Acad::ErrorStatus readId(AcDbObjectId* id);
    const uint8_t* readData() const { return m_data ? m_data : m_written.data(); }

    AcDb::FilerType m_type;
    AcDbDatabase* m_database;
    Acad::ErrorStatus m_status = Acad::eOk;
    ByteBuffer m_written;
    const uint8_t* m_data = nullptr;  // external bytes being read, when given
    size_t m_size = 0;
    size_t m_position = 0;
};
