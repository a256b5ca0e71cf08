#pragma once
// Conversions between the module's wide strings and the host's byte strings, and the
// case rules Windows applies to registry and file names (ASCII and Latin-1 letters only).

#include <string>
#include <string_view>

namespace platform {

std::string toUtf8(std::wstring_view text);  // characters that are not Unicode scalars become U+FFFD
std::wstring fromUtf8(std::string_view bytes);  // each invalid byte becomes U+FFFD
std::wstring fromUtf16Le(std::string_view bytes);  // unpaired surrogates and an odd last byte become U+FFFD
std::wstring fromLatin1(std::string_view bytes);  // one character per byte
std::string toLatin1(std::wstring_view text);  // '?' for characters above U+00FF

wchar_t toUpperLatin1(wchar_t c);
wchar_t toLowerLatin1(wchar_t c);
std::wstring toUpperLatin1(std::wstring_view text);
std::wstring toLowerLatin1(std::wstring_view text);
bool equalsIgnoreCase(std::wstring_view a, std::wstring_view b);

}  // namespace platform
