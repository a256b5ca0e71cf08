/*
 * Converts a text DXF document older than AC1021 from the code page in its header to UTF-8.
 * headerFacts reads the version and code page first. If any byte is 0x80 or above, or any \U+ or
 * \M+ escape appears, the document is then handled line by line. Lines with high bytes go through
 * iconv, and lines with a backslash then have their escapes decoded. iconv handles are owned by
 * unique_ptr so that every path closes them.
 */
#include "host/dxf/dxf_code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "host/dxf/dxf_hex.h"
#include "host/dxf/dxf_text.h"
#include "host/ut/wide_format.h"

namespace dxf {
namespace {

// The iconv name of a DXF code page: ANSI_1252 and DOS850 are Windows and DOS code pages.
std::string iconvName(std::string_view codePage)
{
    // Upper-cases by hand, ASCII letters only. For example, ansi_1252 becomes CP1252, DOS850
    // becomes CP850, ISO8859-1 becomes ISO-8859-1, and any other name passes through upper-cased.
    std::string name;
    for (char c : codePage)
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (name.rfind("ANSI_", 0) == 0)
        return "CP" + name.substr(5);
    if (name.rfind("DOS", 0) == 0)
        return "CP" + name.substr(3);
    if (name.rfind("ISO8859-", 0) == 0)
        return "ISO-8859-" + name.substr(8);
    return name;
}

// The code pages of \M+n escapes.
const char* escapeCodePage(char n)
{
    // The digit after \M+ chooses the code page; any other digit gives null, and the escape is
    // then left as it is.
    switch (n) {
    case '1': return "CP932";
    case '2': return "CP950";
    case '3': return "CP949";
    case '4': return "JOHAB";
    case '5': return "CP936";
    default: return nullptr;
    }
}

void appendUtf8(std::string& out, char32_t c)
{
    const wchar_t wide = static_cast<wchar_t>(c);
    // Goes through a one-character wide string; the values passed here need at most four hex
    // digits or a single byte.
    out += cadhostToUtf8(std::wstring_view(&wide, 1));
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter open(const char* from)
{
    iconv_t cd = iconv_open("UTF-8", from);
    // iconv_open reports failure as (iconv_t)-1, which becomes a null Converter so callers can
    // test it like a pointer.
    return Converter(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// Bytes of a code page to UTF-8. A byte the code page leaves undefined stays the character of
// the same number, so that nothing is lost.
void convert(void* cd, std::string_view bytes, std::string& out)
{
    auto* handle = static_cast<iconv_t>(cd);
    // Calling iconv with all nulls resets the shift state, so one text's state never carries into
    // the next.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[256];
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        // Output goes through a 256-byte buffer; E2BIG only means the buffer filled, and the loop
        // runs again with whatever input is left.
        size_t rc = iconv(handle, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<size_t>(to - buffer));
        // Any other failure stops at the offending byte. It is passed on as the code point of the
        // same number (0x81 becomes U+0081) and skipped, and the state is reset before converting
        // the rest.
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            appendUtf8(out, static_cast<unsigned char>(*in));
            ++in;
            --inLeft;
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

bool hexAt(std::string_view s, size_t at, size_t count, uint32_t& value)
{
    // False when the digits run past the end or any one of them is not hex; value is then not to
    // be used.
    if (at + count > s.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        int d = hexDigitValue(s[at + i]);
        if (d < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

// One line of UTF-8 with its escapes decoded; an escape that does not decode stays as it is.
void decodeEscapes(std::string_view line, std::string& out)
{
    for (size_t i = 0; i < line.size();) {
        uint32_t value = 0;
        // Surrogate values D800–DFFF are not characters on their own, so such an escape is kept as
        // text.
        if (line.compare(i, 3, "\\U+") == 0 && hexAt(line, i + 3, 4, value) && !(value >= 0xD800 && value < 0xE000)) {
            appendUtf8(out, value);
            i += 7;
        } else if (line.compare(i, 3, "\\M+") == 0 && i + 4 < line.size() && escapeCodePage(line[i + 3]) &&
                   hexAt(line, i + 4, 4, value)) {
            Converter cd = open(escapeCodePage(line[i + 3]));
            // The four digits form two bytes, high first. For example, \M+182A0 gives the bytes
            // 0x82 0xA0, converted as CP932.
            char bytes[2] = {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
            if (cd)
                convert(cd.get(), std::string_view(bytes, 2), out);
            else
                out.append(line.substr(i, 8));
            i += 8;
        } else {
            out += line[i++];
        }
    }
}

// $ACADVER and $DWGCODEPAGE from the header, read before anything is decoded (both ASCII).
void headerFacts(std::string_view text, std::string& version, std::string& codePage)
{
    Tokenizer tokens(text.data(), text.size());
    std::string_view variable;
    for (Group g; tokens.next(g);) {
        // Reading stops at the first ENDSEC, which closes the header, so the rest of the document
        // is not tokenized.
        if (g.code == 0 && trim(g.value) == "ENDSEC")
            return;
        // Code 9 names a variable, and the next group holds its value.
        if (g.code == 9)
            variable = trim(g.value);
        else if (variable == "$ACADVER")
            version = trim(g.value);
        else if (variable == "$DWGCODEPAGE")
            codePage = trim(g.value);
    }
}

}  // namespace

bool documentToUtf8(std::string_view text, std::string& out, std::string& problem)
{
    std::string version, codePage;
    headerFacts(text, version, codePage);
    // AC1021 and later are UTF-8; a file without a version is taken as the oldest.
    if (version.size() == 6 && version.rfind("AC", 0) == 0 && version >= "AC1021")
        return false;
    bool needed = false;
    // Stops at the first byte or escape that needs work; a document that is pure ASCII without
    // escapes is reported unchanged.
    for (size_t i = 0; i < text.size() && !needed; ++i)
        needed = static_cast<unsigned char>(text[i]) >= 0x80 ||
                 (text[i] == '\\' && (text.compare(i, 3, "\\U+") == 0 || text.compare(i, 3, "\\M+") == 0));
    if (!needed)
        return false;
    if (codePage.empty())
        codePage = "ANSI_1252";
    Converter cd = open(iconvName(codePage).c_str());
    if (!cd) {
        // The name is cut to 40 characters so a long header value cannot swell the message.
        problem = "line 1: code page " + codePage.substr(0, 40) + " is not one this system converts";
        return false;
    }
    out.clear();
    out.reserve(text.size() + text.size() / 8);
    std::string line;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // Each line keeps its newline; the final line may have none.
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view raw = text.substr(at, end - at);
        at = end;
        bool high = false, escape = false;
        for (char c : raw) {
            high = high || static_cast<unsigned char>(c) >= 0x80;
            escape = escape || c == '\\';
        }
        // Lines of plain ASCII without a backslash are copied as they are, which skips both
        // conversions.
        if (!high && !escape) {
            out.append(raw);
            continue;
        }
        line.clear();
        // The code page is converted before escapes are decoded, because decoded escapes are
        // already UTF-8 and would be converted a second time if the order were reversed.
        if (high)
            convert(cd.get(), raw, line);
        else
            line.assign(raw);
        if (escape)
            decodeEscapes(line, out);
        else
            out.append(line);
    }
    return true;
}

}  // namespace dxf
