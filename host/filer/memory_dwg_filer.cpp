/*
 * Reads and writes DWG object data as little-endian bytes, either appending to its own growing
 * buffer or reading bytes held elsewhere, depending on whether data was given at construction.
 * Reads go through get or the inline getValue fast path; both advance m_position, and running past
 * the end zeroes the output, moves to the end and sets eEndOfFile, which stays until the status is
 * reset. Object ids are filed as handles for file filers and as stub addresses for every other
 * filer type, so only a file filer's bytes mean anything outside this process.
 */
#include "host/filer/memory_dwg_filer.h"

#include <algorithm>
#include <cstring>

#include "host/db/database.h"
#include "host/db/stub.h"
#include "host/ut/strings.h"

MemoryDwgFiler::MemoryDwgFiler(AcDb::FilerType type, AcDbDatabase* database) : m_type(type), m_database(database) {}

MemoryDwgFiler::MemoryDwgFiler(AcDb::FilerType type, AcDbDatabase* database, const uint8_t* data, size_t size)
    : m_type(type), m_database(database), m_data(data), m_size(size)
{
}

void MemoryDwgFiler::clear()
{
    m_written.clear();
    // Dropping m_data turns a reader over foreign bytes back into a writer over m_written.
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    m_status = Acad::eOk;
}

Acad::ErrorStatus MemoryDwgFiler::put(const void* data, size_t size)
{
    if (m_data) {
        m_status = Acad::eFilerError;  // a reader over foreign bytes cannot be written
        return m_status;
    }
    // Writes append to m_written and leave m_position alone, so reading and writing keep separate
    // places; rewind reads the written bytes back from the start.
    m_written.put(data, size);
    return Acad::eOk;
}

Acad::ErrorStatus MemoryDwgFiler::get(void* data, size_t size)
{
    const size_t total = this->size();
    // Written as a subtraction so that no sum can wrap: with total 10 and position 8, a size of
    // SIZE_MAX fails here instead of overflowing position plus size.
    if (m_position > total || size > total - m_position) {
        // The caller gets defined zeros, and the jump to the end makes every later read of one or
        // more bytes fail too.
        std::memset(data, 0, size);
        m_position = total;
        m_status = Acad::eEndOfFile;
        return m_status;
    }
    // A zero-size read touches no memory, even when there is no buffer behind readData().
    if (size > 0)
        std::memcpy(data, readData() + m_position, size);
    m_position += size;
    return Acad::eOk;
}

// Plain values are filed as their little-endian bytes (this host runs on little-endian machines).
#define CADHOST_FILER_PLAIN(Name, Type)                                                                  \
    Acad::ErrorStatus MemoryDwgFiler::read##Name(Type* value) { return getValue(value); }               \
    Acad::ErrorStatus MemoryDwgFiler::write##Name(Type value) { return putValue(value); }
// Each line defines a read and a write of exactly sizeof(Type) bytes, so Int16 takes 2 bytes and
// Double 8.
CADHOST_FILER_PLAIN(Int8, int8_t)
CADHOST_FILER_PLAIN(Int16, int16_t)
CADHOST_FILER_PLAIN(Int32, int32_t)
CADHOST_FILER_PLAIN(Int64, int64_t)
CADHOST_FILER_PLAIN(UInt16, uint16_t)
CADHOST_FILER_PLAIN(UInt32, uint32_t)
CADHOST_FILER_PLAIN(Double, double)
#undef CADHOST_FILER_PLAIN

Acad::ErrorStatus MemoryDwgFiler::readBool(bool* value)
{
    uint8_t byte = 0;
    Acad::ErrorStatus es = getValue(&byte);
    *value = byte != 0;
    return es;
}

Acad::ErrorStatus MemoryDwgFiler::writeBool(bool value)
{
    uint8_t byte = value ? 1 : 0;
    return putValue(byte);
}

Acad::ErrorStatus MemoryDwgFiler::readPoint3d(AcGePoint3d* value)
{
    double xyz[3];
    // The three doubles are checked as one 24-byte value; on overrun all are zeroed and the point
    // is the origin.
    Acad::ErrorStatus es = getValue(&xyz);
    value->set(xyz[0], xyz[1], xyz[2]);
    return es;
}

Acad::ErrorStatus MemoryDwgFiler::writePoint3d(const AcGePoint3d& value)
{
    double xyz[3] = {value.x, value.y, value.z};
    return putValue(xyz);
}

Acad::ErrorStatus MemoryDwgFiler::readVector3d(AcGeVector3d* value)
{
    double xyz[3];
    Acad::ErrorStatus es = getValue(&xyz);
    value->set(xyz[0], xyz[1], xyz[2]);
    return es;
}

