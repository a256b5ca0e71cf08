/*
 * Converts DXF text to and from its file form and splits a file into groups. The writers append
 * one line each: codes right-aligned, UTF-8 texts with escapes, doubles, integers and upper-case
 * hex handles. The parsers undo these. Tokenizer yields code and value pairs with line numbers and
 * a sticky error. layoutObject separates an object's leading groups from its data and extended
 * data.
 */
#include "host/filer/dxf_text.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace dxf {

// A code shorter than three characters is padded on the left, so 5 becomes "  5"; 1000 keeps its
// own width.
void appendCode(std::string& out, int code)
{
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, code);
    size_t length = static_cast<size_t>(end - buffer);
    if (length < 3)
        out.append(3 - length, ' ');
    out.append(buffer, length);
    out.push_back('\n');
}

// Returns the bytes appended. A control character becomes a caret followed by the character 64
// above it, so a line feed (10) becomes "^J". A caret becomes "^ ". As a result no value holds a
// line break. Other characters are written as UTF-8; for example, U+00E9 becomes the bytes C3 A9.
size_t appendText(std::string& out, const wchar_t* text)
{
    size_t start = out.size();
    if (!text)
        return 0;
    for (const wchar_t* p = text; *p; ++p) {
        uint32_t c = static_cast<uint32_t>(*p);
        if (c < 0x80) {
            if (c < 0x20) {
                out.push_back('^');
                out.push_back(static_cast<char>(c + 64));
            } else if (c == '^') {
                out.push_back('^');
                out.push_back(' ');
            } else {
                out.push_back(static_cast<char>(c));
            }
            continue;
        }
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;  // not a character: the replacement character stands for it
        if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out.size() - start;
}

// Never fails. A caret followed by a space or by a byte from 64 to 95 is one character, and any
// other caret stays as it is. A byte that does not start valid UTF-8 is taken as a Latin-1
// character.
void decodeText(std::string_view value, std::wstring& out)
{
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(value.data());
    const auto* end = p + value.size();
    while (p < end) {
        unsigned char c = *p;
        if (c == '^' && p + 1 < end) {
            unsigned char n = p[1];
            if (n == ' ') {
                out.push_back(L'^');
                p += 2;
                continue;
            }
            if (n >= 64 && n < 96) {
                out.push_back(static_cast<wchar_t>(n - 64));
                p += 2;
                continue;
            }
        }
        if (c < 0x80) {
            out.push_back(static_cast<wchar_t>(c));
            ++p;
            continue;
        }
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        uint32_t code = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The whole sequence must lie in the value. For example, a lone E9 before 'x' expects two
        // continuation bytes, finds that 'x' is not one, and gives U+00E9.
        bool ok = extra > 0 && end - p > extra;
        for (int i = 1; ok && i <= extra; ++i) {
            ok = (p[i] & 0xC0) == 0x80;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last character are not UTF-8.
        ok = ok && !(extra == 1 && code < 0x80) && !(extra == 2 && code < 0x800) && !(extra == 3 && code < 0x10000) &&
             code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (ok) {
            out.push_back(static_cast<wchar_t>(code));
            p += extra + 1;
        } else {
            out.push_back(static_cast<wchar_t>(c));  // Latin-1
            ++p;
        }
    }
}

// A negative precision gives the shortest text that reads back exactly; otherwise the number is
// written in fixed notation with at most 16 decimals.
void appendDouble(std::string& out, double value, int precision)
{
    char buffer[64];
    std::to_chars_result r;
    if (precision < 0)
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision > 16 ? 16 : precision);
    // Fixed notation of a value such as 1e300 does not fit in 64 bytes, so the shortest form is
    // written instead.
    if (r.ec != std::errc()) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    out.append(buffer, static_cast<size_t>(r.ptr - buffer));
    out.push_back('\n');
}

void appendInt(std::string& out, int64_t value)
{
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(r.ptr - buffer));
    out.push_back('\n');
}

// Handles are written as hexadecimal without leading zeros; for example, 42 becomes "2A".
void appendHandle(std::string& out, uint64_t handle)
{
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, handle, 16);
    for (char* p = buffer; p < r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    out.append(buffer, static_cast<size_t>(r.ptr - buffer));
    out.push_back('\n');
}

std::string handleText(uint64_t handle)
{
    std::string out;
    appendHandle(out, handle);
    out.pop_back();
    return out;
}

// Spaces, tabs and carriage returns are stripped, so padded codes and CRLF lines parse.
std::string_view trim(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r'))
        --e;
    return text.substr(b, e - b);
}

