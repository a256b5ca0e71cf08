/*
 * Checks the conversions between byte strings and wide strings: Latin-1 both ways, UTF-8 both ways
 * with U+FFFD for invalid input, UTF-16 little-endian decoding, and case mapping limited to
 * Latin-1 letters.
 */
#include "platform/wide_text.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(WideText, Latin1BytesAreTheirOwnCharacters) {
  EXPECT_EQ(fromLatin1("\xBC\xBD\xBE"), L"\u00bc\u00bd\u00be");  // one quarter, one half, three quarters
  EXPECT_EQ(fromLatin1(std::string("a\0\xFF", 3)), std::wstring(L"a\0\u00ff", 3));
  // Characters above U+00FF have no Latin-1 byte, so the euro sign and the astral character each
  // become one '?'.
  EXPECT_EQ(toLatin1(L"1\u00bd\u20ac\U0001D11E"), "1\xBD??");
}

TEST(WideText, Utf8RoundTripsScalarValues) {
  const std::wstring text = L"\u00bd \u20ac \U0001D11E x";
  EXPECT_EQ(toUtf8(text), "\xC2\xBD \xE2\x82\xAC \xF0\x9D\x84\x9E x");
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  // A value past U+10FFFF and a lone surrogate are not scalar values, so toUtf8 writes U+FFFD,
  // which is EF BF BD in UTF-8.
  EXPECT_EQ(toUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(WideText, InvalidUtf8BecomesReplacementCharacters) {
  // In every case here each bad byte becomes its own U+FFFD. The cut-short sequence gives two, the
  // encoded surrogate three and the value above U+10FFFF four.
  const struct {
    std::string bytes;
    std::wstring expected;
  } cases[] = {
      {"a\xFF" "b", L"a\ufffdb"},
      {"\xE2\x82", L"\ufffd\ufffd"},              // cut short
      {"\xC0\xAF", L"\ufffd\ufffd"},              // overlong '/'
      {"\xED\xA0\x80", L"\ufffd\ufffd\ufffd"},    // encoded surrogate
      {"\xF4\x90\x80\x80", L"\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
      {"\x80z", L"\ufffdz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(fromUtf8(c.bytes), c.expected);
  }
}

TEST(WideText, Utf16LittleEndianWithBrokenSurrogatesAndOddLength) {
  // Bytes 34 D8 1E DD are the pair D834 DD1E, which joins into U+1D11E. A lone low surrogate, a
  // high surrogate without its low half, and an odd trailing byte each give one U+FFFD.
  EXPECT_EQ(fromUtf16Le(std::string("A\0\x34\xD8\x1E\xDD", 6)), L"A\U0001D11E");
  EXPECT_EQ(fromUtf16Le(std::string("\x00\xDC" "B\0", 4)), L"\ufffdB");
  EXPECT_EQ(fromUtf16Le(std::string("\x34\xD8" "C\0", 4)), L"\ufffdC");
  EXPECT_EQ(fromUtf16Le(std::string("D\0\x01", 3)), L"D\ufffd");
}

TEST(WideText, CaseRulesCoverLatin1Letters) {
  // Only letters change. Lowercase ß and ÿ have no uppercase form inside Latin-1, and ÷ and × are
  // signs, so all of them stay as they are.
  EXPECT_EQ(toUpperLatin1(L"abz\u00e0\u00f6\u00fe\u00f7\u00df\u00ff"), L"ABZ\u00c0\u00d6\u00de\u00f7\u00df\u00ff");
  EXPECT_EQ(toLowerLatin1(L"ABZ\u00c0\u00d6\u00de\u00d7"), L"abz\u00e0\u00f6\u00fe\u00d7");
  EXPECT_TRUE(equalsIgnoreCase(L"Gr\u00f6\u00dfe", L"GR\u00d6\u00dfE"));
  // Case-insensitive comparison goes character by character, so ß never equals the two letters SS,
  // and strings of different length never match.
  EXPECT_FALSE(equalsIgnoreCase(L"\u00df", L"SS"));
  EXPECT_FALSE(equalsIgnoreCase(L"\u00d7", L"\u00f7"));  // signs, not letters
  EXPECT_FALSE(equalsIgnoreCase(L"abc", L"abcd"));
}

}  // namespace
