/*
 * Serializes objects as DXF text appended to the caller's string, each group as a code line
 * followed by a value line. Numbers are built in a stack buffer so that each group is one append;
 * texts go through dxf::appendTextGroup; binary data is split into hexadecimal chunks. Two pieces
 * of state ride on the 100 AcDbEntity marker: paper space adds group 67 right after it, and
 * pending proxy graphics are held until the next other subclass marker or flushEntityGraphics.
 * Only over-long values set the status, the first such error is kept, and the write methods return
 * the current status.
 */
#include "host/dxf/dxf_output_filer.h"

#include <cwchar>

#include "host/dxf/dxf_hex.h"
#include "host/dxf/dxf_text.h"

// The first failure wins; later ones keep its status and message.
Acad::ErrorStatus DxfOutputFiler::fail(int code, const std::string& why)
{
    if (m_status == Acad::eOk) {
        m_status = Acad::eInvalidInput;
        m_error = "group " + std::to_string(code) + ": " + why;
    }
    return m_status;
}

void DxfOutputFiler::writeRaw(int code, std::string_view value)
{
    // Kept groups came from a line, but decoding an older file's code page can lengthen them.
    if (value.size() > dxf::kMaxValueBytes) [[unlikely]] {
        // The group is dropped whole, so no code line is left without its value.
        fail(code, "a value of " + std::to_string(value.size()) + " bytes is longer than a DXF line may be (" +
                       std::to_string(dxf::kMaxValueBytes) + ")");
        return;
    }
    dxf::appendCode(m_out, code);
    m_out.append(value);
    m_out.push_back('\n');
}

namespace {
// One group of a number in a buffer, so that it goes out in one append.
struct NumberGroup {
    // Room for a code line, the longest number text and the newline after it.
    char text[dxf::kMaxCodeLine + dxf::kMaxNumberText + 1];
    char* end = text;
};
}  // namespace

void DxfOutputFiler::writeHandle(int code, uint64_t handle)
{
    NumberGroup g;
    // The value is written right after the code line, in the same buffer.
    g.end = dxf::writeHandle(dxf::writeCode(g.end, code), handle);
    *g.end++ = '\n';
    m_out.append(g.text, static_cast<size_t>(g.end - g.text));
}

void DxfOutputFiler::writeInt(int code, int64_t value)
{
    NumberGroup g;
    g.end = dxf::writeInt(dxf::writeCode(g.end, code), value);
    *g.end++ = '\n';
    m_out.append(g.text, static_cast<size_t>(g.end - g.text));
}

void DxfOutputFiler::setEntityGraphics(std::vector<uint8_t> stream)
{
    // A new stream replaces any stream not yet written. m_inEntityPart waits until the entity's
    // AcDbEntity marker arrives.
    m_entityGraphics = std::move(stream);
    m_inEntityPart = false;
}

void DxfOutputFiler::flushEntityGraphics()
{
    // An empty stream writes nothing. Clearing afterwards makes a second flush write nothing.
    if (!m_entityGraphics.empty()) {
        writeInt(160, static_cast<int64_t>(m_entityGraphics.size()));
        writeBinaryChunk(310, m_entityGraphics.data(), m_entityGraphics.size());
    }
    m_entityGraphics.clear();
    m_inEntityPart = false;
}

