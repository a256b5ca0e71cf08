#include "settings/settings_dump.h"

#include "host/ut/command_line.h"
#include "settings/pipe_display_settings.h"
#include "settings/registry_text.h"
#include "settings/user_registry.h"

namespace {

using S = PipeDisplaySettings;

// The record's lines in order; the one without a text field is pipeMode, an integer.
// showInfoMode is shown twice, around showTwinMatch, as users of the dump know it.
constexpr struct {
  const wchar_t* format;
  CString S::*text;
} kRecordLines[] = {
    {L"\n%d:\t pipeMode\n", nullptr},
    {L"\n%s:\t DisplayRealRiserDia\n", &S::DisplayRealRiserDia},
    {L"\n%s:\t GlobalLines\n", &S::GlobalLines},
    {L"\n%s:\t GlobalMains\n", &S::GlobalMains},
    {L"\n%s:\t GlobalRnLines\n", &S::GlobalRnLines},
    {L"\n%s:\t GlobalRnMains\n", &S::GlobalRnMains},
    {L"\n%s:\t DiaVisible\n", &S::DiaVisible},
    {L"\n%s:\t DiaPrefix\n", &S::DiaPrefix},
    {L"\n%s:\t DiaSuffix\n", &S::DiaSuffix},
    {L"\n%s:\t LenHide\n", &S::LenHide},
    {L"\n%s:\t LenDimType\n", &S::LenDimType},
    {L"\n%s:\t LenPrefix\n", &S::LenPrefix},
    {L"\n%s:\t LenSuffix\n", &S::LenSuffix},
    {L"\n%s:\t showInfoMode\n", &S::showInfoMode},
    {L"\n%s:\t showTwinMatch\n", &S::showTwinMatch},
    {L"\n%s:\t showInfoMode\n", &S::showInfoMode},
    {L"\n%s:\t rounding\n", &S::rounding},
};

void printRegistryValues() {
  const auto key = openUserSettingsKey();
  if (!key) return;
  acutPrintf(L"\n !!!!!!!!!  WcadZuzarEvova REGISTRY!\n");
  for (const UserRegistrySetting& setting : userRegistrySettings()) {
    // A value missing from the key shows as an empty text.
    const CString value = queryRegistryText(*key, setting.valueName).value_or(CString());
    acutPrintf(setting.dumpFormat, value.GetString());
  }
}

void printRecord(const PipeDisplaySettings& record) {
  acutPrintf(L"\n !!!!!!!!!  WcadZuzarEvova Dictionary!\n");
  for (const auto& line : kRecordLines) {
    if (line.text != nullptr) {
      acutPrintf(line.format, (record.*line.text).GetString());
    } else {
      acutPrintf(line.format, record.pipeMode);
    }
  }
}

}  // namespace

void showWPIPEDBXDict() {
  printRegistryValues();
  printRecord(pipeDisplaySettings());
}
