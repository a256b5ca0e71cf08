// The shortest text of a double and back: the quick paths must give exactly what the standard
// conversions give, for the short decimals they are made for and for every other double.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "host/dxf/dxf_numbers.h"

namespace {

// Formats through dxf::formatShortest into a buffer of dxf::kMaxDoubleText characters and keeps
// the text up to the end pointer it returns.
std::string shortest(double value)
{
    char text[dxf::kMaxDoubleText];
    return std::string(text, dxf::formatShortest(text, value));
}

// The reference text: std::to_chars with no format or precision gives the shortest text that reads
// back to the same double.
std::string standardShortest(double value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Both readers start the value at -7.0, so anything a reader leaves behind or writes on refusal
// shows up when the values are compared.
struct Reading {
    bool ok;
    double value;
};

Reading ours(const std::string& text)
{
    Reading r{false, -7.0};
    r.ok = dxf::readDouble(text.data(), text.data() + text.size(), r.value);
    return r;
}

// The standard reading succeeds only when from_chars reports no error, uses up the whole text and
// gives a finite value.
Reading standard(const std::string& text)
{
    Reading r{false, -7.0};
    auto result = std::from_chars(text.data(), text.data() + text.size(), r.value);
    // A coordinate is finite: "inf" and "nan" are refused as "1e400" is.
    r.ok = result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(r.value);
    return r;
}

// Compares bit patterns, so 0 and -0 differ and a NaN matches a NaN of the same bits, where ==
// would say the opposite in both cases.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(DxfNumbers, ShortestTextOfChosenDoubles)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {10.5, "10.5"},
        {-10.5, "-10.5"},
        {0.125, "0.125"},
        {12, "12"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {2.0 / 3.0, "0.6666666666666666"},
        {0.017453292519943295, "0.017453292519943295"},
        {1000, "1000"},
        {10000, "10000"},
        {100000, "1e+05"},    // scientific is shorter
        {120000, "120000"},   // a tie goes to fixed
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {0.00012, "0.00012"},
        {1e-5, "1e-05"},
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {123456789012345.6, "123456789012345.6"},
        {1e20, "1e+20"},
        {0.0, "0"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    // Each case is checked against its written text and against to_chars, so the table itself is
    // held to the standard conversion.
    for (const auto& c : cases) {
        EXPECT_EQ(shortest(c.value), c.text) << c.text;
        EXPECT_EQ(shortest(c.value), standardShortest(c.value)) << c.text;
    }
}

// Short decimals of every length and scale, and doubles of random bits: the same text as the
// standard conversion, and reading it gives the same double back.
TEST(DxfNumbers, AgreesWithTheStandardConversions)
{
    // A fixed seed makes every run draw the same values, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    int mismatches = 0;
    auto check = [&](double value) {
        std::string text = standardShortest(value);
        // A failure is reported only while the count is below ten (the first nine), and the final
        // check on mismatches still catches the rest.
        if (shortest(value) != text && ++mismatches < 10)
            ADD_FAILURE() << "formatting " << text << " gave " << shortest(value);
        Reading a = ours(text), b = standard(text);
        if ((a.ok != b.ok || !sameBits(a.value, b.value)) && ++mismatches < 10)
            ADD_FAILURE() << "reading " << text;
    };
    for (int i = 0; i < 200000; ++i) {
        // A value below 10^15 shifted right by 0 to 49 bits, so the integers range from fifteen
        // digits down to 0 or 1.
        int64_t digits = static_cast<int64_t>(random() % 1000000000000000ULL) >> (random() % 50);
        int decimals = static_cast<int>(random() % 21);
        // Dividing by 10^0 to 10^20 gives short decimals, and the next line gives negative values
        // scaled up by at most 10^7.
        check(static_cast<double>(digits) / std::pow(10.0, decimals));
        check(-static_cast<double>(digits) * std::pow(10.0, decimals % 8));
        // Random bits reinterpreted as a double also reach subnormals, infinities and NaNs.
        uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        check(any);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DxfNumbers, ReadsWhatTheStandardReadsAndRefusesTheRest)
{
    const char* texts[] = {"10.5",  "-0.125", "0",     "-0",    "-0.0",   "12",     "007.50", "123456789012345",
                           "1234567890123456",  "0.0000000000000000000001", "0.00000000000000000000001",
                           "9007199254740993",  "0.1234567890123456789",    "1e5",    "1E-3",   "-2.5e+10",
                           "inf",   "-inf",     "nan",   "",      "-",      ".",      ".5",     "-.5",
                           "5.",    "1.2x5",    "1..2",  "+12",   "--1",    "12 ",    " 12",    "0x10",
                           "1e",    "1e400",    "1e-400"};
    for (const char* text : texts) {
        Reading a = ours(text), b = standard(text);
        EXPECT_EQ(a.ok, b.ok) << '"' << text << '"';
        // Values are compared only when both readers accept the text.
        if (a.ok && b.ok) {
            EXPECT_TRUE(sameBits(a.value, b.value) || (std::isnan(a.value) && std::isnan(b.value))) << text;
        }
    }
    EXPECT_TRUE(ours("10.5").ok);
    EXPECT_EQ(ours("10.5").value, 10.5);
    EXPECT_FALSE(ours("1.2x5").ok);
    EXPECT_FALSE(ours("").ok);
    // Every spelling of infinity or NaN, and a value that overflows, is refused.
    for (const char* text : {"inf", "-inf", "INF", "infinity", "nan", "-nan", "NaN", "nan(1)", "1e999"})
        EXPECT_FALSE(ours(text).ok) << text;
}
