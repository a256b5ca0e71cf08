#include <gtest/gtest.h>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/ut/command_line.h"
#include "host/ut/strings.h"

TEST(CommandLine, FormatsLikePrintfWithWideStrings)
{
    CommandLineCapture capture;
    acutPrintf(L"%18s%16s %f \n", L"", L"Diameter:", 2.5);
    acutPrintf(L"[%s|%-5s|%5s|%.2s]", L"a", L"b", L"c", L"xyz");
    acutPrintf(L"[%d|%5d|%-3d|%x|%X|%ld|%c|%%|%08.3f]", 42, -7, 1, 255, 255, 123456789L, L'\u00bd', 3.14159);
    acutPrintf(L"[%s]", static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(capture.text(), std::wstring(18, L' ') + L"       Diameter: 2.500000 \n" + L"[a|b    |    c|xy]" +
                                  L"[42|   -7|1  |ff|FF|123456789|\u00bd|%|0003.142]" + L"[(null)]");
}

TEST(CommandLine, DistanceConversionFollowsTheDrawingsUnits)
{
    AcDbDatabase db;
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    CommandLineCapture capture;
    acutPrintf(L"X = %-9.16q0, Y", 60.0);
    db.setLuprec(2);
    acutPrintf(L"|%-9.16q0|", 1.5);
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
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xc2\xbd inch\n");
}

TEST(HostStrings, UpdateReplacesAndReleases)
{
    wchar_t* text = nullptr;
    EXPECT_EQ(acutUpdString(L"one", text), Acad::eOk);
    EXPECT_STREQ(text, L"one");
    EXPECT_EQ(acutUpdString(L"two", text), Acad::eOk);
    EXPECT_STREQ(text, L"two");
    EXPECT_EQ(acutUpdString(nullptr, text), Acad::eOk);
    EXPECT_EQ(text, nullptr);
    acutDelBuffer(text);
}
