/*
 * Checks the size-table lookups: turning a size text into decimal inches, and fetching a field of
 * the row found by diameter, by metric size or by row number. It also checks the nominal inch text
 * of a diameter. BuiltinTableTest loads the table before each test. One test shows the lookup by
 * diameter loading an empty table by itself, and another reads a short table file written into the
 * prefix.
 */
#include "sizes/diameter_texts.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/wide_text.h"
#include "sizes/size_table.h"
#include "sizes_fixture.h"

namespace {

using sizes_test::SizesTest;

class BuiltinTableTest : public SizesTest {
 protected:
  void SetUp() override {
    SizesTest::SetUp();
    loadAcSizeFl();
  }
};

TEST_F(BuiltinTableTest, SizeTextToDecimalInches) {
  const struct {
    const wchar_t* text;
    double inches;
  } cases[] = {
      {L"1\u00bc", 1.25}, {L"32mm", 1.25},    {L"\u00bd", 0.5},  {L"7/8", 0.875}, {L"15mm", 0.5},
      {L"24", 24.0},      {L"1 1/4", 0.0},    {L"1 1/4\"", 0.0}, {L" 1\u00bc", 0.0},  // the text is not trimmed
      {L"32", 0.0},       {L"", 0.0},         {nullptr, 0.0},
  };
  // Only exact table texts are recognised. A mixed number with a space, a leading space, or a bare
  // 32 without mm gives 0, as do empty and null texts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? platform::toUtf8(c.text) : "null");
    EXPECT_DOUBLE_EQ(convertStringDiameterToDouble(c.text), c.inches);
  }
}

TEST_F(BuiltinTableTest, FieldOfTheRowOfADiameter) {
  const struct {
    int field;
    double diameter;
    const wchar_t* text;
  } cases[] = {
      {13, 1.25, L"1\u00bc"}, {7, 1.25, L"32"},   {7, 32.0, L"32"},    {13, 0.0, L"?"},
      {13, 0.3, L" ?"},       {13, 7.0, L"7/8"},  {10, 0.5, L" 0"},    {14, 0.5, L".840"},
      {3, 0.75, L"3/4\""},    {13, 0.75, L"\u00be"}, {8, 0.125, L"6mm"}, {1, 24.0, L"O0"},
      {0, 0.5, L"?"},         {15, 0.5, L"?"},    {-1, 0.5, L"?"},
  };
  // Fields 0, 15 and -1 give "?" even for a diameter the table holds; the fields read here run
  // from 1 to 14.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " diameter " << c.diameter);
    EXPECT_EQ(std::wstring(getAcSizeFlDiaString(c.field, c.diameter)), c.text);
  }
}

TEST_F(SizesTest, FieldOfADiameterLoadsTheTableWhenItIsEmpty) {
  ASSERT_TRUE(sizeTableText().empty());
  EXPECT_EQ(std::wstring(getAcSizeFlDiaString(13, 1.25)), L"1\u00bc");
}

TEST_F(BuiltinTableTest, FieldOfTheRowOfAMetricSize) {
  const struct {
    int field;
    unsigned long metricSize;
    const wchar_t* text;
  } cases[] = {
      {13, 32, L"1\u00bc"}, {3, 22, L"7/8\""}, {2, 600, L"24.00"}, {13, 33, L"?"},
      {13, 0, L"?"},        {0, 32, L"?"},     {15, 32, L"?"},
  };
  // A metric size not in the table, such as 33 or 0, gives "?", as does a field outside 1 to 14.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " size " << c.metricSize);
    EXPECT_EQ(std::wstring(getAcSizeFlDiaStringFromCookie(c.field, c.metricSize)), c.text);
  }
}

TEST_F(BuiltinTableTest, FieldOfANumberedRow) {
  const struct {
    int row;
    int field;
    const wchar_t* text;
    unsigned long metricSize;
  } cases[] = {
      {1, 13, L"\u00bd", 15}, {25, 14, L"1.21", 22}, {20, 12, L"S", 600}, {0, 13, L"?", 0},
      {26, 13, L"?", 0},      {-3, 13, L"?", 0},     {1, 0, L"?", 15},    {1, 15, L"?", 15},
  };
  // Rows are numbered from 1 to 25. A row outside that range gives "?" and sets the metric size to
  // 0. A field out of range on a real row also gives "?" but still reports that row's metric size.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " field " << c.field);
    // No case expects 99, so every case proves that the call writes the metric size.
    unsigned long metricSize = 99;
    EXPECT_EQ(std::wstring(getAcSizeFlDiaStringList(metricSize, c.row, c.field)), c.text);
    EXPECT_EQ(metricSize, c.metricSize);
  }
}

TEST_F(BuiltinTableTest, EachFunctionKeepsItsResultUntilItsOwnNextCall) {
  // All three pointers are taken before any of them is read. Each text must still hold after the
  // other two calls, so the functions do not share one result buffer.
  const wchar_t* byDiameter = getAcSizeFlDiaString(13, 1.25);
  unsigned long metricSize = 0;
  const wchar_t* byRow = getAcSizeFlDiaStringList(metricSize, 2, 13);
  const wchar_t* byCookie = getAcSizeFlDiaStringFromCookie(7, 50);
  EXPECT_EQ(std::wstring(byDiameter), L"1\u00bc");
  EXPECT_EQ(std::wstring(byRow), L"\u00be");
  EXPECT_EQ(std::wstring(byCookie), L"50");
}

TEST_F(SizesTest, RowsOfATableFileWithShortRowsGiveEmptyFields) {
  // The file has two rows, a short one with three fields and an empty line, and no third row.
  prefix.write(sizes_test::kTableFile, " % ,05 ,0.500\n\n");
  loadAcSizeFl();
  unsigned long metricSize = 7;
  EXPECT_EQ(std::wstring(getAcSizeFlDiaStringList(metricSize, 1, 2)), L"0.500");
  EXPECT_EQ(std::wstring(getAcSizeFlDiaStringList(metricSize, 1, 13)), L"");
  // Fields missing from the short row read as empty, and the metric size comes back as 0.
  EXPECT_EQ(metricSize, 0u);
  EXPECT_EQ(std::wstring(getAcSizeFlDiaStringList(metricSize, 2, 2)), L"");  // the empty line is a row
  EXPECT_EQ(std::wstring(getAcSizeFlDiaStringList(metricSize, 3, 2)), L"?");
  // The lookup by diameter uses the rows of the file just loaded.
  EXPECT_EQ(std::wstring(getAcSizeFlDiaString(2, 0.5)), L"0.500");
}

TEST(NominalInchText, ExactDiametersOnly) {
  const struct {
    double diameter;
    const wchar_t* text;
  } cases[] = {
      {0.5, L"\u00bd\""}, {0.75, L"3/4\""}, {1.25, L"1\u00bc\""}, {1.5, L"1\u00bd\""}, {2.5, L"2\u00bd\""},
      {3.5, L"3\u00bd\""}, {1.0, L"1\""},   {24.0, L"24\""},      {0.125, L"1/8\""},    {0.875, L"7/8\""},
      {0.7, L"?"},        {0.0, L"?"},      {7.0, L"?"},          {0.5000001, L"?"},
  };
  // Only exact diameters get a text: 0.5000001 misses, as do 0.7, 0 and 7.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diameter);
    EXPECT_EQ(std::wstring(convertDoubleDiameterToCString(c.diameter)), c.text);
  }
}

}  // namespace
