// Multiline texts whose codes change what shows, and an attribute that carries a multiline text,
// made by ezdxf: drawn run by run, bounded, listed, moved and written back as they came.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "gi_fixture.h"
#include "host/db/extents.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/gi/recorder.h"
#include "host/gi/regen.h"
#include "host/gi/text_metrics.h"
#include "host/ut/command_line.h"
#include "host/ut/wide_format.h"
#include "drawing_scripts.h"
#include "image_compare.h"

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& arguments, const fs::path& log)
{
    return runDrawingScript("gi/text_drawing.py", arguments, log);
}

bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

}  // namespace

class TextFormatsTest : public ScriptedDrawingTest {
protected:
    void SetUp() override
    {
        original = outDir / "formats.dxf";
        run("formats '" + original.string() + "'", outDir / "make.log");
        readDrawing(original);
    }

    fs::path original;
};

TEST_F(TextFormatsTest, PlanViewMatchesTheReference)
{
    EXPECT_TRUE(planMatchesReference(db.get(), outDir, "text_formats_plan", 640, 400));
}

// Each run in its own colour: an index, a true colour (read blue-green-red: 16711680 is pure
// blue), a nested brace's and then the outer one's; runs without a colour of their own take the
// entity's (by layer).
TEST_F(TextFormatsTest, RunsDrawInTheirColours)
{
    std::map<std::wstring, std::pair<uint16_t, int32_t>> colors;
    for (const RecordedCall& call : drawn("B1", RecordedCall::kText))
        colors[call.text] = {call.color, call.trueColor};
    const std::pair<std::wstring, std::pair<uint16_t, int32_t>> expected[] = {
        {L"Plain ", {256, -1}}, {L"Big", {256, -1}},   {L"Red", {1, -1}},     {L"Blue", {256, 0x0000ff}},
        {L"mag", {6, -1}},      {L"green", {3, -1}},   {L" back", {256, -1}}};
    for (const auto& [text, color] : expected) {
        ASSERT_TRUE(colors.count(text)) << cadhostToUtf8(text);
        EXPECT_EQ(colors[text], color) << cadhostToUtf8(text);
    }
    // The entity's own true colour yields to a run's index, and is its other runs' colour.
    std::vector<RecordedCall> own = drawn("BA", RecordedCall::kText);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].text, L"red");
    EXPECT_EQ(std::make_pair(own[0].color, own[0].trueColor), std::make_pair(uint16_t{1}, int32_t{-1}));
    EXPECT_EQ(own[1].trueColor, 0x008000);
}

// \LA{\H2x;B} at (1, 1), height 1, from its top left: the line is as high as B, so the baseline
// lies 2 below the point; A then B along it, each underlined 0.2 of its own height below it.
TEST_F(TextFormatsTest, AFormattedTextDrawsListsAndBoundsAsWorkedOut)
{
    const double a = cadhostTextWidth(L"A", 1), b = cadhostTextWidth(L"B", 2);
    std::vector<RecordedCall> texts = drawn("B2", RecordedCall::kText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"A");
    EXPECT_TRUE(near(texts[0].position, {1, -1, 0}));
    EXPECT_DOUBLE_EQ(texts[0].height, 1);
    EXPECT_EQ(texts[1].text, L"B");
    EXPECT_TRUE(near(texts[1].position, {1 + a, -1, 0}));
    EXPECT_DOUBLE_EQ(texts[1].height, 2);
    std::vector<RecordedCall> lines = drawn("B2", RecordedCall::kPolyline);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].points.size(), 2u);
    ASSERT_EQ(lines[1].points.size(), 2u);
    EXPECT_TRUE(near(lines[0].points[0], {1, -1.2, 0}) && near(lines[0].points[1], {1 + a, -1.2, 0}));
    EXPECT_TRUE(near(lines[1].points[0], {1 + a, -1.4, 0}) && near(lines[1].points[1], {1 + a + b, -1.4, 0}));

    ScopedOpen<AcDbEntity> e(byHandle("B2"), AcDb::kForRead);
    ASSERT_TRUE(e);
    AcDbExtents extents;
    ASSERT_EQ(e->getGeomExtents(extents), Acad::eOk);
    EXPECT_TRUE(near(extents.minPoint(), {1, -1.4, 0}));
    EXPECT_TRUE(near(extents.maxPoint(), {1 + a + b, 1, 0}));

    CommandLineCapture capture;
    e->list();
    for (const wchar_t* line : {L"MTEXT", L"Text height: 1.0000", L"Contents: \\LA{\\H2x;B}"})
        EXPECT_NE(capture.text().find(line), std::wstring::npos) << cadhostToUtf8(line) << " in\n"
                                                                 << cadhostToUtf8(capture.text());
}

