#include "host/entities/text_codes.h"

#include <cwctype>

#include "host/ut/wide_format.h"

namespace entities {
namespace {

constexpr wchar_t kDiameter = L'\u2300', kDegree = L'\u00b0', kPlusMinus = L'\u00b1';

// Codes that carry a value up to their ';': font, height, colour, tracking, oblique, width,
// alignment, paragraph.
constexpr std::wstring_view kValueCodes = L"fFHCcTQWAp";
// Toggles of underline, overline and strike-through.
constexpr std::wstring_view kToggles = L"LlOoKk";

int hexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    c = static_cast<wchar_t>(std::towlower(c));
    return c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
}

// A %% code at s[i]: appends what it shows and answers how many characters it took.
size_t percentCode(std::wstring_view s, size_t i, std::wstring& out)
{
    if (i + 2 >= s.size() || s[i + 1] != L'%') {
        out += s[i];
        return 1;
    }
    switch (std::towlower(s[i + 2])) {
    case L'c': out += kDiameter; return 3;
    case L'd': out += kDegree; return 3;
    case L'p': out += kPlusMinus; return 3;
    case L'u':
    case L'o': return 3;
    case L'%': out += L'%'; return 3;
    default: break;
    }
    size_t digits = 0;
    unsigned code = 0;
    while (digits < 3 && i + 2 + digits < s.size() && std::iswdigit(s[i + 2 + digits]))
        code = code * 10 + (s[i + 2 + digits++] - L'0');
    if (digits == 3 && code > 0) {
        out += static_cast<wchar_t>(code);
        return 5;
    }
    out += L"%%";  // not a code: shown as written
    return 2;
}

// \U+XXXX at s[i]: appends the character and answers 7, or 0 when it is not one.
size_t unicodeCode(std::wstring_view s, size_t i, std::wstring& out)
{
    if (i + 7 > s.size() || (s[i + 1] != L'U' && s[i + 1] != L'u') || s[i + 2] != L'+')
        return 0;
    unsigned code = 0;
    for (size_t k = 3; k < 7; ++k) {
        int d = hexDigit(s[i + k]);
        if (d < 0)
            return 0;
        code = code * 16 + static_cast<unsigned>(d);
    }
    if (code != 0 && (code < 0xd800 || code > 0xdfff))
        out += static_cast<wchar_t>(code);
    return 7;
}

// The characters of a one-line text, appended.
void appendPlain(std::wstring_view s, std::wstring& out)
{
    for (size_t i = 0; i < s.size();) {
        size_t used = 0;
        if (s[i] == L'%')
            used = percentCode(s, i, out);
        else if (s[i] == L'\\')
            used = unicodeCode(s, i, out);
        if (used == 0) {
            out += s[i];
            used = 1;
        }
        i += used;
    }
}

// The end of a code's value: its ';' or the end of the text.
size_t valueEnd(std::wstring_view s, size_t from)
{
    size_t end = s.find(L';', from);
    return end == std::wstring_view::npos ? s.size() : end;
}

// \S up^down; shown on one line: the parts with a slash between, or a space for ^.
void appendStack(std::wstring_view body, std::wstring& out)
{
    size_t split = body.find_first_of(L"/#^");
    if (split == std::wstring_view::npos) {
        appendPlain(body, out);
        return;
    }
    appendPlain(body.substr(0, split), out);
    out += body[split] == L'^' ? L' ' : L'/';
    appendPlain(body.substr(split + 1), out);
}

}  // namespace

std::wstring plainText(std::string_view utf8)
{
    std::wstring out;
    appendPlain(cadhostFromUtf8(utf8), out);
    return out;
}

std::vector<std::wstring> mtextParagraphs(std::string_view utf8)
{
    const std::wstring text = cadhostFromUtf8(utf8);
    const std::wstring_view s = text;
    std::vector<std::wstring> paragraphs(1);
    for (size_t i = 0; i < s.size();) {
        std::wstring& out = paragraphs.back();
        const wchar_t c = s[i];
        if (c == L'{' || c == L'}') {
            ++i;
        } else if (c == L'%') {
            i += percentCode(s, i, out);
        } else if (c != L'\\' || i + 1 == s.size()) {
            out += c;
            ++i;
        } else {
            const wchar_t code = s[i + 1];
            if (code == L'P' || code == L'N') {
                paragraphs.emplace_back();
                i += 2;
            } else if (code == L'~') {
                out += kNoBreakSpace;
                i += 2;
            } else if (code == L'\\' || code == L'{' || code == L'}') {
                out += code;
                i += 2;
            } else if (kToggles.find(code) != std::wstring_view::npos) {
                i += 2;
            } else if (code == L'S') {
                const size_t end = valueEnd(s, i + 2);
                appendStack(s.substr(i + 2, end - i - 2), out);
                i = end + 1;
            } else if (kValueCodes.find(code) != std::wstring_view::npos) {
                i = valueEnd(s, i + 2) + 1;
            } else if (size_t used = unicodeCode(s, i, out)) {
                i += used;
            } else {
                out += s.substr(i, 2);  // not a code: shown as written
                i += 2;
            }
        }
    }
    return paragraphs;
}

}  // namespace entities
