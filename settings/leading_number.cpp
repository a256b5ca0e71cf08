#include "settings/leading_number.h"

#include <charconv>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Length of the decimal literal at the start of text: sign, digits, point, digits, exponent.
std::size_t decimalPrefixLength(std::wstring_view text, bool allowFraction) {
  std::size_t end = 0;
  if (end < text.size() && (text[end] == L'+' || text[end] == L'-')) ++end;
  std::size_t digits = 0;
  while (end < text.size() && isDigit(text[end])) ++end, ++digits;
  if (allowFraction && end < text.size() && text[end] == L'.') {
    ++end;
    while (end < text.size() && isDigit(text[end])) ++end, ++digits;
  }
  if (digits == 0) return 0;
  if (allowFraction && end < text.size() && (text[end] == L'e' || text[end] == L'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == L'+' || text[exponent] == L'-')) ++exponent;
    if (exponent < text.size() && isDigit(text[exponent])) {
      end = exponent;
      while (end < text.size() && isDigit(text[end])) ++end;
    }
  }
  return end;
}

std::wstring_view skipLeadingSpace(std::wstring_view text) {
  std::size_t start = 0;
  while (start < text.size() && std::iswspace(static_cast<wint_t>(text[start]))) ++start;
  return text.substr(start);
}

}  // namespace

double leadingDecimal(std::wstring_view text) {
  const std::wstring_view rest = skipLeadingSpace(text);
  const std::size_t length = decimalPrefixLength(rest, true);
  if (length == 0) return 0.0;
  // The literal is plain ASCII: read it from a narrow copy, the common case without the C library.
  char narrow[64];
  if (length < sizeof narrow) {
    std::size_t n = 0;
    for (std::size_t i = rest[0] == L'+' ? 1 : 0; i < length; ++i) narrow[n++] = static_cast<char>(rest[i]);
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow, narrow + n, value);
    if (error == std::errc() && end == narrow + n) return value;
  }
  const std::wstring literal(rest.substr(0, length));
  // An out-of-range literal gives infinity or zero, as the C library's conversion does.
  return std::wcstod(literal.c_str(), nullptr);
}

long long leadingInteger(std::wstring_view text) {
  const std::wstring_view rest = skipLeadingSpace(text);
  const std::size_t length = decimalPrefixLength(rest, false);
  if (length == 0) return 0;
  const std::wstring literal(rest.substr(0, length));
  return std::wcstoll(literal.c_str(), nullptr, 10);  // saturates at LLONG_MIN / LLONG_MAX
}
