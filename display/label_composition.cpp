#include "display/label_composition.h"

#include <string_view>

namespace {
// What CString::Trim takes away: space, tab, line feed, vertical tab, form feed, return.
bool isWhiteSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

std::wstring_view trimmed(std::wstring_view text)
{
    while (!text.empty() && isWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A prefix or suffix of blanks only adds nothing; any other is added as it stands.
std::wstring_view unlessBlank(const CString& setting)
{
    std::wstring_view text = setting.GetString();
    return trimmed(text).empty() ? std::wstring_view() : text;
}
}  // namespace

std::wstring composeLabel(const wchar_t* text, const CString& prefix, const CString& suffix)
{
    const std::wstring_view before = unlessBlank(prefix), body = trimmed(text ? text : L""), after = unlessBlank(suffix);
    std::wstring label;
    label.reserve(before.size() + body.size() + after.size());
    return label.append(before).append(body).append(after);
}

bool settingIsTrue(const CString& setting) { return setting == L"True"; }

bool settingStartsWithT(const CString& setting)
{
    return !setting.IsEmpty() && (setting[0] == L't' || setting[0] == L'T');
}
