#include "host/dxf/dxf_hex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Graphics stored with every custom entity make binary groups a large part of a DXF file, so
// sixteen bytes are handled at a time where the processor allows, then eight, and the last few
// byte by byte.
namespace dxf {

namespace {
char digitOf(unsigned nibble) { return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10); }


#if defined(__SSE2__)
// Nibbles 0..15 in each byte to their digits: '0' + n, and 7 more past 9 to reach 'A'.
__m128i digitsOf(__m128i nibbles)
{
    const __m128i beyondNine = _mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), _mm_and_si128(beyondNine, _mm_set1_epi8(7)));
}

// Sixteen digits to their values; false when any is not a digit.
bool valuesOf(__m128i chars, __m128i& values)
{
    const __m128i nine = _mm_set1_epi8(9), five = _mm_set1_epi8(5);
    const __m128i decimal = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    // x <= limit, unsigned, as min(x, limit) == x.
    const __m128i isDecimal = _mm_cmpeq_epi8(_mm_min_epu8(decimal, nine), decimal);
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, five), letter);
    if (_mm_movemask_epi8(_mm_or_si128(isDecimal, isLetter)) != 0xFFFF)
        return false;
    const __m128i letterValue = _mm_add_epi8(letter, _mm_set1_epi8(10));
    values = _mm_or_si128(_mm_and_si128(isDecimal, decimal), _mm_andnot_si128(isDecimal, letterValue));
    return true;
}

// Sixteen digit values, high nibble first, to eight bytes in the low 16-bit lanes' low halves.
__m128i pairsOf(__m128i values)
{
    const __m128i high = _mm_and_si128(values, _mm_set1_epi16(0x00FF));
    const __m128i low = _mm_srli_epi16(values, 8);
    return _mm_or_si128(_mm_slli_epi16(high, 4), low);
}
#endif
}  // namespace

char* writeHex(char* out, const uint8_t* bytes, size_t size)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    for (; i + 16 <= size; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i high = digitsOf(_mm_and_si128(_mm_srli_epi16(b, 4), lowNibble));
        const __m128i low = digitsOf(_mm_and_si128(b, lowNibble));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(high, low));
        out += 32;
    }
    if (i + 8 <= size) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i high = digitsOf(_mm_and_si128(_mm_srli_epi16(b, 4), lowNibble));
        const __m128i low = digitsOf(_mm_and_si128(b, lowNibble));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
        out += 16;
        i += 8;
    }
#endif
    for (; i < size; ++i) {
        *out++ = digitOf(bytes[i] >> 4);
        *out++ = digitOf(bytes[i] & 15);
    }
    return out;
}

bool readHex(const char* digits, size_t count, uint8_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 32 <= count; i += 32) {
        __m128i first, second;
        if (!valuesOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(digits + i)), first) ||
            !valuesOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(digits + i + 16)), second))
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairsOf(first), pairsOf(second)));
        out += 16;
    }
    if (i + 16 <= count) {
        __m128i values;
        if (!valuesOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(digits + i)), values))
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairsOf(values), _mm_setzero_si128()));
        out += 8;
        i += 16;
    }
#endif
    for (; i + 1 < count; i += 2) {
        int high = hexDigitValue(digits[i]), low = hexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return false;
        *out++ = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace dxf
