// The standard text entities of a drawing made by ezdxf: drawn, bounded, listed and transformed
// by the host, and written back so that ezdxf reads what the host made of them.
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
#include "host/gi/renderer.h"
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

AcGeMatrix3d rotation(double degrees, const AcGePoint3d& center = AcGePoint3d::kOrigin)
{
    return AcGeMatrix3d::rotation(degrees * std::numbers::pi / 180, AcGeVector3d::kZAxis, center);
}

bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

}  // namespace

class TextEntitiesTest : public ScriptedDrawingTest {
protected:
    void SetUp() override
    {
        original = outDir / "texts.dxf";
        run("make '" + original.string() + "'", outDir / "make.log");
        readDrawing(original);
    }

    // The text calls the entity draws.
    std::vector<RecordedCall> drawnTexts(const char* handle) { return drawn(handle, RecordedCall::kText); }

    AcDbExtents extentsOf(const char* handle)
    {
        ScopedOpen<AcDbEntity> e(byHandle(handle), AcDb::kForRead);
        AcDbExtents extents;
        EXPECT_TRUE(e) << handle;
        if (e) {
            EXPECT_EQ(e->getGeomExtents(extents), Acad::eOk) << handle;
        }
        return extents;
    }

    fs::path original;
};

TEST_F(TextEntitiesTest, PlanViewMatchesTheReference)
{
    // Attributes draw with their insert, whose picture is the blocks' own; they go with it.
    {
        ScopedOpen<AcDbEntity> insert(byHandle("BD"), AcDb::kForWrite);
        ASSERT_TRUE(insert);
        ASSERT_EQ(insert->erase(), Acad::eOk);
    }
    for (const char* handle : {"BF", "C0"})
        EXPECT_TRUE(byHandle(handle).isErased()) << handle;
    EXPECT_TRUE(planMatchesReference(db.get(), outDir, "texts_plan", 640, 400));
}

// What each text sends to the graphics, worked out from its groups.
TEST_F(TextEntitiesTest, TextsDrawWhatTheyShow)
{
    struct Case {
        const char* handle;
        std::wstring text;
        AcGePoint3d position;
        AcGeVector3d normal, direction;
        double height, width;
    };
    const AcGeVector3d z = AcGeVector3d::kZAxis, x = AcGeVector3d::kXAxis;
    const double c30 = std::cos(std::numbers::pi / 6), s30 = 0.5;
    const Case cases[] = {
        {"B1", L"Left \u2300100 \u00b10.5", {1, 1, 0}, z, x, 0.5, 1},
        {"B3", L"Rotated", {1, 3, 0}, z, {c30, s30, 0}, 0.4, 0.8},
        // Fit: from the first point, the height kept, as wide as reaches the second.
        {"B5", L"Fit to width", {10, 4.5, 0}, z, x, 0.4, 4 / cadhostTextWidth(L"Fit to width", 0.4)},
        // Middle: half the height below the point; the underline toggles are not printed.
        {"B6", L"Middle", {6 - cadhostTextWidth(L"Middle", 0.5) / 2, 5.75, 0}, z, x, 0.5, 1},
        // Backward: mirrored along its baseline, so it starts from the far end of its box.
        {"B7", L"Backward", {1 + cadhostTextWidth(L"Backward", 0.5), 7, 0}, -z, -x, 0.5, 1},
        {"B8", L"Top right", {14 - cadhostTextWidth(L"Top right", 0.5), 6.5, 0}, z, x, 0.5, 1},
        // A definition shows its tag.
        {"BB", L"TAG1", {8, 9, 0}, z, x, 0.5, 1},
        {"BF", L"101", {20, 1, 0}, z, x, 0.3, 1},
    };
    for (const Case& c : cases) {
        std::vector<RecordedCall> calls = drawnTexts(c.handle);
        ASSERT_EQ(calls.size(), 1u) << c.handle;
        const RecordedCall& t = calls[0];
        EXPECT_EQ(t.text, c.text) << c.handle;
        EXPECT_TRUE(near(t.position, c.position)) << c.handle << " at " << t.position.x << "," << t.position.y;
        EXPECT_TRUE((t.normal - c.normal).length() < 1e-9) << c.handle;
        EXPECT_TRUE((t.direction.normal() - c.direction).length() < 1e-9) << c.handle;
        EXPECT_NEAR(t.height, c.height, 1e-9) << c.handle;
        EXPECT_NEAR(t.width, c.width, 1e-9) << c.handle;
    }
    // Centred: the middle of its baseline on the point.
    std::vector<RecordedCall> center = drawnTexts("B2");
    ASSERT_EQ(center.size(), 1u);
    EXPECT_NEAR(center[0].position.x + cadhostTextWidth(L"Center\u00b0", 0.5) / 2, 9, 1e-9);
    // Aligned: the width factor kept, the height grown so that it reaches the second point.
    std::vector<RecordedCall> aligned = drawnTexts("B4");
    ASSERT_EQ(aligned.size(), 1u);
    EXPECT_NEAR(cadhostTextWidth(L"Aligned", aligned[0].height), 4, 1e-9);
    EXPECT_NEAR(aligned[0].width, 1, 1e-12);
    // An invisible attribute draws nothing.
    EXPECT_TRUE(drawnTexts("C0").empty());
}

