/*
 * Checks how a length becomes text under the record's rounding. With the drawing's userr1 at 1,
 * the length is written in feet and inches with a quarter, half or three-quarter glyph. At 25.4 it
 * is written in whole millimetres rounded to 1, 5 or 10. Rounding texts other than 0.25, 0.50 and
 * 1.00 keep the fraction in feet and inches but give empty text in millimetres. Lengths that are
 * no number give a question mark.
 */
#include "sizes/length_texts.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "settings/pipe_display_settings.h"
#include "sizes_fixture.h"

namespace {

using sizes_test::SizesTest;

struct LengthCase {
  const wchar_t* rounding;
  double length;
  const wchar_t* text;
};

// Sets the shared record's rounding before each conversion, so every case sees its own rounding
// text.
void expectLengthTexts(const LengthCase* begin, const LengthCase* end) {
  for (const LengthCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << "rounding " << platform::toUtf8(c->rounding) << " length " << c->length);
    pipeDisplaySettings().rounding = c->rounding;
    EXPECT_EQ(std::wstring(convertDoubleLengthToCString(c->length)), c->text);
  }
}

TEST_F(SizesTest, ImperialLengthsInFeetAndInches) {
  db->setUserr1(1.0);
  // 150.6 inches is 12 feet and 6.6 inches, which rounds to the nearest half as 12-6½. 143.9 is 11
  // feet 11.9 inches and rounds up into 12-0. The length -30.5 gives -2-6½, with one leading
  // minus.
  const LengthCase cases[] = {
      {L"0.50", 150.6, L"12-6\u00bd"}, {L"0.50", 150.8, L"12-7"},   {L"0.50", 143.9, L"12-0"},
      {L"0.50", -30.5, L"-2-6\u00bd"}, {L"0.50", 10.25, L"0-10"},   {L"0.50", 10.26, L"0-10\u00bd"},
      {L"0.50", 10.74, L"0-10\u00bd"}, {L"0.50", 10.76, L"0-11"},
      {L"0.50", 0.0, L"0-0"},          {L"0.50", 12.0, L"1-0"},
      {L"0.25", 10.2, L"0-10\u00bc"},  {L"0.25", 10.9, L"0-11"},    {L"0.25", 10.1, L"0-10"},
      {L"0.25", 10.5, L"0-10\u00bd"},  {L"0.25", 10.7, L"0-10\u00be"}, {L"0.25", 11.875, L"1-0"},
      {L"1.00", 10.5, L"0-11"},        {L"1.00", 10.49, L"0-10"},   {L"1.00", -11.5, L"-1-0"},
      // An unknown rounding keeps the fraction: no fraction text, and a fraction close to a
      // whole inch counts as that inch.
      {L"0.3", 10.3, L"0-10"},         {L"", 10.995, L"0-11"},      {L"x", 11.995, L"1-0"},
  };
  expectLengthTexts(std::begin(cases), std::end(cases));
}

TEST_F(SizesTest, MetricLengthsInWholeMillimetres) {
  // With 0.50 the length rounds to the nearest 5 mm, and with 1.00 to the nearest 10 mm. The texts
  // 0.5 and 1 do not match and give empty text, and -0.2 gives 0 without a sign.
  db->setUserr1(25.4);
  const LengthCase cases[] = {
      {L"0.50", 1234.4, L"1235"}, {L"0.50", 1238, L"1240"}, {L"0.50", 1232, L"1230"}, {L"0.50", 1233, L"1235"},
      {L"1.00", 1235, L"1240"},   {L"1.00", 1234, L"1230"}, {L"0.25", 1234.5, L"1235"}, {L"0.25", 1234.4, L"1234"},
      {L"0.25", -0.2, L"0"},      {L"0.5", 1234, L""},      {L"1", 1234, L""},
  };
  expectLengthTexts(std::begin(cases), std::end(cases));
}

// Each band of every rounding, just below its upper edge and at it: the edges are where a
// slip in a bound shows.
TEST_F(SizesTest, LengthsAtTheEdgesOfEveryRoundingBand) {
  // With 0.25 there is no fraction below 0.188, a quarter up to 0.38, a half up to 0.63, three
  // quarters up to 0.875, and from 0.875 the next whole inch. With 0.50 the half runs from above
  // 0.251 through 0.749.
  db->setUserr1(1.0);
  const LengthCase imperial[] = {
      {L"0.25", 0.1879, L"0-0"},        {L"0.25", 0.188, L"0-0\u00bc"},
      {L"0.25", 0.375, L"0-0\u00bc"},   {L"0.25", 0.3799, L"0-0\u00bc"}, {L"0.25", 0.38, L"0-0\u00bd"},
      {L"0.25", 0.6299, L"0-0\u00bd"},  {L"0.25", 0.63, L"0-0\u00be"},
      {L"0.25", 0.8749, L"0-0\u00be"},  {L"0.25", 0.875, L"0-1"},       {L"0.25", 12.875, L"1-1"},
      {L"0.50", 0.251, L"0-0"},         {L"0.50", 0.2511, L"0-0\u00bd"},
      {L"0.50", 0.749, L"0-0\u00bd"},   {L"0.50", 0.7491, L"0-1"},
      {L"1.00", 0.4999, L"0-0"},        {L"1.00", 0.5, L"0-1"},
  };
  expectLengthTexts(std::begin(imperial), std::end(imperial));
  db->setUserr1(25.4);
  // Metric edges fall at half millimetres: 1232.5 already gives 1235 with 0.50, and with 1.00
  // 1234.5 gives 1240 while 1234.49 gives 1230.
  const LengthCase metric[] = {
      {L"0.25", 1234.49, L"1234"}, {L"0.25", 1234.5, L"1235"},
      {L"0.50", 1232.49, L"1230"}, {L"0.50", 1232.5, L"1235"}, {L"0.50", 1237, L"1235"}, {L"0.50", 1238, L"1240"},
      {L"1.00", 1234.49, L"1230"}, {L"1.00", 1234.5, L"1240"},
  };
  expectLengthTexts(std::begin(metric), std::end(metric));
}

TEST_F(SizesTest, LengthsThatAreNoNumberGiveAQuestionMark) {
  // NaN and infinity give "?" in both unit systems.
  for (double units : {1.0, 25.4}) {
    db->setUserr1(units);
    EXPECT_EQ(std::wstring(convertDoubleLengthToCString(std::nan(""))), L"?");
    EXPECT_EQ(std::wstring(convertDoubleLengthToCString(std::numeric_limits<double>::infinity())), L"?");
    // Far beyond any drawing, but still a number: written out in full, never overflowing.
    const std::wstring huge = convertDoubleLengthToCString(1e300);
    EXPECT_GT(huge.size(), 290u);
  }
}

}  // namespace
