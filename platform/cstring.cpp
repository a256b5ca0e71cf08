/*
 * Wraps a std::wstring in the index-clamping string interface the module uses. Every position or
 * count passes through clampIndex first, so an out-of-range argument shrinks to fit the string
 * instead of throwing. viewOf reads a null wide pointer as empty. Each free operator+ copies its
 * left operand and appends with the matching operator+=.
 */
#include "platform/cstring.h"

#include <algorithm>
#include <cwchar>

#include "platform/wide_text.h"

namespace {

// The set that TrimLeft and TrimRight strip; other Unicode spaces are kept.
constexpr std::wstring_view kWhiteSpace = L" \t\r\n\v\f";

std::size_t clampIndex(int index, std::size_t size) {
  // Negative indexes and counts become 0 and anything past size becomes size, e.g. clampIndex(9,
  // 4) is 4.
  if (index <= 0) return 0;
  return std::min(static_cast<std::size_t>(index), size);
}

std::wstring_view viewOf(const wchar_t* text) { return text ? std::wstring_view(text) : std::wstring_view(); }

}  // namespace

CString::CString(const wchar_t* text) : text_(viewOf(text)) {}

// A negative repeat gives an empty string rather than a huge length.
CString::CString(wchar_t c, int repeat) : text_(static_cast<std::size_t>(std::max(repeat, 0)), c) {}

wchar_t CString::GetAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= text_.size()) return L'\0';
  return text_[static_cast<std::size_t>(index)];
}

CString& CString::operator+=(const CString& other) {
  text_ += other.text_;
  return *this;
}

CString& CString::operator+=(const wchar_t* text) {
  text_ += viewOf(text);
  return *this;
}

CString& CString::operator+=(wchar_t c) {
  text_ += c;
  return *this;
}

int CString::Find(wchar_t c, int start) const {
  const std::size_t from = clampIndex(start, text_.size());
  // Tested on the raw start after clamping: a start equal to the length still searches and finds
  // nothing, while a larger one returns -1 at once.
  if (start > GetLength()) return -1;
  const std::size_t found = text_.find(c, from);
  return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::Find(const wchar_t* text, int start) const {
  if (text == nullptr || start > GetLength()) return -1;
  const std::size_t found = text_.find(text, clampIndex(start, text_.size()));
  return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

CString CString::Mid(int first) const { return CString(text_.substr(clampIndex(first, text_.size()))); }

CString CString::Mid(int first, int count) const {
  const std::size_t from = clampIndex(first, text_.size());
  // The count is clamped to what remains after first, e.g. "abcdef".Mid(4, 10) gives "ef".
  return CString(text_.substr(from, clampIndex(count, text_.size() - from)));
}

CString CString::Left(int count) const { return CString(text_.substr(0, clampIndex(count, text_.size()))); }

CString CString::Right(int count) const {
  // Right(3) on "abcdef" takes substr(3), giving "def"; a count above the length returns the whole
  // string.
  const std::size_t length = clampIndex(count, text_.size());
  return CString(text_.substr(text_.size() - length));
}

CString& CString::MakeUpper() {
  text_ = platform::toUpperLatin1(text_);
  return *this;
}

CString& CString::MakeLower() {
  text_ = platform::toLowerLatin1(text_);
  return *this;
}

CString& CString::Trim() {
  // On an all-blank string TrimRight empties it, and TrimLeft then finds npos against size 0 and
  // erases nothing.
  TrimRight();
  return TrimLeft();
}

CString& CString::TrimLeft() {
  // When every character is white space, find_first_not_of gives npos, which is clamped to the
  // size so the whole text is erased.
  text_.erase(0, std::min(text_.find_first_not_of(kWhiteSpace), text_.size()));
  return *this;
}

CString& CString::TrimRight() {
  const std::size_t last = text_.find_last_not_of(kWhiteSpace);
  // npos means the text is only white space, so erasing from 0 clears it.
  text_.erase(last == std::wstring::npos ? 0 : last + 1);
  return *this;
}

int CString::Delete(int index, int count) {
  const std::size_t from = clampIndex(index, text_.size());
  // "abcdef".Delete(4, 5) clamps the count to 2, leaves "abcd" and returns 4.
  text_.erase(from, clampIndex(count, text_.size() - from));
  return GetLength();
}

int CString::Insert(int index, const wchar_t* text) {
  text_.insert(clampIndex(index, text_.size()), viewOf(text));
  return GetLength();
}

int CString::Insert(int index, wchar_t c) {
  text_.insert(clampIndex(index, text_.size()), 1, c);
  return GetLength();
}

int CString::Replace(wchar_t oldChar, wchar_t newChar) {
  int replaced = 0;
  for (wchar_t& c : text_) {
    if (c == oldChar) {
      c = newChar;
      ++replaced;
    }
  }
  return replaced;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  const std::wstring_view from = viewOf(oldText);
  const std::wstring_view to = viewOf(newText);
  // An empty pattern would match at every position, so nothing is replaced.
  if (from.empty()) return 0;
  std::wstring result;
  int replaced = 0;
  std::size_t position = 0;
  // Matches are taken left to right without overlap. For example, "a--b--" with "--" replaced by
  // "+" copies "a", "+", "b", "+" and returns 2. "aaa" with "aa" replaced yields the new text
  // followed by "a".
  for (std::size_t found = text_.find(from); found != std::wstring::npos; found = text_.find(from, position)) {
    result.append(text_, position, found - position);
    result += to;
    position = found + from.size();
    ++replaced;
  }
  // With no match the text is left exactly as it was.
  if (replaced == 0) return 0;
  result.append(text_, position);
  text_ = std::move(result);
  return replaced;
}

CString operator+(const CString& a, const CString& b) {
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(const CString& a, const wchar_t* b) {
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(const wchar_t* a, const CString& b) {
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(const CString& a, wchar_t b) {
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(wchar_t a, const CString& b) {
  // Goes through the explicit character constructor, so a becomes a one-character string.
  CString sum(a);
  sum += b;
  return sum;
}
