/*
 * Checks how the size table text is loaded and how its rows are counted. Without a table file the
 * text is the built-in rows. With one, the file found first in the search order is read as
 * Latin-1: comment lines starting with "/" are dropped, the " %" mark before the first row is
 * removed, carriage returns go, and each kept line ends in a line feed. The text loads once until
 * the module state is reset, and the row count is checked on its own against several file layouts.
 */
#include "sizes/size_table.h"

#include <string>

#include <gtest/gtest.h>

#include "host/ut/command_line.h"
#include "sizes/builtin_size_table.h"
#include "sizes/row_count.h"
#include "sizes/table_fields.h"
#include "sizes_fixture.h"

namespace {

using sizes_test::kTableFile;
using sizes_test::SizesTest;

TEST_F(SizesTest, WithoutAFileTheTextIsTheBuiltInTable) {
  loadAcSizeFl();
  const std::wstring& text = sizeTableText();
  EXPECT_EQ(text, builtinSizeTable());
  const auto rows = sizeTableRows(text);
  ASSERT_EQ(rows.size(), 25u);
  // Unlike text read from a file, the built-in text has no line feed after its last row, which is
  // why the installed form equals it plus one line feed.
  EXPECT_NE(text.back(), L'\n');
  EXPECT_EQ(rows[0], L" ,05 ,0.500 ,1/2\"  ,1 ,1 ,B ,15  ,15mm  ,\\  , 0,1/2 ,5,\u00bd,.840");
  EXPECT_EQ(rows[1], L"3/ ,07 ,0.750 ,3/4\"  ,1 ,1 ,D ,20  ,20mm  ,]  , 1,3/4 ,7,\u00be,1.050");
  EXPECT_EQ(rows[3], L"1/ ,12 ,1.250 ,1 1/4\",2 ,2 ,G ,32  ,32mm  ,1[ , 3,1 \u00bc ,B,1\u00bc,1.660");
  EXPECT_EQ(rows[19], L"24 ,O0 ,24.00 ,24\"   ,9 ,9 ,W ,600 ,600mm ,24 ,60,24  ,S ,24,24.000");
  EXPECT_EQ(rows[21], L" / ,02 ,0.250,1/4\"  ,0 ,0 ,b ,8   ,8mm   ,1/4, B,1/4 ,U ,1/4,0.540");
  EXPECT_EQ(rows[24], L"7& ,08 ,0.875,7/8\"  ,0 ,0 ,E ,22  ,22mm  ,7/8, E,7/8 ,X,7/8,1.21");
  EXPECT_EQ(AcSizeFlCountLines(), 26);
}

TEST_F(SizesTest, TheInstalledFormOfTheBuiltInRowsLoadsToTheSameRows) {
  prefix.write(kTableFile, sizes_test::installedTableFile());
  loadAcSizeFl();
  EXPECT_EQ(sizeTableText(), builtinSizeTable() + L"\n");
  EXPECT_EQ(AcSizeFlCountLines(), 26);
}

TEST_F(SizesTest, FileLinesAreKeptExceptCommentsAndTheFirstRowMark) {
  const std::string longLine(300, 'x');
  prefix.write(kTableFile,
               "/ comment\n"
               " % ,05 ,0.500 ,\xBD\r\n"
               "\n" +
                   longLine +
                   "\n"
                   "  % two blanks stay\n"
                   "%no blank stays\n"
                   "/another comment\n"
                   "last without line feed");
  loadAcSizeFl();
  // Both "/" lines are dropped and " % ,05" loses its mark to become " ,05". The CR goes, the
  // Latin-1 byte arrives as ½, and the 300-character line is kept whole. A line feed is added to
  // the unterminated last line. Only the first row's mark is removed, so both later "%" lines
  // stay.
  EXPECT_EQ(sizeTableText(), L" ,05 ,0.500 ,\u00bd\n"
                             L"\n" +
                                 std::wstring(longLine.begin(), longLine.end()) +
                                 L"\n"
                                 L"  % two blanks stay\n"
                                 L"%no blank stays\n"
                                 L"last without line feed\n");
}

TEST_F(SizesTest, TheTextLoadsOnceEvenAfterAFailedSearch) {
  loadAcSizeFl();
  // The second load finds a file but keeps the text from the first load, so the extra row never
  // appears.
  prefix.write(kTableFile, sizes_test::installedTableFile() + " % ,extra\n");
  loadAcSizeFl();
  EXPECT_EQ(sizeTableText(), builtinSizeTable());
}

TEST_F(SizesTest, TheTableFileIsSearchedInItsThreePlacesOnTheInstallDrive) {
  const char* places[] = {
      "drive_d/krv/common/ver50/ACSIZEFL.TXT",
      "drive_d/Program Files/Common Files/Autodesk Shared/Acsizefl.txt",
      "drive_d/Program Files(x86)/Common Files/Autodesk Shared/Acsizefl.txt",
  };
  // Each case creates the places from this index on, plus the file on drive C. The text must come
  // from this index, so the places are tried in the listed order, ahead of drive C, under the
  // drive D install path set in the prefix's registry file.
  for (int found = 0; found < 3; ++found) {
    SCOPED_TRACE(places[found]);
    // Without this reset the text would stay loaded from the previous case.
    resetSizeTableForTests();
    platform_test::TemporaryPrefix casePrefix;
    casePrefix.write("system.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvik\\Ver50]\n\"InstallPath\"=\"D:\\\\krv\\\\\"\n");
    casePrefix.write("drive_c/KRV/COMMON/VER50/Acsizefl.txt", "drive C\n");
    for (int later = found; later < 3; ++later) casePrefix.write(places[later], "place " + std::to_string(later) + "\n");
    loadAcSizeFl();
    EXPECT_EQ(sizeTableText(), L"place " + std::to_wstring(found) + L"\n");
  }
}

TEST_F(SizesTest, RowCountStartsAtTheFirstPercentAndLooksAhead70Characters) {
  const std::string installed = sizes_test::installedTableFile();
  std::string crlf;
  for (char c : installed) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const struct {
    const char* name;
    std::string content;
    int count;
  } cases[] = {
      {"25 rows of about 65 characters", installed, 26},
      {"blank lines after the last row", installed + "\n\n", 26},
      {"CR LF lines", crlf, 26},
      {"rows before the first percent are not counted", "A,b,c\nD,e,f\n" + installed, 26},
      {"rows shorter than the look-ahead", " % a\n b\n c\n", 2},
      {"percent on the last line", "abc\nd%e", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::TemporaryPrefix casePrefix;
    casePrefix.write(kTableFile, c.content);
    // Each case's own prefix is current while counting. The 25 installed rows count as 26,
    // whatever the line endings, trailing blank lines or unmarked rows before them.
    EXPECT_EQ(AcSizeFlCountLines(), c.count);
  }
}

TEST_F(SizesTest, RowCountOfAFileWithoutPercentIsOneWithAMessage) {
  prefix.write(kTableFile, "/ no marks here\n ,05 ,0.500\n");
  CommandLineCapture out;
  // With no percent sign anywhere, the count is 1 and an error naming the drive C path is written
  // to the command line.
  EXPECT_EQ(AcSizeFlCountLines(), 1);
  EXPECT_EQ(out.text(), L"1) Error in reading Acsizefl.txt: C:\\KRV\\COMMON\\VER50\\Acsizefl.txt\n");
}

}  // namespace
