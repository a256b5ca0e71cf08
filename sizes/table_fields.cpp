/*
 * Splits the size table text into rows at line feeds and cuts one comma-separated field out of a
 * row, as views into the caller's text.
 */
#include "sizes/table_fields.h"

#include <cwctype>

std::vector<std::wstring_view> sizeTableRows(std::wstring_view text) {
  std::vector<std::wstring_view> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    // For "a\nb\n", the rows are "a" and "b". An empty text gives no rows. An empty line in the
    // middle gives an empty row.
    const std::size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) {
      rows.push_back(text.substr(start));
      break;
    }
    rows.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

std::wstring_view sizeTableField(std::wstring_view row, int field) {
  std::size_t start = 0;
  // Skips `field` commas. Field 0 would start at the row's first character.
  for (int comma = 0; comma < field; ++comma) {
    const std::size_t found = row.find(L',', start);
    if (found == std::wstring_view::npos) return {};
    start = found + 1;
  }
  // With no further comma, find returns npos and substr takes the rest of the row.
  std::wstring_view value = row.substr(start, row.find(L',', start) - start);
  while (!value.empty() && std::iswspace(static_cast<wint_t>(value.back()))) value.remove_suffix(1);
  return value;
}
