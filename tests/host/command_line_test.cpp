/*
 * Checks the host's wide-character acutPrintf against the C library's snprintf across conversions,
 * flags, widths, precisions and special numbers. It also checks the %q distance conversion, which
 * follows the working drawing's units and precision, and the fallback to standard output when
 * nothing captures the text. The last test covers the string helper acutUpdString.
 * CommandLineCapture collects what acutPrintf writes into its text().
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/ut/command_line.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"

namespace {
// Widens each byte to one wchar_t, which is fit only for the ASCII formats and results used here.
std::wstring wide(const char* format) { return std::wstring(format, format + std::strlen(format)); }

// What the C library writes for one argument, widened: the text the host's own formatting must give.
template <typename Value>
std::wstring printfText(const char* format, Value value)
{
    // 512 bytes holds the longest result here: %f of the largest double has 309 integer digits
    // plus seven characters more.
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return wide(text);
}
}  // namespace

TEST(CommandLine, FormatsLikePrintfWithWideStrings)
{
    CommandLineCapture capture;
    // %18s of an empty string gives 18 spaces; %16s pads the 9-character label with 7 spaces on
    // the left.
    acutPrintf(L"%18s%16s %f \n", L"", L"Diameter:", 2.5);
    acutPrintf(L"[%s|%-5s|%5s|%.2s]", L"a", L"b", L"c", L"xyz");
    // %08.3f of 3.14159 rounds to 3.142 and pads with zeros to 8 characters, giving 0003.142; %.2s
    // above cuts xyz to xy.
    acutPrintf(L"[%d|%5d|%-3d|%x|%X|%ld|%c|%%|%08.3f]", 42, -7, 1, 255, 255, 123456789L, L'\u00bd', 3.14159);
    // A null string argument prints as (null).
    acutPrintf(L"[%s]", static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(capture.text(), std::wstring(18, L' ') + L"       Diameter: 2.500000 \n" + L"[a|b    |    c|xy]" +
                                  L"[42|   -7|1  |ff|FF|123456789|\u00bd|%|0003.142]" + L"[(null)]");
}

// Numbers and their widths, flags and precisions give exactly what printf gives, whichever way the
// host makes them.
TEST(CommandLine, NumbersAreWrittenExactlyAsPrintfWritesThem)
{
    // Values that round awkwardly (2.675 is not exact in binary), signed zero, the largest and
    // smallest doubles, NaNs of both signs and both infinities.
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.5, 0.125, 2.675, 1.0 / 3, -240.00005, 1e-7, 123456.789,
                              1e22, 4.35e15, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                              std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const char* format : {"%f", "%.4f", "%-9.4f", "%12.3f", "%.0f", "%.16f", "%e", "%.3e", "%-12.2e", "%g",
                               "%.10g", "%8g", "%.0g", "%+f", "% .2f", "%08.3f", "%#g", "%F", "%E", "%G"})
        for (double v : doubles) {
            CommandLineCapture capture;
            acutPrintf(wide(format).c_str(), v);
            EXPECT_EQ(capture.text(), printfText(format, v)) << format << " of " << v;
        }
    for (const char* format : {"%d", "%5d", "%-5d", "%i", "%05d", "%+d", "%.3d", "%u", "%x"})
        for (int v : {0, 7, -7, 123456, INT_MIN, INT_MAX}) {
            CommandLineCapture capture;
            acutPrintf(wide(format).c_str(), v);
            EXPECT_EQ(capture.text(), printfText(format, v)) << format << " of " << v;
        }
    for (long long v : {0LL, -1LL, LLONG_MIN, LLONG_MAX}) {
        CommandLineCapture capture;
        acutPrintf(L"%lld|%-22lld|%llu|%ld|%lu|%jd|%zu", v, v, v, static_cast<long>(v), static_cast<unsigned long>(v),
                   static_cast<intmax_t>(v), static_cast<size_t>(v));
        char text[512];
        // snprintf is given an unsigned value for %llu, while acutPrintf gets the signed one and
        // must print the same digits; for -1 that is 18446744073709551615.
        std::snprintf(text, sizeof text, "%lld|%-22lld|%llu|%ld|%lu|%jd|%zu", v, v, static_cast<unsigned long long>(v),
                      static_cast<long>(v), static_cast<unsigned long>(v), static_cast<intmax_t>(v), static_cast<size_t>(v));
        EXPECT_EQ(capture.text(), wide(text)) << v;
    }
    for (int precision = 0; precision <= 8; ++precision)
        for (double v : doubles) {
            char text[512];
            std::snprintf(text, sizeof text, "%.*f", precision, v);
            // With 2 as its second argument, cadhostFormatDistance must match plain fixed-point
            // output at each precision from 0 to 8.
            EXPECT_EQ(cadhostFormatDistance(v, 2, precision), wide(text)) << precision << " places of " << v;
        }
}

TEST(CommandLine, DistanceConversionFollowsTheDrawingsUnits)
{
    AcDbDatabase db;
    // %q0 reads units from the working database, so the local drawing is made working here and
    // unset again before it goes out of scope.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    CommandLineCapture capture;
    // The drawing's starting precision gives 60.0000, seven characters padded on the right to 9;
    // the .16 in the format does not set the places.
    acutPrintf(L"X = %-9.16q0, Y", 60.0);
    db.setLuprec(2);
    acutPrintf(L"|%-9.16q0|", 1.5);
    // Under units 4, 150.5 is 12 feet (144) and 6.5 inches, shown as 12'-6 1/2".
    db.setLunits(4);
    db.setLuprec(4);
    acutPrintf(L"|%q0|", 150.5);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(capture.text(), L"X = 60.0000  , Y|1.50     ||12'-6 1/2\"|");
}

TEST(CommandLine, WithoutASinkTextGoesToStandardOutput)
{
    testing::internal::CaptureStdout();
    acutPrintf(L"\u00bd inch\n");
    // The half sign leaves as its two UTF-8 bytes.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xc2\xbd inch\n");
}

TEST(HostStrings, UpdateReplacesAndReleases)
{
    wchar_t* text = nullptr;
    EXPECT_EQ(acutUpdString(L"one", text), Acad::eOk);
    EXPECT_STREQ(text, L"one");
    EXPECT_EQ(acutUpdString(L"two", text), Acad::eOk);
    EXPECT_STREQ(text, L"two");
    // A null source frees the old text and leaves the pointer null.
    EXPECT_EQ(acutUpdString(nullptr, text), Acad::eOk);
    EXPECT_EQ(text, nullptr);
    acutDelBuffer(text);
}
