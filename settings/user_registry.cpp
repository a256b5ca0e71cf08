/*
 * Maps each value under the current user's settings key to a record field or a mode switch,
 * together with the text that setting takes when the value is absent. readUserRegistrySettings
 * opens the key once and walks the table in order. userRegistrySettings hands the same table to
 * the settings dump.
 */
#include "settings/user_registry.h"

#include "settings/registry_text.h"

namespace {

using S = PipeDisplaySettings;
using M = PipeModeSwitches;

// In LenHide's row, copyTarget sends the same registry text to LenDimType. When the value is
// absent, LenDimType gets "CC" while LenHide gets "False".
constexpr UserRegistrySetting kSettings[] = {
    {L"Display3dPipes", &M::Display3dPipes, L"True", L"\n%s:\t      Display3dPipes\n"},
    {L"DisplayRealPipeDia", &M::DisplayRealPipeDia, L"True", L"\n%s:\t      DisplayRealPipeDia\n"},
    {L"DisplayRealRiserDia", &S::DisplayRealRiserDia, L"False", L"\n%s:\t      DisplayRealRiserDia\n"},
    {L"GlobalLines", &S::GlobalLines, L"0", L"\n%s:\t      GlobalLines\n"},
    {L"GlobalMains", &S::GlobalMains, L"0", L"\n%s:\t      GlobalMains\n"},
    {L"GlobalRnLines", &S::GlobalRnLines, L"10", L"\n%s:\t      GlobalRnLines\n"},
    {L"GlobalRnMains", &S::GlobalRnMains, L"9.4", L"\n%s:\t      GlobalRnMains\n"},
    {L"DiaVisible", &S::DiaVisible, L"True", L"\n%s:\t      DiaVisible\n"},
    {L"DiaPrefix", &S::DiaPrefix, L"", L"\n%s:\t      DiaPrefix\n"},
    {L"DiaSuffix", &S::DiaSuffix, L"", L"\n%s:\t      DiaSuffix\n"},
    {L"LenHide", &S::LenHide, L"False", L"\n%s:\t      LenHide & LenDimType\n", &S::LenDimType, L"CC"},
    {L"LenPrefix", &S::LenPrefix, L"", L"\n%s:\t      LenPrefix\n"},
    {L"LenSuffix", &S::LenSuffix, L"", L"\n%s:\t      LenSuffix\n"},
    {L"showInfoMode", &S::showInfoMode, L"False", L"\n%s:\t      showInfoMode\n"},
    {L"showTwinMatch", &S::showTwinMatch, L"False", L"\n%s:\t      showTwinMatch\n\n"},
};

}  // namespace

std::span<const UserRegistrySetting> userRegistrySettings() { return kSettings; }

std::optional<platform::RegistryKey> openUserSettingsKey() {
  return platform::RegistryKey::open(platform::RegistryRoot::CurrentUser, kUserSettingsKey);
}

void readUserRegistrySettings(PipeDisplaySettings& record, PipeModeSwitches& switches) {
  const std::optional<platform::RegistryKey> key = openUserSettingsKey();
  for (const UserRegistrySetting& setting : kSettings) {
    // A missing key makes every row behave like a missing value, so the whole table falls back to
    // its absent-key texts.
    const std::optional<CString> value = key ? queryRegistryText(*key, setting.valueName) : std::nullopt;
    // The absent-key text replaces the record's default. For example, DiaSuffix becomes "" here
    // even though a fresh record holds the inch mark.
    setting.target.in(record, switches) = value ? *value : CString(setting.absentKeyText);
    if (setting.copyTarget) setting.copyTarget.in(record, switches) = value ? *value : CString(setting.copyAbsentKeyText);
  }
}
