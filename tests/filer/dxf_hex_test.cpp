// Binary groups: the digits of every byte, at every place of a run, against the plain
// definition, and every kind of wrong character wherever it stands.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "host/dxf/dxf_hex.h"
#include "host/dxf/dxf_input_filer.h"

namespace {
std::string plainHex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char pair[3];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        out += pair;
    }
    return out;
}

// Lengths around the sixteen and eight bytes taken at a time: none, tail only, whole blocks,
// blocks and tails of every kind.
const size_t kLengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 127, 256};
}  // namespace

TEST(DxfHex, EveryByteGoesOutAsItsTwoDigitsAndComesBack)
{
    for (size_t length : kLengths) {
        for (int start : {0, 7, 128, 249}) {
            std::vector<uint8_t> bytes(length);
            for (size_t i = 0; i < length; ++i)
                bytes[i] = static_cast<uint8_t>(start + i * 37);
            std::string hex(2 * length + 1, '#');
            char* end = dxf::writeHex(hex.data(), bytes.data(), length);
            ASSERT_EQ(end, hex.data() + 2 * length) << "length " << length;
            EXPECT_EQ(hex.back(), '#') << "nothing past the digits";
            hex.pop_back();
            EXPECT_EQ(hex, plainHex(bytes)) << "length " << length << ", start " << start;

            std::vector<uint8_t> back(length, 0xEE);
            ASSERT_TRUE(dxf::readHex(hex.data(), hex.size(), back.data())) << hex;
            EXPECT_EQ(back, bytes);
            std::string lower = hex;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::vector<uint8_t> fromLower(length, 0xEE);
            ASSERT_TRUE(dxf::readHex(lower.data(), lower.size(), fromLower.data())) << lower;
            EXPECT_EQ(fromLower, bytes);
        }
    }
}

TEST(DxfHex, AWrongCharacterAnywhereIsRefused)
{
    // Neighbours of the digit ranges, and bytes that the sixteen-at-a-time path must not mistake.
    const char kWrong[] = {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\x80', '\xC6', '\xFF', 'x'};
    std::string hex = plainHex(std::vector<uint8_t>(40, 0x5A));
    std::vector<uint8_t> out(40);
    for (size_t at = 0; at < hex.size(); ++at) {
        for (char wrong : kWrong) {
            std::string bad = hex;
            bad[at] = wrong;
            EXPECT_FALSE(dxf::readHex(bad.data(), bad.size(), out.data()))
                << "character " << static_cast<int>(static_cast<unsigned char>(wrong)) << " at " << at;
        }
    }
}

TEST(DxfHex, AGroupValueDecodesWithBlanksAroundAndNotWithAnOddCount)
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(cadhostDecodeDxfBinary("  00FFa5\r", bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0x00, 0xFF, 0xA5}));
    EXPECT_FALSE(cadhostDecodeDxfBinary("ABC", bytes));
    EXPECT_FALSE(cadhostDecodeDxfBinary("AZ", bytes));
    EXPECT_TRUE(bytes.empty()) << "a refused value leaves nothing behind";
    EXPECT_TRUE(cadhostDecodeDxfBinary("", bytes));
    EXPECT_TRUE(bytes.empty());
}
