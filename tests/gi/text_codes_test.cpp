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

// Each case worked out by hand from a start of height 2: the runs and the traits each has.
TEST(TextCodesTest, MultilineRunsCarryTheirTraits)
{
    using entities::RunTraits;
    using entities::Stack;
    using entities::TextRun;
    RunTraits start;
    start.height = 2;
    auto with = [&](auto change) {
        RunTraits t = start;
        change(t);
        return t;
    };
    auto run = [](const wchar_t* text, const RunTraits& t) { return TextRun{text, t, Stack::kNone, {}}; };
    auto stack = [](const wchar_t* up, Stack kind, const wchar_t* down, const RunTraits& t) {
        return TextRun{up, t, kind, down};
    };
    const RunTraits half = with([](RunTraits& t) { t.height = 1; });
    const RunTraits red = with([](RunTraits& t) { t.colorIndex = 1; });
    struct Case {
        const char* text;
        std::vector<entities::TextParagraph> paragraphs;
    };
    const Case cases[] = {
        // Height: a factor of the height in force, or a number; braces give the old one back.
        {"a{\\H0.5x;b}c", {{run(L"a", start), run(L"b", half), run(L"c", start)}}},
        {"\\H3;big\\H0.5x;less", {{run(L"big", with([](RunTraits& t) { t.height = 3; })),
                                   run(L"less", with([](RunTraits& t) { t.height = 1.5; }))}}},
        {"{\\H2x;{\\C1;a}b}c", {{run(L"a", with([](RunTraits& t) { t.height = 4, t.colorIndex = 1; })),
                                 run(L"b", with([](RunTraits& t) { t.height = 4; })), run(L"c", start)}}},
        // Colours: an index, by layer, by block; a true colour read blue-green-red, which an index
        // replaces; braces give back the true colour.
        {"\\C1;red{\\C256;layer}\\C0;block",
         {{run(L"red", red), run(L"layer", with([](RunTraits& t) { t.colorIndex = 256; })),
           run(L"block", with([](RunTraits& t) { t.colorIndex = 0; }))}}},
        {"\\c255;r\\c16711680;b{\\C3;g}b",
         {{run(L"r", with([](RunTraits& t) { t.trueColor = 0xff0000; })),
           run(L"b", with([](RunTraits& t) { t.trueColor = 0x0000ff; })),
           run(L"g", with([](RunTraits& t) { t.colorIndex = 3; })),
           run(L"b", with([](RunTraits& t) { t.trueColor = 0x0000ff; }))}}},
        // Width factor and obliquing angle.
        {"\\W0.5;n\\W3x;w\\Q15;q", {{run(L"n", with([](RunTraits& t) { t.widthFactor = 0.5; })),
                                     run(L"w", with([](RunTraits& t) { t.widthFactor = 1.5; })),
                                     run(L"q", with([](RunTraits& t) { t.widthFactor = 1.5, t.oblique = 15; }))}}},
        // Lines over and under; a space between keeps the plain traits.
        {"\\Lu\\l \\Oo{\\Lb}\\o",
         {{run(L"u", with([](RunTraits& t) { t.underline = true; })), run(L" ", start),
           run(L"o", with([](RunTraits& t) { t.overline = true; })),
           run(L"b", with([](RunTraits& t) { t.overline = t.underline = true; }))}}},
        // Stacks: a run of their own in the traits in force; an escaped slash is a character.
        {"1\\S3/4;\" {\\C1;\\S+0.1^-0.2;}\\S1\\/2#3;",
         {{run(L"1", start), stack(L"3", Stack::kFraction, L"4", start), run(L"\" ", start),
           stack(L"+0.1", Stack::kTolerance, L"-0.2", red), stack(L"1/2", Stack::kDiagonal, L"3", start)}}},
        {"\\Splain;", {{run(L"plain", start)}}},  // nothing to stack at
        // Paragraphs, the empty one without runs; a code keeps across them.
        {"\\C1;a\\P\\Pb", {{run(L"a", red)}, {}, {run(L"b", red)}}},
        // Values that mean nothing change nothing, and unmatched braces nothing either.
        {"}\\H-2;a\\Hx;b\\W0;c\\Q90;d\\C300;e\\cfoo;f\\C1.5;g{", {{run(L"abcdefg", start)}}},
        // Read and dropped: font, tracking, alignment, paragraph, strike-through.
        {"\\fArial|b1;\\T2;\\A1;\\pxi-3,l3;\\Ks\\k", {{run(L"s", start)}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entities::mtextRuns(c.text, start), c.paragraphs) << c.text;
    // Braces deeper than any writer nests still give back the traits outside them.
    const std::string deep = std::string(1000, '{') + "\\C1;a" + std::string(1000, '}') + "b";
    EXPECT_EQ(entities::mtextRuns(deep, start), (std::vector<entities::TextParagraph>{{run(L"a", red), run(L"b", start)}}));
}
