#include "platform/text_file.h"

#include <sys/stat.h>

#include "platform/wide_text.h"
#include "platform/windows_paths.h"

namespace platform {

std::optional<TextFileReader> TextFileReader::open(std::wstring_view windowsPath) {
  std::FILE* file = openFile(windowsPath, "rb");
  if (file == nullptr) return std::nullopt;
  return TextFileReader(file, toUtf8(windowsPath));
}

bool TextFileReader::readLine(std::wstring& line) {
  line.clear();
  std::string bytes;
  int c = 0;
  bool readAny = false;
  bool cut = false;
  while ((c = std::getc(file_.get())) != EOF) {
    readAny = true;
    if (c == '\n') break;
    // One more than the limit, so that a "\r" before the line feed is still dropped.
    if (bytes.size() <= kMaxLineLength) {
      bytes += static_cast<char>(c);
    } else {
      cut = true;
    }
  }
  if (!readAny) return false;
  ++lineNumber_;
  if (c == '\n' && !cut && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  if (bytes.size() > kMaxLineLength) {
    bytes.resize(kMaxLineLength);
    cut = true;
  }
  if (cut && !warned_) {
    warned_ = true;
    std::fprintf(stderr, "%s:%zu: line longer than %zu characters; the rest of it is ignored\n", name_.c_str(),
                 lineNumber_, kMaxLineLength);
    std::fflush(stderr);
  }
  line = fromLatin1(bytes);
  return true;
}

std::string TextFileReader::readAll() {
  // Sized from the file, so that the text costs its own size and no more.
  std::string bytes;
  struct stat status {};
  const long at = std::ftell(file_.get());
  if (fstat(fileno(file_.get()), &status) == 0 && at >= 0 && status.st_size > at) {
    bytes.reserve(static_cast<std::size_t>(status.st_size - at));
  }
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0) bytes.append(buffer, count);
  return bytes;
}

}  // namespace platform
