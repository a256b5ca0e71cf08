/*
 * Checks cadhostCrc32 against zlib's crc32 started from zero, over many lengths and start offsets.
 * It also checks fixed known values and that flipping any single bit of a 357-byte run changes the
 * result.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "host/ut/crc32.h"

namespace {

// Lengths around every step of the folding: below one block, one block, the 16-byte tail, and
// runs long enough for the four-lane loop; starts off alignment.
TEST(Crc32Test, AgreesWithZlibOnEveryLengthAndAlignment)
{
    std::vector<uint8_t> bytes(70000);
    // A linear congruential sequence fills the buffer the same way every run; bits 23 to 30 of
    // each state become the byte.
    uint32_t state = 12345;
    for (uint8_t& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 23);
    }
    const size_t lengths[] = {0, 1, 3, 15, 16, 17, 31, 48, 63, 64, 65, 79, 80, 95, 127, 128, 129, 191, 192, 255,
                              256, 357, 1000, 4109, 65536};
    // Offsets up to 15 move the start off 16-byte alignment; 70000 bytes covers the largest read,
    // 15 + 65536 = 65551.
    for (size_t offset : {0, 1, 7, 8, 15}) {
        for (size_t length : lengths) {
            const uint8_t* data = bytes.data() + offset;
            uint32_t expected = static_cast<uint32_t>(crc32(0L, data, static_cast<uInt>(length)));
            ASSERT_EQ(cadhostCrc32(data, length), expected) << "offset " << offset << ", length " << length;
        }
    }
}

TEST(Crc32Test, KnownValues)
{
    struct Case {
        const char* text;
        uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog.", 0x9AE90AA7u},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.text);
        size_t size = std::char_traits<char>::length(c.text);
        EXPECT_EQ(cadhostCrc32(data, size), c.crc) << c.text;
        EXPECT_EQ(cadhostCrc32(data, size), static_cast<uint32_t>(crc32(0L, data, static_cast<uInt>(size))));
    }
}

// A flipped bit anywhere in a record-sized run changes the value.
TEST(Crc32Test, EveryFlippedBitIsSeen)
{
    std::vector<uint8_t> bytes(357);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    const uint32_t whole = cadhostCrc32(bytes.data(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // Each bit is flipped, checked and flipped back, so every check differs from the
            // original in exactly one bit: 357 × 8 = 2856 checks.
            bytes[i] ^= static_cast<uint8_t>(1 << bit);
            ASSERT_NE(cadhostCrc32(bytes.data(), bytes.size()), whole) << "byte " << i << ", bit " << bit;
            bytes[i] ^= static_cast<uint8_t>(1 << bit);
        }
    }
}

}  // namespace