// Lines 5/3 of the height apart from the top left down; the width factor of the style; words
// wrapped at the reference width, formatting codes read and not printed. A line's runs of
// their own height or colour are calls of their own on its baseline; a stack's parts lie off it.
TEST_F(TextEntitiesTest, MultilineTextsDrawTheirLines)
{
    std::vector<RecordedCall> calls = drawnTexts("B9");
    const double step = 0.4 * 5 / 3;
    std::vector<RecordedCall> lines, stacked;  // a call per line, its runs joined
    std::vector<double> widths;                // of each line, its runs at their own heights
    for (const RecordedCall& call : calls) {
        const double line = (12 - 0.4 - call.position.y) / step;
        if (std::fabs(line - std::round(line)) > 1e-9) {
            stacked.push_back(call);
            continue;
        }
        const size_t i = static_cast<size_t>(std::lround(line));
        if (i >= lines.size()) {
            ASSERT_EQ(i, lines.size()) << "lines drawn top down";
            lines.push_back(call);
            widths.push_back(0);
        } else {
            lines[i].text += call.text;
        }
        widths[i] += cadhostTextWidth(call.text, call.height, call.width);
        EXPECT_NEAR(call.width, 0.8, 1e-12);
    }
    ASSERT_GE(lines.size(), 4u);  // the middle paragraph takes two lines at least
    EXPECT_EQ(lines[0].text, L"Notes:");
    // 1/2 stands stacked before the rest of its line, numerator and denominator 0.7 of the height.
    EXPECT_EQ(lines.back().text, L" and 45\u00b0");
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_EQ(stacked[0].text + stacked[1].text, L"12");
    EXPECT_GT(stacked[0].position.y, lines.back().position.y);
    EXPECT_LT(stacked[1].position.y, lines.back().position.y);
    EXPECT_NEAR(stacked[0].height, 0.28, 1e-12);
    EXPECT_NEAR(lines.back().position.x,
                1 + std::max(cadhostTextWidth(L"1", 0.28, 0.8), cadhostTextWidth(L"2", 0.28, 0.8)), 1e-9);
    std::wstring middle;
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        middle += (i > 1 ? L" " : L"") + lines[i].text;
    EXPECT_EQ(middle, L"small underlined words here go on and on to wrap");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(near(lines[i].position, {1, 12 - 0.4 - step * static_cast<double>(i), 0})) << i;
        EXPECT_LE(widths[i], 6 + 1e-9) << i;
        if (i > 0 && i + 2 < lines.size()) {
            // Each line the middle paragraph wraps is as long as it can be: the next word (or the
            // words a \~ holds together) would not fit.
            const std::wstring& after = lines[i + 1].text;
            std::wstring next = after.substr(0, after.rfind(L"words here", 0) == 0 ? 10 : after.find(L' '));
            EXPECT_GT(widths[i] + cadhostTextWidth(L" " + next, 0.4, 0.8), 6) << i;
        }
    }
    // \~ does not break: "words here" stay on one line.
    bool together = false;
    for (const RecordedCall& line : lines)
        together = together || line.text.find(L"words here") != std::wstring::npos;
    EXPECT_TRUE(together);

    // Turned 90 degrees about its middle: two lines, the block's middle on the point.
    std::vector<RecordedCall> turned = drawnTexts("BA");
    ASSERT_EQ(turned.size(), 2u);
    const double block = 0.5 + 0.5 * 5 / 3;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE((turned[i].direction.normal() - AcGeVector3d::kYAxis).length() < 1e-9);
        // Up is -X: the first baseline lies (block / 2 - height) to the right of the point.
        EXPECT_NEAR(turned[i].position.x, 16 - (block / 2 - 0.5 - 0.5 * 5 / 3 * static_cast<double>(i)), 1e-9) << i;
        EXPECT_NEAR(turned[i].position.y, 9 - cadhostTextWidth(turned[i].text, 0.5) / 2, 1e-9) << i;
    }
}

