/*
 * Reads the size table file into eight index-aligned lists of text fields and maps a value found
 * in one list to the entry at the same index in another. loadAcSizeFlColumns finds the file, reads
 * it line by line and hands each line to appendRow. appendRow adds exactly one entry to every list
 * for each row with at least 14 commas, so index i means the same row in all eight lists. All
 * functions share the lists through columns(). The lists fill only while list 0 is empty, and
 * clearSizeColumns empties them so that the next load or lookup reads the file again.
 */
#include "sizes/size_columns.h"

#include <cwctype>
#include <optional>
#include <string_view>

#include "platform/text_file.h"
#include "sizes/size_table_file.h"

namespace {

// The longest line the reading buffer of 256 bytes holds.
constexpr std::size_t kMaxColumnLineLength = 255;
// The highest field read between two commas is 13, which ends at the 14th comma, so a row needs at
// least this many commas to yield every field.
constexpr int kCommasPerRow = 14;

// Fields between two commas, by list; list 7 takes what follows the row's last comma.
constexpr struct {
  SizeColumnList list;
  int field;
} kColumnFields[] = {
    {kDecimalInchColumn, 2}, {kLetterCodeColumn, 6}, {kInchTextColumn, 11},  {kCompactInchColumn, 13},
    {kSizeCodeColumn, 1},    {kMetricSizeColumn, 7}, {kShortCodeColumn, 12},
};

// A function-local static, so every function here works on one shared set of lists, created on
// first use.
std::array<SizeColumn, kSizeColumnCount>& columns() {
  static std::array<SizeColumn, kSizeColumnCount> lists;
  return lists;
}

// Empty when text holds only the given characters. For example, trimming " 2.375 " of L" " gives
// "2.375".
std::wstring_view trim(std::wstring_view text, std::wstring_view characters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// Positions of the first 14 commas; nullopt when the row has fewer.
std::optional<std::array<std::size_t, kCommasPerRow>> commaPositions(std::wstring_view row) {
  // commas[k] holds the position of the (k+1)-th comma, and each search starts just after the
  // previous comma.
  std::array<std::size_t, kCommasPerRow> commas{};
  std::size_t from = 0;
  for (std::size_t& comma : commas) {
    comma = row.find(L',', from);
    if (comma == std::wstring_view::npos) return std::nullopt;
    from = comma + 1;
  }
  return commas;
}

void appendRow(std::wstring_view row) {
  const auto commas = commaPositions(row);
  // A row is taken whole or not at all, which keeps the eight lists the same length.
  if (!commas) return;  // comments and blank lines
  auto& lists = columns();
  for (const auto& column : kColumnFields) {
    // Field k lies between comma k and comma k+1, which are commas[k-1] and commas[k]. In
    // "A,1.5,2,…", field 1 starts after commas[0] and ends at commas[1], giving "1.5".
    const std::size_t start = (*commas)[column.field - 1] + 1;
    lists[column.list].emplace_back(trim(row.substr(start, (*commas)[column.field] - start), L" "));
  }
  // This is field 14 only when the row has exactly 14 commas; with more commas, list 7 takes the
  // text after the last one.
  const std::wstring_view afterLastComma = row.substr(row.rfind(L',') + 1);
  lists[kOutsideDiameterColumn].emplace_back(trim(trim(afterLastComma, L" "), L"\n"));
}

}  // namespace

void loadAcSizeFlColumns() {
  // A non-empty list 0 means an earlier load succeeded, since every accepted row adds to all lists
  // together.
  if (!columns()[kDecimalInchColumn].empty()) return;
  const auto path = findSizeTableFile();
  if (!path) return;  // the next query searches again
  auto reader = platform::TextFileReader::open(*path);
  if (!reader) return;
  // Reading stops at the first line that is longer than the buffer allows, and rows read before it
  // are kept.
  std::wstring line;
  while (reader->readLine(line) && line.size() <= kMaxColumnLineLength) appendRow(line);
}

std::wstring lookupAcSizeFlColumn(const std::wstring& key, SizeColumnList from, SizeColumnList to) {
  // A failed load leaves every list empty, so each later lookup searches for the file again.
  if (columns()[from].empty()) loadAcSizeFlColumns();
  const std::wstring_view whiteSpace = L" \t\r\n";
  const std::wstring_view wanted = trim(key, whiteSpace);
  const auto& lists = columns();
  std::wstring out;
  // The loop also goes on past a match whose `to` entry is empty, so a later matching row can
  // still supply a non-empty result.
  for (std::size_t i = 0; i < lists[from].size() && out.empty(); ++i) {
    // Stored entries were trimmed only of spaces, so tabs and line ends are trimmed here on both
    // sides of the comparison.
    if (trim(lists[from][i], whiteSpace) == wanted) out = lists[to][i];
  }
  return out;
}

const std::array<SizeColumn, kSizeColumnCount>& sizeColumns() { return columns(); }

void clearSizeColumns() {
  for (SizeColumn& column : columns()) column.clear();
}
