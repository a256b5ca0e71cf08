/*
 * Checks how the install drive is found from the machine registry's InstallPath, and how global
 * project variables are read from a file in the krv/temp folder on that drive. getInstallDrive
 * falls back to the drive of SystemRoot and then to C. getInstallDriveOrC goes to C and prints a
 * note whenever InstallPath is missing or empty. getGlobalProjectVar makes the temp folder when
 * the drive is there, searches the file for the key, and leaves the caller's value as it was when
 * the key or file cannot be found.
 */
#include "settings/install_paths.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform_fixtures.h"
#include "platform/wide_text.h"
#include "settings_fixture.h"

namespace {

using platform_test::TemporaryPrefix;
using settings_test::StdoutCapture;

// This is the note getInstallDriveOrC prints to stdout, with no line feed after it.
constexpr const char* kNote = "Registry for HKLM\\SOFTWARE\\Brenvik\\Ver50\\InstallPath not there. setting to C:";

// system.reg holding InstallPath (nullptr: no machine key at all) and, optionally, SystemRoot.
std::string systemRegistryFile(const char* installPath, const char* systemRoot = nullptr) {
  std::string text = "Windows Registry Editor Version 5.00\n\n";
  if (installPath != nullptr)
    text += std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvik\\Ver50]\n\"InstallPath\"=\"") + installPath + "\"\n";
  if (systemRoot != nullptr)
    text += std::string("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n\"SystemRoot\"=\"") +
            systemRoot + "\"\n";
  return text;
}

TEST(InstallDrive, ComesFromInstallPathOrElseTheWindowsDirectory) {
  const struct {
    const char* name;
    const char* installPath;
    const char* systemRoot;
    wchar_t drive;
    wchar_t driveOrC;
    bool note;
  } cases[] = {
      {"install path", "D:\\\\krv\\\\", nullptr, L'D', L'D', false},
      {"no machine key", nullptr, nullptr, L'C', L'C', true},
      {"no machine key, Windows on E", nullptr, "E:\\\\windows", L'E', L'C', true},
      {"empty install path", "", "F:\\\\win", L'F', L'C', true},
  };
  // An empty InstallPath behaves as a missing one. getInstallDrive falls back to SystemRoot's
  // drive F, while getInstallDriveOrC gives C and prints the note.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryPrefix prefix;
    prefix.write("system.reg", systemRegistryFile(c.installPath, c.systemRoot));
    EXPECT_EQ(getInstallDrive(), c.drive);
    // The capture starts after getInstallDrive has run, so the expected text holds only what
    // getInstallDriveOrC prints.
    StdoutCapture out;
    EXPECT_EQ(getInstallDriveOrC(), c.driveOrC);
    EXPECT_EQ(out.text(), c.note ? kNote : "");  // no line feed after the note
  }
}

TEST(InstallDrive, WithoutAnyPrefixIsC) {
  platform_test::ScopedPrefixVariable noPrefix(std::nullopt);
  EXPECT_EQ(getInstallDrive(), L'C');
  StdoutCapture out;
  EXPECT_EQ(getInstallDriveOrC(), L'C');
  EXPECT_EQ(out.text(), kNote);
}

// The tests below that write no system.reg get C as the install drive, so this file on drive C is
// the one read.
constexpr const char* kProjectVars = "drive_c/krv/temp/VuzaroraGlobalProjectVars.ini";

TEST(GlobalProjectVar, FindsTheValueAfterTheKeyAndItsColon) {
  const std::string longTail(1200, 'x');
  const std::string lastLineNoFeed = "A:1\nFSC_INVISIBLE:" + longTail;
  // The colon is at 17: "A:1\n" fills positions 0 to 3 and FSC_INVISIBLE fills 4 to 16. The value
  // therefore starts at 18, and the expected 981 x's end just before position 999.
  const int colon = static_cast<int>(lastLineNoFeed.find(':', 4));
  const struct {
    const char* name;
    std::string content;
    const wchar_t* key;
    std::wstring expected;
  } cases[] = {
      {"key trimmed and upper-cased", "OTHER:0\nFSC_INVISIBLE:1\n", L"  fsc_invisible \t", L"1"},
      {"lower case in the file does not match", "fsc_invisible:1\n", L"FSC_INVISIBLE", L"unchanged"},
      {"no colon on the key's line takes the next one", "FSC_INVISIBLE 1\nOTHER:7\n", L"FSC_INVISIBLE", L"7"},
      {"no colon after the key", "X:1\nFSC_INVISIBLE 1\n", L"FSC_INVISIBLE", L"unchanged"},
      {"key absent", "OTHER:1\n", L"FSC_INVISIBLE", L"unchanged"},
      {"value trimmed, CR LF line", "FSC_INVISIBLE:   on duty \r\nNEXT:2\r\n", L"FSC_INVISIBLE", L"on duty"},
      {"empty value", "FSC_INVISIBLE:\nNEXT:2\n", L"FSC_INVISIBLE", L""},
      {"found inside a longer name", "MY_FSC_INVISIBLE_FLAG:5\n", L"FSC_INVISIBLE", L"5"},
      {"8-bit text", "SIZE:1\xBD\n", L"size", L"1\u00bd"},
      {"last line without a line feed is cut before position 999", lastLineNoFeed, L"FSC_INVISIBLE",
       std::wstring(static_cast<std::size_t>(999 - (colon + 1)), L'x')},
      {"colon beyond position 999 on the last line", std::string(1000, ' ') + "K:abc", L"K", L""},
  };
  // Only the key is trimmed and upper-cased, not the file, so lower-case file text never matches.
  // The key is found anywhere in the text, even inside a longer name, and the value starts after
  // the first colon that follows it, even on a later line. The value runs to the end of its line,
  // trimmed and without its CR. A colon beyond position 999 of an unterminated last line gives an
  // empty value, not an unchanged one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryPrefix prefix;
    prefix.write(kProjectVars, c.content);
    // The value is preset so that a case which finds nothing shows it left as it was.
    CString value = L"unchanged";
    StdoutCapture quiet;  // no machine key: the C-drive note goes here
    getGlobalProjectVar(c.key, value);
    EXPECT_EQ(value.str(), c.expected);
  }
}

TEST(GlobalProjectVar, UsesTheInstallDriveAndCreatesTheTempFolder) {
  TemporaryPrefix prefix;
  prefix.write("system.reg", systemRegistryFile("D:\\\\"));
  prefix.write("drive_c/krv/temp/VuzaroraGlobalProjectVars.ini", "FSC_INVISIBLE:1\n");
  // Only drive_d/krv exists; the temp folder below it has to be made by the call.
  prefix.makeFolder("drive_d/krv");
  CString value = L"0";
  getGlobalProjectVar(L"FSC_INVISIBLE", value);
  EXPECT_EQ(value, L"0");  // drive C is not consulted when the install drive is D
  EXPECT_TRUE(std::filesystem::is_directory(prefix.path() / "drive_d/krv/temp"));

  // The second call finds the file in the folder that the first call made.
  prefix.write("drive_d/krv/temp/VuzaroraGlobalProjectVars.ini", "FSC_INVISIBLE:1\n");
  getGlobalProjectVar(L"FSC_INVISIBLE", value);
  EXPECT_EQ(value, L"1");
}

TEST(GlobalProjectVar, WithoutTheFileOrDriveLeavesTheValue) {
  TemporaryPrefix prefix;  // no drive at all: the folder cannot be made, the file cannot open
  CString value = L"keep";
  StdoutCapture quiet;
  getGlobalProjectVar(L"FSC_INVISIBLE", value);
  EXPECT_EQ(value, L"keep");
}

}  // namespace
