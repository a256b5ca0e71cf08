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

  // The next line without its "\n" or "\r\n", each byte one ISO 8859-1 character;
  // false at the end of the file. A last line without a terminator is still a line.
  bool readLine(std::wstring& line);
  // The bytes not yet read, unchanged.
  std::string readAll();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  explicit TextFileReader(std::FILE* file) : file_(file) {}

  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace platform
