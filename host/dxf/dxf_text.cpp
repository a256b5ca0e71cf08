/*
 * Turns DXF groups into text and back. The writers put code lines, numbers, hexadecimal handles
 * and UTF-8 text with caret escapes into a buffer or a string, and the parsers take trimmed
 * numbers and handles back. Tokenizer walks a file in memory two lines at a time, a code line then
 * a value line: the usual code line goes through a fast path, and anything else goes through a
 * slower one that also reports errors. layoutObject splits an object's groups into handle, 102
 * groups, owner, class data and extended data.
 */
#include "host/dxf/dxf_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <cstring>
#include <vector>

#include "host/db/handle.h"
#include "host/dxf/dxf_numbers.h"

namespace dxf {

namespace {
// Every code line of three columns, made once: "  0\n" to "999\n".
constexpr int kTabledCodes = 1000;
// Built at compile time: code 7 gives "  7\n", 42 gives " 42\n", 100 gives "100\n".
constexpr auto kCodeLines = [] {
    std::array<std::array<char, 4>, kTabledCodes> lines{};
    for (int code = 0; code < kTabledCodes; ++code)
        lines[static_cast<size_t>(code)] = {code >= 100 ? static_cast<char>('0' + code / 100) : ' ',
                                            code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ',
                                            static_cast<char>('0' + code % 10), '\n'};
    return lines;
}();
}  // namespace

char* writeCode(char* out, int code)
{
    // Codes 0 to 999 copy their four bytes from the table; every other code is formatted by
    // to_chars, so out needs kMaxCodeLine bytes.
    if (code >= 0 && code < kTabledCodes) {
        std::memcpy(out, kCodeLines[static_cast<size_t>(code)].data(), 4);
        return out + 4;
    }
    char* end = std::to_chars(out, out + kMaxCodeLine, code).ptr;
    size_t length = static_cast<size_t>(end - out);
    // Short results are right-aligned in three columns: -5 becomes " -5\n", while 1001 stays
    // "1001\n" with no padding.
    if (length < 3) {
        std::memmove(out + 3 - length, out, length);
        std::memset(out, ' ', 3 - length);
        end = out + 3;
    }
    *end = '\n';
    return end + 1;
}

void appendCode(std::string& out, int code)
{
    // kMaxCodeLine is enough here: the longest int text takes 11 characters, plus the line end.
    char buffer[kMaxCodeLine];
    out.append(buffer, static_cast<size_t>(writeCode(buffer, code) - buffer));
}

namespace {
// Text on its way out: bytes gather in a buffer on the stack and go out in a few appends, not
// byte by byte.
class TextLine {
public:
    explicit TextLine(std::string& out) : m_out(out) {}
    char* at() { return m_end; }
    void advance(char* end) { m_end = end; }
    void put(char c) { *m_end++ = c; }
    void flush()
    {
        // m_flushed keeps count of what has already gone out, so written() stays right across
        // flushes.
        m_flushed += static_cast<size_t>(m_end - m_buffer);
        m_out.append(m_buffer, static_cast<size_t>(m_end - m_buffer));
        m_end = m_buffer;
    }
    // Total bytes of this line so far, both those already appended and those still in the buffer.
    size_t written() const { return m_flushed + static_cast<size_t>(m_end - m_buffer); }

