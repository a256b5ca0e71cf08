#include "platform/registry_file_parser.h"

#include "platform/regedit_parser.h"
#include "platform/wide_text.h"
#include "platform/wine_registry_parser.h"

namespace platform {
namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// UTF-16LE when it has a byte order mark; 8-bit for REGEDIT4; UTF-8 otherwise (Wine
// escapes every non-ASCII character, so its files are plain ASCII).
std::wstring decodeRegistryText(std::string_view bytes) {
  if (startsWith(bytes, "\xFF\xFE")) return fromUtf16Le(bytes.substr(2));
  if (startsWith(bytes, "\xEF\xBB\xBF")) return fromUtf8(bytes.substr(3));
  if (startsWith(bytes, "REGEDIT4")) return fromLatin1(bytes);
  return fromUtf8(bytes);
}

}  // namespace

std::variant<RegistryHive, RegistryParseError> parseRegistryFile(std::string_view bytes, RegistryRoot root) {
  if (startsWith(bytes, "\xFE\xFF")) return RegistryParseError{1, "big-endian UTF-16 is not supported"};
  const std::wstring text = decodeRegistryText(bytes);
  const std::wstring_view firstLine = std::wstring_view(text).substr(0, text.find(L'\n'));
  const std::wstring_view header = trimBlanks(firstLine);
  if (header == kWineRegistryHeader) return parseWineRegistry(text);
  if (header == kRegeditVersion5Header || header == kRegedit4Header) return parseRegeditExport(text, root);
  return RegistryParseError{1, "not a registry file (unknown header)"};
}

}  // namespace platform
