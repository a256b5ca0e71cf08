/*
 * Tests RegistryKey reading registry files from the prefix folder named by CADHOST_PREFIX:
 * system.reg feeds LocalMachine and user.reg feeds CurrentUser. Files may be in Wine's format, a
 * UTF-16LE export with byte order mark, or an 8-bit REGEDIT4 export. Key and value names match
 * regardless of case. A file that does not parse counts as absent and warns once on standard
 * error. parseRegistryFile is also called directly to bound the memory a deeply nested key costs.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <optional>
#include <string>

#include "platform/registry_file_parser.h"
#include "platform/wide_text.h"
#include "platform_fixtures.h"

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform_test::StderrCapture;
using platform_test::TemporaryPrefix;

// Written the way Wine writes system.reg: escaped names, options, a continued hex value.
constexpr std::string_view kWineSystemReg =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\Brenvik\\\\Ver50] 1700000000\n"
    "#time=1d9a0b0c0d0e0f0\n"
    "\"InstallDir\"=\"C:\\\\Program Files\\\\Brenvik\"\n"
    "\"Quoted\"=\"say \\\"hi\\\"\\tthen\\nnext\\rend\"\n"
    "\"Half\"=\"1\\xbd inch\"\n"
    "\"Euro\"=\"\\x20ac\\x00e9\"\n"
    "\"Nul\"=\"x\\0y\"\n"
    "\"Gr\\xf6\\x00dfe\"=\"latin name\"\n"  // four digits: the "e" after it is a hex digit
    "@=\"default text\"\n"
    "\"Expand\"=str(2):\"%SystemRoot%\\\\system32\"\n"
    "\"Count\"=dword:0000001f\n"
    "\"Blob\"=hex:01,02,\\\n"
    "  03,04\n"
    "\"List\"=hex(7):41,00,00,00,42,00,00,00,00,00\n"
    "\"HexExpand\"=hex(2):25,00,41,00,25,00,00,00\n"
    "\n"
    "[Software\\\\Brenvik\\\\Ver50\\\\Empty] 1700000001\n"
    "#class=\"Whatever\"\n";

// expected is nullopt where queryString must give nothing: the value is missing, removed, or not a
// string type.
struct StringCase {
  const wchar_t* keyPath;
  const wchar_t* valueName;
  std::optional<std::wstring> expected;
};

// Opens the key anew for each case; an ASSERT failure returns from this helper only, skipping the
// remaining cases.
void expectStrings(RegistryRoot root, const std::vector<StringCase>& cases) {
  for (const auto& c : cases) {
    // Labels any failure below with the key and value it came from.
    SCOPED_TRACE("key " + platform::toUtf8(c.keyPath) + " value " + platform::toUtf8(c.valueName));
    const auto key = RegistryKey::open(root, c.keyPath);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->queryString(c.valueName), c.expected);
  }
}

TEST(RegistryWineFormat, DecodesEscapesAndValueTypes) {
  TemporaryPrefix prefix;
  prefix.write("system.reg", kWineSystemReg);
  const wchar_t* key = L"Software\\Brenvik\\Ver50";
  expectStrings(RegistryRoot::LocalMachine,
                {
                    {key, L"InstallDir", L"C:\\Program Files\\Brenvik"},
                    {key, L"Quoted", L"say \"hi\"\tthen\nnext\rend"},
                    {key, L"Half", L"1\u00bd inch"},
                    {key, L"Euro", L"\u20ac\u00e9"},
                    {key, L"Nul", std::wstring(L"x\0y", 3)},
                    {key, L"", L"default text"},
                    {key, L"Expand", L"%SystemRoot%\\system32"},
                    {key, L"HexExpand", L"%A%"},
                    {key, L"Count", std::nullopt},  // a DWORD is not a string
                    {key, L"Blob", std::nullopt},
                    {key, L"List", std::nullopt},
                });
  const auto opened = RegistryKey::open(RegistryRoot::LocalMachine, key);
  ASSERT_TRUE(opened);
  // dword digits are hex: 1f gives 31.
  EXPECT_EQ(opened->queryDword(L"Count"), 31u);
  // A string value is not read as a DWORD.
  EXPECT_EQ(opened->queryDword(L"InstallDir"), std::nullopt);
  EXPECT_TRUE(opened->hasValue(L"Blob"));  // the continued hex line parsed
  EXPECT_TRUE(opened->hasValue(L"List"));
  // HKCU has no file in this prefix.
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, L"Software"));
}

// Key and value names match regardless of case, and a trailing backslash on the key path is
// ignored.
TEST(RegistryWineFormat, NamesMatchWithoutCaseAndTrailingBackslash) {
  TemporaryPrefix prefix;
  prefix.write("system.reg", kWineSystemReg);
  expectStrings(RegistryRoot::LocalMachine,
                {
                    {L"SOFTWARE\\BRENVIK\\VER50\\", L"installdir", L"C:\\Program Files\\Brenvik"},
                    {L"software\\brenvik\\ver50", L"INSTALLDIR", L"C:\\Program Files\\Brenvik"},
                    {L"Software\\Brenvik\\Ver50\\", L"GR\u00d6\u00dfE", L"latin name"},  // Latin-1 letters fold too
                });
}

// A key that exists may still have no values, not even the default one.
TEST(RegistryWineFormat, KeyPresenceIsSeparateFromValuePresence) {
  TemporaryPrefix prefix;
  prefix.write("system.reg", kWineSystemReg);
  const auto empty = RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\Brenvik\\Ver50\\Empty");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->hasValue(L"InstallDir"));
  EXPECT_EQ(empty->queryString(L"InstallDir"), std::nullopt);
  EXPECT_FALSE(empty->hasValue(L""));  // no default value either
  // A parent that the file never lists on its own still exists.
  EXPECT_TRUE(RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\Brenvik"));
  // Ver5 is not found although it is the start of Ver50: whole path components are compared.
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\Brenvik\\Ver60"));
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\Brenvik\\Ver5"));
}

// The HKEY_LOCAL_MACHINE prefix is dropped from section names. "Removed"=- deletes the value,
// [-...] deletes the key, and a HKEY_CURRENT_USER section in system.reg is skipped.
TEST(RegistryExportFormat, ReadsUtf16LittleEndianExportWithBom) {
  TemporaryPrefix prefix;
  prefix.write("system.reg",
               platform_test::utf16LeWithBom(
                   L"Windows Registry Editor Version 5.00\r\n"
                   L"\r\n"
                   L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvik\\Ver50]\r\n"
                   L"\"InstallDir\"=\"C:\\\\Brenvik\\\\Ver50\"\r\n"
                   L"\"Label\"=\"Gr\u00f6\u00dfe \u00bd \\\"x\\\"\"\r\n"
                   L"\"Count\"=dword:00000010\r\n"
                   L"\"Expand\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,\\\r\n"
                   L"  00,00\r\n"
                   L"\"Removed\"=-\r\n"
                   L"@=\"root default\"\r\n"
                   L"\r\n"
                   L"[HKEY_CURRENT_USER\\Software\\Brenvik\\Ver50]\r\n"
                   L"\"Foreign\"=\"belongs to another root\"\r\n"
                   L"\r\n"
                   L"[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\r\n"));
  const wchar_t* key = L"Software\\Brenvik\\Ver50";
  expectStrings(RegistryRoot::LocalMachine, {
                                                {key, L"InstallDir", L"C:\\Brenvik\\Ver50"},
                                                {key, L"Label", L"Gr\u00f6\u00dfe \u00bd \"x\""},
                                                {key, L"Expand", L"%TEMP%"},
                                                {key, L"", L"root default"},
                                                {key, L"Count", std::nullopt},
                                                {key, L"Removed", std::nullopt},
                                                {key, L"Foreign", std::nullopt},
                                            });
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\Gone"));
  // The HKCU key of the export was ignored, not filed under HKLM.
  const auto ver50 = RegistryKey::open(RegistryRoot::LocalMachine, key);
  ASSERT_TRUE(ver50);
  // dword:00000010 gives 16.
  EXPECT_EQ(ver50->queryDword(L"Count"), 16u);
}

// In user.reg only HKEY_CURRENT_USER sections are kept; an 8-bit byte reads as the Latin-1
// character with that code.
TEST(RegistryExportFormat, ReadsEightBitRegedit4AsCurrentUser) {
  TemporaryPrefix prefix;
  prefix.write("user.reg",
               "REGEDIT4\r\n"
               "\r\n"
               "[HKEY_CURRENT_USER\\Software\\Brenvik\\Prefs]\r\n"
               "\"Units\"=\"mm\"\r\n"
               "\"Half\"=\"1\xBD\"\r\n"
               "\"Path\"=\"C:\\\\krv\\\\temp\"\r\n"
               "\"Expand\"=hex(2):25,41,25,00\r\n"
               "\r\n"
               "[HKEY_LOCAL_MACHINE\\Software\\Brenvik\\Prefs]\r\n"
               "\"NotMine\"=\"x\"\r\n");
  const wchar_t* key = L"software\\brenvik\\prefs\\";
  expectStrings(RegistryRoot::CurrentUser, {
                                               {key, L"Units", L"mm"},
                                               {key, L"half", L"1\u00bd"},
                                               {key, L"Path", L"C:\\krv\\temp"},
                                               {key, L"Expand", L"%A%"},
                                               {key, L"NotMine", std::nullopt},
                                           });
  // The HKLM section of user.reg is not filed under LocalMachine, and this prefix has no
  // system.reg.
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\Brenvik\\Prefs"));
}

// line is the line number the warning must name.
struct BrokenFile {
  const char* name;
  std::string content;
  std::size_t line;
};

// Each file is in its own prefix. Opening twice over the unchanged file must warn once, and the
// warning must start with "path:line: "; rfind at position 0 is a starts-with test.
TEST(RegistryBadInput, UnparsableFileCountsAsAbsentWithOneWarning) {
  const std::vector<BrokenFile> files = {
      {"no header", "not a registry\n[Software]\n", 1},
      {"empty file", "", 1},
      {"binary", std::string("\x00\x01\xff\xfe\x7f", 5), 1},
      {"value before key", "WINE REGISTRY Version 2\n\"v\"=\"x\"\n", 2},
      {"unclosed key", "WINE REGISTRY Version 2\n[Software\\\\A\n", 2},
      {"unclosed string", "WINE REGISTRY Version 2\n[Software]\n\"v\"=\"open\n", 3},
      {"long dword", "WINE REGISTRY Version 2\n[Software]\n\"v\"=dword:123456789\n", 3},
      {"bad hex byte", "WINE REGISTRY Version 2\n[Software]\n\"a\"=\"ok\"\n\"v\"=hex:01,zz\n", 4},
      {"unknown type", "WINE REGISTRY Version 2\n[Software]\n\"v\"=float:1.5\n", 3},
      {"missing equals", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"v\" \"x\"\n", 4},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    TemporaryPrefix prefix;
    const auto path = prefix.write("system.reg", file.content);
    StderrCapture capture;
    EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L"Software"));
    // An empty path, the root key, is absent too: the whole file is rejected, not just the broken
    // line.
    EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L""));  // same file version: no second warning
    const std::string& warning = capture.text();
    EXPECT_EQ(platform_test::countLines(warning), 1u) << warning;
    EXPECT_EQ(warning.rfind(path.string() + ":" + std::to_string(file.line) + ": ", 0), 0u) << warning;
  }
}

// A file rewritten under an open key is parsed again: a broken rewrite makes the key absent with
// one warning, and a valid one brings the new value.
TEST(RegistryBadInput, RewrittenFileIsReadAgain) {
  TemporaryPrefix prefix;
  const std::string valid = "WINE REGISTRY Version 2\n[Software\\\\A]\n\"v\"=\"first\"\n";
  prefix.write("system.reg", valid);
  const auto before = RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\A");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->queryString(L"v"), L"first");
  {
    StderrCapture capture;
    prefix.write("system.reg", "WINE REGISTRY Version 2\n[Software\\\\A]\n\"v\"=\n");
    EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\A"));
    EXPECT_EQ(platform_test::countLines(capture.text()), 1u);
  }
  prefix.write("system.reg", "WINE REGISTRY Version 2\n[Software\\\\A]\n\"v\"=\"second one\"\n");
  const auto key = RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\A");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->queryString(L"v"), L"second one");
  EXPECT_EQ(before->queryString(L"v"), L"first");  // an open key keeps the contents it was opened on
}

// One deeply nested key, in both formats: every key is stored once under its parent, so the
// parsed file holds memory in proportion to its size (each parent under its full path took
// memory growing with the square of the depth), and every level opens.
TEST(RegistryBadInput, ADeeplyNestedKeyCostsInProportionToTheFile) {
  // With 20000 levels, a cost growing with the square of the depth would far exceed the linear
  // bound checked below.
  constexpr int kDepth = 20000;
  std::string wine = "WINE REGISTRY Version 2\n[";
  std::string regedit = "REGEDIT4\n\n[HKEY_CURRENT_USER";
  for (int level = 0; level < kDepth; ++level) {
    // Wine files double each backslash inside a key name; the first level has no separator.
    wine += level ? "\\\\k" : "k";
    regedit += "\\k";
  }
  wine += "]\n\"v\"=\"deep\"\n";
  regedit += "]\n\"v\"=\"deep\"\n";
  for (const std::string* file : {&wine, &regedit}) {
    SCOPED_TRACE(file->substr(0, 10));
    // mallinfo2's uordblks is the heap in use; the difference around the parse is what the parsed
    // hive holds.
    const std::size_t heldBefore = mallinfo2().uordblks;
    auto parsed = platform::parseRegistryFile(*file, RegistryRoot::CurrentUser);
    const std::size_t held = mallinfo2().uordblks - heldBefore;
    const auto* hive = std::get_if<platform::RegistryHive>(&parsed);
    ASSERT_NE(hive, nullptr);
    // 40 bytes per file byte: the Wine text is about 60000 bytes, so the bound is about 2.4 MB.
    EXPECT_LT(held, 40 * file->size()) << "bytes held for a file of " << file->size();
    std::wstring path;
    for (int level = 0; level < kDepth; ++level) {
      path += L"K\\";
      // Probes levels 0, 4999, 9998, 14997, 19996 and the last, 19999, using upper-case names and
      // a trailing backslash to exercise case folding.
      if (level % 4999 == 0 || level == kDepth - 1) {
        EXPECT_NE(hive->findKey(path), nullptr) << level;
      }
    }
    // One level beyond the deepest key does not exist.
    EXPECT_EQ(hive->findKey(path + L"k"), nullptr);
    const auto* deepest = hive->findKey(path);
    ASSERT_NE(deepest, nullptr);
    ASSERT_NE(deepest->findValue(L"V"), nullptr);
    EXPECT_EQ(deepest->findValue(L"V")->text, L"deep");
    // The second-level key exists but has no value named v.
    EXPECT_EQ(hive->findKey(L"k\\K")->findValue(L"v"), nullptr) << "a parent holds no values of its child";
  }
}

// With CADHOST_PREFIX unset there are no files to read, so even the root key is absent.
TEST(RegistryWithoutPrefix, EveryRootIsEmpty) {
  platform_test::ScopedPrefixVariable noPrefix(std::nullopt);
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L""));
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, L"Software"));
}

// Missing files, unlike broken ones, give no warning.
TEST(RegistryWithoutPrefix, PrefixWithoutFilesIsEmptyAndSilent) {
  TemporaryPrefix prefix;
  StderrCapture capture;
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, L""));
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, L""));
  EXPECT_EQ(capture.text(), "");
}

}  // namespace
