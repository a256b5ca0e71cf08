/*
 * Hands the parsed DXF groups of one object back through the filer interface as result buffers,
 * keeping a read position, the last item read for pushBackItem, and a sticky status. readResBuf
 * decodes each group by the kind its code implies and gathers a point's y and z groups into the
 * same buffer. atSubclassData steps over a matching 100 marker. readXData copies the buffers into
 * a newly allocated chain. The first value that fails to parse sets eBadDxfSequence and a message,
 * and every later read returns that status without moving.
 */
#include "host/dxf/dxf_input_filer.h"

#include <cstring>
#include <optional>

#include "host/dxf/dxf_hex.h"
#include "host/ut/resbuf.h"
#include "host/ut/strings.h"

// Whitespace around the digits is trimmed first. An odd count fails before any decoding, and an
// empty text gives true with no bytes. out is cleared on failure because readHex leaves a partial
// prefix in it.
bool cadhostDecodeDxfBinary(std::string_view text, std::vector<unsigned char>& out)
{
    text = dxf::trim(text);
    out.clear();
    if (text.size() % 2)
        return false;
    out.resize(text.size() / 2);
    if (!dxf::readHex(text.data(), text.size(), out.data())) {
        out.clear();
        return false;
    }
    return true;
}

// Only the first failure is recorded, so the message names the cause rather than later fallout.
// The shown value is cut to 40 bytes, with control characters replaced by '?'.
Acad::ErrorStatus DxfInputFiler::fail(const dxf::Group& g, const char* kind)
{
    if (m_status == Acad::eOk) {
        m_status = Acad::eBadDxfSequence;
        std::string shown(g.value.substr(0, 40));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20)
                c = '?';
        m_error = "group " + std::to_string(g.code) + ": \"" + shown + "\" is not " + kind;
        m_errorLine = g.line + 1;
    }
    return m_status;
}

Acad::ErrorStatus DxfInputFiler::readResBuf(resbuf* rb)
{
    // The status is sticky: once a value has failed, nothing more is read.
    if (m_status != Acad::eOk)
        return m_status;
    if (m_pos >= m_count)
        return Acad::eEndOfFile;  // the end of the object's data: the filer status stays eOk
    // Remembered so pushBackItem can step back to this group. For a point this is its x group, so
    // a pushed-back point is read again whole.
    m_lastItem = m_pos;
    const dxf::Group& g = m_groups[m_pos++];
    rb->rbnext = nullptr;
    rb->restype = static_cast<short>(g.code);
    switch (groupValueKind(g.code)) {
    case GroupValueKind::String:
    case GroupValueKind::Handle:
    case GroupValueKind::Unknown:
        dxf::decodeText(g.value, m_text);
        // Points into m_text, which the next string read overwrites.
        rb->resval.rstring = m_text.data();
        return Acad::eOk;
    case GroupValueKind::Real:
        if (!dxf::parseDouble(g.value, rb->resval.rreal))
            return fail(g, "a number");
        return Acad::eOk;
    case GroupValueKind::Point: {
        double xyz[3] = {0, 0, 0};
        if (!dxf::parseDouble(g.value, xyz[0]))
            return fail(g, "a number");
        // The y and z of a point follow as code+10 and code+20; a 2D point has no z.
        for (int axis = 1; axis <= 2 && m_pos < m_count && m_groups[m_pos].code == g.code + 10 * axis; ++axis) {
            if (!dxf::parseDouble(m_groups[m_pos].value, xyz[axis]))
                return fail(m_groups[m_pos], "a number");
            ++m_pos;
        }
        // Example: groups 10, 20 and 30 fill x, y and z, and the position moves past all three.
        // Groups 10 and 20 followed by 40 leave z at 0 and stop at the 40.
        rb->resval.rpoint[0] = xyz[0];
        rb->resval.rpoint[1] = xyz[1];
        rb->resval.rpoint[2] = xyz[2];
        return Acad::eOk;
    }
    case GroupValueKind::Int16:
    case GroupValueKind::Bool: {
        int64_t v = 0;
        // Values up to 65535 are accepted so that unsigned 16-bit values pass; the cast keeps
        // their low 16 bits. The 32-bit case below does the same with UINT32_MAX.
        if (!dxf::parseInt(g.value, v) || v < -32768 || v > 65535)
            return fail(g, "a 16-bit integer");
        rb->resval.rint = static_cast<short>(v);
        return Acad::eOk;
    }
    case GroupValueKind::Int32: {
        int64_t v = 0;
        if (!dxf::parseInt(g.value, v) || v < INT32_MIN || v > UINT32_MAX)
            return fail(g, "a 32-bit integer");
        rb->resval.rlong = static_cast<int32_t>(v);
        return Acad::eOk;
    }
    case GroupValueKind::Int64: {
        int64_t v = 0;
        if (!dxf::parseInt(g.value, v))
            return fail(g, "a 64-bit integer");
        rb->resval.rlong64 = v;
        return Acad::eOk;
    }
    case GroupValueKind::Binary:
        // clen is a 16-bit count, hence the 32767-byte limit.
        if (!cadhostDecodeDxfBinary(g.value, m_binary) || m_binary.size() > 32767)
            return fail(g, "hexadecimal binary data");
        rb->resval.rbinary.clen = static_cast<int16_t>(m_binary.size());
        rb->resval.rbinary.buf = m_binary.data();
        return Acad::eOk;
    }
    return Acad::eOk;
}

