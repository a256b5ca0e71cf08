#pragma once
// The pieces of syntax that Wine's registry files and Registry Editor exports share:
// lines, quoted names, and the value data after "=".

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/registry_hive.h"

namespace platform {

struct RegistryParseError {
  std::size_t line = 0;
  std::string cause;
};

class RegistryLineCursor {
 public:
  explicit RegistryLineCursor(std::wstring_view text) : text_(text) {}

  // The next line without its "\n" or "\r\n"; false at the end of the text.
  bool next(std::wstring_view& line);
  std::size_t lineNumber() const { return lineNumber_; }

 private:
  std::wstring_view text_;
  std::size_t position_ = 0;
  std::size_t lineNumber_ = 0;
};

// Wine writes C-style escapes; Registry Editor escapes only backslash and quote.
enum class StringEscapes { Wine, Regedit };
// How the bytes of hex(1)/hex(2)/hex(7) strings are encoded.
enum class HexTextEncoding { Utf16Le, Latin1 };

struct ValueSyntax {
  StringEscapes escapes;
  HexTextEncoding hexText;
};

std::wstring_view trimBlanks(std::wstring_view text);

// Reads up to an unescaped `terminator`; the opening delimiter must already be consumed.
// On success `rest` is left just past the terminator.
bool readEscapedString(std::wstring_view& rest, wchar_t terminator, StringEscapes escapes, std::wstring& out);

enum class ValueLineOutcome { Value, Removal, Error };

// Parses `"Name"=data` or `@=data`. Hex data may continue on following lines, which it
// takes from `cursor`. A `"Name"=-` removal answers Removal.
ValueLineOutcome parseValueLine(std::wstring_view line, RegistryLineCursor& cursor, const ValueSyntax& syntax,
                                std::wstring& name, RegistryValue& value, std::string& cause);

}  // namespace platform
