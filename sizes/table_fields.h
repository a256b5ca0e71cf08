#pragma once
// Rows and fields of the size table text. Field k of a row is the text after its k-th comma up to
// the next comma or the end of the row.

#include <string_view>
#include <vector>

inline constexpr int kFirstSizeField = 1;  // field 0, the row's own code, is never read
inline constexpr int kLastSizeField = 14;

inline bool isSizeField(int field) { return field >= kFirstSizeField && field <= kLastSizeField; }

// The rows in order, without their line feeds; a final line feed ends the last row and starts
// no other.
std::vector<std::wstring_view> sizeTableRows(std::wstring_view text);

// The field with white space removed from its end only (leading blanks are part of some
// codes); empty when the row has fewer commas. The field must satisfy isSizeField.
std::wstring_view sizeTableField(std::wstring_view row, int field);
