#pragma once
// Numbers kept as text (settings, size table fields) are read the way the C library's wide
// conversions read them: leading white space skipped, the longest numeric prefix taken, 0 when
// there is none. Only decimal notation counts, so "0x10" reads as 0 and "inf" as 0.

#include <string_view>

#include "platform/cstring.h"

double leadingDecimal(std::wstring_view text);
// Whole numbers only; clamped to the range of long long.
long long leadingInteger(std::wstring_view text);

// The numeric value of a text setting, for example half of GlobalLines in display mode 2.
inline double settingNumber(const CString& text) { return leadingDecimal(text.str()); }
