/*
 * Writes and reads result-buffer chains, such as extended data, through a filer's typed
 * primitives. The writer puts a 32-bit item count first. Then, for each item, it writes the 16-bit
 * group code and a value whose type groupValueKind picks from that code. The reader follows the
 * same order and links nodes as it goes. Both answer the filer's accumulated status rather than
 * checking each call.
 */
#include "host/filer/dwg_filer.h"

#include "host/rx/rx_class.h"
#include "host/ut/resbuf.h"
#include "host/ut/strings.h"

CADHOST_RX_DEFINE(AcDbDwgFiler, AcRxObject, nullptr, nullptr)

Acad::ErrorStatus AcDbDwgFiler::writeResBufChain(const resbuf* chain)
{
    // The count goes first so the reader knows how many items follow; a null chain writes only a
    // count of 0.
    int32_t count = 0;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        ++count;
    writeInt32(count);
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        writeInt16(rb->restype);
        // Each branch must match its twin in readResBufChain, since nothing but the group code
        // tells the value's type.
        switch (groupValueKind(rb->restype)) {
        case GroupValueKind::String:
        case GroupValueKind::Handle:
            writeString(rb->resval.rstring);
            break;
        case GroupValueKind::Point:
            writePoint3d(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
            break;
        case GroupValueKind::Real:
            writeDouble(rb->resval.rreal);
            break;
        case GroupValueKind::Int16:
        case GroupValueKind::Bool:
            writeInt16(rb->resval.rint);
            break;
        case GroupValueKind::Int32:
            writeInt32(rb->resval.rlong);
            break;
        case GroupValueKind::Int64:
            writeInt64(rb->resval.rlong64);
            break;
        // A binary value is a 16-bit length and then that many bytes; a non-positive length writes
        // 0 and no bytes.
        case GroupValueKind::Binary: {
            int16_t len = rb->resval.rbinary.clen > 0 ? rb->resval.rbinary.clen : 0;
            writeInt16(len);
            writeBytes(rb->resval.rbinary.buf, static_cast<size_t>(len));
            break;
        }
        case GroupValueKind::Unknown:
            break;
        }
    }
    return filerStatus();
}

Acad::ErrorStatus AcDbDwgFiler::readResBufChain(resbuf** out)
{
    *out = nullptr;
    int32_t count = 0;
    readInt32(&count);
    // tail is the link to fill next, so items join in file order without walking the chain.
    resbuf** tail = out;
    // Reading stops at the first failed read; the items linked so far stay in *out.
    for (int32_t i = 0; i < count && filerStatus() == Acad::eOk; ++i) {
        int16_t code = 0;
        readInt16(&code);
        resbuf* rb = acutNewRb(code);
        *tail = rb;
        tail = &rb->rbnext;
        switch (groupValueKind(code)) {
        case GroupValueKind::String:
        case GroupValueKind::Handle:
            readString(&rb->resval.rstring);
            break;
        case GroupValueKind::Point: {
            AcGePoint3d p;
            readPoint3d(&p);
            rb->resval.rpoint[0] = p.x;
            rb->resval.rpoint[1] = p.y;
            rb->resval.rpoint[2] = p.z;
            break;
        }
        case GroupValueKind::Real:
            readDouble(&rb->resval.rreal);
            break;
        case GroupValueKind::Int16:
        case GroupValueKind::Bool:
            readInt16(&rb->resval.rint);
            break;
        case GroupValueKind::Int32:
            readInt32(&rb->resval.rlong);
            break;
        case GroupValueKind::Int64:
            readInt64(&rb->resval.rlong64);
            break;
        case GroupValueKind::Binary: {
            int16_t len = 0;
            readInt16(&len);
            if (len < 0)
                len = 0;
            rb->resval.rbinary.clen = len;
            rb->resval.rbinary.buf = len ? new unsigned char[static_cast<size_t>(len)] : nullptr;
            if (len)
                readBytes(rb->resval.rbinary.buf, static_cast<size_t>(len));
            break;
        }
        case GroupValueKind::Unknown:
            break;
        }
    }
    // A negative count reads no items but marks the record corrupt.
    if (count < 0)
        setFilerStatus(Acad::eCorruptRecord);
    return filerStatus();
}