TEST_F(TextEntitiesTest, ExtentsAreThoseOfTheDrawing)
{
    // Fit: between its points, up to its height.
    AcDbExtents fit = extentsOf("B5");
    EXPECT_TRUE(near(fit.minPoint(), {10, 4.5, 0}));
    EXPECT_TRUE(near(fit.maxPoint(), {14, 4.9, 0}));
    // Top right: the point is the box's top right corner.
    AcDbExtents topRight = extentsOf("B8");
    EXPECT_TRUE(near(topRight.maxPoint(), {14, 7, 0}));
    EXPECT_NEAR(topRight.minPoint().y, 6.5, 1e-9);
    EXPECT_NEAR(topRight.minPoint().x, 14 - cadhostTextWidth(L"Top right", 0.5), 1e-9);
    // Centred on 9.
    AcDbExtents center = extentsOf("B2");
    EXPECT_NEAR(center.minPoint().x + center.maxPoint().x, 18, 1e-9);
    EXPECT_NEAR(center.maxPoint().y, 1.5, 1e-9);
    // A multiline text from its top left down to its last baseline, no wider than its width.
    AcDbExtents notes = extentsOf("B9");
    EXPECT_NEAR(notes.minPoint().x, 1, 1e-9);
    EXPECT_NEAR(notes.maxPoint().y, 12, 1e-9);
    EXPECT_LE(notes.maxPoint().x, 7 + 1e-9);
    // An invisible attribute has none.
    ScopedOpen<AcDbEntity> hidden(byHandle("C0"), AcDb::kForRead);
    ASSERT_TRUE(hidden);
    AcDbExtents none;
    EXPECT_EQ(hidden->getGeomExtents(none), Acad::eNotApplicable);
}

TEST_F(TextEntitiesTest, ListingsGiveTheDeclaredFields)
{
    struct Case {
        const char* handle;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"B1", {L"TEXT", L"Layer: \"RED\"", L"Handle = B1", L"Start point: X = 1.0000 , Y = 1.0000", L"Height: 0.5000",
                L"Text: Left %%c100 %%p0.5"}},
        {"B3", {L"Rotation angle: 30.0000", L"Width factor: 0.8000", L"Obliquing angle: 15.0000"}},
        {"B4", {L"Alignment point: X = 14.0000 , Y = 3.0000", L"Horizontal: 3"}},
        {"B7", {L"Generation: 2"}},
        {"B8", {L"Horizontal: 2", L"Vertical: 3"}},
        {"B9", {L"MTEXT", L"Location: X = 1.0000 , Y = 12.0000", L"Text height: 0.4000", L"Width: 6.0000",
                L"Attachment: 1", L"Style: NARROW", L"Contents: Notes:\\P{\\H0.7x;"}},
        {"BB", {L"ATTDEF", L"Tag: TAG1", L"Value: default\n", L"Prompt: Which?"}},
        {"C0", {L"ATTRIB", L"Tag: SECRET", L"Value: x", L"Flags: 1"}},
    };
    for (const Case& c : cases)
        expectListed(byHandle(c.handle), c.handle, c.lines);
}

