#include "display/label_composition.h"

namespace {
std::wstring unlessBlank(const CString& setting)
{
    CString trimmed = setting;
    trimmed.Trim();
    return trimmed.IsEmpty() ? std::wstring() : std::wstring(setting.GetString());
}
}  // namespace

std::wstring composeLabel(const wchar_t* text, const CString& prefix, const CString& suffix)
{
    CString body(text);
    body.Trim();
    return unlessBlank(prefix) + body.GetString() + unlessBlank(suffix);
}

bool settingIsTrue(const CString& setting) { return setting == L"True"; }

bool settingStartsWithT(const CString& setting)
{
    return !setting.IsEmpty() && (setting[0] == L't' || setting[0] == L'T');
}
