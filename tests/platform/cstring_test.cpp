/*
 * Tests the CString wrapper: construction from null, copying and comparing by text, concatenation,
 * and the clamping rules of indexing, Find, Mid, Left, Right, Delete and Insert. Trim, Replace and
 * case changes are tested on edge inputs such as white-space-only text, overlapping matches and
 * Latin-1 letters.
 */
#include "platform/cstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>

namespace {

TEST(CString, ConstructionCopyAndComparison) {
  // A null pointer gives an empty string whose buffer is still a valid empty C string.
  const CString fromNull(static_cast<const wchar_t*>(nullptr));
  EXPECT_TRUE(fromNull.IsEmpty());
  EXPECT_EQ(fromNull.GetLength(), 0);
  EXPECT_STREQ(static_cast<const wchar_t*>(fromNull), L"");

  CString original(std::wstring(L"pipe"));
  CString copy = original;
  copy += L"s";
  EXPECT_EQ(original, L"pipe");  // held by value: the copy is independent
  EXPECT_EQ(copy, CString(L"pipes"));
  EXPECT_TRUE(L"pipes" == copy);
  EXPECT_TRUE(copy != original);
  EXPECT_TRUE(fromNull == static_cast<const wchar_t*>(nullptr));
  EXPECT_TRUE(CString(L"abc") < CString(L"abd"));  // by text, not by address
  EXPECT_EQ(std::wcslen(copy), 5u);
  // The character is repeated count times; a negative count gives empty text rather than failing.
  EXPECT_EQ(CString(L'-', 3), L"---");
  EXPECT_EQ(CString(L'-', -2), L"");
}

TEST(CString, Concatenation) {
  const CString a(L"DN");
  EXPECT_EQ(a + L"25", L"DN25");
  EXPECT_EQ(L"<" + a, L"<DN");
  EXPECT_EQ(a + CString(L"50"), L"DN50");
  EXPECT_EQ(a + L'!', L"DN!");
  EXPECT_EQ(L'#' + a, L"#DN");
  CString b;
  // Appending null changes nothing.
  b += static_cast<const wchar_t*>(nullptr);
  b += L'x';
  EXPECT_EQ(b, L"x");
}

TEST(CString, IndexingOutsideTheStringAnswersNul) {
  const CString s(L"ab");
  EXPECT_EQ(s[0], L'a');
  EXPECT_EQ(s.GetAt(1), L'b');
  // Any index outside the text gives NUL: the end, a negative index, and INT_MAX without overflow.
  EXPECT_EQ(s.GetAt(2), L'\0');
  EXPECT_EQ(s[-1], L'\0');
  EXPECT_EQ(s.GetAt(INT_MAX), L'\0');
}

TEST(CString, FindHonoursStartAndEnd) {
  const CString s(L"a,b,c");
  const struct {
    int found;
    int expected;
  } cases[] = {
      {s.Find(L','), 1},
      {s.Find(L',', 2), 3},
      {s.Find(L',', -7), 1},
      {s.Find(L'c', 4), 4},
      {s.Find(L'a', 5), -1},     // start at the end
      {s.Find(L'a', 6), -1},     // start past the end
      {s.Find(L'a', INT_MAX), -1},
      {s.Find(L"b,c"), 2},
      {s.Find(L",", 4), -1},
      {s.Find(L"zz"), -1},
      {s.Find(static_cast<const wchar_t*>(nullptr)), -1},
      {s.Find(L"c", 9), -1},
  };
  // The index goes into the failure message because the cases are unnamed.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
  }
}