// Each transform worked out by hand, checked as ezdxf reads the file the host writes after it.
// A mirror keeps texts readable: the insertion point mirrors, the text is not reversed.
TEST_F(TextEntitiesTest, TransformsComeOutAsWorkedOut)
{
    const AcGeMatrix3d mirrorX = AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis);
    const AcGeMatrix3d mirrorY = AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis);
    const TransformCase cases[] = {
        // A rotation the file left at 0 is written.
        {"B1", rotation(90), Acad::eOk, "TEXT B1 -1 1 0 -1 1 0 0.5 90 1"},
        // Heights scale.
        {"B6", AcGeMatrix3d::scaling(2), Acad::eOk, "TEXT B6 12 12 0 12 12 0 1 0 1"},
        // Across the Y axis the baseline would read backwards: it reads on left to right from the
        // mirrored point, and the alignment point mirrors with it.
        {"B2", mirrorX, Acad::eOk, "TEXT B2 -9 1 0 -9 1 0 0.5 0 1"},
        // Across the X axis it would stand upside down: 30 degrees turns to -30; the width factor
        // stays.
        {"B3", mirrorY, Acad::eOk, "TEXT B3 1 -3 0 1 -3 0 0.4 330 0.8"},
        // Aligned between two points: the points trade places so that it reads from the left.
        {"B4", mirrorX, Acad::eOk, "TEXT B4 -14 3 0 -10 3 0 0.5 0 1"},
        {"B8", AcGeMatrix3d::translation({1, 2, 0}), Acad::eOk, "TEXT B8 15 9 0 15 9 0 0.5 0 1"},
        // Multiline: turned with the rotation, its height scaled.
        {"B9", rotation(45, {1, 12, 0}) * AcGeMatrix3d::scaling(0.5, {1, 12, 0}), Acad::eOk, "MTEXT B9 1 12 0 0.2 45 3"},
        // Mirrored along its own baseline's line: it stays as drawn, upright.
        {"BA", mirrorX, Acad::eOk, "MTEXT BA -16 9 0 0.5 90 0"},
        {"BB", rotation(180, {8, 9, 0}), Acad::eOk, "ATTDEF BB 8 9 0 8 9 0 0.5 180 1"},
        {"BF", mirrorX, Acad::eOk, "ATTRIB BF -20 1 0 -20 1 0 0.3 0 1"},
        // What a text cannot be: stretched. It stays as it was.
        {"B5", stretchAlongX(), Acad::eNotApplicable, "TEXT B5 10 4.5 0 14 4.5 0 0.4 0 1"},
    };
    applyTransforms(cases);
    const fs::path written = outDir / "moved.dxf";
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
    std::map<std::string, std::string> read;
    std::istringstream lines(run("show '" + written.string() + "'", outDir / "show.log"));
    for (std::string line; std::getline(lines, line);)
        read[line.substr(line.find(' ') + 1, line.find(' ', line.find(' ') + 1) - line.find(' ') - 1)] = line;
    for (const TransformCase& c : cases)
        EXPECT_EQ(read[c.handle], c.expected) << c.handle;
}

// Untouched, every group goes out as it came in: ezdxf finds nothing changed.
TEST_F(TextEntitiesTest, AnUntouchedDrawingComesBackWhole)
{
    expectWrittenWhole(original);
}
