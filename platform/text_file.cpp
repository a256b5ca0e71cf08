#include "platform/text_file.h"

#include "platform/wide_text.h"
#include "platform/windows_paths.h"

namespace platform {

std::optional<TextFileReader> TextFileReader::open(std::wstring_view windowsPath) {
  std::FILE* file = openFile(windowsPath, "rb");
  if (file == nullptr) return std::nullopt;
  return TextFileReader(file);
}

bool TextFileReader::readLine(std::wstring& line) {
  line.clear();
  std::string bytes;
  int c = 0;
  bool readAny = false;
  while ((c = std::getc(file_.get())) != EOF) {
    readAny = true;
    if (c == '\n') break;
    bytes += static_cast<char>(c);
  }
  if (!readAny) return false;
  if (c == '\n' && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  line = fromLatin1(bytes);
  return true;
}

std::string TextFileReader::readAll() {
  std::string bytes;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0) bytes.append(buffer, count);
  return bytes;
}

}  // namespace platform
