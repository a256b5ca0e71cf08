/*
 * Converts handles to and from upper-case hexadecimal text. Parsing leaves the null handle on any
 * character that is not a hexadecimal digit, or on more than sixteen digits.
 */
#include "host/db/handle.h"

#include <cwchar>

AcDbHandle::AcDbHandle(const wchar_t* text)
{
    if (!text)
        return;
    uint64_t value = 0;
    int digits = 0;
    for (const wchar_t* p = text; *p; ++p) {
        int d;
        if (*p >= L'0' && *p <= L'9')
            d = *p - L'0';
        else if (*p >= L'A' && *p <= L'F')
            d = *p - L'A' + 10;
        else if (*p >= L'a' && *p <= L'f')
            d = *p - L'a' + 10;
        else
            return;
        // Leading zeros count as digits, so seventeen characters are refused even when the value
        // would fit in 64 bits.
        if (++digits > 16)
            return;
        value = (value << 4) | static_cast<uint64_t>(d);
    }
    m_value = value;
}

std::wstring AcDbHandle::text() const
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    if (m_value == 0)
        return L"0";
    std::wstring out;
    for (uint64_t v = m_value; v; v >>= 4)
        out.insert(out.begin(), digits[v & 0xF]);
    return out;
}

void AcDbHandle::getIntoAsciiBuffer(wchar_t* buffer, size_t bufferSize) const
{
    if (!buffer || bufferSize == 0)
        return;
    std::wstring t = text();
    // Truncates to fit and keeps room for the terminator: a buffer of 3 gets the first two digits
    // of "1A2B".
    size_t n = t.size() < bufferSize - 1 ? t.size() : bufferSize - 1;
    std::wmemcpy(buffer, t.c_str(), n);
    buffer[n] = 0;
}
