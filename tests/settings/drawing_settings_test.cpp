/*
 * Checks loadPipeSettings against a settings entry chain in the named-objects dictionary.
 * Positions 0 and 1 choose pipeMode: True/False or true/False give 2, True/True or an empty chain
 * give 1, and the rest give 0. A chain of two or fewer texts sets only the mode, while the full
 * chain also fills the display fields in order. DiaPrefix and DiaSuffix come last from the
 * environment file. A load passed false does nothing unless resetWpipesDictionaryMemory has set
 * reloadPending, and then it reloads once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/pipe_display_settings.h"
#include "settings_fixture.h"

namespace {

using settings_test::SettingsTest;

// Texts for positions 2 to 18 that differ from every default.
const std::vector<std::wstring> kFullChain = {
    L"True", L"False", L"True", L"1.5", L"3", L"11", L"8.5", L"False", L"DN", L"mm",
    L"True", L"XX",    L"L:",   L"'",   L"T", L"t",  L"0.25",
};

// A 19th element is ignored, and the chain's GlobalLines wins over the registry value.
TEST_F(SettingsTest, DrawingEntryWithAllElementsSetsEveryFieldAndIgnoresTheRest) {
  writeUserRegistry({{L"GlobalLines", L"from registry"}});
  std::vector<std::wstring> texts = kFullChain;
  texts.push_back(L"element 19");
  setSettingsEntry(texts);
  loadPipeSettings(true);
  const PipeDisplaySettings& r = pipeDisplaySettings();
  // "True", "False" in positions 0 and 1 give mode 2.
  EXPECT_EQ(r.pipeMode, 2);
  const std::vector<std::wstring> loaded = {
      r.DisplayRealRiserDia.str(), r.GlobalLines.str(), r.GlobalMains.str(), r.GlobalRnLines.str(),
      r.GlobalRnMains.str(),       r.DiaVisible.str(),  r.DiaPrefix.str(),   r.DiaSuffix.str(),
      r.LenHide.str(),             r.LenDimType.str(),  r.LenPrefix.str(),   r.LenSuffix.str(),
      r.showInfoMode.str(),        r.showTwinMatch.str(), r.rounding.str(),
  };
  // The fields map, in order, to the chain from its third text onward.
  std::vector<std::wstring> expected(kFullChain.begin() + 2, kFullChain.end());
  expected[6] = L"";  // DiaPrefix and DiaSuffix: the missing environment file has the last word
  expected[7] = L"";
  EXPECT_EQ(loaded, expected);
}

// Each case resets GlobalLines and rounding, so a load that touched them would show.
TEST_F(SettingsTest, ShortChainSetsOnlyThePipeModeAndKeepsTheOtherFields) {
  const struct {
    std::vector<std::wstring> texts;
    int pipeMode;
  } cases[] = {
      {{L"False", L"True"}, 0}, {{L"True", L"False"}, 2}, {{L"true", L"False"}, 2},
      {{L"True", L"True"}, 1},  {{L"False"}, 0},          {{}, 1},
  };
  writeUserRegistry({{L"GlobalLines", L"from registry"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.texts.size()) + " texts");
    pipeDisplaySettings().GlobalLines = L"kept";
    pipeDisplaySettings().rounding = L"1.00";
    setSettingsEntry(c.texts);
    loadPipeSettings(true);
    EXPECT_EQ(pipeDisplaySettings().pipeMode, c.pipeMode);
    EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"kept");  // the registry is not read either
    EXPECT_EQ(pipeDisplaySettings().rounding, L"1.00");
  }
}

TEST_F(SettingsTest, EntryWithoutExtendedDataKeepsTheFieldsAndGivesMode1) {
  // With no chain at all, the mode becomes 1 and the fields stay.
  setSettingsEntryChain(nullptr);
  pipeDisplaySettings().pipeMode = 0;
  pipeDisplaySettings().GlobalLines = L"kept";
  loadPipeSettings(true);
  EXPECT_EQ(pipeDisplaySettings().pipeMode, 1);
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"kept");
}

TEST_F(SettingsTest, NonStringElementKeepsItsPositionAndItsField) {
  // After the 1001 group come two mode texts, then a 1070 integer where a string is read.
  resbuf* chain = cadhostRbString(1001, L"ZIRUZUVOD");
  chain->rbnext = cadhostRbString(1000, L"True");
  chain->rbnext->rbnext = cadhostRbString(1000, L"True");
  chain->rbnext->rbnext->rbnext = cadhostRbInt16(1070, 5);                        // DisplayRealRiserDia
  chain->rbnext->rbnext->rbnext->rbnext = cadhostRbString(1000, L"7");             // GlobalLines
  setSettingsEntryChain(chain);
  // The chain is freed right away, so the loader works only from what setSettingsEntryChain kept.
  acutRelRb(chain);
  loadPipeSettings(true);
  // The integer leaves its field "False" without shifting the next position, so GlobalLines still
  // gets "7".
  EXPECT_EQ(pipeDisplaySettings().DisplayRealRiserDia, L"False");
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"7");
}

TEST_F(SettingsTest, LoadingClosesEverythingItOpened) {
  setSettingsEntry(kFullChain);
  loadPipeSettings(true);
  // Both write opens succeed only if the loader left neither the dictionary nor the entry open.
  ScopedOpen<AcDbDictionary> namedObjects(db->namedObjectsDictionaryId(), AcDb::kForWrite);
  ASSERT_EQ(namedObjects.status(), Acad::eOk);
  AcDbObjectId entryId;
  ASSERT_EQ(namedObjects->getAt(L"ZiruzUvodDictionary", entryId), Acad::eOk);
  ScopedOpen<AcDbDictionary> entry(entryId, AcDb::kForWrite);
  EXPECT_EQ(entry.status(), Acad::eOk);
}

TEST_F(SettingsTest, WhenTheNamedObjectDictionaryCannotOpenOnlyTheEnvironmentFileIsRead) {
  setSettingsEntry(kFullChain);
  // The "P=" and "S=" lines supply DiaPrefix and DiaSuffix.
  prefix.write(settings_test::kEnvironmentFile, "1\n2\n3\n4\nP=env\nS=env\n");
  pipeDisplaySettings().pipeMode = 0;
  pipeDisplaySettings().GlobalLines = L"kept";
  {
    ScopedOpen<AcDbDictionary> reader(db->namedObjectsDictionaryId(), AcDb::kForRead);  // refuses the write open
    loadPipeSettings(true);
  }
  EXPECT_EQ(pipeDisplaySettings().pipeMode, 0);
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"kept");
  EXPECT_EQ(pipeDisplaySettings().DiaPrefix, L"env");

  // With no working database, the chain is skipped but the environment file still sets DiaPrefix.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  pipeDisplaySettings().DiaPrefix = L"";
  loadPipeSettings(true);
  EXPECT_EQ(pipeDisplaySettings().pipeMode, 0);
  EXPECT_EQ(pipeDisplaySettings().DiaPrefix, L"env");
}

TEST_F(SettingsTest, ReloadHappensOnceAtTheNextDrawAfterAReset) {
  setSettingsEntry({L"True", L"True", L"False", L"first"});
  loadPipeSettings(false);  // flag clear: nothing happens
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"");

  // The reset loads at once and leaves a reload pending.
  resetWpipesDictionaryMemory();
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"first");
  EXPECT_TRUE(pipeDisplaySettings().reloadPending);

  setSettingsEntry({L"True", L"True", L"False", L"second"});
  loadPipeSettings(false);  // first draw after the reset
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"second");
  EXPECT_FALSE(pipeDisplaySettings().reloadPending);

  setSettingsEntry({L"True", L"True", L"False", L"third"});
  loadPipeSettings(false);  // second draw
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"second");
  // true always loads, whatever the pending flag says.
  loadPipeSettings(true);  // a drawing opened
  EXPECT_EQ(pipeDisplaySettings().GlobalLines, L"third");
}

}  // namespace
