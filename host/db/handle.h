#pragma once
#include <cstdint>
#include <string>

// A 64-bit database handle. Its text is upper-case hexadecimal without leading zeros.
class AcDbHandle {
public:
    // Handles at or above this are refused when read: the range above the last handle in use
    // must hold every handle a writer plans and the seed, so that no count of handles wraps.
    static constexpr uint64_t kLimit = uint64_t(1) << 62;
    static constexpr const char* kLimitText = "4000000000000000";

    AcDbHandle() = default;
    AcDbHandle(uint64_t value) : m_value(value) {}
    // From handle text; text that is not hexadecimal (or too long) gives the null handle.
    explicit AcDbHandle(const wchar_t* text);

    bool isNull() const { return m_value == 0; }
    // Neither null nor at or above the limit.
    bool isUsable() const { return m_value != 0 && m_value < kLimit; }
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
