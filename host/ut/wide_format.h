#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

// printf-style formatting into a wide string: %s takes a wide string, %c a wide character, and
// %qN prints a real number as a distance in the working drawing's units and precision.
std::wstring cadhostFormat(const wchar_t* format, ...);
std::wstring cadhostFormatV(const wchar_t* format, va_list args);

// A distance in the given linear unit format (1 scientific, 2 decimal, 3 engineering,
// 4 architectural, 5 fractional) and precision.
std::wstring cadhostFormatDistance(double value, int unitFormat, int precision);

std::string cadhostToUtf8(std::wstring_view text);
std::wstring cadhostFromUtf8(std::string_view text);
