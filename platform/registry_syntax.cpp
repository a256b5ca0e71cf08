/*
 * Turns one value line of a registry file into a name and a typed value, for both Wine registry
 * files and Registry Editor exports. parseValueLine reads the quoted name or @ and the '=', and
 * parseValueData then picks the data form from its first characters: a quoted string, dword:,
 * hex:, hex(N): or, in Wine syntax only, str(N):. Hex data may run on over lines that end in a
 * backslash, so the caller's RegistryLineCursor is advanced past those lines and the caller's loop
 * resumes after them. ValueSyntax chooses both the escape rules for quoted text and the byte
 * encoding of hex strings. Every failure sets cause and answers Error.
 */
#include "platform/registry_syntax.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/wide_text.h"

namespace platform {
namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

// Answers -1 for a non-hex character; callers test for a negative result rather than for a
// particular value.
int hexDigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool startsWithIgnoreCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Whole-field hex number of at most `maxDigits` digits.
std::optional<std::uint32_t> parseHexNumber(std::wstring_view digits, std::size_t maxDigits) {
  // An empty field or one longer than maxDigits fails; with maxDigits 8 the largest result is
  // 0xFFFFFFFF, so the multiply-and-add below cannot overflow.
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (wchar_t c : digits) {
    const int digit = hexDigitValue(c);
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<std::uint32_t>(digit);
  }
  return number;
}

// rest starts just past a backslash and is not empty, which readEscapedString checks before
// calling; the escape letter and any digits it takes are consumed from rest.
wchar_t decodeWineEscape(std::wstring_view& rest) {
  const wchar_t c = rest.front();
  rest.remove_prefix(1);
  switch (c) {
    case L'n': return L'\n';
    case L't': return L'\t';
    case L'r': return L'\r';
    case L'a': return L'\a';
    case L'b': return L'\b';
    case L'e': return L'\x1b';
    case L'f': return L'\f';
    case L'v': return L'\v';
    // One to four hex digits: "\x41z" gives 'A' and leaves "z" in rest, while "\xg" takes no
    // digits and yields a plain 'x'.
    case L'x': {
      std::uint32_t code = 0;
      int digits = 0;
      while (digits < 4 && !rest.empty() && hexDigitValue(rest.front()) >= 0) {
        code = code * 16 + static_cast<std::uint32_t>(hexDigitValue(rest.front()));
        rest.remove_prefix(1);
        ++digits;
      }
      return digits == 0 ? L'x' : static_cast<wchar_t>(code);
    }
    default:
      break;
  }
  // One to three octal digits: "\101" is 0101 = 65 = 'A', and a fourth digit stays in rest as
  // ordinary text.
  if (c >= L'0' && c <= L'7') {
    std::uint32_t code = static_cast<std::uint32_t>(c - L'0');
    for (int digits = 1; digits < 3 && !rest.empty() && rest.front() >= L'0' && rest.front() <= L'7'; ++digits) {
      code = code * 8 + static_cast<std::uint32_t>(rest.front() - L'0');
      rest.remove_prefix(1);
    }
    return static_cast<wchar_t>(code);
  }
  return c;  // \\, \", \] and any other character stand for themselves
}

void stripTrailingNuls(std::wstring& text) {
  while (!text.empty() && text.back() == L'\0') text.pop_back();
}

// Hex data may end in a backslash that continues it on the next line.
std::wstring joinContinuedLines(std::wstring_view data, RegistryLineCursor& cursor) {
  // Each piece is trimmed before joining, so indentation on continued lines adds nothing; if the
  // text ends while a backslash is pending, the data joined so far is kept.
  std::wstring joined(trimBlanks(data));
  while (!joined.empty() && joined.back() == L'\\') {
    joined.pop_back();
    std::wstring_view next;
    if (!cursor.next(next)) break;
    joined += trimBlanks(next);
  }
  return joined;
}

// Splits on commas and skips empty fields, so a trailing comma or empty data adds no byte: "01,
// ff," gives the two bytes 0x01 and 0xFF. The reserve assumes about three characters ("xx,") per
// byte.
std::optional<std::string> parseHexBytes(std::wstring_view text, std::string& cause) {
  std::string bytes;
  bytes.reserve(text.size() / 3 + 1);
  std::size_t start = 0;
  // The <= lets the field after the last comma be read; start = end + 1 then passes size and ends
  // the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(L',', start);
    if (end == std::wstring_view::npos) end = text.size();
    const std::wstring_view field = trimBlanks(text.substr(start, end - start));
    if (!field.empty()) {
      const auto byte = parseHexNumber(field, 2);
      if (!byte) {
        cause = "bad byte \"" + toUtf8(field) + "\" in hex data";
        return std::nullopt;
      }
      bytes += static_cast<char>(*byte);
    }
    start = end + 1;
  }
  return bytes;
}