Acad::ErrorStatus DxfOutputFiler::writeString(int code, const wchar_t* value)
{
    // Only the exact text AcDbEntity counts as the marker; a null value never does.
    const bool entityMarker = code == 100 && value && std::wcscmp(value, L"AcDbEntity") == 0;
    // The order matters: a pending stream is flushed before the next marker is appended, so its
    // 160 and 310 groups close the AcDbEntity part rather than open the following one.
    if (code == 100 && m_inEntityPart && !entityMarker)
        flushEntityGraphics();
    // Graphics are armed only when there are some to write, so entities without graphics pass
    // through unchanged.
    if (entityMarker && !m_entityGraphics.empty())
        m_inEntityPart = true;
    size_t length = dxf::appendTextGroup(m_out, code, value);
    // appendTextGroup returns the encoded value's length, which is known only once the group is
    // written, so the limit is checked afterwards.
    if (length > dxf::kMaxValueBytes)
        return fail(code, "a text of " + std::to_string(length) + " bytes is longer than a DXF line may be (" +
                              std::to_string(dxf::kMaxValueBytes) + ")");
    // Example: after setPaperSpace(true), 100 AcDbEntity is followed at once by 67 1, before any
    // group the entity writes next.
    if (m_paperSpace && entityMarker)
        writeInt(67, 1);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeBool(int code, bool value)
{
    writeInt(code, value ? 1 : 0);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeInt8(int code, int8_t value)
{
    writeInt(code, value);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeInt16(int code, int16_t value)
{
    writeInt(code, value);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeInt32(int code, int32_t value)
{
    writeInt(code, value);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeInt64(int code, int64_t value)
{
    writeInt(code, value);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeUInt16(int code, uint16_t value)
{
    writeInt(code, value);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeUInt32(int code, uint32_t value)
{
    writeInt(code, value);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeDouble(int code, double value, int precision)
{
    NumberGroup g;
    g.end = dxf::writeDouble(dxf::writeCode(g.end, code), value, precision);
    *g.end++ = '\n';
    m_out.append(g.text, static_cast<size_t>(g.end - g.text));
    return m_status;
}

void DxfOutputFiler::writeXyz(int code, double x, double y, double z, int precision)
{
    // Three groups in one buffer and one append. Example: code 10 gives 10, 20 and 30; code 1010
    // gives 1010, 1020 and 1030.
    char text[3 * (dxf::kMaxCodeLine + dxf::kMaxNumberText + 1)];
    char* end = text;
    const double xyz[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        end = dxf::writeDouble(dxf::writeCode(end, code + 10 * axis), xyz[axis], precision);
        *end++ = '\n';
    }
    m_out.append(text, static_cast<size_t>(end - text));
}

Acad::ErrorStatus DxfOutputFiler::writePoint3d(int code, const AcGePoint3d& value, int precision)
{
    writeXyz(code, value.x, value.y, value.z, precision);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeVector3d(int code, const AcGeVector3d& value, int precision)
{
    writeXyz(code, value.x, value.y, value.z, precision);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeObjectId(int code, const AcDbObjectId& id)
{
    // Object ids are written as their handle.
    writeHandle(code, id.handle().value());
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeAcDbHandle(int code, const AcDbHandle& handle)
{
    writeHandle(code, handle.value());
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeBinaryChunk(int code, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Longer data go out as several groups of the same code, as DXF carries binary data.
    size_t offset = 0;
    // A do-while, so zero bytes still write one group with an empty value.
    do {
        size_t chunk = std::min(size - offset, dxf::kMaxBinaryChunk);
        dxf::appendCode(m_out, code);
        size_t at = m_out.size();
        // Two digits per byte plus the newline. writeHex returns the end of the digits, which is
        // where the newline goes.
        m_out.resize(at + 2 * chunk + 1);
        *dxf::writeHex(m_out.data() + at, bytes + offset, chunk) = '\n';
        offset += chunk;
    } while (offset < size);
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeResBuf(const resbuf& rb)
{
    // Each kind is routed to the matching typed writer, so the result buffer's code alone decides
    // the DXF form.
    int code = rb.restype;
    switch (groupValueKind(code)) {
    case GroupValueKind::String:
    case GroupValueKind::Unknown:
        return writeString(code, rb.resval.rstring);
    case GroupValueKind::Handle:
        // Handles travel as their text in result buffers.
        dxf::appendCode(m_out, code);
        // A null handle text is written as 0.
        dxf::appendText(m_out, rb.resval.rstring ? rb.resval.rstring : L"0");
        m_out.push_back('\n');
        return m_status;
    case GroupValueKind::Point:
        // Extended-data points go out as 1010/1020/1030, others as code, code+10, code+20.
        return writePoint3d(code, AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
    case GroupValueKind::Real:
        return writeDouble(code, rb.resval.rreal);
    case GroupValueKind::Int16:
    case GroupValueKind::Bool:
        return writeInt16(code, rb.resval.rint);
    case GroupValueKind::Int32:
        return writeInt32(code, rb.resval.rlong);
    case GroupValueKind::Int64:
        return writeInt64(code, rb.resval.rlong64);
    case GroupValueKind::Binary:
        // A negative length is written as no data.
        return writeBinaryChunk(code, rb.resval.rbinary.buf,
                                rb.resval.rbinary.clen > 0 ? static_cast<size_t>(rb.resval.rbinary.clen) : 0);
    }
    return m_status;
}

Acad::ErrorStatus DxfOutputFiler::writeXData(const resbuf* chain)
{
    // Item statuses are not checked one by one; the sticky status reports the first failure after
    // the whole chain is written.
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        writeResBuf(*rb);
    return m_status;
}
