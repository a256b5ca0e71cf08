/*
 * Checks how loading the pipe settings takes the diameter prefix and suffix from lines five and
 * six of an environment file, where each line loses everything up to its first equals sign. The
 * file is looked for in three places and the first one found is used. When the file is found but
 * is too short, the registry values for the missing lines stay. When no file is found, both
 * affixes are empty. Each case writes its files into a temporary prefix before loading.
 */
#include <string>

#include <gtest/gtest.h>

#include "settings/pipe_display_settings.h"
#include "settings_fixture.h"

namespace {

using settings_test::kEnvironmentFile;
using settings_test::SettingsTest;

TEST_F(SettingsTest, EnvironmentFileLinesFiveAndSixGiveTheDiameterAffixes) {
  const struct {
    const char* name;
    std::string content;
    const wchar_t* prefix;
    const wchar_t* suffix;
  } cases[] = {
      {"plain", "1\n2\n3\n4\nDiaPrefix=DN\nDiaSuffix=mm\n7=x\n", L"DN", L"mm"},
      {"only the first = is removed", "1\n2\n3\n4\nA=B=C\nS=\n", L"B=C", L""},
      {"no = keeps the whole line", "1\n2\n3\n4\nNOEQUALS\nDiaSuffix= in \n", L"NOEQUALS", L" in "},
      {"CR LF lines and 8-bit text", "1\r\n2\r\n3\r\n4\r\nP=\xD8\r\nS=\"\r\n", L"\u00d8", L"\""},
      {"five lines leave the suffix", "1\n2\n3\n4\nP=x", L"x", L"registry suffix"},
      {"four lines leave both", "1\n2\n3\n4\n", L"registry prefix", L"registry suffix"},
      {"empty file", "", L"registry prefix", L"registry suffix"},
  };
  // In the 8-bit case the byte 0xD8 comes through as U+00D8 and the CR before each LF is dropped.
  // The "five lines" case keeps the registry suffix because there is no line six to replace it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a prefix of its own, so the registry and environment files written for one
    // case are gone in the next.
    platform_test::TemporaryPrefix casePrefix;
    casePrefix.write("user.reg", settings_test::userRegistryFile(
                                     {{L"DiaPrefix", L"registry prefix"}, {L"DiaSuffix", L"registry suffix"}}));
    casePrefix.write(kEnvironmentFile, c.content);
    loadPipeSettings(true);
    EXPECT_EQ(pipeDisplaySettings().DiaPrefix, c.prefix);
    EXPECT_EQ(pipeDisplaySettings().DiaSuffix, c.suffix);
  }
}

TEST_F(SettingsTest, EnvironmentFileIsSearchedInItsThreePlacesInOrder) {
  const char* places[] = {
      "drive_c/krv/vuzarora/ver50/programs/Version57/WCAD_ENV.INI",
      "drive_c/Program Files/Common Files/Autodesk Shared/WCAD_ENV.INI",
      "drive_c/Program Files(x86)/Common Files/Autodesk Shared/WCAD_ENV.INI",
  };
  // For found = 1, places 1 and 2 hold files and the prefix must read "place 1": an earlier place
  // wins over every later one.
  for (int found = 0; found < 3; ++found) {
    SCOPED_TRACE(places[found]);
    platform_test::TemporaryPrefix casePrefix;
    for (int later = found; later < 3; ++later)
      casePrefix.write(places[later], "\n\n\n\nP=place " + std::to_string(later) + "\nS=\n");
    loadPipeSettings(true);
    EXPECT_EQ(pipeDisplaySettings().DiaPrefix.str(), L"place " + std::to_wstring(found));
  }
}

TEST_F(SettingsTest, WithoutEnvironmentFileTheAffixesAreEmptyWhateverTheRegistrySays) {
  writeUserRegistry({{L"DiaPrefix", L"P"}, {L"DiaSuffix", L"S"}});
  loadPipeSettings(true);
  EXPECT_EQ(pipeDisplaySettings().DiaPrefix, L"");
  EXPECT_EQ(pipeDisplaySettings().DiaSuffix, L"");
}

}  // namespace

namespace {
// A huge first line costs no more than the line cap: it is cut with one warning, and the lines
// after it still give the affixes.
TEST_F(SettingsTest, AHugeEnvironmentLineIsCutWithOneWarning) {
  // Line one is 50 MiB of x. Line five is "P=" followed by 5000 p's, 5002 characters in all, so it
  // is over the cap as well.
  platform_test::TemporaryPrefix casePrefix;
  casePrefix.write(kEnvironmentFile, std::string(50 * 1024 * 1024, 'x') + "\n2\n3\n4\nP=" + std::string(5000, 'p') +
                                         "\nS=mm\n");
  platform_test::StderrCapture errors;
  loadPipeSettings(true);
  // Line five is cut to 4096 characters too; once "P=" is removed, that leaves 4094 p's.
  EXPECT_EQ(pipeDisplaySettings().DiaPrefix.str(), std::wstring(4094, L'p')) << "the line's first 4096 characters";
  EXPECT_EQ(pipeDisplaySettings().DiaSuffix, L"mm");
  const std::string& text = errors.text();
  EXPECT_NE(text.find("WCAD_ENV.INI:1: line longer than 4096 characters"), std::string::npos) << text;
  // Line five was also cut, yet only line one's warning is printed, so the file gets a single
  // warning.
  EXPECT_EQ(text.find("WCAD_ENV.INI:5"), std::string::npos) << "one warning for the file: " << text;
}
}  // namespace
