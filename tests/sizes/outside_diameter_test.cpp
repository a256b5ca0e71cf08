/*
 * Checks the outside-diameter lookup against an installed table file. The size text is matched
 * with its surrounding blanks ignored: in one column when the units factor is 1, and in another
 * when the factor is larger. The matched value is multiplied by the factor, and an unmatched or
 * null text returns the caller's fallback. Other tests check the trimmed columns loaded from the
 * file and the lower bound of the units factor.
 */
#include "sizes/outside_diameter.h"

#include <string>

#include <gtest/gtest.h>

#include "sizes/size_columns.h"
#include "sizes/units_factor.h"
#include "sizes_fixture.h"

namespace {

using sizes_test::kTableFile;
using sizes_test::SizesTest;

TEST_F(SizesTest, OutsideDiameterComesFromTheTableFile) {
  prefix.write(kTableFile, sizes_test::installedTableFile());
  // With factor 25.4, " 32" matches the row whose diameter is 1.660, giving 1.660 × 25.4 = 42.164,
  // while "1¼" no longer matches and returns the fallback 7.5.
  const struct {
    double units;
    const wchar_t* sizeText;
    double expected;
  } cases[] = {
      {1.0, L" 1\u00bc", 1.660},   {1.0, L"\u00bd", 0.840},  {1.0, L"3", 3.5},   {1.0, L"7/8", 1.21},
      {1.0, L"32", 7.5},           // not an inch size: the fallback
      {25.4, L" 32", 1.660 * 25.4}, {25.4, L" 15 ", 0.840 * 25.4}, {25.4, L"1\u00bc", 7.5},
      {0.0, L"1\u00bc", 1.660},    // a factor below 1 counts as 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units << " " << platform::toUtf8(c.sizeText));
    db->setUserr1(c.units);
    EXPECT_NEAR(getAcSizeFlOutsideDiameter(c.sizeText, 7.5), c.expected, 1e-12);
  }
}

TEST_F(SizesTest, WithoutTheFileTheFallbackIsUsedAndEachQuerySearchesAgain) {
  loadAcSizeFl();  // the built-in rows do not fill the columns
  EXPECT_EQ(getAcSizeFlOutsideDiameter(L"1\u00bc", 1.25), 1.25);
  EXPECT_EQ(getAcSizeFlOutsideDiameter(nullptr, 2.0), 2.0);
  // The file written after two failed queries still takes effect on the next one, so it is looked
  // for again on each query.
  prefix.write(kTableFile, sizes_test::installedTableFile());
  EXPECT_DOUBLE_EQ(getAcSizeFlOutsideDiameter(L"1\u00bc", 1.25), 1.660);
}

TEST_F(SizesTest, ColumnsHoldTheTrimmedFieldsOfRowsWith14Commas) {
  prefix.write(kTableFile,
               "/ a comment, with, commas\n"
               " % ,05 ,0.500 ,1/2\"  ,1 ,1 ,B ,15  ,15mm  ,\\  , 0,1/2 ,5,\xBD,.840  \n"
               "\n"
               "1  ,10 ,1.000 ,1\"    ,2 ,2 ,F ,25  ,25mm  ,1  , 2,1   ,A,1,1.315,extra\n" +
                   std::string(256, ',') +
                   "\n"
                   "2  ,20 ,2.000 ,2\"    ,2 ,2 ,I ,50  ,50mm  ,2  , 5,2   ,D,2,2.375\n");
  loadAcSizeFlColumns();
  const auto& columns = sizeColumns();
  // The row with a 15th comma gives its outside diameter from after the last comma.
  const SizeColumn expected[kSizeColumnCount] = {
      {L"0.500", L"1.000"}, {L"B", L"F"},  {L"1/2", L"1"}, {L"\u00bd", L"1"},
      {L"05", L"10"},       {L"15", L"25"}, {L"5", L"A"},  {L".840", L"extra"},
  };
  // The comment and blank lines add no entries, and neither do the 256-comma line nor the row
  // after it, so each list holds exactly two entries.
  for (int list = 0; list < kSizeColumnCount; ++list) EXPECT_EQ(columns[list], expected[list]) << "list " << list;

  EXPECT_EQ(lookupAcSizeFlColumn(L" 25\t", kMetricSizeColumn, kDecimalInchColumn), L"1.000");
  EXPECT_EQ(lookupAcSizeFlColumn(L"50", kMetricSizeColumn, kDecimalInchColumn), L"");  // after the long line
}

TEST(UnitsFactor, IsUserr1ButNeverBelowOne) {
  EXPECT_EQ(getUnitsFactor(), 1.0);  // no working drawing
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  // Any Userr1 below 1, including 0 and negatives, gives 1, and values at or above 1 pass through
  // unchanged.
  for (const auto& [userr1, factor] : {std::pair{0.0, 1.0}, {0.5, 1.0}, {-3.0, 1.0}, {1.0, 1.0}, {25.4, 25.4}, {1.0001, 1.0001}}) {
    db.setUserr1(userr1);
    EXPECT_EQ(getUnitsFactor(), factor) << userr1;
  }
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace
