#include "sizes/row_count.h"

#include <cstddef>
#include <string>

#include "host/ut/command_line.h"
#include "platform/text_file.h"
#include "sizes/size_table_file.h"

namespace {

constexpr int kBuiltinRowCount = 25;
// A row counts while at least this many characters follow its first one; the last row of a
// table is shorter than that, so trailing blank lines are not counted.
constexpr std::size_t kRowLookAhead = 70;

// The file as a Windows text stream reads it: CR LF becomes LF.
std::string textStreamBytes(std::string bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

// Rows from the one at rowStart (its first character is there) to the last that the look-ahead
// still finds room after. An empty line's first character is its own line feed, so it takes the
// next line with it.
int countRows(const std::string& text, std::size_t rowStart) {
  int rows = 0;
  while (rowStart < text.size()) {
    const std::size_t afterFirst = rowStart + 1;
    ++rows;
    if (text.size() - afterFirst < kRowLookAhead) break;
    const std::size_t lineFeed = text.find('\n', afterFirst);
    if (lineFeed == std::string::npos) break;
    rowStart = lineFeed + 1;
  }
  return rows;
}

}  // namespace

int AcSizeFlCountLines() {
  const auto path = findSizeTableFile();
  if (!path) return kBuiltinRowCount + 1;
  auto reader = platform::TextFileReader::open(*path);
  const std::string text = reader ? textStreamBytes(reader->readAll()) : std::string();
  const std::size_t firstPercent = text.find('%');
  if (firstPercent == std::string::npos) {
    acutPrintf(L"1) Error in reading Acsizefl.txt: %s\n", path->c_str());
    return 1;
  }
  return countRows(text, firstPercent) + 1;
}
