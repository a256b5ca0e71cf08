/*
 * Checks how loading the pipe settings fills the shared record from the user registry key. Each
 * value feeds the field of its name, a missing value takes its built-in default, and LenDimType
 * takes LenHide's value. pipeMode is worked out from Display3dPipes and DisplayRealPipeDia. Texts
 * longer than the reading's buffer are cut, and rounding, which has no registry value, keeps
 * whatever the record held.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/pipe_display_settings.h"
#include "settings_fixture.h"

namespace {

using settings_test::SettingsTest;
using Field = CString PipeDisplaySettings::*;
using S = PipeDisplaySettings;

// One field to check: a label for the failure message, a pointer to the CString member, and the
// text it must hold.
struct FieldText {
  const char* name;
  Field field;
  const wchar_t* expected;
};

// Reads each member through its pointer and compares its text, naming the field in any failure.
void expectFields(const PipeDisplaySettings& record, const std::vector<FieldText>& fields) {
  for (const auto& f : fields) EXPECT_EQ((record.*f.field).str(), f.expected) << f.name;
}

TEST_F(SettingsTest, WithoutEntryOrRegistryKeyTheBuiltInDefaultsApply) {
  // pipeMode is zeroed first, so the 1 below must come from the load and not from what the record
  // already held.
  pipeDisplaySettings().pipeMode = 0;
  loadPipeSettings(true);
  const PipeDisplaySettings& record = pipeDisplaySettings();
  EXPECT_EQ(record.pipeMode, 1);
  expectFields(record, {
                           {"DisplayRealRiserDia", &S::DisplayRealRiserDia, L"False"},
                           {"GlobalLines", &S::GlobalLines, L"0"},
                           {"GlobalMains", &S::GlobalMains, L"0"},
                           {"GlobalRnLines", &S::GlobalRnLines, L"10"},
                           {"GlobalRnMains", &S::GlobalRnMains, L"9.4"},
                           {"DiaVisible", &S::DiaVisible, L"True"},
                           {"DiaPrefix", &S::DiaPrefix, L""},  // no environment file either
                           {"DiaSuffix", &S::DiaSuffix, L""},
                           {"LenHide", &S::LenHide, L"False"},
                           {"LenDimType", &S::LenDimType, L"CC"},
                           {"LenPrefix", &S::LenPrefix, L""},
                           {"LenSuffix", &S::LenSuffix, L""},
                           {"showInfoMode", &S::showInfoMode, L"False"},
                           {"showTwinMatch", &S::showTwinMatch, L"False"},
                           {"rounding", &S::rounding, L"0.50"},
                       });
}

TEST_F(SettingsTest, RegistryValuesFeedTheirSettingsAndLenHideFeedsLenDimType) {
  writeUserRegistry({{L"Display3dPipes", L"True"}, {L"DisplayRealPipeDia", L"False"},
                     {L"DisplayRealRiserDia", L"True"}, {L"GlobalLines", L"2.5"}, {L"GlobalMains", L"4"},
                     {L"GlobalRnLines", L"12"}, {L"GlobalRnMains", L"11.5"}, {L"DiaVisible", L"False"},
                     {L"DiaPrefix", L"\u00d8"}, {L"DiaSuffix", L"mm"}, {L"LenHide", L"True"},
                     {L"LenPrefix", L"L="}, {L"LenSuffix", L" ft"}, {L"showInfoMode", L"true"},
                     {L"showTwinMatch", L"Tx"}});
  // Set before loading: rounding has no registry value, so this text must survive the load.
  pipeDisplaySettings().rounding = L"1.00";
  loadPipeSettings(true);
  const PipeDisplaySettings& record = pipeDisplaySettings();
  // Display3dPipes True together with DisplayRealPipeDia exactly False gives 2.
  EXPECT_EQ(record.pipeMode, 2);
  // showInfoMode "true" and showTwinMatch "Tx" come through exactly as written, not turned into
  // True or False.
  expectFields(record, {
                           {"DisplayRealRiserDia", &S::DisplayRealRiserDia, L"True"},
                           {"GlobalLines", &S::GlobalLines, L"2.5"},
                           {"GlobalMains", &S::GlobalMains, L"4"},
                           {"GlobalRnLines", &S::GlobalRnLines, L"12"},
                           {"GlobalRnMains", &S::GlobalRnMains, L"11.5"},
                           {"DiaVisible", &S::DiaVisible, L"False"},
                           {"LenHide", &S::LenHide, L"True"},
                           {"LenDimType", &S::LenDimType, L"True"},
                           {"LenPrefix", &S::LenPrefix, L"L="},
                           {"LenSuffix", &S::LenSuffix, L" ft"},
                           {"showInfoMode", &S::showInfoMode, L"true"},
                           {"showTwinMatch", &S::showTwinMatch, L"Tx"},
                           {"rounding has no registry value", &S::rounding, L"1.00"},
                       });
}

TEST_F(SettingsTest, PipeModeFollowsTheTwoSwitchesFromTheRegistry) {
  const struct {
    const wchar_t* display3d;
    const wchar_t* realDia;
    int pipeMode;
  } cases[] = {
      {L"False", L"True", 0}, {L"False", L"False", 0}, {L"True", L"False", 2},
      {L"true", L"False", 2}, {L"True", L"false", 1},  {L"", L"", 1},
  };
  // Display3dPipes False gives 0 with either value of the other switch. Otherwise only the exact
  // text False in DisplayRealPipeDia gives 2, so lower-case false or empty texts give 1, while
  // lower-case true in Display3dPipes still counts.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::toUtf8(c.display3d) + " / " + platform::toUtf8(c.realDia));
    platform_test::TemporaryPrefix casePrefix;  // a registry file of its own for each case
    casePrefix.write("user.reg", settings_test::userRegistryFile({{L"Display3dPipes", c.display3d},
                                                                  {L"DisplayRealPipeDia", c.realDia}}));
    loadPipeSettings(true);
    EXPECT_EQ(pipeDisplaySettings().pipeMode, c.pipeMode);
  }
}

TEST_F(SettingsTest, AValueMissingFromTheKeyTakesItsBuiltInDefault) {
  writeUserRegistry({{L"GlobalLines", L"3"}});
  // A stale text must be replaced by the default 9.4, not kept.
  pipeDisplaySettings().GlobalRnMains = L"stale";
  loadPipeSettings(true);
  const PipeDisplaySettings& record = pipeDisplaySettings();
  EXPECT_EQ(record.GlobalLines, L"3");
  EXPECT_EQ(record.GlobalRnMains, L"9.4");
  // LenHide is missing as well, so LenDimType falls back to its own default, CC.
  EXPECT_EQ(record.LenDimType, L"CC");
  EXPECT_EQ(record.pipeMode, 1);
}

TEST_F(SettingsTest, RegistryTextsAreCutToTheBufferOfTheReading) {
  // The reading keeps at most 129 characters: a 130th character and everything after it are
  // dropped.
  const std::wstring exactFit(129, L'a');
  const struct {
    const char* name;
    std::string userReg;
    std::wstring expected;
  } cases[] = {
      {"fits", settings_test::userRegistryFile({{L"LenPrefix", exactFit}}), exactFit},
      {"one too long", settings_test::userRegistryFile({{L"LenPrefix", exactFit + L"b"}}), exactFit},
      {"far too long", settings_test::userRegistryFile({{L"LenPrefix", std::wstring(5000, L'z')}}),
       std::wstring(129, L'z')},
      // Wine's format can hold a NUL inside a string; the reading ends there.
      {"embedded NUL",
       "WINE REGISTRY Version 2\n\n[Software\\\\Brenvik\\\\Vuzarora\\\\Ver50\\\\ZiruzUvod] 1700000000\n"
       "\"LenPrefix\"=\"ab\\0cd\"\n",
       L"ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::TemporaryPrefix casePrefix;
    casePrefix.write("user.reg", c.userReg);
    loadPipeSettings(true);
    EXPECT_EQ(pipeDisplaySettings().LenPrefix.str(), c.expected);
  }
}

}  // namespace
