// The text of DXF files: code lines in every form a file may have them, texts back from UTF-8
// and caret notation, and subclass markers.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "host/db/handle.h"
#include "host/dxf/dxf_input_filer.h"
#include "host/dxf/dxf_text.h"

namespace {

// The groups read before the tokenizer stopped, with its error text, which stays empty when the
// text ended cleanly.
struct Scan {
    std::vector<dxf::Group> groups;
    std::string error;
};

// The groups point into the text: it must outlive them.
Scan scan(const std::string& text)
{
    Scan s;
    dxf::Tokenizer tokens(text.data(), text.size());
    dxf::Group g;
    while (tokens.next(g))
        s.groups.push_back(g);
    s.error = tokens.error();
    return s;
}

}  // namespace

// Each text holds exactly one group, whose code line may have blanks or a tab around it, a sign,
// leading zeros or a CR before its end; codes run from -32768 to 32767, and the value may be empty
// or lack its final line end.
TEST(DxfText, TokenizerReadsEveryFormOfCodeLine)
{
    const struct {
        const char* text;
        int code;
        const char* value;
    } cases[] = {
        {"  0\nSECTION\n", 0, "SECTION"},
        {" 10\n1.5\n", 10, "1.5"},
        {"100\nAcDbEntity\n", 100, "AcDbEntity"},
        {"1001\nAPP\n", 1001, "APP"},
        {"0\r\nEOF\r\n", 0, "EOF"},
        {"      8\nlayer\n", 8, "layer"},       // more blanks than the columns need
        {" 62 \n7\n", 62, "7"},                 // a blank after the code
        {"\t 40\n2\n", 40, "2"},                // a tab before it
        {"+5\n1A\n", 5, "1A"},
        {"-1\nx\n", -1, "x"},
        {"00010\n3\n", 10, "3"},
        {"32767\nv\n", 32767, "v"},
        {"-32768\nv\n", -32768, "v"},
        {"  1\nlast line without its end", 1, "last line without its end"},
        {"999\n\n", 999, ""},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        Scan s = scan(text);
        ASSERT_EQ(s.groups.size(), 1u) << c.text << " " << s.error;
        EXPECT_EQ(s.groups[0].code, c.code) << c.text;
        EXPECT_EQ(s.groups[0].value, c.value) << c.text;
        // A group's line is the one-based number of its code line.
        EXPECT_EQ(s.groups[0].line, 1u) << c.text;
        EXPECT_EQ(s.error, "") << c.text;
    }
}

TEST(DxfText, TokenizerCountsLinesAndNamesTheBadOne)
{
    const std::string text = "  0\nSECTION\n  2\nHEADER\r\n  9\n$ACADVER\n";
    Scan good = scan(text);
    ASSERT_EQ(good.groups.size(), 3u);
    EXPECT_EQ(good.groups[1].line, 3u);
    EXPECT_EQ(good.groups[1].value, "HEADER");
    EXPECT_EQ(good.groups[2].line, 5u);

    // The error quotes the bad code line and names its line, and the groups before it are kept;
    // 32768 is one past the largest code, and a code with no value line is called truncated
    // whether or not the code line has its end.
    const struct {
        const char* text;
        size_t groupsBefore;
        const char* error;
    } cases[] = {
        {"  0\nA\nabc\nB\n", 1, "line 3: \"abc\" is not a group code"},
        {"  0\nA\n32768\nB\n", 1, "line 3: \"32768\" is not a group code"},
        {"  0\nA\n123456\nB\n", 1, "line 3: \"123456\" is not a group code"},
        {"  0\nA\n\nB\n", 1, "line 3: \"\" is not a group code"},
        {"  0\nA\n1 0\nB\n", 1, "line 3: \"1 0\" is not a group code"},
        {"  0\nA\n 10", 1, "line 3: the file ends after group code 10 without its value: it is truncated"},
        {"  0\nA\n 10\n", 1, "line 3: the file ends after group code 10 without its value: it is truncated"},
    };
    for (const auto& c : cases) {
        const std::string bad = c.text;
        Scan s = scan(bad);
        EXPECT_EQ(s.groups.size(), c.groupsBefore) << c.text;
        EXPECT_EQ(s.error, c.error) << c.text;
    }
}

TEST(DxfText, DecodesUtf8AndCaretsAfterAnyPlainStart)
{
    const struct {
        const char* text;
        std::wstring decoded;
    } cases[] = {
        {"plain", L"plain"},
        {"", L""},
        {"line^Jbreak", L"line\nbreak"},
        {"^Itab", L"\ttab"},
        {"caret^ here", L"caret^here"},
        {"a^", L"a^"},
        {"1\xC2\xBC\"", L"1\u00bc\""},
        {"\xE2\x82\xAC 5", L"\u20ac 5"},
        {"\xF0\x9F\x94\xA5", L"\U0001F525"},
        {"caf\xE9", L"caf\u00e9"},                // not UTF-8: Latin-1
        {"ab\xC0\xAF", L"ab\u00c0\u00af"},         // an overlong form is not UTF-8 either
    };
    for (const auto& c : cases) {
        // The output starts with text in it to show that decodeText replaces it rather than
        // appending.
        std::wstring out = L"left from before";
        dxf::decodeText(c.text, out);
        EXPECT_EQ(out, c.decoded) << c.text;
    }
}

