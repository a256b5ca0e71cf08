#pragma once
// The wide string class the module was written against, held by value. Every index and
// count is clamped to the string, so no argument leads to undefined behaviour.
// Deliberately in the global namespace: module code names it without qualification.

#include <compare>
#include <string>
#include <string_view>

class CString {
 public:
  CString() = default;
  CString(const wchar_t* text);  // NOLINT: implicit like the original; null gives empty
  CString(const std::wstring& text) : text_(text) {}  // NOLINT
  CString(std::wstring&& text) : text_(std::move(text)) {}  // NOLINT
  explicit CString(wchar_t c, int repeat = 1);  // explicit: CString(0) must stay unambiguous

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  const wchar_t* GetString() const { return text_.c_str(); }
  operator const wchar_t*() const { return text_.c_str(); }  // NOLINT
  const std::wstring& str() const { return text_; }  // for code written against the standard library

  // L'\0' for an index outside the string.
  wchar_t GetAt(int index) const;
  wchar_t operator[](int index) const { return GetAt(index); }

  CString& operator+=(const CString& other);
  CString& operator+=(const wchar_t* text);
  CString& operator+=(wchar_t c);

  // -1 when absent; a negative start counts as 0, a start past the end finds nothing.
  int Find(wchar_t c, int start = 0) const;
  int Find(const wchar_t* text, int start = 0) const;

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;

  CString& MakeUpper();  // ASCII and Latin-1 letters
  CString& MakeLower();
  // White space is blank, tab, CR, LF, VT and FF.
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();

  int Delete(int index, int count = 1);        // returns the new length
  int Insert(int index, const wchar_t* text);  // returns the new length
  int Insert(int index, wchar_t c);
  int Replace(wchar_t oldChar, wchar_t newChar);              // returns how many were replaced
  int Replace(const wchar_t* oldText, const wchar_t* newText);  // null new text removes

  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.text_ == (b ? b : L""); }
  // Without this, a < b would compare the converted pointers.
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.text_.compare(b.text_) <=> 0; }

 private:
  std::wstring text_;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const wchar_t* b);
CString operator+(const wchar_t* a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);
