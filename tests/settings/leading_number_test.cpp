/*
 * Checks leadingDecimal, leadingInteger and settingNumber on texts that begin with a number,
 * follow it with other text, or hold none at all. Only plain decimal notation after leading white
 * space is read, so hex, inf and nan give zero, and settingNumber always agrees with
 * leadingDecimal.
 */
#include "settings/leading_number.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/wide_text.h"

namespace {

TEST(LeadingNumber, ReadsTheLongestDecimalPrefix) {
  const struct {
    const wchar_t* text;
    double number;
    long long integer;
  } cases[] = {
      {L"9.4", 9.4, 9},      {L"  12abc", 12, 12},     {L"abc", 0, 0},          {L"", 0, 0},
      {L"1\u00bc", 1, 1},    {L"3/8", 3, 3},           {L"\u00bd", 0, 0},        {L".840", 0.84, 0},
      {L"-2.5e1x", -25, -2}, {L"1e", 1, 1},            {L"1e+", 1, 1},           {L".", 0, 0},
      {L"0x10", 0, 0},       {L"inf", 0, 0},           {L"nan", 0, 0},           {L"+7 ", 7, 7},
      {L"\t\n 15mm", 15, 15}, {L"- 5", 0, 0},
      {L"99999999999999999999", 1e20, LLONG_MAX},
      // Out of range: infinity or zero, as the C library gives.
      {L"1e999", HUGE_VAL, 1}, {L"-1e999", -HUGE_VAL, -1}, {L"1e-999", 0, 1},
      // Longer than any everyday literal.
      {L"1234567890123456789012345678901234567890123456789012345678901234567890", 1.2345678901234568e69, LLONG_MAX},
  };
  // "-2.5e1x" shows where the two readers part: the decimal takes the exponent and gives -25,
  // while the integer stops at the point and gives -2. An integer past range stops at LLONG_MAX.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::toUtf8(c.text));
    EXPECT_DOUBLE_EQ(leadingDecimal(c.text), c.number);
    EXPECT_EQ(leadingInteger(c.text), c.integer);
    EXPECT_DOUBLE_EQ(settingNumber(CString(c.text)), c.number);
  }
}

}  // namespace
