#pragma once
#include <cstddef>
#include <cstdint>

#include "host/db/db_types.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "host/rx/rx_object.h"

class AcDbDatabase;
struct resbuf;

// Typed binary filing of object fields. Items are read back in the order and with the types
// they were written. A filer never throws: a read past the end sets the status and yields zero.
class AcDbDwgFiler : public AcRxObject {
    CADHOST_RX_DECLARE(AcDbDwgFiler)
public:
    virtual Acad::ErrorStatus filerStatus() const = 0;
    virtual AcDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Acad::ErrorStatus status) = 0;
    virtual void resetFilerStatus() = 0;
    virtual AcDbDatabase* database() const = 0;

    virtual Acad::ErrorStatus readBool(bool* value) = 0;
    virtual Acad::ErrorStatus writeBool(bool value) = 0;
    virtual Acad::ErrorStatus readInt8(int8_t* value) = 0;
    virtual Acad::ErrorStatus writeInt8(int8_t value) = 0;
    virtual Acad::ErrorStatus readInt16(int16_t* value) = 0;
    virtual Acad::ErrorStatus writeInt16(int16_t value) = 0;
    virtual Acad::ErrorStatus readInt32(int32_t* value) = 0;
    virtual Acad::ErrorStatus writeInt32(int32_t value) = 0;
    virtual Acad::ErrorStatus readInt64(int64_t* value) = 0;
    virtual Acad::ErrorStatus writeInt64(int64_t value) = 0;
    virtual Acad::ErrorStatus readUInt16(uint16_t* value) = 0;
    virtual Acad::ErrorStatus writeUInt16(uint16_t value) = 0;
    virtual Acad::ErrorStatus readUInt32(uint32_t* value) = 0;
    virtual Acad::ErrorStatus writeUInt32(uint32_t value) = 0;
    virtual Acad::ErrorStatus readDouble(double* value) = 0;
    virtual Acad::ErrorStatus writeDouble(double value) = 0;
    virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* value) = 0;
    virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) = 0;
    virtual Acad::ErrorStatus readVector3d(AcGeVector3d* value) = 0;
    virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d& value) = 0;
    // The text read is a new buffer the caller releases with acutDelBuffer (never null on success).
    virtual Acad::ErrorStatus readString(wchar_t** value) = 0;
    // A null text is written as the empty text.
    virtual Acad::ErrorStatus writeString(const wchar_t* value) = 0;
    virtual Acad::ErrorStatus readBytes(void* buffer, size_t size) = 0;
    virtual Acad::ErrorStatus writeBytes(const void* buffer, size_t size) = 0;
    virtual Acad::ErrorStatus readAcDbHandle(AcDbHandle* value) = 0;
    virtual Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& value) = 0;

    // References: in a file filer ids travel as handles resolved in the database being read
    // (forward references allowed); in copy and undo filers they travel as ids.
    virtual Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) = 0;
    virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) = 0;
    virtual Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) = 0;
    virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) = 0;
    virtual Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) = 0;
    virtual Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) = 0;
    virtual Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) = 0;
    virtual Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) = 0;

    // Extended data and other result-buffer chains, written as a count and typed items.
    Acad::ErrorStatus writeResBufChain(const resbuf* chain);
    Acad::ErrorStatus readResBufChain(resbuf** chain);
};