// Only one step back: it returns to the last item read or marker matched, no further.
void DxfInputFiler::pushBackItem() { m_pos = m_lastItem; }

namespace {
// Whether a marker's text is the name as DXF writes it: printable ASCII compares byte for byte,
// and null answers that the name holds other characters and must be encoded first.
std::optional<bool> plainNameMatches(std::string_view text, const wchar_t* name)
{
    size_t i = 0;
    // Example: the name AcDbLine against the text AcDbLine matches. Against AcDbLineX the loop
    // ends at i 8 with 9 bytes of text, so the result is false.
    for (; name[i]; ++i) {
        wchar_t c = name[i];
        if (c < 0x20 || c >= 0x80 || c == L'^')
            return std::nullopt;
        if (i >= text.size() || text[i] != static_cast<char>(c))
            return false;
    }
    return i == text.size();
}
}  // namespace

bool DxfInputFiler::atSubclassData(const wchar_t* subClassName)
{
    if (m_pos >= m_count || m_groups[m_pos].code != 100 || !subClassName)
        return false;
    std::string_view text = dxf::trim(m_groups[m_pos].value);
    std::optional<bool> matches = plainNameMatches(text, subClassName);
    // Only names with other characters pay for encoding through dxf::appendText; the encoded name
    // is compared whole with the trimmed text.
    if (!matches) {
        m_nameUtf8.clear();
        dxf::appendText(m_nameUtf8, subClassName);
        matches = text == m_nameUtf8;
    }
    if (!*matches)
        return false;
    // Setting m_lastItem lets pushBackItem undo a matched marker.
    m_lastItem = m_pos;
    ++m_pos;
    return true;
}

resbuf* DxfInputFiler::readXData()
{
    resbuf* head = nullptr;
    resbuf** tail = &head;
    resbuf rb;
    // Loops until readResBuf returns anything but eOk: eEndOfFile at the end of the groups, or the
    // failure status.
    while (readResBuf(&rb) == Acad::eOk) {
        // Each value is copied, because the texts and binary data that readResBuf hands out belong
        // to the filer and are reused on the next read.
        resbuf* item = acutNewRb(rb.restype);
        switch (groupValueKind(rb.restype)) {
        case GroupValueKind::Unknown:
            acutRelRb(item);
            acutRelRb(head);
            // A code with no known kind cannot be extended data, so the chain built so far is
            // released and the status is set.
            fail(m_groups[m_lastItem], "an extended-data group");
            return nullptr;
        case GroupValueKind::String:
        case GroupValueKind::Handle:
            acutNewString(rb.resval.rstring, item->resval.rstring);
            break;
        case GroupValueKind::Binary:
            item->resval.rbinary.clen = rb.resval.rbinary.clen;
            item->resval.rbinary.buf = rb.resval.rbinary.clen ? new unsigned char[rb.resval.rbinary.clen] : nullptr;
            if (rb.resval.rbinary.clen)
                std::memcpy(item->resval.rbinary.buf, rb.resval.rbinary.buf, static_cast<size_t>(rb.resval.rbinary.clen));
            break;
        default:
            item->resval = rb.resval;
            break;
        }
        *tail = item;
        // tail always addresses the link the next item goes into, which keeps the chain in read
        // order without walking it.
        tail = &item->rbnext;
    }
    // A parse failure midway drops the whole chain rather than returning part of it.
    if (m_status != Acad::eOk) {
        acutRelRb(head);
        return nullptr;
    }
    return head;
}