// Only codes 1, 2 and 7 carry text; any other code, including the 3 used for plain hex:, maps to
// Other.
RegistryValueType typeOfStringCode(std::uint32_t code) {
  switch (code) {
    case 1: return RegistryValueType::String;
    case 2: return RegistryValueType::ExpandString;
    case 7: return RegistryValueType::MultiString;
    default: return RegistryValueType::Other;
  }
}

bool parseHexValue(std::wstring_view data, std::uint32_t typeCode, RegistryLineCursor& cursor,
                   const ValueSyntax& syntax, RegistryValue& value, std::string& cause) {
  const auto bytes = parseHexBytes(joinContinuedLines(data, cursor), cause);
  if (!bytes) return false;
  value.type = typeOfStringCode(typeCode);
  // Text types decode the bytes with the syntax's encoding and drop trailing NULs, so a hex(1)
  // ending in 00,00 stores the string without them.
  if (value.type != RegistryValueType::Other) {
    value.text = syntax.hexText == HexTextEncoding::Utf16Le ? fromUtf16Le(*bytes) : fromLatin1(*bytes);
    stripTrailingNuls(value.text);
  } else if (typeCode == 4 && bytes->size() == 4) {
    value.type = RegistryValueType::Dword;
    for (int i = 3; i >= 0; --i) value.number = (value.number << 8) | static_cast<unsigned char>((*bytes)[i]);
  }
  return true;
}

bool parseQuotedValue(std::wstring_view data, const ValueSyntax& syntax, RegistryValueType type,
                      RegistryValue& value, std::string& cause) {
  // Callers only come here when data starts with a quote.
  data.remove_prefix(1);  // the opening quote
  if (!readEscapedString(data, L'"', syntax.escapes, value.text)) {
    cause = "string value has no closing quote";
    return false;
  }
  if (!trimBlanks(data).empty()) {
    cause = "unexpected text after string value";
    return false;
  }
  value.type = type;
  // A MultiString keeps its trailing NULs, since NULs are what separate its strings.
  if (type == RegistryValueType::String || type == RegistryValueType::ExpandString) stripTrailingNuls(value.text);
  return true;
}

// Reads "(N):" after "str" or "hex", N in hex.
std::optional<std::uint32_t> readTypeCode(std::wstring_view& data) {
  // data starts at "(" because the caller has removed "hex" or "str": "(7):" answers 7 and leaves
  // data just past the ':'.
  if (data.empty() || data.front() != L'(') return std::nullopt;
  const std::size_t close = data.find(L')');
  if (close == std::wstring_view::npos || close + 1 >= data.size() || data[close + 1] != L':') return std::nullopt;
  const auto code = parseHexNumber(data.substr(1, close - 1), 8);
  data.remove_prefix(close + 2);
  return code;
}

