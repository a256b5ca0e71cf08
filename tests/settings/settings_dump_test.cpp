/*
 * Checks the text showWPIPEDBXDict writes to the command line. When the user key exists, a section
 * of the raw registry values comes first. The current pipe settings record then follows as it
 * stands, without the registry or the drawing's entry being loaded into it.
 */
#include "settings/settings_dump.h"

#include <string>

#include <gtest/gtest.h>

#include "host/ut/command_line.h"
#include "settings/pipe_display_settings.h"
#include "settings_fixture.h"

namespace {

using settings_test::SettingsTest;

// This is the record after the fixture's reset, with pipeMode, showInfoMode and showTwinMatch set
// by each test. Each entry is a line feed, the value, a colon and a tab, the name, and another
// line feed.
const std::wstring kRecordOfDefaults =
    L"\n !!!!!!!!!  WcadZuzarEvova Dictionary!\n"
    L"\n2:\t pipeMode\n"
    L"\nFalse:\t DisplayRealRiserDia\n"
    L"\n:\t GlobalLines\n"
    L"\n:\t GlobalMains\n"
    L"\n:\t GlobalRnLines\n"
    L"\n:\t GlobalRnMains\n"
    L"\nTrue:\t DiaVisible\n"
    L"\n:\t DiaPrefix\n"
    L"\n\":\t DiaSuffix\n"
    L"\nFalse:\t LenHide\n"
    L"\n:\t LenDimType\n"
    L"\n:\t LenPrefix\n"
    L"\n:\t LenSuffix\n"
    L"\nInfo:\t showInfoMode\n"
    L"\nTwin:\t showTwinMatch\n"
    L"\nInfo:\t showInfoMode\n"
    L"\n0.50:\t rounding\n";

TEST_F(SettingsTest, DumpWithoutRegistryKeyShowsTheRecordAsItStands) {
  setSettingsEntry({L"True", L"False", L"True"});  // would change the record if the dump loaded it
  // These fields are set by hand so the record section shows exactly these values.
  pipeDisplaySettings().pipeMode = 2;
  pipeDisplaySettings().showInfoMode = L"Info";
  pipeDisplaySettings().showTwinMatch = L"Twin";
  CommandLineCapture out;
  showWPIPEDBXDict();
  EXPECT_EQ(out.text(), kRecordOfDefaults);
}

TEST_F(SettingsTest, DumpShowsTheRegistryValuesFirst) {
  // The registry section lists LenHide's value under the label "LenHide & LenDimType" and prints
  // the missing LenSuffix as empty text.
  writeUserRegistry({{L"Display3dPipes", L"True"}, {L"DisplayRealPipeDia", L"False"},
                     {L"DisplayRealRiserDia", L"True"}, {L"GlobalLines", L"2"}, {L"GlobalMains", L"4"},
                     {L"GlobalRnLines", L"12"}, {L"GlobalRnMains", L"11"}, {L"DiaVisible", L"False"},
                     {L"DiaPrefix", L"\u00d8"}, {L"DiaSuffix", L"mm"}, {L"LenHide", L"True"},
                     {L"LenPrefix", L"L="}, /* LenSuffix missing */ {L"showInfoMode", L"F"},
                     {L"showTwinMatch", L"T"}});
  pipeDisplaySettings().pipeMode = 2;
  pipeDisplaySettings().showInfoMode = L"Info";
  pipeDisplaySettings().showTwinMatch = L"Twin";
  CommandLineCapture out;
  showWPIPEDBXDict();
  const std::wstring registry =
      L"\n !!!!!!!!!  WcadZuzarEvova REGISTRY!\n"
      L"\nTrue:\t      Display3dPipes\n"
      L"\nFalse:\t      DisplayRealPipeDia\n"
      L"\nTrue:\t      DisplayRealRiserDia\n"
      L"\n2:\t      GlobalLines\n"
      L"\n4:\t      GlobalMains\n"
      L"\n12:\t      GlobalRnLines\n"
      L"\n11:\t      GlobalRnMains\n"
      L"\nFalse:\t      DiaVisible\n"
      L"\n\u00d8:\t      DiaPrefix\n"
      L"\nmm:\t      DiaSuffix\n"
      L"\nTrue:\t      LenHide & LenDimType\n"
      L"\nL=:\t      LenPrefix\n"
      L"\n:\t      LenSuffix\n"
      L"\nF:\t      showInfoMode\n"
      L"\nT:\t      showTwinMatch\n\n";
  // The record part matches the test without a key, so none of the registry values shown above
  // reach the record.
  EXPECT_EQ(out.text(), registry + kRecordOfDefaults);
}

}  // namespace
