// The standard curve entities of a drawing made by ezdxf: drawn, bounded, listed and transformed
// by the host, and written back so that ezdxf reads what the host made of them.
#include <cmath>
#include <cstdlib>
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
#include "host/gi/renderer.h"
#include "host/ut/command_line.h"
#include "drawing_scripts.h"
#include "image_compare.h"

namespace fs = std::filesystem;

namespace {

// ezdxf's reading of each entity of a file, by handle.
std::map<std::string, std::string> shown(const fs::path& dxf, const fs::path& log)
{
    std::map<std::string, std::string> byHandle;
    std::istringstream lines(runDrawingScript("gi/curve_drawing.py", "show '" + dxf.string() + "'", log));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string type, handle;
        words >> type >> handle;
        byHandle[handle] = line;
    }
    return byHandle;
}

AcGeMatrix3d rotation(double degrees, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin)
{
    return AcGeMatrix3d::rotation(degrees * std::numbers::pi / 180, axis, center);
}

}  // namespace

class CurveEntitiesTest : public ScriptedDrawingTest {
protected:
    void SetUp() override
    {
        original = outDir / "curves.dxf";
        runDrawingScript("gi/curve_drawing.py", "make '" + original.string() + "'", outDir / "make.log");
        readDrawing(original);
    }

    fs::path original;
};

TEST_F(CurveEntitiesTest, PlanViewMatchesTheReference)
{
    // Colours by layer, by index and true colour; the circles on layers off and frozen, larger
    // than the rest, would widen the picture's extents and cross it.
    EXPECT_TRUE(planMatchesReference(db.get(), outDir, "curves_plan", 480, 240));
}

TEST_F(CurveEntitiesTest, ExtentsAreThoseOfTheDrawing)
{
    struct Case {
        const char* handle;
        AcGePoint3d min, max;
    };
    const Case cases[] = {
        {"A1", {0.5, 0.5, 0}, {3.5, 3.5, 0}},  // circle about (2,2), radius 1.5
        {"A2", {5.5, 0.5, 0}, {8.5, 3.5, 0}},  // three quarters from 0 degrees: all four extremes
        {"A4", {1, 6, 0}, {1, 6, 0}},
        {"A5", {3, 5, 0}, {7, 7, 0}},         // the bulge of 1 from (6,5) to (6,7) reaches x = 7
        {"A6", {8, 5, 0}, {10, 7, 0}},
        {"A8", {13, 5, 0}, {15, 7, 1}},
    };
    for (const Case& c : cases) {
        ScopedOpen<AcDbEntity> e(byHandle(c.handle), AcDb::kForRead);
        ASSERT_TRUE(e) << c.handle;
        AcDbExtents extents;
        ASSERT_EQ(e->getGeomExtents(extents), Acad::eOk) << c.handle;
        EXPECT_TRUE(extents.minPoint().distanceTo(c.min) < 1e-9) << c.handle;
        EXPECT_TRUE(extents.maxPoint().distanceTo(c.max) < 1e-9) << c.handle;
    }
}

TEST_F(CurveEntitiesTest, ListingsGiveTheDeclaredFields)
{
    struct Case {
        const char* handle;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"A1", {L"CIRCLE", L"Layer: \"RED\"", L"Handle = A1", L"Center point: X = 2.0000", L"Radius: 1.5000"}},
        {"A2", {L"ARC", L"Start angle: 0.0000", L"End angle: 270.0000"}},
        {"A3", {L"ELLIPSE", L"Major axis: X = 2.0000", L"End param: 270.0000"}},
        {"A5", {L"LWPOLYLINE", L"At point: X = 6.0000", L"Bulge: 1.0000"}},
        {"A8", {L"3DFACE", L"Third corner: X = 15.0000 , Y = 7.0000 , Z = 1.0000"}},
    };
    for (const Case& c : cases)
        expectListed(byHandle(c.handle), c.handle, c.lines);
}