ValueLineOutcome parseValueData(std::wstring_view data, RegistryLineCursor& cursor, const ValueSyntax& syntax,
                                RegistryValue& value, std::string& cause) {
  data = trimBlanks(data);
  const auto ok = [](bool parsed) { return parsed ? ValueLineOutcome::Value : ValueLineOutcome::Error; };
  // Only a data field that is exactly "-" asks for removal of the value.
  if (data == L"-") return ValueLineOutcome::Removal;
  if (!data.empty() && data.front() == L'"') return ok(parseQuotedValue(data, syntax, RegistryValueType::String, value, cause));
  if (startsWithIgnoreCase(data, L"dword:")) {
    const auto number = parseHexNumber(data.substr(6), 8);
    if (!number) {
      cause = "bad dword value";
      return ValueLineOutcome::Error;
    }
    value.type = RegistryValueType::Dword;
    value.number = *number;
    return ValueLineOutcome::Value;
  }
  // Plain hex: goes through code 3, so its bytes are checked for syntax but the value is kept as
  // Other.
  if (startsWithIgnoreCase(data, L"hex:")) return ok(parseHexValue(data.substr(4), 3, cursor, syntax, value, cause));
  if (startsWithIgnoreCase(data, L"hex(")) {
    // Leaves "(N):..." for readTypeCode.
    data.remove_prefix(3);
    const auto code = readTypeCode(data);
    if (!code) {
      cause = "bad type in hex(N): value";
      return ValueLineOutcome::Error;
    }
    return ok(parseHexValue(data, *code, cursor, syntax, value, cause));
  }
  // In Registry Editor syntax a str(N): line falls through to "unknown value type".
  if (syntax.escapes == StringEscapes::Wine && startsWithIgnoreCase(data, L"str(")) {
    data.remove_prefix(3);
    const auto code = readTypeCode(data);
    if (!code || data.empty() || data.front() != L'"') {
      cause = "bad str(N): value";
      return ValueLineOutcome::Error;
    }
    return ok(parseQuotedValue(data, syntax, typeOfStringCode(*code), value, cause));
  }
  cause = "unknown value type";
  return ValueLineOutcome::Error;
}

}  // namespace

bool RegistryLineCursor::next(std::wstring_view& line) {
  // Text ending in "\n" yields no empty last line, because position_ then equals the size: "a\nb"
  // gives "a" and "b", and "a\n" gives only "a". lineNumber_ is 1 after the first line.
  if (position_ >= text_.size()) return false;
  std::size_t end = text_.find(L'\n', position_);
  if (end == std::wstring_view::npos) end = text_.size();
  line = text_.substr(position_, end - position_);
  if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
  position_ = end + 1;
  ++lineNumber_;
  return true;
}

std::wstring_view trimBlanks(std::wstring_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The terminator is tested before escapes, so only an unescaped one ends the string; a backslash
// at the very end of rest is kept as text. Without a terminator the function answers false, having
// used up all of rest.
bool readEscapedString(std::wstring_view& rest, wchar_t terminator, StringEscapes escapes, std::wstring& out) {
  while (!rest.empty()) {
    const wchar_t c = rest.front();
    rest.remove_prefix(1);
    if (c == terminator) return true;
    if (c != L'\\' || rest.empty()) {
      out += c;
      continue;
    }
    if (escapes == StringEscapes::Wine) {
      out += decodeWineEscape(rest);
    } else if (rest.front() == L'\\' || rest.front() == L'"') {
      out += rest.front();
      rest.remove_prefix(1);
    } else {
      out += c;  // Registry Editor keeps any other backslash as it is
    }
  }
  return false;
}

ValueLineOutcome parseValueLine(std::wstring_view line, RegistryLineCursor& cursor, const ValueSyntax& syntax,
                                std::wstring& name, RegistryValue& value, std::string& cause) {
  // Both outputs are reset because parseHexValue fills only some fields, and nothing from an
  // earlier line may remain.
  name.clear();
  value = RegistryValue();
  if (!line.empty() && line.front() == L'@') {
    line.remove_prefix(1);  // the default value has the empty name
  } else if (!line.empty() && line.front() == L'"') {
    line.remove_prefix(1);
    if (!readEscapedString(line, L'"', syntax.escapes, name)) {
      cause = "value name has no closing quote";
      return ValueLineOutcome::Error;
    }
  } else {
    cause = "expected a quoted value name or @";
    return ValueLineOutcome::Error;
  }
  // Blanks are allowed between the name and the '='.
  line = trimBlanks(line);
  if (line.empty() || line.front() != L'=') {
    cause = "expected '=' after the value name";
    return ValueLineOutcome::Error;
  }
  line.remove_prefix(1);
  return parseValueData(line, cursor, syntax, value, cause);
}

}  // namespace platform
