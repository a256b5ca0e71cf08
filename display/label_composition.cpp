#include "display/label_composition.h"

#include <string_view>

namespace {
// What CString::Trim takes away.
constexpr std::wstring_view kWhiteSpace = L" \t\r\n\v\f";

std::wstring_view trimmed(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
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
