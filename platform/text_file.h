#pragma once
// Line-by-line reading of the 8-bit text files the module keeps (INI files, size tables).

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TextFileReader {
 public:
  // nullopt when the path maps to nothing or the file cannot be opened.
  static std::optional<TextFileReader> open(std::wstring_view windowsPath);

  // No file the module reads has lines anywhere near this long; a longer line keeps its first
  // kMaxLineLength characters and one warning line goes to standard error for the file.
  static constexpr std::size_t kMaxLineLength = 4096;

  // The next line without its "\n" or "\r\n", each byte one ISO 8859-1 character;
  // false at the end of the file. A last line without a terminator is still a line.
  bool readLine(std::wstring& line);
  // The bytes not yet read, unchanged.
  std::string readAll();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  TextFileReader(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

  std::unique_ptr<std::FILE, Closer> file_;
  std::string name_;  // for the warning
  std::size_t lineNumber_ = 0;
  bool warned_ = false;
};

}  // namespace platform
