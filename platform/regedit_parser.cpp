/*
 * Turns Registry Editor export text into a hive for one root. The header line chooses how hex
 * strings decode. Each following line is a comment, a bracketed key header or a value. A key
 * header switches the current section. A value line goes to parseValueLine, which may consume
 * continuation lines from the same cursor. Only values under a kept key reach the hive. The first
 * malformed line stops parsing with its line number.
 */
#include "platform/regedit_parser.h"

#include "platform/wide_text.h"

namespace platform {
namespace {

bool rootNameMatches(std::wstring_view name, RegistryRoot root) {
  if (root == RegistryRoot::LocalMachine) return equalsIgnoreCase(name, L"HKEY_LOCAL_MACHINE") || equalsIgnoreCase(name, L"HKLM");
  return equalsIgnoreCase(name, L"HKEY_CURRENT_USER") || equalsIgnoreCase(name, L"HKCU");
}

}  // namespace

std::variant<RegistryHive, RegistryParseError> parseRegeditExport(std::wstring_view text, RegistryRoot root) {
  RegistryLineCursor cursor(text);
  std::wstring_view line;
  // Empty text has no header line at all.
  if (!cursor.next(line)) return RegistryParseError{1, "missing Registry Editor header"};
  const std::wstring_view header = trimBlanks(line);
  ValueSyntax syntax{StringEscapes::Regedit, HexTextEncoding::Utf16Le};
  // REGEDIT4 files hold 8-bit hex text; version 5 files default to UTF-16LE.
  if (header == kRegedit4Header) {
    syntax.hexText = HexTextEncoding::Latin1;
  } else if (header != kRegeditVersion5Header) {
    return RegistryParseError{1, "missing Registry Editor header"};
  }

  RegistryHive hive;
  // Values of deleted keys and of keys under another root are read but not kept.
  enum class Section { None, Kept, Skipped } section = Section::None;
  RegistryKeyData* key = nullptr;
  std::wstring name;
  RegistryValue value;
  std::string cause;
  while (cursor.next(line)) {
    // Taken before parseValueLine can read continuation lines, so an error names the line where
    // the value began.
    const std::size_t lineNumber = cursor.lineNumber();
    line = trimBlanks(line);
    if (line.empty() || line.front() == L';') continue;
    if (line.front() == L'[') {
      // The last ']' ends the name, so brackets inside a key name survive.
      const std::size_t close = line.rfind(L']');
      if (close == std::wstring_view::npos) return RegistryParseError{lineNumber, "key name has no closing ']'"};
      const std::wstring_view fullPath = line.substr(1, close - 1);
      const std::size_t separator = fullPath.find(L'\\');
      const std::wstring_view rootName = fullPath.substr(0, separator);
      // A leading '-' marks a deleted key; its values are parsed but dropped.
      if (!fullPath.empty() && fullPath.front() == L'-') {
        section = Section::Skipped;
      } else if (rootNameMatches(rootName, root)) {
        section = Section::Kept;
        // "[HKEY_CURRENT_USER\Software\X]" read for the current-user root adds "Software\X". A
        // bare root name adds the empty path, which is the root key itself.
        key = &hive.addKey(separator == std::wstring_view::npos ? std::wstring_view() : fullPath.substr(separator + 1));
      } else {
        section = Section::Skipped;
      }
      continue;
    }
    // A value before the first key header has no key to belong to.
    if (section == Section::None) return RegistryParseError{lineNumber, "value outside any key"};
    switch (parseValueLine(line, cursor, syntax, name, value, cause)) {
      case ValueLineOutcome::Value:
        // Values in skipped sections are still parsed, so their syntax errors still stop the
        // parse.
        if (section == Section::Kept) hive.setValue(*key, name, std::move(value));
        break;
      case ValueLineOutcome::Removal:
        // A removal line leaves the hive as it is.
        break;
      case ValueLineOutcome::Error:
        return RegistryParseError{lineNumber, cause};
    }
  }
  return hive;
}

}  // namespace platform
