// Hatches of a drawing made by ezdxf, drawn, bounded, listed and transformed by the host and
// written back so that ezdxf reads what the host made of them; and a drawing whose entities ask
// for true colours, linetypes and lineweights, drawn as they ask.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "gi_fixture.h"
#include "host/db/entity_copy.h"
#include "host/db/extents.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/gi/recorder.h"
#include "host/gi/regen.h"
#include "host/gi/renderer.h"
#include "host/ut/command_line.h"
#include "drawing_scripts.h"
#include "image_compare.h"

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& arguments, const fs::path& log)
{
    return runDrawingScript("gi/hatch_drawing.py", arguments, log);
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

AcGeMatrix3d rotation(double degrees, const AcGeVector3d& axis)
{
    return AcGeMatrix3d::rotation(degrees * std::numbers::pi / 180, axis, AcGePoint3d::kOrigin);
}

}  // namespace

class HatchTest : public ScriptedDrawingTest {
protected:
    // Makes the drawing `kind` of the script in the test's own folder and opens it.
    void open(const char* kind)
    {
        original = outDir / (std::string(kind) + ".dxf");
        run(std::string(kind) + " '" + original.string() + "'", outDir / "make.log");
        readDrawing(original);
    }

    // ezdxf's reading of each hatch of the drawing written now, by handle.
    std::map<std::string, std::string> writtenAndShown()
    {
        const fs::path written = outDir / "written.dxf";
        std::string error;
        EXPECT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
        std::map<std::string, std::string> byHandle;
        std::istringstream lines(run("show '" + written.string() + "'", outDir / "show.log"));
        std::string line;
        while (std::getline(lines, line))
            byHandle[line.substr(0, line.find(' '))] = line;
        return byHandle;
    }

    std::string render(const std::string& name, const RenderOptions& options)
    {
        const std::string path = (outDir / name).string();
        std::string error;
        EXPECT_EQ(cadhostRender(db.get(), options, path, &error), Acad::eOk) << error;
        return path;
    }

    static RenderOptions smallPicture()
    {
        RenderOptions options;
        options.width = 640;
        options.height = 320;
        options.margin = 16;
        return options;
    }

    fs::path original;
};

// Pattern lines clipped to a bulged polyline with a round hole, and to a spline and half an
// ellipse; solid fills of lines and arcs (one clockwise), of an ellipse with a square hole in a
// true colour, and of nested squares in the outer style (a ring).
TEST_F(HatchTest, HatchesMatchTheReference)
{
    open("hatches");
    EXPECT_TRUE(matchesReference(render("hatches.png", smallPicture()), "hatches_plan"));
}

TEST_F(HatchTest, ExtentsAreThoseOfTheBoundary)
{
    open("hatches");
    struct Case {
        const char* handle;
        AcGePoint3d min, max;
    };
    const Case cases[] = {
        {"B1", {0, 0, 0}, {9.2, 6, 0}},     // the bulge of 0.4 on a side of 6 reaches out 1.2
        {"B2", {10, 0, 0}, {21, 6, 0}},     // the clockwise arc bulges inwards, the other out to 21
        {"B3", {21, 0.6, 0}, {29, 5.4, 0}}, // the ellipse, its hole inside
        {"B6", {21, 7, 0}, {29, 15, 0}},    // every path, whatever the style fills
    };
    for (const Case& c : cases) {
        ScopedOpen<AcDbEntity> e(byHandle(c.handle), AcDb::kForRead);
        ASSERT_TRUE(e) << c.handle;
        AcDbExtents extents;
        ASSERT_EQ(e->getGeomExtents(extents), Acad::eOk) << c.handle;
        EXPECT_LT(extents.minPoint().distanceTo(c.min), 1e-9) << c.handle;
        EXPECT_LT(extents.maxPoint().distanceTo(c.max), 1e-9) << c.handle;
    }
}

TEST_F(HatchTest, ListingsNameThePatternAndItsPaths)
{
    open("hatches");
    struct Case {
        const char* handle;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"B1", {L"HATCH", L"Handle = B1", L"Pattern: ANSI31", L"Style: outer", L"Boundary paths: 2",
                L"Pattern scale: 0.1000"}},
        {"B2", {L"Pattern: SOLID fill", L"Style: normal", L"Boundary paths: 1"}},
    };
    for (const Case& c : cases)
        expectListed(byHandle(c.handle), c.handle, c.lines);
}

