#pragma once
#include <cstdint>
#include <string>

// A 64-bit database handle. Its text is upper-case hexadecimal without leading zeros.
class AcDbHandle {
public:
    AcDbHandle() = default;
    AcDbHandle(uint64_t value) : m_value(value) {}
    // From handle text; text that is not hexadecimal (or too long) gives the null handle.
    explicit AcDbHandle(const wchar_t* text);

    bool isNull() const { return m_value == 0; }
    uint64_t value() const { return m_value; }
    void getIntoAsciiBuffer(wchar_t* buffer, size_t bufferSize) const;
    std::wstring text() const;

    AcDbHandle& operator++() { ++m_value; return *this; }
    bool operator==(const AcDbHandle& o) const { return m_value == o.m_value; }
    bool operator!=(const AcDbHandle& o) const { return m_value != o.m_value; }
    bool operator<(const AcDbHandle& o) const { return m_value < o.m_value; }
    bool operator>(const AcDbHandle& o) const { return m_value > o.m_value; }

private:
    uint64_t m_value = 0;
};