// Each transform worked out by hand, checked as ezdxf reads the file the host writes after it.
TEST_F(CurveEntitiesTest, TransformsComeOutAsWorkedOut)
{
    const TransformCase cases[] = {
        {"A1", AcGeMatrix3d::scaling(2), Acad::eOk, "CIRCLE A1 4 4 0 3"},
        // Mirrored in the YZ plane: 0 degrees turns to 180, 270 stays; start and end swap.
        {"A2", AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), Acad::eOk,
         "ARC A2 -7 2 0 1.5 270 180"},
        {"A3", AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), Acad::eOk,
         "ELLIPSE A3 -12 2 0 -2 0 0 0.5 1.5708 6.28319"},
        {"A4", AcGeMatrix3d::translation({10, 20, 5}), Acad::eOk, "POINT A4 11 26 5"},
        {"A5", AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), Acad::eOk,
         "LWPOLYLINE A5 -3 5 0 -6 5 -1 -6 7 0 -3 7 0"},
        {"A6", rotation(180, AcGeVector3d::kZAxis, {9, 6, 0}), Acad::eOk, "SOLID A6 10 7 0 8 7 0 10 5 0 8 5 0"},
        {"A7", AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis), Acad::eOk,
         "TRACE A7 11 -5 0 12 -5 0 11 -7 0 12 -7 0"},
        {"A8", rotation(90, AcGeVector3d::kXAxis), Acad::eOk, "3DFACE A8 13 0 5 15 0 5 15 -1 7 13 -1 7"},
        // What a circle cannot be: stretched, or tilted out of its plane. It stays as it was.
        {"A9", stretchAlongX(), Acad::eNotApplicable, "CIRCLE A9 7 4 0 3"},
        {"AA", rotation(90, AcGeVector3d::kXAxis), Acad::eNotApplicable, "CIRCLE AA 7 4 0 3.5"},
    };
    applyTransforms(cases);
    const fs::path written = outDir / "moved.dxf";
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
    std::map<std::string, std::string> read = shown(written, outDir / "show.log");
    for (const TransformCase& c : cases) {
        std::string handle = c.handle;
        EXPECT_EQ(read[handle], c.expected) << c.handle;
    }
}

// Untouched, every group goes out as it came in: ezdxf finds nothing changed.
TEST_F(CurveEntitiesTest, AnUntouchedDrawingComesBackWhole)
{
    expectWrittenWhole(original);
}

// A copy is an entity of its own under its own handle; an erased one is gone from the file.
TEST_F(CurveEntitiesTest, CopiesAndErasuresGoOutAsSuch)
{
    AcDbObjectId copyId;
    ASSERT_EQ(cadhostCopyEntity(byHandle("A1"), copyId), Acad::eOk);
    {
        ScopedOpen<AcDbEntity> copy(copyId, AcDb::kForWrite);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transformBy(AcGeMatrix3d::translation({10, 0, 0})), Acad::eOk);
    }
    {
        ScopedOpen<AcDbEntity> point(byHandle("A4"), AcDb::kForWrite);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->erase(), Acad::eOk);
    }
    const fs::path written = outDir / "copied.dxf";
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
    std::map<std::string, std::string> read = shown(written, outDir / "show.log");
    const std::wstring wideHandle = copyId.handle().text();
    const std::string copyHandle(wideHandle.begin(), wideHandle.end());
    EXPECT_EQ(read["A1"], "CIRCLE A1 2 2 0 1.5");
    EXPECT_EQ(read[copyHandle], "CIRCLE " + copyHandle + " 12 2 0 1.5");
    EXPECT_EQ(read.count("A4"), 0u);
    EXPECT_EQ(read.size(), 10u);  // ten entities made, one copied, one erased
}

// A declared value that is not a number: listed as 0, a transform refused with nothing changed.
TEST_F(CurveEntitiesTest, AValueThatIsNotANumberRefusesTransforms)
{
    std::ifstream in(original, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t radius = text.find("\n 40\n1.5\n");  // the first circle's radius
    ASSERT_NE(radius, std::string::npos);
    text.replace(radius + 4, 5, "\nabc\n");
    Acad::ErrorStatus es = Acad::eOk;
    std::string error;
    auto bad = cadhostReadDxfFromMemory(text.data(), text.size(), "bad.dxf", &es, &error);
    ASSERT_TRUE(bad) << error;
    db = std::move(bad);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    {
        ScopedOpen<AcDbEntity> circle(byHandle("A1"), AcDb::kForWrite);
        ASSERT_TRUE(circle);
        EXPECT_EQ(circle->transformBy(AcGeMatrix3d::translation({1, 0, 0})), Acad::eNotApplicable);
        CommandLineCapture capture;
        circle->list();
        EXPECT_NE(capture.text().find(L"Radius: 0.0000"), std::wstring::npos);
    }
    std::string written;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), written, &error), Acad::eOk) << error;
    EXPECT_NE(written.find("\n 10\n2.0\n 20\n2.0\n 30\n0.0\n 40\nabc\n"), std::string::npos);
}
