/*
 * Checks how a Windows path maps to a host path under the test prefix. A drive resolves through a
 * dosdevices link before a drive_x folder, and each component is matched without regard to case,
 * preferring an exact spelling. A .. may not climb above the drive, and unusable paths give
 * nullopt. createDirectory and openFile go through the same mapping, and windowsDirectory reads
 * system.reg from the prefix. Each test builds its own TemporaryPrefix, so each result depends
 * only on the folders that test creates.
 */
#include "platform/windows_paths.h"

#include <gtest/gtest.h>

#include "platform/wide_text.h"
#include "platform_fixtures.h"

namespace {

namespace fs = std::filesystem;
using platform::resolveWindowsPath;
using platform_test::TemporaryPrefix;

// Gives SCOPED_TRACE a readable UTF-8 form of the wide path.
std::string describe(std::wstring_view windowsPath) { return platform::toUtf8(windowsPath); }

TEST(WindowsPaths, DriveThroughDosDevicesLinkWithMixedCase) {
  TemporaryPrefix prefix;
  const fs::path file = prefix.write("drive_real/Krv/Temp/X.ini", "x");
  prefix.makeFolder("dosdevices");
  fs::create_directory_symlink("../drive_real", prefix.path() / "dosdevices" / "c:");
  prefix.makeFolder("drive_c");  // a drive_c beside the link must not win over it

  for (const wchar_t* windowsPath : {L"C:\\krv\\temp\\x.ini", L"c:/KRV/TEMP/X.INI", L"C:\\Krv\\Temp\\X.ini"}) {
    SCOPED_TRACE(describe(windowsPath));
    const auto resolved = resolveWindowsPath(windowsPath);
    ASSERT_TRUE(resolved);
    // The result keeps the link in the path as dosdevices/c: and respells each component as it is
    // on disk. The equivalent check then shows that it reaches the written file.
    EXPECT_EQ(*resolved, prefix.path() / "dosdevices/c:/Krv/Temp/X.ini");
    EXPECT_TRUE(fs::equivalent(*resolved, file));
  }
}

TEST(WindowsPaths, DriveThroughDriveFolder) {
  TemporaryPrefix prefix;
  prefix.write("drive_d/Data/file.txt", "x");
  EXPECT_EQ(resolveWindowsPath(L"D:\\data\\FILE.TXT"), prefix.path() / "drive_d/Data/file.txt");
  // A bare drive with no separator names the drive folder itself.
  EXPECT_EQ(resolveWindowsPath(L"d:"), prefix.path() / "drive_d");
  EXPECT_EQ(resolveWindowsPath(L"C:\\x"), std::nullopt);  // drive C is not mapped here
}

TEST(WindowsPaths, ExactSpellingWinsThenFirstMatchInNameOrder) {
  TemporaryPrefix prefix;
  prefix.makeFolder("drive_c/Name");
  prefix.makeFolder("drive_c/NAME");
  prefix.makeFolder("drive_c/name");
  // When Name, NAME and name all exist, an exact spelling picks its own folder. nAmE matches none
  // exactly and takes NAME, which sorts first by byte value because uppercase letters come before
  // lowercase.
  EXPECT_EQ(resolveWindowsPath(L"C:\\Name"), prefix.path() / "drive_c/Name");
  EXPECT_EQ(resolveWindowsPath(L"C:\\name"), prefix.path() / "drive_c/name");
  EXPECT_EQ(resolveWindowsPath(L"C:\\nAmE"), prefix.path() / "drive_c/NAME");
}

TEST(WindowsPaths, MissingComponentsKeepTheirSpelling) {
  TemporaryPrefix prefix;
  prefix.makeFolder("drive_c/KRV");
  // KRV exists, so krv takes its disk spelling. From the first missing component on, the given
  // spelling is kept, and the trailing backslash adds no empty component.
  EXPECT_EQ(resolveWindowsPath(L"C:\\krv\\NewDir\\New.TXT\\"), prefix.path() / "drive_c/KRV/NewDir/New.TXT");
}

TEST(WindowsPaths, DotComponentsStayInsideTheDrive) {
  TemporaryPrefix prefix;
  prefix.makeFolder("drive_c/a/b");
  const fs::path drive = prefix.path() / "drive_c";
  // A .. that would go above the drive root gives nullopt even if later components come back
  // inside. Within the drive, .. removes the previous component, . is dropped, and repeated
  // separators of either kind count as one.
  const std::vector<std::pair<const wchar_t*, std::optional<fs::path>>> cases = {
      {L"C:\\..\\x", std::nullopt},
      {L"C:\\a\\..\\..\\x", std::nullopt},
      {L"C:..", std::nullopt},
      {L"C:\\a\\..\\b", drive / "b"},
      {L"C:\\.\\a\\.\\b", drive / "a/b"},
      {L"C:\\a\\b\\..", drive / "a"},
      {L"C:\\a\\..", drive},
      {L"C:\\\\a//b", drive / "a/b"},
  };
  for (const auto& [windowsPath, expected] : cases) {
    SCOPED_TRACE(describe(windowsPath));
    EXPECT_EQ(resolveWindowsPath(windowsPath), expected);
  }
}

TEST(WindowsPaths, PathsWithoutAUsableDriveMapToNothing) {
  TemporaryPrefix prefix;
  prefix.makeFolder("drive_c");
  const std::wstring withNul(L"C:\\a\0b", 6);
  // Drive letters must be ASCII letters, so a digit, the characters just before A and just after
  // Z, and a Latin-1 letter are refused. UNC, relative, truncated, empty, unmapped and
  // NUL-containing paths are refused as well.
  for (std::wstring_view windowsPath : {std::wstring_view(L"1:\\x"), std::wstring_view(L"[:\\x"),
                                        std::wstring_view(L"@:\\x"), std::wstring_view(L"\u00c4:\\x"),
                                        std::wstring_view(L"\\\\server\\share\\x"), std::wstring_view(L"krv\\x.ini"),
                                        std::wstring_view(L"C"), std::wstring_view(L""), std::wstring_view(L"Q:\\x"),
                                        std::wstring_view(withNul)}) {
    SCOPED_TRACE(describe(windowsPath));
    EXPECT_EQ(resolveWindowsPath(windowsPath), std::nullopt);
  }
}

TEST(WindowsPaths, NothingResolvesWithoutPrefix) {
  // With the prefix variable unset nothing maps, so resolving, creating a directory and opening a
  // file all fail.
  platform_test::ScopedPrefixVariable noPrefix(std::nullopt);
  EXPECT_EQ(resolveWindowsPath(L"C:\\windows"), std::nullopt);
  EXPECT_FALSE(platform::createDirectory(L"C:\\x"));
  EXPECT_EQ(platform::openFile(L"C:\\x", "rb"), nullptr);
}

TEST(CreateDirectory, CreatesOneFolderInsideADrive) {
  TemporaryPrefix prefix;
  prefix.makeFolder("drive_c/KRV");
  // Only the last component is created. The call fails if that component already exists, for the
  // drive root, when a parent is missing (and then nothing is made), on an unmapped drive, and
  // when .. leaves the drive.
  EXPECT_TRUE(platform::createDirectory(L"C:\\krv\\Temp"));
  EXPECT_TRUE(fs::is_directory(prefix.path() / "drive_c/KRV/Temp"));
  EXPECT_FALSE(platform::createDirectory(L"C:\\KRV\\TEMP"));  // exists now
  EXPECT_FALSE(platform::createDirectory(L"C:\\"));
  EXPECT_FALSE(platform::createDirectory(L"C:\\Missing\\Child"));
  EXPECT_FALSE(fs::exists(prefix.path() / "drive_c/Missing"));
  EXPECT_FALSE(platform::createDirectory(L"Z:\\Unmapped"));
  EXPECT_FALSE(platform::createDirectory(L"C:\\..\\Outside"));
  EXPECT_FALSE(fs::exists(prefix.path() / "Outside"));
}

TEST(OpenFile, WritesAndReadsThroughTheDrive) {
  TemporaryPrefix prefix;
  prefix.makeFolder("drive_c/Krv");
  // Writing through KRV lands in the existing Krv folder, and a differently cased path then reads
  // the same file back.
  std::FILE* out = platform::openFile(L"C:\\KRV\\Notes.txt", "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("hello", out);
  std::fclose(out);
  std::FILE* in = platform::openFile(L"c:\\krv\\notes.TXT", "rb");
  ASSERT_NE(in, nullptr);
  // The zeroed 8-byte buffer receives 5 bytes, so it stays terminated for EXPECT_STREQ.
  char buffer[8] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 5u);
  std::fclose(in);
  EXPECT_STREQ(buffer, "hello");
  EXPECT_EQ(platform::openFile(L"C:\\Krv\\absent.txt", "rb"), nullptr);
  EXPECT_EQ(platform::openFile(L"Y:\\Krv\\Notes.txt", "rb"), nullptr);
}

TEST(WindowsDirectory, DefaultsAndRegistryOverride) {
  {
    TemporaryPrefix prefix;
    // With no system.reg the default C:\windows is returned. A non-empty SystemRoot under that key
    // replaces it, and each doubled backslash in the registry text stands for one.
    EXPECT_EQ(platform::windowsDirectory(), L"C:\\windows");
  }
  {
    TemporaryPrefix prefix;
    prefix.write("system.reg",
                 "WINE REGISTRY Version 2\n"
                 "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1\n"
                 "\"SystemRoot\"=\"D:\\\\WinNT\"\n");
    EXPECT_EQ(platform::windowsDirectory(), L"D:\\WinNT");
  }
  {
    TemporaryPrefix prefix;  // an empty value does not override
    prefix.write("system.reg",
                 "WINE REGISTRY Version 2\n"
                 "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1\n"
                 "\"SystemRoot\"=\"\"\n");
    EXPECT_EQ(platform::windowsDirectory(), L"C:\\windows");
  }
  platform_test::ScopedPrefixVariable noPrefix(std::nullopt);
  EXPECT_EQ(platform::windowsDirectory(), L"C:\\windows");
}

}  // namespace