// A column 1.5 wide: "a b" fit, the word three times as high has a line of its own, c the next.
// Each line is as high as its highest run: the baselines lie 0.5, then 2/3 of 0.5 and 1.5, then
// 2/3 of 1.5 and 0.5 below one another from the top.
TEST_F(TextFormatsTest, LinesWrapAndSpaceByTheirHighestRun)
{
    std::vector<RecordedCall> texts = drawn("B3", RecordedCall::kText);
    ASSERT_EQ(texts.size(), 3u);
    const double first = 3 - 0.5, second = first - 0.5 * 2 / 3 - 1.5, third = second - 1.5 * 2 / 3 - 0.5;
    const std::pair<std::wstring, double> expected[] = {{L"a b", first}, {L"WIDE", second}, {L"c", third}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].text, expected[i].first) << i;
        EXPECT_TRUE(near(texts[i].position, {14, expected[i].second, 0})) << i << ": " << texts[i].position.y;
    }
    EXPECT_DOUBLE_EQ(texts[1].height, 1.5);
}

// The stacks of the last line of B1: a fraction's upper and lower halves centred over and under
// its bar, a tolerance's halves one over the other without one, a diagonal's halves either side
// of a leaning bar; each half 0.7 of the height (0.5).
TEST_F(TextFormatsTest, StacksDrawTheirPartsAndBars)
{
    const double h = 0.5, part = 0.35;
    std::vector<RecordedCall> texts = drawn("B1", RecordedCall::kText), bars = drawn("B1", RecordedCall::kPolyline);
    auto find = [&](const wchar_t* text) {
        for (const RecordedCall& call : texts)
            if (call.text == text)
                return call;
        ADD_FAILURE() << "no " << cadhostToUtf8(text);
        return RecordedCall{};
    };
    const RecordedCall one = find(L"1"), three = find(L"3"), four = find(L"4");
    const double baseline = one.position.y;
    EXPECT_NEAR(three.position.y, baseline + 0.6 * h, 1e-9);
    EXPECT_NEAR(four.position.y, baseline + 0.4 * h - part, 1e-9);
    EXPECT_DOUBLE_EQ(three.height, part);
    const double x = one.position.x + cadhostTextWidth(L"1", h);
    const double w3 = cadhostTextWidth(L"3", part), w4 = cadhostTextWidth(L"4", part), w = std::max(w3, w4);
    EXPECT_NEAR(three.position.x, x + (w - w3) / 2, 1e-9);
    EXPECT_NEAR(four.position.x, x + (w - w4) / 2, 1e-9);
    bool fractionBar = false;
    for (const RecordedCall& bar : bars)
        fractionBar = fractionBar || (bar.points.size() == 2 && near(bar.points[0], {x, baseline + 0.5 * h, 0}) &&
                                      near(bar.points[1], {x + w, baseline + 0.5 * h, 0}));
    EXPECT_TRUE(fractionBar);

    const RecordedCall up = find(L"+0.1"), down = find(L"-0.2");
    EXPECT_NEAR(up.position.x, down.position.x, 1e-12);
    EXPECT_NEAR(up.position.y - down.position.y, 0.2 * h + part, 1e-9);

    const RecordedCall five = find(L"5"), eight = find(L"8");
    const double lean = 0.4 * h, w5 = cadhostTextWidth(L"5", part);
    EXPECT_NEAR(eight.position.x - five.position.x, w5 + lean, 1e-9);
    bool diagonalBar = false;
    for (const RecordedCall& bar : bars)
        diagonalBar = diagonalBar || (bar.points.size() == 2 && near(bar.points[0], {five.position.x + w5, eight.position.y, 0}) &&
                                      near(bar.points[1], {five.position.x + w5 + lean, five.position.y + part, 0}));
    EXPECT_TRUE(diagonalBar);
}