// Each transform worked out by hand, as ezdxf reads the file the host writes after it. A mirror
// turns an arc edge's sense, so a counter-clockwise one comes back clockwise and the other way
// round; an ellipse edge keeps its angles from its major axis.
TEST_F(HatchTest, TransformsComeOutAsWorkedOut)
{
    open("hatches");
    const AcGeMatrix3d mirrorX = AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis);
    const AcGeMatrix3d mirrorY = AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis);
    const TransformCase cases[] = {
        {"B1", AcGeMatrix3d::translation({10, 20, 0}), Acad::eOk,
         "B1 | style 1 | poly 3: 10 20 0 18 20 0.4 18 26 0 10 26 0 | edges 16: A 14 23 1.5 0 360 1 | "
         "line 45 10 20 -0.224506 0.224506"},
        {"B2", mirrorX, Acad::eOk,
         "B2 | style 0 | edges 1: L -10 0 -18 0, A -18 3 3 90 270 0, L -18 6 -10 6, A -10 3 3 90 270 1"},
        {"B3", rotation(90, AcGeVector3d::kZAxis), Acad::eOk,
         "B3 | style 0 | edges 1: E -3 25 0 4 0.6 0 360 1 | poly 2: -2 24 0 -2 26 0 -4 26 0 -4 24 0"},
        {"B4", AcGeMatrix3d::scaling(2), Acad::eOk,
         "B4 | style 1 | edges 1: S 0 16 4 28 12 28 16 16, L 16 16 0 16 | line 45 0 0 -0.898026 0.898026 | "
         "line 45 0.898026 0 -0.898026 0.898026 0.635 -0.3175"},
        {"B5", mirrorY, Acad::eOk,
         "B5 | style 1 | edges 1: E 14 -8 4 0 0.9 180 360 0, L 10 -8 18 -8 | line 0 0 0 0 -0.47625 | "
         "line 270 0 0 -0.47625 0"},
        // What a hatch cannot be: stretched, or tilted out of its plane. It stays as it was.
        {"B6", stretchAlongX(), Acad::eNotApplicable,
         "B6 | style 1 | poly 3: 21 7 0 29 7 0 29 15 0 21 15 0 | poly 18: 22 8 0 28 8 0 28 14 0 22 14 0 | "
         "poly 2: 23.5 9.5 0 26.5 9.5 0 26.5 12.5 0 23.5 12.5 0"},
    };
    applyTransforms(cases);
    // What refuses one transform refuses a tilt out of its plane too.
    for (const TransformCase& c : cases) {
        if (c.status != Acad::eNotApplicable)
            continue;
        ScopedOpen<AcDbEntity> e(byHandle(c.handle), AcDb::kForWrite);
        ASSERT_TRUE(e) << c.handle;
        EXPECT_EQ(e->transformBy(rotation(90, AcGeVector3d::kXAxis)), Acad::eNotApplicable) << c.handle;
    }
    std::map<std::string, std::string> read = writtenAndShown();
    for (const TransformCase& c : cases)
        EXPECT_EQ(read[c.handle], c.expected) << c.handle;
}

// A copy is a hatch of its own; an erased one is gone from the file.
TEST_F(HatchTest, CopiesAndErasuresGoOutAsSuch)
{
    open("hatches");
    AcDbObjectId copyId;
    ASSERT_EQ(cadhostCopyEntity(byHandle("B2"), copyId), Acad::eOk);
    {
        ScopedOpen<AcDbEntity> copy(copyId, AcDb::kForWrite);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transformBy(AcGeMatrix3d::translation({0, 10, 0})), Acad::eOk);
        ScopedOpen<AcDbEntity> erased(byHandle("B1"), AcDb::kForWrite);
        ASSERT_TRUE(erased);
        EXPECT_EQ(erased->erase(), Acad::eOk);
    }
    std::map<std::string, std::string> read = writtenAndShown();
    const std::wstring wide = copyId.handle().text();
    const std::string copy(wide.begin(), wide.end());
    EXPECT_EQ(read[copy], copy + " | style 0 | edges 1: L 10 10 18 10, A 18 13 3 270 90 1, L 18 16 10 16, "
                                 "A 10 13 3 270 90 0");
    EXPECT_EQ(read["B2"], "B2 | style 0 | edges 1: L 10 0 18 0, A 18 3 3 270 90 1, L 18 6 10 6, A 10 3 3 270 90 0");
    EXPECT_EQ(read.count("B1"), 0u);
    EXPECT_EQ(read.size(), 6u);
}