Acad::ErrorStatus MemoryDwgFiler::writeVector3d(const AcGeVector3d& value)
{
    double xyz[3] = {value.x, value.y, value.z};
    return putValue(xyz);
}

// Texts are a 32-bit count of UTF-32 code units followed by the units, so that any wide text
// the module holds comes back exactly as it was.
Acad::ErrorStatus MemoryDwgFiler::writeString(const wchar_t* value)
{
    if (!value)
        value = L"";
    // The count is in units, not bytes: "ab" files as 2 followed by 8 bytes, 12 in all.
    uint32_t length = static_cast<uint32_t>(std::wcslen(value));
    Acad::ErrorStatus es = putValue(length);
    if (es != Acad::eOk)
        return es;
    static_assert(sizeof(wchar_t) == 4, "texts are filed as 32-bit units");
    return put(value, length * sizeof(wchar_t));
}

Acad::ErrorStatus MemoryDwgFiler::readString(wchar_t** value)
{
    uint32_t length = 0;
    getValue(&length);
    // Room left, in whole units: with size 20 and position 4 there are 16 bytes, so 4 units, and a
    // stored count of 5 fails; the min keeps a position past the end from wrapping.
    size_t available = (size() - std::min(m_position, size())) / sizeof(wchar_t);
    if (m_status != Acad::eOk || length > available) {
        if (m_status == Acad::eOk) {
            m_status = Acad::eEndOfFile;
            m_position = size();
        }
        *value = new wchar_t[1]{0};
        return m_status;
    }
    auto* text = new wchar_t[length + 1];
    std::memcpy(text, readData() + m_position, length * sizeof(wchar_t));
    text[length] = 0;
    m_position += length * sizeof(wchar_t);
    *value = text;
    return Acad::eOk;
}

Acad::ErrorStatus MemoryDwgFiler::readBytes(void* buffer, size_t size) { return get(buffer, size); }
Acad::ErrorStatus MemoryDwgFiler::writeBytes(const void* buffer, size_t size) { return put(buffer, size); }

Acad::ErrorStatus MemoryDwgFiler::readAcDbHandle(AcDbHandle* value)
{
    uint64_t v = 0;
    Acad::ErrorStatus es = getValue(&v);
    *value = AcDbHandle(v);
    return es;
}

Acad::ErrorStatus MemoryDwgFiler::writeAcDbHandle(const AcDbHandle& value)
{
    uint64_t v = value.value();
    return putValue(v);
}

Acad::ErrorStatus MemoryDwgFiler::writeId(const AcDbObjectId& id)
{
    // A file filer writes the handle's value; other filer types write the stub address itself.
    uint64_t v = m_type == AcDb::kFileFiler ? id.handle().value() : reinterpret_cast<uintptr_t>(id.stub());
    return putValue(v);
}

Acad::ErrorStatus MemoryDwgFiler::readId(AcDbObjectId* id)
{
    uint64_t v = 0;
    Acad::ErrorStatus es = getValue(&v);
    *id = AcDbObjectId();
    // Zero stands for the null id, left as the default-made AcDbObjectId.
    if (es != Acad::eOk || v == 0)
        return es;
    if (m_type != AcDb::kFileFiler) {
        *id = AcDbObjectId(reinterpret_cast<AcDbStub*>(static_cast<uintptr_t>(v)));
        return Acad::eOk;
    }
    // A handle that is not read yet becomes a stub the later record fills in. One beyond the
    // usable range names nothing a drawing can hold: the object is not read (a proxy keeps it).
    if (m_database && m_database->getAcDbObjectId(*id, true, AcDbHandle(v)) != Acad::eOk)
        m_status = Acad::eInvalidInput;
    // m_status rather than es is answered, so a handle refused by the database shows as
    // eInvalidInput.
    return m_status;
}

// Each typed id is read as a plain id and then wrapped in its own type; writing hands it straight
// to writeId.
#define CADHOST_FILER_ID(Name, Type)                                                  \
    Acad::ErrorStatus MemoryDwgFiler::read##Name(Type* id)                            \
    {                                                                                 \
        AcDbObjectId plain;                                                           \
        Acad::ErrorStatus es = readId(&plain);                                        \
        *id = Type(plain);                                                            \
        return es;                                                                    \
    }                                                                                 \
    Acad::ErrorStatus MemoryDwgFiler::write##Name(const Type& id) { return writeId(id); }
CADHOST_FILER_ID(HardOwnershipId, AcDbHardOwnershipId)
CADHOST_FILER_ID(SoftOwnershipId, AcDbSoftOwnershipId)
CADHOST_FILER_ID(HardPointerId, AcDbHardPointerId)
CADHOST_FILER_ID(SoftPointerId, AcDbSoftPointerId)
#undef CADHOST_FILER_ID