// The attribute carries "Room\P{\C1;101}": two lines at its multiline text's place, the second in
// red, the first in the attribute's own colour (4).
TEST_F(TextFormatsTest, AMultilineAttributeDrawsItsLines)
{
    std::vector<RecordedCall> texts = drawn("B6", RecordedCall::kText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"Room");
    EXPECT_TRUE(near(texts[0].position, {14, 8 - 0.4, 0}));
    EXPECT_EQ(texts[0].color, 4);
    EXPECT_EQ(texts[1].text, L"101");
    EXPECT_TRUE(near(texts[1].position, {14, 8 - 0.4 - 0.4 * 5 / 3, 0}));
    EXPECT_EQ(texts[1].color, 1);
}

// A multiline definition shows its tag on one line, upright, from its point down by its height
// (top aligned), though its kind (71 of its own part, 4) has the bit of upside down.
TEST_F(TextFormatsTest, AMultilineDefinitionShowsItsTagUpright)
{
    std::vector<RecordedCall> texts = drawn("B8", RecordedCall::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"NOTE2");
    EXPECT_TRUE(near(texts[0].position, {1, 6 - 0.4, 0}));
    EXPECT_TRUE((texts[0].normal - AcGeVector3d::kZAxis).length() < 1e-12);
    EXPECT_TRUE((texts[0].direction.normal() - AcGeVector3d::kXAxis).length() < 1e-12);
}

// Written back untouched, the attribute and the formatted texts are the same bytes; moved, the
// attribute's multiline text moves and turns with it, as ezdxf reads it.
TEST_F(TextFormatsTest, AMultilineAttributeComesBackByteForByteAndMovesWhole)
{
    const fs::path again = outDir / "again.dxf";
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), again.string(), &error), Acad::eOk) << error;
    const std::pair<const char*, const char*> entities[] = {{"B1", "\\S5#8;"}, {"B6", "101\nEmbedded Object\n"}};
    for (const auto& [handle, mark] : entities) {
        auto entity = [&](const fs::path& file, const char* log) {
            return run("entity '" + file.string() + "' " + handle, outDir / log);
        };
        const std::string before = entity(original, "before.log"), after = entity(again, "after.log");
        EXPECT_NE(before.find(mark), std::string::npos) << before;
        EXPECT_EQ(before, after) << handle;
    }

    {
        ScopedOpen<AcDbEntity> note(byHandle("B6"), AcDb::kForWrite);
        ASSERT_TRUE(note);
        const AcGeMatrix3d turn = AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis, {14, 8, 0});
        ASSERT_EQ(note->transformBy(AcGeMatrix3d::translation({1, 2, 0}) * turn), Acad::eOk);
    }
    const fs::path moved = outDir / "moved.dxf";
    ASSERT_EQ(cadhostWriteDxf(db.get(), moved.string(), &error), Acad::eOk) << error;
    const std::string read = run("show '" + moved.string() + "'", outDir / "show.log");
    EXPECT_NE(read.find("ATTRIB B6 15 10 0 15 10 0 0.4 90 1 | 15 10 0 0.4 90\n"), std::string::npos) << read;
    // Drawn as moved: lines read upwards, the first 0.4 left of the point.
    std::vector<RecordedCall> texts = drawn("B6", RecordedCall::kText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(near(texts[0].position, {15 + 0.4, 10, 0}));
    EXPECT_TRUE((texts[0].direction.normal() - AcGeVector3d::kYAxis).length() < 1e-9);
}
