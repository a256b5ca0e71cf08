// What texts show of their codes: %% codes in one-line texts, formatting in multiline ones.
#include <gtest/gtest.h>

#include "host/entities/text_codes.h"
#include "host/ut/wide_format.h"

using entities::mtextParagraphs;
using entities::plainText;

TEST(TextCodesTest, OneLineTextsShowTheirSymbols)
{
    struct Case {
        const char* text;
        std::wstring shown;
    };
    const Case cases[] = {
        {"%%c100 %%C4", L"\u2300100 \u23004"},
        {"90%%d %%p0.5", L"90\u00b0 \u00b10.5"},
        {"%%uunder%%u and %%oover%%O", L"under and over"},
        {"100%%% %%065", L"100% A"},
        {"50% off, %%x, %%", L"50% off, %%x, %%"},  // not codes: as written
        {"\\U+00E9t\\U+00c9 \\U+12", L"\u00e9t\u00c9 \\U+12"},
        {"caf\xc3\xa9 {\\P}", L"caf\u00e9 {\\P}"},  // braces and \P mean nothing on one line
        {"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainText(c.text), c.shown) << c.text;
}

TEST(TextCodesTest, MultilineFormattingIsReadNotPrinted)
{
    struct Case {
        const char* text;
        std::vector<std::wstring> paragraphs;
    };
    const std::wstring nbsp(1, entities::kNoBreakSpace);
    const Case cases[] = {
        {"one\\Ptwo\\P\\Pfour", {L"one", L"two", L"", L"four"}},
        {"{\\fArial|b1|i0|c0|p34;bold} {\\H2.5x;big} \\H0.5;small", {L"bold big small"}},
        {"{\\C1;red} {\\c16711680;true}", {L"red true"}},
        {"\\Lunder\\l \\Oover\\o \\Kstruck\\k", {L"under over struck"}},
        {"\\T1.2;\\Q15;\\W0.8;\\A1;\\pxi-3,l3,t3;spaced", {L"spaced"}},
        {"\\S1/2; \\S3#4; \\S+0.1^-0.2;", {L"1/2 3/4 +0.1 -0.2"}},
        {"a\\~b", {L"a" + nbsp + L"b"}},
        {"\\\\ \\{ \\}", {L"\\ { }"}},
        {"%%c50 %%d %%p", {L"\u230050 \u00b0 \u00b1"}},
        {"\\U+00B0C\\Pcol\\Nnext", {L"\u00b0C", L"col", L"next"}},
        {"\\H3x", {L""}},               // a code cut short takes the rest
        {"\\zunknown\\", {L"\\zunknown\\"}},  // not a code: as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(mtextParagraphs(c.text), c.paragraphs) << c.text;
}