// Start and count are clamped before use: Mid(-1, 2) starts at 0 and still takes 2, giving "ab";
// Mid(2, INT_MAX) stops at the end without overflow.
TEST(CString, ExtractionClampsIndicesAndCounts) {
  const CString s(L"abcdef");
  const struct {
    CString got;
    const wchar_t* expected;
  } cases[] = {
      {s.Mid(2), L"cdef"},       {s.Mid(-3), L"abcdef"},      {s.Mid(6), L""},          {s.Mid(99), L""},
      {s.Mid(1, 2), L"bc"},      {s.Mid(-1, 2), L"ab"},       {s.Mid(4, 99), L"ef"},    {s.Mid(2, INT_MAX), L"cdef"},
      {s.Mid(2, -1), L""},       {s.Mid(INT_MAX, INT_MAX), L""}, {s.Left(2), L"ab"},    {s.Left(-1), L""},
      {s.Left(99), L"abcdef"},   {s.Right(2), L"ef"},         {s.Right(-5), L""},       {s.Right(INT_MAX), L"abcdef"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
  }
}

// Delete returns the new length. A negative index clamps to 0, so (-3, 1) removes "a"; an index at
// or past the end, or a negative count, removes nothing.
TEST(CString, DeleteClampsAndReturnsNewLength) {
  const struct {
    int index;
    int count;
    const wchar_t* expected;
  } cases[] = {
      {2, 2, L"abef"}, {0, 1, L"bcdef"}, {4, 100, L"abcd"}, {-3, 1, L"bcdef"},
      {6, 1, L"abcdef"}, {10, 1, L"abcdef"}, {1, -1, L"abcdef"}, {0, INT_MAX, L""}, {INT_MAX, INT_MAX, L"abcdef"},
  };
  for (const auto& c : cases) {
    CString s(L"abcdef");
    EXPECT_EQ(s.Delete(c.index, c.count), static_cast<int>(std::wcslen(c.expected))) << c.index << "," << c.count;
    EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
  }
}

// Traced: "bd" gives "bcd" (3), -4 clamps to the front giving "abcd" (4), 99 clamps to the end
// giving "abcde" (5), and null inserts nothing.
TEST(CString, InsertClampsThePosition) {
  CString s(L"bd");
  EXPECT_EQ(s.Insert(1, L"c"), 3);
  EXPECT_EQ(s.Insert(-4, L"a"), 4);
  EXPECT_EQ(s.Insert(99, L'e'), 5);
  EXPECT_EQ(s.Insert(2, static_cast<const wchar_t*>(nullptr)), 5);
  EXPECT_EQ(s, L"abcde");
}

// Only the six ASCII white-space characters count; Trim returns the string itself, so calls can be
// chained.
TEST(CString, TrimRemovesWhiteSpaceOnly) {
  CString allBlank(L" \t\r\n\v\f");
  EXPECT_TRUE(allBlank.Trim().IsEmpty());
  CString leftOnly(L" \tx y\n");
  EXPECT_EQ(leftOnly.TrimLeft(), L"x y\n");
  CString rightOnly(L" \tx y\n");
  EXPECT_EQ(rightOnly.TrimRight(), L" \tx y");
  CString both(L"\v x\u00a0 \f");
  EXPECT_EQ(both.Trim(), L"x\u00a0");  // a no-break space is not white space here
  CString empty;
  EXPECT_TRUE(empty.TrimLeft().TrimRight().IsEmpty());
}

// Matches are counted left to right without overlap, and replaced text is not searched again:
// "aaaa" holds two "aa", giving "aa" rather than "a".
TEST(CString, ReplaceCountsNonOverlappingMatches) {
  CString dots(L"a.b.c");
  EXPECT_EQ(dots.Replace(L".", L".."), 2);
  EXPECT_EQ(dots, L"a..b..c");
  CString runs(L"aaaa");
  EXPECT_EQ(runs.Replace(L"aa", L"a"), 2);
  EXPECT_EQ(runs, L"aa");
  CString removal(L"x-y-z");
  EXPECT_EQ(removal.Replace(L"-", static_cast<const wchar_t*>(nullptr)), 2);
  EXPECT_EQ(removal, L"xyz");
  // An empty pattern replaces nothing and returns 0, instead of matching at every position.
  EXPECT_EQ(removal.Replace(L"", L"q"), 0);
  EXPECT_EQ(removal.Replace(L"none", L"q"), 0);
  EXPECT_EQ(removal.Replace(L'y', L'Y'), 1);
  EXPECT_EQ(removal, L"xYz");
}

TEST(CString, CaseChangesCoverLatin1AndEmpty) {
  CString s(L"Gr\u00f6\u00dfe 1\u00bd");
  EXPECT_EQ(s.MakeUpper(), L"GR\u00d6\u00dfE 1\u00bd");
  EXPECT_EQ(s.MakeLower(), L"gr\u00f6\u00dfe 1\u00bd");
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s.GetString(), L"");
}

}  // namespace