// A marker matches after blanks and the CR are trimmed, only when its bytes decode to exactly the
// name, case included; the UTF-8 ü matches and the raw byte FC does not, and "a^b" needs the caret
// written as "^ ".
TEST(DxfText, SubclassMarkersMatchTheNameAsWritten)
{
    const struct {
        const char* value;
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {"AcDbEntity", L"AcDbEntity", true},
        {"  AcDbEntity \r", L"AcDbEntity", true},
        {"AcDbEntityX", L"AcDbEntity", false},
        {"AcDbEnt", L"AcDbEntity", false},
        {"acdbentity", L"AcDbEntity", false},
        {"", L"AcDbEntity", false},
        {"Rohr\xC3\xBC", L"Rohr\u00fc", true},
        {"Rohr\xFC", L"Rohr\u00fc", false},
        {"a^ b", L"a^b", true},
        {"a^b", L"a^b", false},
        {"tab^Iname", L"tab\tname", true},
    };
    for (const auto& c : cases) {
        // Each group is code, value and line; the marker comes first, so a match moves the
        // position from 0 to 1.
        dxf::Group groups[] = {{100, c.value, 7}, {10, "1.5", 9}};
        DxfInputFiler filer(nullptr, groups, 2);
        EXPECT_EQ(filer.atSubclassData(c.name), c.matches) << c.value;
        // A match consumes the marker, a miss leaves it for the next read.
        EXPECT_EQ(filer.position(), c.matches ? 1u : 0u) << c.value;
    }
}

// Handles: hexadecimal, either case, blanks around; the same answer (and the same number kept
// before a stray character) as the standard conversion gives.
TEST(DxfText, HandlesReadAsTheStandardConversionReadsThem)
{
    // The reference is from_chars in base 16 on the trimmed text, accepted only for one to sixteen
    // digits and only when it uses up every character.
    const char* texts[] = {"1A",   "1a",  " FF \r", "0",     "FFFFFFFFFFFFFFFF", "10000000000000000", "",
                           "G",    "1G",  "-1",     "+1",    "0x10",             "1 2",               "\xC3\xBF",
                           "abcdef", "ABCDEF", "@", "`",     "/",                ":"};
    for (const char* text : texts) {
        // Both start at 77, so on a refusal the handle must hold what from_chars left: 77 when
        // nothing was read, or the number read before a stray character, as 1 for "1G".
        uint64_t ours = 77, expected = 77;
        bool ok = dxf::parseHandle(text, ours);
        std::string_view t = dxf::trim(text);
        bool expectedOk = false;
        if (!t.empty() && t.size() <= 16) {
            auto r = std::from_chars(t.data(), t.data() + t.size(), expected, 16);
            expectedOk = r.ec == std::errc() && r.ptr == t.data() + t.size();
        }
        // As the checks below show, 3FFFFFFFFFFFFFFF is accepted and 4000000000000000 is not.
        expectedOk = expectedOk && expected < AcDbHandle::kLimit;  // the top of the range is refused
        EXPECT_EQ(ok, expectedOk) << '"' << text << '"';
        EXPECT_EQ(ours, expected) << '"' << text << '"';
    }
    uint64_t h = 0;
    EXPECT_TRUE(dxf::parseHandle("1A", h));
    EXPECT_EQ(h, 0x1Au);
    EXPECT_TRUE(dxf::parseHandle("3FFFFFFFFFFFFFFF", h));
    EXPECT_FALSE(dxf::parseHandle("4000000000000000", h));
    EXPECT_FALSE(dxf::parseHandle("FFFFFFFFFFFFFFFF", h));
}

// Texts go out through a buffer of their own: a text of any length, with characters of every
// width across its seams, comes out whole on one line and reads back as it was.
TEST(DxfText, TextsOfAnyLengthGoOutWholeOnOneLine)
{
    // One-, two-, three- and four-byte UTF-8 characters, a caret, and a line feed and a tab that
    // go out as caret pairs.
    const wchar_t pattern[] = {L'a', L'\u00bc', L'^', L'\u20ac', L'\n', L'\U0001F525', L'z', L'\t'};
    // The counts cluster near 64 and 256 characters and some of their multiples, so characters of
    // each width fall across the edges.
    for (size_t count : {0, 1, 60, 61, 62, 63, 64, 65, 120, 250, 251, 252, 253, 254, 255, 256, 257, 600, 1100}) {
        std::wstring text;
        for (size_t i = 0; i < count; ++i)
            text.push_back(pattern[(i * 7 + count) % std::size(pattern)]);
        std::string out = "before\n";
        size_t length = dxf::appendTextGroup(out, 1, text.c_str());
        // The code goes out right-aligned in three columns after what the string already held,
        // which is kept.
        ASSERT_EQ(out.substr(0, 11), "before\n  1\n") << count;
        ASSERT_EQ(out.back(), '\n') << count;
        // The value is everything between the 11-character prefix and the final line end.
        std::string value = out.substr(11, out.size() - 12);
        EXPECT_EQ(value.find('\n'), std::string::npos) << count;
        // The returned length counts only the value's bytes, not the code line or either line end.
        EXPECT_EQ(length, value.size()) << count;
        std::string alone;
        EXPECT_EQ(dxf::appendText(alone, text.c_str()), value.size()) << count;
        EXPECT_EQ(alone, value) << count;
        std::wstring back;
        dxf::decodeText(value, back);
        EXPECT_EQ(back, text) << count;
    }
    std::string small;
    // "x" (1 byte), the caret as "^ " (2), ¼ as C2 BC (2) and the line feed as "^J" (2) give 7; a
    // four-digit code needs no padding.
    EXPECT_EQ(dxf::appendTextGroup(small, 1001, L"x^\u00bc\n"), 7u);
    EXPECT_EQ(small, "1001\nx^ \xC2\xBC^J\n");
    std::string none;
    // A null text writes an empty value line and returns 0.
    EXPECT_EQ(dxf::appendTextGroup(none, 3, nullptr), 0u);
    EXPECT_EQ(none, "  3\n\n");
}
