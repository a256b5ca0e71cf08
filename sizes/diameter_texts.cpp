/*
 * Turns diameters into size texts and back by scanning the size table text row by row and picking
 * fields by number. Each lookup takes the first row that matches. A text found in a row is copied
 * into that function's own static buffer through keep; the constant texts are returned directly.
 * Only getAcSizeFlDiaString loads the table when its text is empty; the others scan the text as it
 * stands.
 */
#include "sizes/diameter_texts.h"

#include <string>
#include <string_view>

#include "settings/leading_number.h"
#include "sizes/size_table.h"
#include "sizes/table_fields.h"

namespace {

constexpr const wchar_t* kUnknownSize = L"?";
// The leading space sets "not in table" apart from "?", which marks input that cannot be looked
// up.
constexpr const wchar_t* kSizeNotInTable = L" ?";

constexpr int kDecimalInchField = 2;
constexpr int kMetricSizeField = 7;
constexpr int kMetricTextField = 8;
constexpr int kCompactInchField = 13;

// Three-quarter inch is written with digits; the other fractions with their characters.
constexpr struct {
  // Compared with ==, so only an exactly equal double finds its text.
  double diameter;
  const wchar_t* text;
} kNominalInchTexts[] = {
    {0.5, L"½\""},  {0.75, L"3/4\""}, {1.0, L"1\""},   {1.25, L"1¼\""},   {1.5, L"1½\""},
    {2.0, L"2\""},  {2.5, L"2½\""},   {3.0, L"3\""},   {3.5, L"3½\""},    {4.0, L"4\""},
    {5.0, L"5\""},  {6.0, L"6\""},    {8.0, L"8\""},   {10.0, L"10\""},   {12.0, L"12\""},
    {14.0, L"14\""}, {16.0, L"16\""}, {18.0, L"18\""}, {20.0, L"20\""},   {24.0, L"24\""},
    {0.125, L"1/8\""}, {0.25, L"1/4\""}, {0.375, L"3/8\""}, {0.625, L"5/8\""}, {0.875, L"7/8\""},
};

// Keeps a result alive until the next call that stores into the same buffer.
const wchar_t* keep(std::wstring& buffer, std::wstring_view text) {
  buffer.assign(text);
  return buffer.c_str();
}

// The metric size of a row as the caller's unsigned type; a negative one counts as none.
unsigned long metricSizeOf(std::wstring_view row) {
  const long long size = leadingInteger(sizeTableField(row, kMetricSizeField));
  // A field without digits reads as 0, like a negative one. Neither can match, because a
  // metricSize of 0 is turned away before any scan.
  return size > 0 ? static_cast<unsigned long>(size) : 0;
}

}  // namespace

double convertStringDiameterToDouble(const wchar_t* sizeText) {
  if (sizeText == nullptr) return 0.0;
  const std::wstring_view wanted = sizeText;
  for (const std::wstring_view row : sizeTableRows(sizeTableText())) {
    // The match must be exact: same case, no trimming, no partial text.
    if (sizeTableField(row, kCompactInchField) == wanted || sizeTableField(row, kMetricTextField) == wanted)
      return leadingDecimal(sizeTableField(row, kDecimalInchField));
  }
  return 0.0;
}

const wchar_t* getAcSizeFlDiaString(int field, double diameter) {
  static std::wstring result;
  // The load runs before the arguments are checked, so even a call that returns "?" fills an empty
  // table.
  if (sizeTableText().empty()) loadAcSizeFl();
  if (diameter == 0.0 || !isSizeField(field)) return kUnknownSize;
  for (const std::wstring_view row : sizeTableRows(sizeTableText())) {
    const std::wstring_view value = sizeTableField(row, field);
    // A row matches on its decimal inches or on the requested field read as a number. For example,
    // with field 7, a diameter of 25 finds a row whose metric size reads 25 as well as one whose
    // decimal inches are 25, whichever comes first.
    if (leadingDecimal(sizeTableField(row, kDecimalInchField)) == diameter || leadingDecimal(value) == diameter)
      return keep(result, value);
  }
  return kSizeNotInTable;
}

const wchar_t* getAcSizeFlDiaStringFromCookie(int field, unsigned long metricSize) {
  static std::wstring result;
  if (metricSize == 0 || !isSizeField(field)) return kUnknownSize;
  for (const std::wstring_view row : sizeTableRows(sizeTableText())) {
    if (metricSizeOf(row) == metricSize) return keep(result, sizeTableField(row, field));
  }
  return kUnknownSize;
}

const wchar_t* getAcSizeFlDiaStringList(unsigned long& metricSize, int row, int field) {
  static std::wstring result;
  // Cleared first, so a row number outside the table reports metric size 0.
  metricSize = 0;
  const auto rows = sizeTableRows(sizeTableText());
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return kUnknownSize;
  const std::wstring_view line = rows[static_cast<std::size_t>(row) - 1];
  metricSize = metricSizeOf(line);
  // The row is checked before the field, so a bad field still returns the row's metric size.
  if (!isSizeField(field)) return kUnknownSize;
  return keep(result, sizeTableField(line, field));
}

const wchar_t* convertDoubleDiameterToCString(double diameter) {
  for (const auto& nominal : kNominalInchTexts) {
    // For example, 1.25 gives 1¼", while 0.3 or 1.2 give "?".
    if (nominal.diameter == diameter) return nominal.text;
  }
  return kUnknownSize;
}