    // The text as UTF-8 with carets; returns its byte count. The end is kept in a local: stores
    // of characters might otherwise be taken to change it.
    size_t encode(const wchar_t* text)
    {
        const size_t start = written();
        char* q = m_end;
        // A character takes at most four bytes (UTF-8) or two (caret form). A check at q <= full
        // therefore leaves one byte for the line end that appendTextGroup puts after encode.
        char* const full = std::end(m_buffer) - 5;  // room for the longest character and a line end
        for (const wchar_t* p = text; *p; ++p) {
            if (q > full) {
                m_end = q;
                flush();
                q = m_end;
            }
            uint32_t c = static_cast<uint32_t>(*p);
            // Unsigned arithmetic: c - 0x20 < 0x60 holds only for 0x20 to 0x7F, since smaller
            // values wrap to huge ones; 'A' gives 0x21.
            if (c - 0x20 < 0x60 && c != '^') {
                *q++ = static_cast<char>(c);  // printable ASCII, the rule
                continue;
            }
            // Control characters go out as a caret and c + 64: a line feed (10) becomes "^J", NUL
            // becomes "^@".
            if (c < 0x20) {
                *q++ = '^';
                *q++ = static_cast<char>(c + 64);
                continue;
            }
            if (c == '^') {
                *q++ = '^';
                *q++ = ' ';
                continue;
            }
            // Each surrogate code unit becomes U+FFFD, whether it is paired or not.
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                c = 0xFFFD;  // not a character: the replacement character stands for it
            // é (U+00E9) gives C3 A9; € (U+20AC) gives E2 82 AC.
            if (c < 0x800) {
                *q++ = static_cast<char>(0xC0 | (c >> 6));
                *q++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                *q++ = static_cast<char>(0xE0 | (c >> 12));
                *q++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *q++ = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                *q++ = static_cast<char>(0xF0 | (c >> 18));
                *q++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                *q++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *q++ = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        m_end = q;
        // The count covers every value byte written, flushed or not.
        return written() - start;
    }

private:
    std::string& m_out;
    char m_buffer[256];
    char* m_end = m_buffer;
    size_t m_flushed = 0;
};
}  // namespace

size_t appendText(std::string& out, const wchar_t* text)
{
    // Null text appends nothing and counts zero.
    if (!text)
        return 0;
    TextLine line(out);
    size_t length = line.encode(text);
    line.flush();
    return length;
}

size_t appendTextGroup(std::string& out, int code, const wchar_t* text)
{
    TextLine line(out);
    // The code line is written straight into the buffer, so a short group goes out in one append.
    line.advance(writeCode(line.at(), code));
    // Null text gives an empty value line: the code line, then a bare line end.
    size_t length = text ? line.encode(text) : 0;
    line.put('\n');
    line.flush();
    return length;
}

void decodeText(std::string_view value, std::wstring& out)
{
    // Plain ASCII, the rule, is copied as it is; the first other byte hands over to the decoder.
    out.resize(value.size());
    // The fast path stops at the first byte of 0x80 or above, or at a caret; the rest is decoded
    // one character at a time below.
    size_t plain = 0;
    for (; plain < value.size(); ++plain) {
        unsigned char c = static_cast<unsigned char>(value[plain]);
        if (c >= 0x80 || c == '^')
            break;
        out[plain] = static_cast<wchar_t>(c);
    }
    out.resize(plain);
    const auto* p = reinterpret_cast<const unsigned char*>(value.data()) + plain;
    const auto* end = reinterpret_cast<const unsigned char*>(value.data()) + value.size();
    while (p < end) {
        unsigned char c = *p;
        // "^ " gives a caret, and '^' followed by '@' to '_' gives code 0 to 31. A caret at the
        // end, or followed by anything else, falls through and is kept as a plain caret.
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
        // extra counts continuation bytes from the lead byte. A stray continuation byte (10xxxxxx)
        // or F8 to FF gives -1, and that byte then reads as Latin-1.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        uint32_t code = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // end - p > extra makes sure every continuation byte lies inside value before any is read.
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
            // Only the lead byte is taken; the bytes after it are decoded afresh, so E9 41 gives
            // "éA".
            out.push_back(static_cast<wchar_t>(c));  // Latin-1
            ++p;
        }
    }
}

char* writeDouble(char* out, double value, int precision)
{
    if (precision < 0)
        return formatShortest(out, value);
    // Precision is capped at 16. A fixed form too long for kMaxNumberText fails, as 1e300 with 16
    // decimals needs over 300 characters, and then the shortest form is written.
    auto r = std::to_chars(out, out + kMaxNumberText, value, std::chars_format::fixed, precision > 16 ? 16 : precision);
    return r.ec == std::errc() ? r.ptr : formatShortest(out, value);
}

// 20 bytes hold the longest int64, "-9223372036854775808".
char* writeInt(char* out, int64_t value) { return std::to_chars(out, out + 20, value).ptr; }

char* writeHandle(char* out, uint64_t handle)
{
    // At most 16 hexadecimal digits, made uppercase: 255 gives "FF".
    char* end = std::to_chars(out, out + 16, handle, 16).ptr;
    for (char* p = out; p < end; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    return end;
}

std::string handleText(uint64_t handle)
{
    char text[kMaxNumberText];
    return std::string(text, writeHandle(text, handle));
}

bool parseDouble(std::string_view text, double& value)
{
    text = trim(text);
    // One leading '+' is dropped before the number reaches readDouble; a lone "+" leaves nothing,
    // which is false.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    return readDouble(text.data(), text.data() + text.size(), value);
}

bool parseInt(std::string_view text, int64_t& value)
{
    text = trim(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be the number: "12x" and values outside int64 give false.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseHandle(std::string_view text, uint64_t& handle)
{
    text = trim(text);
    // More than 16 hexadecimal digits cannot fit 64 bits.
    if (text.empty() || text.size() > 16)
        return false;
    // By hand: the library's general conversion costs several times as much for these few digits.
    uint64_t value = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        unsigned c = static_cast<unsigned char>(text[i]);
        // c | 0x20 makes letters lowercase, and unsigned wraparound sends characters below '0' or
        // 'a' past the limits: 'B' gives 11, and 'G' gives 16, which stops the loop.
        unsigned digit = c - '0' <= 9 ? c - '0' : (c | 0x20) - 'a' <= 5 ? (c | 0x20) - 'a' + 10 : 16;
        if (digit > 15)
            break;
        value = value << 4 | digit;
    }
    // handle is set even when the result is false: "12G" stores 0x12 and returns false, and so
    // does a value at or above AcDbHandle::kLimit.
    if (i > 0)
        handle = value;  // as std::from_chars, which keeps the number before a stray character
    return i == text.size() && value < AcDbHandle::kLimit;
}

Tokenizer::Tokenizer(const char* data, size_t size) : m_data(data), m_size(size)
{
    // Only the starting position moves; m_line stays 0, so the first real line is still numbered
    // 1.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;  // a byte-order mark
}

inline bool Tokenizer::readLine(std::string_view& line)
{
    if (m_pos >= m_size)
        return false;
    const char* start = m_data + m_pos;
    const void* nl = std::memchr(start, '\n', m_size - m_pos);
    // A last line with no line end runs to the end of the data; a trailing carriage return is
    // stripped, so CRLF files read like LF files.
    size_t length = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : m_size - m_pos;
    m_pos += length + (nl ? 1 : 0);
    if (length > 0 && start[length - 1] == '\r')
        --length;
    line = std::string_view(start, length);
    // m_line counts lines read, so afterwards it is the number of the line just read.
    ++m_line;
    return true;
}

inline bool Tokenizer::quickCodeLine(int& code)
{
    // The usual code line: blanks, one to five digits, the line end, in at most eight bytes.
    const char* p = m_data + m_pos;
    // Only eight bytes are looked at: "  0\r\n" fits, but a code padded with more blanks goes the
    // general way.
    const char* limit = p + std::min<size_t>(m_size - m_pos, 8);
    while (p < limit && *p == ' ')
        ++p;
    const char* digits = p;
    int value = 0;
    for (unsigned d; p < limit && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p)
        value = value * 10 + static_cast<int>(d);
    // A sign, no digits, six or more digits, or a value over 32767 leave m_pos unchanged, so
    // generalCodeLine reads the same line again.
    if (p == digits || p - digits > 5 || value > 32767)
        return false;
    if (p < limit && *p == '\r')
        ++p;
    // A code line with no line end before the limit, such as one last in the file, also goes the
    // general way.
    if (p == limit || *p != '\n')
        return false;
    m_pos = static_cast<size_t>(p + 1 - m_data);
    ++m_line;
    code = value;
    return true;
}

bool Tokenizer::generalCodeLine(int& code)
{
    // Blanks around, a sign, leading zeros, or a line that is not a code at all.
    std::string_view codeLine;
    // readLine cannot fail here, since next has already checked that data remain.
    readLine(codeLine);
    int64_t number = 0;
    if (!parseInt(codeLine, number) || number < -32768 || number > 32767) {
        // At most 40 bytes of the bad line are shown, with control and non-ASCII bytes as '?', so
        // the message stays one printable line.
        std::string shown(codeLine.substr(0, 40));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '?';
        // Once set, m_error makes every later next return false.
        m_error = "line " + std::to_string(m_line) + ": \"" + shown + "\" is not a group code";
        return false;
    }
    code = static_cast<int>(number);
    return true;
}

bool Tokenizer::truncatedAfter(int code)
{
    m_error = "line " + std::to_string(m_line) + ": the file ends after group code " + std::to_string(code) +
              " without its value: it is truncated";
    return false;
}

bool Tokenizer::next(Group& group)
{
    if (!m_error.empty() || m_pos >= m_size)
        return false;
    int code = 0;
    if (!quickCodeLine(code) && !generalCodeLine(code))
        return false;
    // The group's line is its code line, taken before the value line is read.
    group.line = m_line;
    std::string_view valueLine;
    if (!readLine(valueLine))
        return truncatedAfter(code);
    group.code = code;
    // The value is untrimmed and points into the data, so it is valid only while the data are.
    group.value = valueLine;
    return true;
}

}  // namespace dxf

namespace dxf {

ObjectLayout layoutObject(const Group* g, size_t n)
{
    ObjectLayout layout;
    std::vector<uint64_t> reactors;
    size_t i = 0;
    while (i < n) {
        int code = g[i].code;
        // Only the first 5 or 105 is the handle; a second one matches no branch and so ends the
        // scan, starting the data there.
        if ((code == 5 || code == 105) && !layout.hasHandle) {
            layout.hasHandle = true;
            // The first bad handle is recorded with its line; the handle keeps what parseHandle
            // left in it.
            if (!parseHandle(g[i].value, layout.handle) && !layout.badHandle) {
                layout.badHandle = true;
                layout.badLine = g[i].line;
            }
            ++i;
        } else if (code == 102) {
            std::string_view name = trim(g[i].value);
            // "{ACAD_REACTORS" is the only 102 group kept; any other, such as an extension
            // dictionary, marks the object foreign.
            bool reactorGroup = name == "{ACAD_REACTORS";
            if (!reactorGroup)
                layout.foreign = true;
            ++i;
            // The group runs to its closing "}". Without one, it takes every remaining group.
            // Inside a reactor group, anything but a 330 with a valid handle marks the object
            // foreign.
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
            // An owner that is not a handle reads as 0.
            if (!parseHandle(g[i].value, layout.owner))
                layout.owner = 0;
            ++i;
        } else if (code == 999) {
            ++i;
        } else {
            break;
        }
    }
    // Reactors are checked only after the whole scan, because the owner may come after them. With
    // owner 1F, reactors {1F} stay silent and {1F, 2A} mark foreign; with no owner, any nonzero
    // reactor does.
    for (uint64_t r : reactors)
        if (r != layout.owner)
            layout.foreign = true;
    layout.dataStart = i;
    size_t x = i;
    // Extended data start at the first group whose code is 1000 or above; with none, xdataStart is
    // n.
    while (x < n && g[x].code < 1000)
        ++x;
    layout.xdataStart = x;
    return layout;
}

}  // namespace dxf
