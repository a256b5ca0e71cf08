#include "host/dxf/dxf_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>

namespace dxf {
namespace {

// Powers of ten that are exact doubles.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxPower = 22;

// Below this many digits a decimal mantissa is an exact double and no two decimals of as many
// digits round to the same double, so the quick paths are exact.
constexpr double kMantissaLimit = 1e15;
constexpr int kMaxMantissaDigits = 15;

// The decimal digits*10^-decimals in fixed notation, as std::to_chars writes it; null when its
// scientific notation would be shorter (std::to_chars then chooses that).
char* writeFixed(char* out, bool negative, uint64_t digits, int decimals)
{
    char text[24];
    const auto count = static_cast<int>(std::to_chars(text, text + sizeof text, digits).ptr - text);
    int significant = count;
    while (significant > 1 && text[significant - 1] == '0')
        --significant;
    const int fixedLength = decimals == 0 ? count : count > decimals ? count + 1 : decimals + 2;
    // d.ddde+XX: the exponent of a number in the quick range has two digits.
    const int scientificLength = significant + (significant > 1 ? 1 : 0) + 4;
    if (scientificLength < fixedLength)
        return nullptr;
    if (negative)
        *out++ = '-';
    if (decimals == 0) {
        std::memcpy(out, text, static_cast<size_t>(count));
        return out + count;
    }
    if (count > decimals) {
        const int whole = count - decimals;
        std::memcpy(out, text, static_cast<size_t>(whole));
        out += whole;
        *out++ = '.';
        std::memcpy(out, text + whole, static_cast<size_t>(decimals));
        return out + decimals;
    }
    *out++ = '0';
    *out++ = '.';
    for (int i = count; i < decimals; ++i)
        *out++ = '0';
    std::memcpy(out, text, static_cast<size_t>(count));
    return out + count;
}

}  // namespace

char* formatShortest(char* first, double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-5 && magnitude < kMantissaLimit) {
        // The fewest decimals whose nearest decimal reads back to the value. A candidate lies
        // within a few units of the last place of the scaled value; the division then decides
        // exactly (both operands are exact, so it rounds as reading the text does).
        for (int decimals = 0; decimals <= kMaxPower; ++decimals) {
            const double scaled = magnitude * kPowers[decimals];
            if (scaled >= kMantissaLimit)
                break;
            // Rounding to the nearest integer by hand: the library call costs more than the rest.
            const double digits = static_cast<double>(static_cast<int64_t>(scaled + 0.5));
            if (std::fabs(scaled - digits) > scaled * 0x1p-50 || digits / kPowers[decimals] != magnitude)
                continue;
            if (char* end = writeFixed(first, value < 0, static_cast<uint64_t>(digits), decimals))
                return end;
            break;
        }
    }
    return std::to_chars(first, first + kMaxDoubleText, value).ptr;
}

bool readDouble(const char* first, const char* last, double& value)
{
    // A plain decimal of at most 15 digits: its digits and the power of ten are exact doubles,
    // so one division rounds it correctly.
    const char* p = first;
    const bool negative = p < last && *p == '-';
    p += negative ? 1 : 0;
    const char* wholeStart = p;
    uint64_t digits = 0;
    unsigned d = 0;
    while (p < last && (d = static_cast<unsigned>(*p - '0')) <= 9) {
        digits = digits * 10 + d;
        ++p;
    }
    ptrdiff_t count = p - wholeStart;
    ptrdiff_t decimals = 0;
    if (p < last && *p == '.' && count > 0) {
        const char* fractionStart = ++p;
        while (p < last && (d = static_cast<unsigned>(*p - '0')) <= 9) {
            digits = digits * 10 + d;
            ++p;
        }
        decimals = p - fractionStart;
        count = decimals > 0 ? count + decimals : 0;  // "5." goes the general way
    }
    if (p == last && count > 0 && count <= kMaxMantissaDigits && decimals <= kMaxPower) {
        double v = static_cast<double>(static_cast<int64_t>(digits));
        if (decimals)
            v /= kPowers[decimals];
        value = negative ? -v : v;
        return true;
    }
    // "nan" and "inf" are refused as "1e999" is: a coordinate is always finite.
    auto r = std::from_chars(first, last, value);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(value);
}

}  // namespace dxf
