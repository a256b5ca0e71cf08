#pragma once
#include <cstddef>
#include <cstdint>

#include "host/db/db_types.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "host/rx/rx_object.h"
#include "host/ut/resbuf.h"

class AcDbDatabase;

// Group-code filing of object fields in DXF. The value type of a group follows the standard
// DXF group-code ranges. Reading stops at the end of the object's data: readResBuf then answers
// a status other than eOk while filerStatus() stays eOk.
class AcDbDxfFiler : public AcRxObject {
    CADHOST_RX_DECLARE(AcDbDxfFiler)
public:
    virtual Acad::ErrorStatus filerStatus() const = 0;
    virtual AcDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Acad::ErrorStatus status) = 0;
    virtual void resetFilerStatus() = 0;
    virtual AcDbDatabase* database() const = 0;

    // The next group of the object's data. Texts in the buffer belong to the filer and stay
    // valid until the next read; the caller copies what it keeps.
    virtual Acad::ErrorStatus readResBuf(resbuf* rb) = 0;
    Acad::ErrorStatus readItem(resbuf* rb) { return readResBuf(rb); }
    // The group just read is given back and comes again on the next read.
    virtual void pushBackItem() = 0;
    // True, consuming the marker, when the next group is 100 with this subclass name.
    virtual bool atSubclassData(const wchar_t* subClassName) = 0;
    virtual bool atEndOfObject() = 0;

    virtual Acad::ErrorStatus writeString(int code, const wchar_t* value) = 0;
    virtual Acad::ErrorStatus writeBool(int code, bool value) = 0;
    virtual Acad::ErrorStatus writeInt8(int code, int8_t value) = 0;
    virtual Acad::ErrorStatus writeInt16(int code, int16_t value) = 0;
    virtual Acad::ErrorStatus writeInt32(int code, int32_t value) = 0;
    virtual Acad::ErrorStatus writeInt64(int code, int64_t value) = 0;
    virtual Acad::ErrorStatus writeUInt16(int code, uint16_t value) = 0;
    virtual Acad::ErrorStatus writeUInt32(int code, uint32_t value) = 0;
    // Precision -1 writes the shortest text that reads back to the same double.
    virtual Acad::ErrorStatus writeDouble(int code, double value, int precision = -1) = 0;
    virtual Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& value, int precision = -1) = 0;
    virtual Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& value, int precision = -1) = 0;
    virtual Acad::ErrorStatus writeObjectId(int code, const AcDbObjectId& id) = 0;
    virtual Acad::ErrorStatus writeAcDbHandle(int code, const AcDbHandle& handle) = 0;
    virtual Acad::ErrorStatus writeBinaryChunk(int code, const void* data, size_t size) = 0;
    virtual Acad::ErrorStatus writeResBuf(const resbuf& rb) = 0;
};
