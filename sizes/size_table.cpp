#include "sizes/size_table.h"

#include "platform/text_file.h"
#include "sizes/builtin_size_table.h"
#include "sizes/size_columns.h"
#include "sizes/size_table_file.h"

namespace {

struct SizeTable {
  std::wstring text;
  bool loadAttempted = false;
};

SizeTable& sizeTable() {
  static SizeTable table;
  return table;
}

std::wstring readSizeTableFile(platform::TextFileReader& reader) {
  std::wstring text;
  std::wstring line;
  while (reader.readLine(line)) {
    if (line.starts_with(L'/')) continue;
    // The first size row is written " % ,05 ,..." so that the row count can find it; the text
    // keeps the row in the built-in form.
    if (line.starts_with(L" %")) line.erase(0, 2);
    text += line;
    text += L'\n';
  }
  return text;
}

}  // namespace

void loadAcSizeFl() {
  SizeTable& table = sizeTable();
  if (table.loadAttempted) return;
  table.loadAttempted = true;
  const auto path = findSizeTableFile();
  auto reader = path ? platform::TextFileReader::open(*path) : std::nullopt;
  table.text = reader ? readSizeTableFile(*reader) : builtinSizeTable();
}

const std::wstring& sizeTableText() { return sizeTable().text; }

void resetSizeTableForTests() {
  sizeTable() = SizeTable();
  clearSizeColumns();
}