// std::from_chars rejects a leading plus, so one is dropped. The whole trimmed text must parse, so
// "1.5x" or an empty value fails.
bool parseDouble(std::string_view text, double& value)
{
    text = trim(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseInt(std::string_view text, int64_t& value)
{
    text = trim(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseHandle(std::string_view text, uint64_t& handle)
{
    text = trim(text);
    // More than 16 hex digits cannot fit in 64 bits.
    if (text.empty() || text.size() > 16)
        return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), handle, 16);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

Tokenizer::Tokenizer(const char* data, size_t size) : m_data(data), m_size(size)
{
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;  // a byte-order mark
}

// Returns a line without its line feed or a carriage return before it; the last line needs no line
// feed. Each call advances the line count.
bool Tokenizer::readLine(std::string_view& line)
{
    if (m_pos >= m_size)
        return false;
    const char* start = m_data + m_pos;
    const void* nl = std::memchr(start, '\n', m_size - m_pos);
    size_t length = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : m_size - m_pos;
    m_pos += length + (nl ? 1 : 0);
    if (length > 0 && start[length - 1] == '\r')
        --length;
    line = std::string_view(start, length);
    ++m_line;
    return true;
}

bool Tokenizer::next(Group& group)
{
    // Once an error is set, every later call fails; false with an empty error is the clean end of
    // the data.
    if (!m_error.empty())
        return false;
    std::string_view codeLine, valueLine;
    if (!readLine(codeLine))
        return false;
    group.line = m_line;
    int64_t code = 0;
    if (!parseInt(codeLine, code) || code < -32768 || code > 32767) {
        // Only 40 bytes of the line are quoted, with non-printable bytes shown as '?', so the
        // message stays on one readable line.
        std::string shown(codeLine.substr(0, 40));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '?';
        m_error = "line " + std::to_string(m_line) + ": \"" + shown + "\" is not a group code";
        return false;
    }
    if (!readLine(valueLine)) {
        m_error = "line " + std::to_string(m_line) + ": the file ends after group code " + std::to_string(code) +
                  " without its value: it is truncated";
        return false;
    }
    group.code = static_cast<int>(code);
    // The value views the tokenizer's buffer and lives only as long as that buffer does.
    group.value = valueLine;
    return true;
}

}  // namespace dxf

namespace dxf {

// The first 5 or 105 is the handle and the first 330 is the owner; 102 brace groups and 999
// comments are skipped. Any other code, or a second handle or owner, ends the scan.
ObjectLayout layoutObject(const Group* g, size_t n)
{
    ObjectLayout layout;
    std::vector<uint64_t> reactors;
    size_t i = 0;
    while (i < n) {
        int code = g[i].code;
        if ((code == 5 || code == 105) && !layout.hasHandle) {
            layout.hasHandle = true;
            if (!parseHandle(g[i].value, layout.handle) && !layout.badHandle) {
                layout.badHandle = true;
                layout.badLine = g[i].line;
            }
            ++i;
        } else if (code == 102) {
            // Only an {ACAD_REACTORS group of 330 handles is understood; any other group or item
            // marks the object foreign.
            std::string_view name = trim(g[i].value);
            bool reactorGroup = name == "{ACAD_REACTORS";
            if (!reactorGroup)
                layout.foreign = true;
            ++i;
            while (i < n && !(g[i].code == 102 && trim(g[i].value) == "}")) {
                uint64_t h = 0;
                if (reactorGroup && g[i].code == 330 && parseHandle(g[i].value, h))
                    reactors.push_back(h);
                else if (reactorGroup)
                    layout.foreign = true;
                ++i;
            }
            if (i < n)
                ++i;  // the closing brace
        } else if (code == 330 && !layout.hasOwner) {
            layout.hasOwner = true;
            if (!parseHandle(g[i].value, layout.owner))
                layout.owner = 0;
            ++i;
        } else if (code == 999) {
            ++i;
        } else {
            break;
        }
    }
    // For example, 5/1A, 102/{ACAD_REACTORS, 330/1F, 102/}, 330/1F, 100/... gives owner 0x1F, is
    // not foreign, and sets dataStart to 5.
    for (uint64_t r : reactors)
        if (r != layout.owner)
            layout.foreign = true;
    layout.dataStart = i;
    // xdataStart is n when there is no extended data.
    size_t x = i;
    while (x < n && g[x].code < 1000)
        ++x;
    layout.xdataStart = x;
    return layout;
}

}  // namespace dxf
