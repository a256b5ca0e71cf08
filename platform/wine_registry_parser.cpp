/*
 * Builds a RegistryHive from the text of a Wine registry file. The header must be the first line;
 * each [path] line adds a key and makes it the target of the value lines that follow it, and
 * parsing stops at the first error, reporting its line.
 */
#include "platform/wine_registry_parser.h"

namespace platform {

std::variant<RegistryHive, RegistryParseError> parseWineRegistry(std::wstring_view text) {
  constexpr ValueSyntax syntax{StringEscapes::Wine, HexTextEncoding::Utf16Le};
  RegistryHive hive;
  RegistryLineCursor cursor(text);
  std::wstring_view line;
  if (!cursor.next(line) || trimBlanks(line) != kWineRegistryHeader) {
    return RegistryParseError{1, "missing \"WINE REGISTRY Version 2\" header"};
  }
  RegistryKeyData* key = nullptr;
  std::wstring name;
  RegistryValue value;
  std::string cause;
  while (cursor.next(line)) {
    // Taken before parseValueLine, which may consume continuation lines, so an error reports the
    // line where the value begins.
    const std::size_t lineNumber = cursor.lineNumber();
    line = trimBlanks(line);
    // ';' starts a comment, '#' an option of the key above (#time=, #class=, #link, #arch=).
    if (line.empty() || line.front() == L';' || line.front() == L'#') continue;
    if (line.front() == L'[') {
      line.remove_prefix(1);
      std::wstring path;
      // Key paths use Wine escapes, so "\]" is part of a name rather than its end.
      if (!readEscapedString(line, L']', StringEscapes::Wine, path)) {
        return RegistryParseError{lineNumber, "key name has no closing ']'"};
      }
      key = &hive.addKey(path);  // what follows ']' is the key's write time
      continue;
    }
    if (key == nullptr) return RegistryParseError{lineNumber, "value outside any key"};
    switch (parseValueLine(line, cursor, syntax, name, value, cause)) {
      case ValueLineOutcome::Value:
        hive.setValue(*key, name, std::move(value));
        break;
      // A removal leaves the hive unchanged, since every key starts empty.
      case ValueLineOutcome::Removal:
        break;
      case ValueLineOutcome::Error:
        return RegistryParseError{lineNumber, cause};
    }
  }
  return hive;
}

}  // namespace platform