// Hatches a file damaged or made to be costly: drawn as far as they make sense, never more than a
// bounded number of dashes, and a transform of one that cannot be read whole is refused with
// nothing changed.
TEST_F(HatchTest, DamagedHatchesDrawBoundedAndRefuseTransforms)
{
    open("hatches");
    const std::string text = readText(original);
    struct Case {
        const char* what;
        const char* from;  // in the first hatch's groups
        const char* to;
        bool transforms;
    };
    const Case cases[] = {
        {"a vertex that is not a number", "\n 10\n8.0\n 20\n0.0\n 42\n0.4\n", "\n 10\nabc\n 20\n0.0\n 42\n0.4\n", false},
        {"a vertex without its Y", "\n 10\n8.0\n 20\n0.0\n 42\n0.4\n", "\n 10\n8.0\n 42\n0.4\n", false},
        {"paths counted in the billions", "\n 91\n2\n", "\n 91\n2000000000\n", true},
        {"family lines a nanometre apart", "\n 45\n-0.2245", "\n 45\n-0.0000000002245", true},
    };
    for (const Case& c : cases) {
        std::string damaged = text;
        const size_t at = damaged.find(c.from, damaged.find("\nHATCH\n"));
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, std::strlen(c.from), c.to);
        if (std::string(c.from).find(" 45") != std::string::npos) {  // the offset's Y to match
            const size_t y = damaged.find("\n 46\n0.2245", at);
            ASSERT_NE(y, std::string::npos);
            damaged.replace(y, 11, "\n 46\n0.0000000002245");
        }
        Acad::ErrorStatus es = Acad::eOk;
        std::string error;
        auto bad = cadhostReadDxfFromMemory(damaged.data(), damaged.size(), "bad.dxf", &es, &error);
        ASSERT_TRUE(bad) << c.what << ": " << error;
        acdbHostApplicationServices()->setWorkingDatabase(bad.get());
        AcDbObjectId id;
        ASSERT_EQ(bad->getAcDbObjectId(id, false, AcDbHandle(0xB1)), Acad::eOk);
        RecordingSink sink;
        EXPECT_EQ(cadhostRegen(bad.get(), {ViewSpec::plan()}, sink), Acad::eOk) << c.what;
        EXPECT_LT(sink.calls().size(), 500000u) << c.what;
        {
            ScopedOpen<AcDbEntity> hatch(id, AcDb::kForWrite);
            ASSERT_TRUE(hatch) << c.what;
            EXPECT_EQ(hatch->transformBy(AcGeMatrix3d::translation({1, 0, 0})),
                      c.transforms ? Acad::eOk : Acad::eNotApplicable)
                << c.what;
        }
        if (!c.transforms) {
            std::string written;
            ASSERT_EQ(cadhostWriteDxfToMemory(bad.get(), written, &error), Acad::eOk) << error;
            EXPECT_NE(written.find(c.to), std::string::npos) << c.what << ": the groups changed";
        }
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
}

// True colours of entities and layers, lineweights of entities and layers, dashes scaled by
// LTSCALE and by an entity's own scale, and layers off and frozen (their circles, larger than
// the rest, would widen the picture and cross it).
TEST_F(HatchTest, AppearanceMatchesTheReference)
{
    open("appearance");
    EXPECT_TRUE(matchesReference(render("appearance.png", smallPicture()), "appearance_plan"));
}

// A lineweight is as wide as it prints: in points on a vector page, at least the thinnest line.
TEST_F(HatchTest, LineweightsAreTheirWidthOnPaper)
{
    open("appearance");
    const std::string svg = readText(render("appearance.svg", smallPicture()));
    for (const char* width : {"stroke-width:1.984252", "stroke-width:2.834646", "stroke-width:1;"})
        EXPECT_NE(svg.find(width), std::string::npos) << width;
}
