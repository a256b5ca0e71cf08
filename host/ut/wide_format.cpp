/*
 * Builds wide strings from printf-style formats by walking the format once and reading the va_list
 * strictly in conversion order. Literal runs are copied whole. Decimal integers and f/e/g reals
 * with no flag but '-' go through std::to_chars and are padded here. Every other conversion
 * rebuilds its printf spec and goes through snprintf into a 512-byte buffer that is then widened
 * byte by byte. %q formats a distance through cadhostFormatDistance with the working database's
 * linear units and precision. The UTF-8 helpers hand off to the platform layer.
 */
#include "host/ut/wide_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "platform/wide_text.h"

namespace {

// Each byte becomes the wchar_t of the same value (0 to 255) with no decoding, which fits the
// ASCII text that snprintf and to_chars produce here.
std::wstring widen(const char* text)
{
    std::wstring out;
    for (; *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// No fill is added when width is -1 or not above the body length. For example, width 5 and body
// "42" give "   42", or "42   " when left-aligned.
template <typename Text>
void pad(std::wstring& out, const Text& body, int width, bool leftAlign)
{
    int fill = width - static_cast<int>(body.size());
    if (fill > 0 && !leftAlign)
        out.append(static_cast<size_t>(fill), L' ');
    out.append(body.begin(), body.end());
    if (fill > 0 && leftAlign)
        out.append(static_cast<size_t>(fill), L' ');
}

// printf's %.*f, %.*e or %.*g of value (conversion 'f', 'e' or 'g'): std::to_chars gives the
// same text without a format being parsed for every number. Empty when it does not fit.
std::string_view printfNumber(char (&buffer)[512], double value, char conversion, int precision)
{
    // Any conversion letter other than 'f' or 'e' is taken as general.
    const std::chars_format format = conversion == 'f'   ? std::chars_format::fixed
                                     : conversion == 'e' ? std::chars_format::scientific
                                                         : std::chars_format::general;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return ec == std::errc() ? std::string_view(buffer, static_cast<size_t>(end - buffer)) : std::string_view();
}

template <typename Integer>
std::string_view integerText(char (&buffer)[512], Integer value)
{
    // Any built-in integer's decimal text fits far inside 512 characters.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, static_cast<size_t>(end - buffer));
}

// The five printf flag characters; '-' alone is the only flag the fast paths accept.
bool isFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0'; }

std::wstring fraction(double value, int precision, bool architectural)
{
    // Feet and inches (architectural) or whole units with a fraction, to 1/2^precision.
    bool negative = value < 0;
    double x = std::fabs(value);
    // Precision is clamped to 0..8, so the denominator runs from 1 to 256.
    int denominator = 1 << std::clamp(precision, 0, 8);
    long long units = static_cast<long long>(std::llround(x * denominator));
    long long whole = units / denominator;
    long long numerator = units % denominator;
    int den = denominator;
    while (numerator && numerator % 2 == 0) {
        numerator /= 2;
        den /= 2;
    }
    std::wstring text;
    if (architectural) {
        long long feet = whole / 12, inches = whole % 12;
        text = std::to_wstring(feet) + L"'-" + std::to_wstring(inches);
        if (numerator)
            text += L" " + std::to_wstring(numerator) + L"/" + std::to_wstring(den);
        text += L"\"";
    } else {
        text = std::to_wstring(whole);
        if (numerator)
            text += L" " + std::to_wstring(numerator) + L"/" + std::to_wstring(den);
    }
    // The sign is added only when something nonzero remains after rounding: -0.01 at precision 2
    // rounds to 0 units and prints "0", not "-0".
    if (negative && units)
        text.insert(text.begin(), L'-');
    return text;
}

}  // namespace

std::wstring cadhostFormatDistance(double value, int unitFormat, int precision)
{
    // Every unit format shares the 0..8 precision clamp.
    precision = std::clamp(precision, 0, 8);
    char buffer[512];
    switch (unitFormat) {
    case 1:
        // Scientific with an uppercase E: 1234.5 at precision 2 gives "1.23E+03".
        std::snprintf(buffer, sizeof buffer, "%.*E", precision, value);
        return widen(buffer);
    case 3: {
        // Feet and decimal inches.
        bool negative = value < 0;
        double x = std::fabs(value);
        // Feet are the truncated whole twelves and the remainder prints as decimal inches. For
        // example, 30.5 at precision 2 gives "2'-6.50\"".
        long long feet = static_cast<long long>(x / 12.0);
        std::snprintf(buffer, sizeof buffer, "%s%lld'-%.*f\"", negative ? "-" : "", feet, precision, x - 12.0 * feet);
        return widen(buffer);
    }
    case 4:
        return fraction(value, precision, true);
    case 5:
        return fraction(value, precision, false);
    // Decimal (2) and any unlisted format number: to_chars first, with snprintf only when to_chars
    // reports no fit.
    default:
        if (std::string_view text = printfNumber(buffer, value, 'f', precision); !text.empty())
            return std::wstring(text.begin(), text.end());
        std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
        return widen(buffer);
    }
}

// A null format yields an empty string and reads no argument.
std::wstring cadhostFormatV(const wchar_t* format, va_list args)
{
    std::wstring out;
    if (!format)
        return out;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            // The text up to the next conversion in one piece.
            const wchar_t* next = std::wcschr(p, L'%');
            if (!next)
                next = p + std::wcslen(p);
            out.append(p, next);
            // Stepping back one lets the loop's ++p land exactly on the '%' or on the terminator.
            p = next - 1;
            continue;
        }
        // start is kept so that an unknown or cut-off conversion can be copied out as written.
        const wchar_t* start = p++;
        if (*p == L'%') {
            out.push_back(L'%');
            continue;
        }
        std::string flags;
        while (isFlag(*p))
            flags.push_back(static_cast<char>(*p++));
        int width = -1, precision = -1;
        // A '*' width comes from the next int argument, and a negative one means left-align with
        // its absolute value, as in printf.
        if (*p == L'*') {
            width = va_arg(args, int);
            if (width < 0) {
                flags.push_back('-');
                width = -width;
            }
            ++p;
        } else if (std::iswdigit(*p)) {
            width = 0;
            while (std::iswdigit(*p))
                width = width * 10 + (*p++ - L'0');
        }
        if (*p == L'.') {
            ++p;
            precision = 0;
            // A negative '*' precision stays below zero and so counts as no precision everywhere
            // below.
            if (*p == L'*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                while (std::iswdigit(*p))
                    precision = precision * 10 + (*p++ - L'0');
            }
        }
        std::string length;
        // A 'q' directly followed by a digit is the %qN conversion and not a length letter, so the
        // loop stops there with p on the 'q'.
        while (*p && std::wcschr(L"hlLqjzt", *p) && !(*p == L'q' && std::iswdigit(p[1]))) {
            length.push_back(static_cast<char>(*p++));
        }
        bool leftAlign = flags.find('-') != std::string::npos;
        // Without flags other than '-', decimal numbers are made by std::to_chars and padded here.
        const bool plain = flags.find_first_not_of('-') == std::string::npos;
        // The conversion as printf takes it, but for its letter and length.
        auto printfPrefix = [&] {
            std::string text = "%" + flags;
            if (width >= 0)
                text += std::to_string(width);
            if (precision >= 0) {
                text += '.';
                text += std::to_string(precision);
            }
            return text;
        };
        char buffer[512];
        // A precision sets minimum digits in printf, so any integer with one takes the snprintf
        // path instead. 'h' lengths read an int, since that is what a short is promoted to. For
        // example, "%-5d" with 42 gives "42   ".
        if (plain && precision < 0 && (*p == L'd' || *p == L'i' || *p == L'u')) {
            const bool isLong = length == "l",
                       isLongLong = length == "ll" || length == "j" || length == "z" || length == "t";
            std::string_view text;
            if (*p == L'u')
                text = isLongLong ? integerText(buffer, va_arg(args, unsigned long long))
                       : isLong   ? integerText(buffer, va_arg(args, unsigned long))
                                  : integerText(buffer, va_arg(args, unsigned));
            else
                text = isLongLong ? integerText(buffer, va_arg(args, long long))
                       : isLong   ? integerText(buffer, va_arg(args, long))
                                  : integerText(buffer, va_arg(args, int));
            pad(out, text, width, leftAlign);
            continue;
        }
        // A missing precision means 6, as in printf. For example, "%.2f" with 3.14159 gives
        // "3.14".
        if (plain && (*p == L'f' || *p == L'e' || *p == L'g')) {
            const double value = va_arg(args, double);
            std::string_view text = printfNumber(buffer, value, static_cast<char>(*p), precision < 0 ? 6 : precision);
            if (text.empty()) {
                // When to_chars cannot fit the text, snprintf gets the rebuilt spec, and its own
                // width handling is then followed by pad, which adds nothing more.
                std::snprintf(buffer, sizeof buffer, (printfPrefix() + static_cast<char>(*p)).c_str(), value);
                text = buffer;
            }
            pad(out, text, width, leftAlign);
            continue;
        }
        // Everything else goes through here: F, E, G, hex and octal, or any number that carries
        // flags other than '-'.
        switch (*p) {
        case L'd':
        case L'i':
        case L'u':
        case L'x':
        case L'X':
        case L'o': {
            // For example, "%08lx" rebuilds as "%08" + "l" + "x" and reads a long.
            bool isLong = length == "l", isLongLong = length == "ll" || length == "j" || length == "z" || length == "t";
            std::string conv(1, static_cast<char>(*p));
            if (isLongLong)
                std::snprintf(buffer, sizeof buffer, (printfPrefix() + "ll" + conv).c_str(), va_arg(args, long long));
            else if (isLong)
                std::snprintf(buffer, sizeof buffer, (printfPrefix() + "l" + conv).c_str(), va_arg(args, long));
            else
                std::snprintf(buffer, sizeof buffer, (printfPrefix() + conv).c_str(), va_arg(args, int));
            out += widen(buffer);
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
            std::snprintf(buffer, sizeof buffer, (printfPrefix() + static_cast<char>(*p)).c_str(), va_arg(args, double));
            out += widen(buffer);
            break;
        case L'c': {
            // The character arrives as a promoted int, and a precision is not applied.
            std::wstring body(1, static_cast<wchar_t>(va_arg(args, int)));
            pad(out, body, width, leftAlign);
            break;
        }
        case L's': {
            const wchar_t* text = va_arg(args, const wchar_t*);
            // A null pointer prints "(null)". With a precision, "%.3s" of "abcdef" gives "abc".
            std::wstring_view body = text ? text : L"(null)";
            if (precision >= 0 && body.size() > static_cast<size_t>(precision))
                body = body.substr(0, static_cast<size_t>(precision));
            pad(out, body, width, leftAlign);
            break;
        }
        case L'p':
            // Width, flags and precision are not applied to %p.
            std::snprintf(buffer, sizeof buffer, "%p", va_arg(args, void*));
            out += widen(buffer);
            break;
        case L'q': {
            // %qN: a distance in the drawing's own units and precision; N picks the mode and
            // only mode 0 (the drawing's current format) is used here.
            if (std::iswdigit(p[1]))
                ++p;
            double value = va_arg(args, double);
            // Without a working database the distance falls back to decimal units at four places.
            int units = 2, unitPrecision = 4;
            if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
                units = db->lunits();
                unitPrecision = db->luprec();
            }
            pad(out, cadhostFormatDistance(value, units, unitPrecision), width, leftAlign);
            break;
        }
        // The format ended inside a conversion: the partial text is copied as written, and --p
        // keeps the loop's ++p on the terminator instead of past it.
        case 0:
            out.append(start, p);
            --p;
            break;
        default:
            // An unknown conversion is printed as written, so a bad format never reads an argument.
            out.append(start, p + 1);
            break;
        }
    }
    return out;
}

std::wstring cadhostFormat(const wchar_t* format, ...)
{
    va_list args;
    // The va_list is started and ended here around the single pass in cadhostFormatV.
    va_start(args, format);
    std::wstring out = cadhostFormatV(format, args);
    va_end(args);
    return out;
}

std::string cadhostToUtf8(std::wstring_view text) { return platform::toUtf8(text); }

std::wstring cadhostFromUtf8(std::string_view text) { return platform::fromUtf8(text); }
