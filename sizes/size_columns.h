#pragma once
// The size columns: eight fields of the table file's rows as index-aligned lists, filled from the
// file only (never from the built-in rows) at the first query that finds the file.

#include <array>
#include <string>
#include <vector>

using SizeColumn = std::vector<std::wstring>;

// List numbers and the field each one holds.
enum SizeColumnList {
  kDecimalInchColumn = 0,   // field 2
  kLetterCodeColumn = 1,    // field 6
  kInchTextColumn = 2,      // field 11
  kCompactInchColumn = 3,   // field 13
  kSizeCodeColumn = 4,      // field 1
  kMetricSizeColumn = 5,    // field 7
  kShortCodeColumn = 6,     // field 12
  kOutsideDiameterColumn = 7,  // field 14
  kSizeColumnCount = 8,
};

// Fills the columns unless list 0 already holds an entry. Rows need 14 commas; a line of more
// than 255 characters ends the reading, keeping the rows before it.
void loadAcSizeFlColumns();

// The entry of list `to` at the index of the first entry of list `from` equal to key (both
// trimmed of white space); empty when there is none. Loads the columns when `from` is empty.
std::wstring lookupAcSizeFlColumn(const std::wstring& key, SizeColumnList from, SizeColumnList to);

const std::array<SizeColumn, kSizeColumnCount>& sizeColumns();
void clearSizeColumns();
