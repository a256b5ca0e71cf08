#include "host/entities/text_codes.h"

#include <cmath>
#include <cwctype>
#include <optional>

#include "host/dxf/dxf_numbers.h"
#include "host/ut/wide_format.h"

namespace entities {
namespace {

constexpr wchar_t kDiameter = L'\u2300', kDegree = L'\u00b0', kPlusMinus = L'\u00b1';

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


// The whole of a code's value as a number.
std::optional<double> numberOf(std::wstring_view value)
{
    std::string ascii;
    for (wchar_t c : value) {
        if (c > 0x7f)
            return std::nullopt;
        ascii += static_cast<char>(c);
    }
    double number = 0;
    if (ascii.empty() || !dxf::readDouble(ascii.data(), ascii.data() + ascii.size(), number) || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A size: a number, or with x after it a factor of the size in force. Sizes stay above zero.
void setSize(double& size, std::wstring_view value)
{
    const bool factor = !value.empty() && (value.back() == L'x' || value.back() == L'X');
    const std::optional<double> n = numberOf(factor ? value.substr(0, value.size() - 1) : value);
    const double next = n ? (factor ? size * *n : *n) : 0.0;
    if (std::isfinite(next) && next > 0)
        size = next;
}

void setHeight(std::wstring_view value, RunTraits& traits) { setSize(traits.height, value); }
void setWidthFactor(std::wstring_view value, RunTraits& traits) { setSize(traits.widthFactor, value); }

// Leaning further than this is no longer a letter.
constexpr double kMaxOblique = 85.0;

void setOblique(std::wstring_view value, RunTraits& traits)
{
    const std::optional<double> degrees = numberOf(value);
    if (degrees && std::fabs(*degrees) <= kMaxOblique)
        traits.oblique = *degrees;
}

std::optional<uint32_t> wholeOf(std::wstring_view value, double largest)
{
    const std::optional<double> n = numberOf(value);
    if (!n || *n < 0 || *n > largest || *n != std::floor(*n))
        return std::nullopt;
    return static_cast<uint32_t>(*n);
}

void setColorIndex(std::wstring_view value, RunTraits& traits)
{
    if (const std::optional<uint32_t> index = wholeOf(value, 256)) {
        traits.colorIndex = static_cast<int>(*index);
        traits.trueColor = kNoTrueColor;
    }
}

// Written with red in the low byte: blue-green-red.
void setTrueColor(std::wstring_view value, RunTraits& traits)
{
    if (const std::optional<uint32_t> bgr = wholeOf(value, 0xffffffff)) {
        const uint32_t red = *bgr & 0xff, green = (*bgr >> 8) & 0xff, blue = (*bgr >> 16) & 0xff;
        traits.trueColor = static_cast<int32_t>(red << 16 | green << 8 | blue);
    }
}

// Codes that carry a value up to their ';', and what each does to the traits (none: read and
// dropped).
struct ValueCode {
    wchar_t code;
    void (*apply)(std::wstring_view value, RunTraits& traits);
};
constexpr ValueCode kValueCodes[] = {
    {L'H', setHeight},      {L'W', setWidthFactor}, {L'Q', setOblique}, {L'C', setColorIndex},
    {L'c', setTrueColor},   {L'f', nullptr},        {L'F', nullptr},    {L'T', nullptr},
    {L'A', nullptr},        {L'p', nullptr},
};

// Toggles: the trait each turns on or off (none: read and dropped).
struct Toggle {
    wchar_t code;
    bool RunTraits::*flag;
    bool on;
};
constexpr Toggle kToggles[] = {
    {L'L', &RunTraits::underline, true}, {L'l', &RunTraits::underline, false}, {L'O', &RunTraits::overline, true},
    {L'o', &RunTraits::overline, false}, {L'K', nullptr, true},                {L'k', nullptr, false},
};

// Braces nested deeper than this share the traits given back at this depth, so that memory
// stays a small multiple of the text however many braces it opens.
constexpr size_t kMaxBraceDepth = 256;

template <class Table>
auto find(const Table& table, wchar_t code) -> decltype(&table[0])
{
    for (const auto& entry : table)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

// A stack's body up^down; split at its first ^, / or # not escaped with a backslash. Inside
// each part \^ \/ \# are the characters themselves.
bool splitStack(std::wstring_view body, TextRun& run)
{
    size_t split = 0;
    while (split < body.size() && std::wstring_view(L"^/#").find(body[split]) == std::wstring_view::npos)
        split += body[split] == L'\\' && split + 1 < body.size() ? 2 : 1;
    if (split >= body.size())
        return false;
    auto part = [](std::wstring_view raw, std::wstring& out) {
        std::wstring unescaped;
        for (size_t i = 0; i < raw.size(); ++i) {
            const bool escaped = raw[i] == L'\\' && i + 1 < raw.size() &&
                                 std::wstring_view(L"^/#").find(raw[i + 1]) != std::wstring_view::npos;
            unescaped += raw[i + escaped];
            i += escaped;
        }
        appendPlain(unescaped, out);
    };
    part(body.substr(0, split), run.text);
    part(body.substr(split + 1), run.lower);
    run.stack = static_cast<Stack>(static_cast<char>(body[split]));
    return true;
}

}  // namespace

std::wstring plainText(std::string_view utf8)
{
    std::wstring out;
    appendPlain(cadhostFromUtf8(utf8), out);
    return out;
}

std::vector<TextParagraph> mtextRuns(std::string_view utf8, const RunTraits& start)
{
    const std::wstring text = cadhostFromUtf8(utf8);
    const std::wstring_view s = text;
    std::vector<TextParagraph> paragraphs(1);
    RunTraits traits = start;
    std::vector<RunTraits> outer;  // the traits at each open brace, up to kMaxBraceDepth
    size_t deeper = 0;             // braces open beyond that depth: they keep nothing to give back
    std::wstring chars;            // read, not yet in a run; of the traits in force
    auto flush = [&] {
        if (chars.empty())
            return;
        TextParagraph& runs = paragraphs.back();
        if (!runs.empty() && runs.back().stack == Stack::kNone && runs.back().traits == traits)
            runs.back().text += chars;
        else
            runs.push_back({chars, traits, Stack::kNone, {}});
        chars.clear();
    };
    for (size_t i = 0; i < s.size();) {
        const wchar_t c = s[i];
        if (c == L'{' || c == L'}') {
            flush();
            if (c == L'{' && outer.size() < kMaxBraceDepth) {
                outer.push_back(traits);
            } else if (c == L'{') {
                ++deeper;
            } else if (deeper > 0) {
                --deeper;
            } else if (!outer.empty()) {
                traits = outer.back();
                outer.pop_back();
            }
            ++i;
        } else if (c == L'%') {
            i += percentCode(s, i, chars);
        } else if (c != L'\\' || i + 1 == s.size()) {
            chars += c;
            ++i;
        } else if (const wchar_t code = s[i + 1]; code == L'P' || code == L'N') {
            flush();
            paragraphs.emplace_back();
            i += 2;
        } else if (code == L'~') {
            chars += kNoBreakSpace;
            i += 2;
        } else if (code == L'\\' || code == L'{' || code == L'}') {
            chars += code;
            i += 2;
        } else if (const Toggle* toggle = find(kToggles, code)) {
            flush();
            if (toggle->flag)
                traits.*(toggle->flag) = toggle->on;
            i += 2;
        } else if (code == L'S') {
            const size_t end = valueEnd(s, i + 2);
            TextRun stack{{}, traits, Stack::kNone, {}};
            if (splitStack(s.substr(i + 2, end - i - 2), stack)) {
                flush();
                paragraphs.back().push_back(std::move(stack));
            } else {
                appendPlain(s.substr(i + 2, end - i - 2), chars);
            }
            i = end + 1;
        } else if (const ValueCode* value = find(kValueCodes, code)) {
            flush();
            const size_t end = valueEnd(s, i + 2);
            if (value->apply)
                value->apply(s.substr(i + 2, end - i - 2), traits);
            i = end + 1;
        } else if (size_t used = unicodeCode(s, i, chars)) {
            i += used;
        } else {
            chars += s.substr(i, 2);  // not a code: shown as written
            i += 2;
        }
    }
    flush();
    return paragraphs;
}

std::vector<std::wstring> mtextParagraphs(std::string_view utf8)
{
    std::vector<std::wstring> paragraphs;
    for (const TextParagraph& runs : mtextRuns(utf8, RunTraits{})) {
        std::wstring& shown = paragraphs.emplace_back();
        for (const TextRun& run : runs) {
            shown += run.text;
            if (run.stack != Stack::kNone)
                shown += (run.stack == Stack::kTolerance ? L" " : L"/") + run.lower;
        }
    }
    return paragraphs;
}

}  // namespace entities
