// Wide light polylines, polylines of every form with their vertices, splines and unbounded lines
// of a drawing made by ezdxf: drawn, bounded, listed, transformed, copied and erased by the host,
// and written back so that ezdxf reads what the host made of them.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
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
#include "image_compare.h"

namespace fs = std::filesystem;

namespace {

// The entities in drawing order, as the tests name them.
enum Entity {
    kWideLight,      // constant width 0.4 through (0,0), (3,0), (3,2)
    kTaperedLight,   // widths per vertex, a wide arc
    kFlat,           // 2D polyline at elevation 2, a wide bulged segment
    kSpace,          // closed 3D polyline
    kMesh,           // 3 x 3 polygon mesh
    kPolyface,       // two quads, the edge they share hidden
    kSpline,         // degree 3, knots 0 0 0 0 1 2 2 2 2
    kRational,       // degree 2, weights 1 2 1
    kFitSpline,      // fit points only
    kXline,          // through (4,6) along (1,1)
    kRay,            // from (14,1) along (2,1)
    kEntityCount
};

std::string run(const std::string& arguments, const fs::path& log)
{
    std::string line = "/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/gi/more_curves.py " + arguments + " > '" +
                       log.string() + "' 2>&1";
    int rc = std::system(line.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(rc, 0) << line << "\n" << text.str();
    return text.str();
}

AcGeMatrix3d rotation(double degrees, const AcGeVector3d& axis)
{
    return AcGeMatrix3d::rotation(degrees * std::numbers::pi / 180, axis, AcGePoint3d::kOrigin);
}

std::string replaced(std::string text, const std::string& handle)
{
    const size_t at = text.find('#');
    return at == std::string::npos ? text : text.replace(at, 1, handle);
}

}  // namespace

class MoreCurvesTest : public GiTest {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        outDir = fs::path(CADHOST_BINARY_DIR) / "more-curves-out" / info->name();
        fs::remove_all(outDir);
        fs::create_directories(outDir);
        original = outDir / "curves.dxf";
        std::istringstream made(run("make '" + original.string() + "'", outDir / "make.log"));
        for (std::string handle; made >> handle;)
            handles.push_back(handle);
        ASSERT_EQ(handles.size(), static_cast<size_t>(kEntityCount));
        Acad::ErrorStatus es = Acad::eOk;
        std::string error;
        db = cadhostReadDxf(original.string(), &es, &error);
        ASSERT_TRUE(db) << error;
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }

    AcDbObjectId id(Entity e)
    {
        AcDbObjectId found;
        EXPECT_EQ(db->getAcDbObjectId(found, false, AcDbHandle(std::strtoull(handles[e].c_str(), nullptr, 16))),
                  Acad::eOk);
        return found;
    }

    // ezdxf's reading of each entity of the file the host writes now, by handle.
    std::map<std::string, std::string> writtenAndShown(const std::string& name)
    {
        const fs::path written = outDir / (name + ".dxf");
        std::string error;
        EXPECT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
        std::map<std::string, std::string> byHandle;
        std::istringstream lines(run("show '" + written.string() + "'", outDir / (name + ".log")));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string type, handle;
            words >> type >> handle;
            byHandle[handle] = line;
        }
        return byHandle;
    }

    fs::path outDir, original;
    std::vector<std::string> handles;
};

TEST_F(MoreCurvesTest, PlanViewMatchesTheReference)
{
    RenderOptions options;
    options.width = 480;
    options.height = 320;
    options.margin = 16;
    const std::string path = (outDir / "plan.png").string();
    std::string error;
    ASSERT_EQ(cadhostRender(db.get(), options, path, &error), Acad::eOk) << error;
    // Wide segments filled, vertices joined by their polylines, the splines smooth; the
    // unbounded lines run to the picture's edges without widening what it shows.
    EXPECT_TRUE(matchesReference(path, "more_curves_plan"));
}

// The vertices belong to their polylines: model space holds the eleven entities and no vertex.
TEST_F(MoreCurvesTest, VerticesStayWithTheirPolyline)
{
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->entityIds().size(), static_cast<size_t>(kEntityCount));
}

TEST_F(MoreCurvesTest, ExtentsAreThoseOfTheDrawing)
{
    struct Case {
        Entity entity;
        AcGePoint3d min, max;
        double tolerance;
    };
    const Case cases[] = {
        // Half the width of 0.4 beyond the outline on every side but the open ends.
        {kWideLight, {0, -0.2, 0}, {3.2, 2, 0}, 1e-9},
        // At elevation 2; the band of width 0.3 about the arc of radius 1.25 round (2.25,5)
        // reaches 3.65 on the right, as closely as its pieces come (within 0.01).
        {kFlat, {0, 3.88, 2}, {3.65, 6.12, 2}, 0.01},
        {kSpace, {5, 4, 0}, {8, 5, 2}, 1e-9},
        {kMesh, {10, 0, 0}, {12, 2, 1}, 1e-9},
        {kPolyface, {10, 4, 0}, {12, 5, 0}, 1e-9},
        // The clamped ends; the control points bound the rest.
        {kSpline, {0, 8, 0}, {6, 0, 0}, -1},
        // Unbounded lines count by their base points.
        {kXline, {4, 6, 0}, {4, 6, 0}, 1e-9},
        {kRay, {14, 1, 0}, {14, 1, 0}, 1e-9},
    };
    for (const Case& c : cases) {
        ScopedOpen<AcDbEntity> e(id(c.entity), AcDb::kForRead);
        ASSERT_TRUE(e) << c.entity;
        AcDbExtents extents;
        ASSERT_EQ(e->getGeomExtents(extents), Acad::eOk) << c.entity;
        if (c.tolerance < 0) {
            EXPECT_NEAR(extents.minPoint().x, c.min.x, 1e-9);
            EXPECT_NEAR(extents.minPoint().y, c.min.y, 1e-9);
            EXPECT_NEAR(extents.maxPoint().x, c.max.x, 1e-9);
            EXPECT_LT(extents.maxPoint().y, 10.0);
            continue;
        }
        EXPECT_LT(extents.minPoint().distanceTo(c.min), c.tolerance) << c.entity;
        EXPECT_LT(extents.maxPoint().distanceTo(c.max), c.tolerance) << c.entity;
    }
}

TEST_F(MoreCurvesTest, ListingsGiveTheDeclaredFields)
{
    struct Case {
        Entity entity;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {kFlat,
         {L"POLYLINE", L"Elevation: 2.0000", L"At point: X = 3.0000 , Y = 4.0000 , Z = 2.0000", L"Bulge: 0.5000",
          L"Starting width: 0.3000"}},
        {kSpace, {L"At point: X = 6.0000 , Y = 5.0000 , Z = 1.0000"}},
        {kMesh, {L"Vertices in M: 3", L"Vertices in N: 3"}},
        {kPolyface, {L"Face corner: -2"}},
        {kSpline, {L"SPLINE", L"Degree: 3", L"Control point: X = 1.0000 , Y = 10.0000"}},
        {kFitSpline, {L"Fit point: X = 13.0000 , Y = 10.0000"}},
        {kXline, {L"XLINE", L"Base point: X = 4.0000 , Y = 6.0000", L"Direction: X = 0.7071 , Y = 0.7071"}},
    };
    for (const Case& c : cases) {
        ScopedOpen<AcDbEntity> e(id(c.entity), AcDb::kForRead);
        ASSERT_TRUE(e) << c.entity;
        CommandLineCapture capture;
        e->list();
        std::wstring text;
        for (wchar_t ch : capture.text())
            if (ch != L' ' || (!text.empty() && text.back() != L' ' && text.back() != L'\n'))
                text += ch;
        for (const std::wstring& line : c.lines)
            EXPECT_NE(text.find(line), std::wstring::npos) << c.entity << ": no \"" << std::string(line.begin(), line.end())
                                                          << "\" in\n" << std::string(text.begin(), text.end());
    }
}

// Each transform worked out by hand, checked as ezdxf reads the file the host writes after it.
TEST_F(MoreCurvesTest, TransformsComeOutAsWorkedOut)
{
    struct Case {
        Entity entity;
        AcGeMatrix3d xform;
        Acad::ErrorStatus status;
        const char* expected;  // ezdxf's reading after the write; # stands for the handle
    };
    const Case cases[] = {
        // Widths scale with the polyline.
        {kTaperedLight, AcGeMatrix3d::scaling(2), Acad::eOk, "LWPOLYLINE # w0 10 0 0.4 1.6 0 16 0 1.6 0.2 1 16 4 0 0 0"},
        // A light polyline cannot leave its plane: nothing changes.
        {kWideLight, rotation(90, AcGeVector3d::kXAxis), Acad::eNotApplicable,
         "LWPOLYLINE # w0.4 0 0 0 0 0 3 0 0 0 0 3 2 0 0 0"},
        // The vertices move with their polyline; the elevation takes the Z, the 2D vertices keep theirs.
        {kFlat, AcGeMatrix3d::translation({10, 0, 1}), Acad::eOk, "POLYLINE # 3 3:10 4 0 13 4 0 b0.5 13 6 0"},
        {kSpace, AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), Acad::eOk,
         "POLYLINE # 0 4:-5 4 0 -6 5 1 -7 4 2 -8 5 0"},
        {kMesh, AcGeMatrix3d::scaling(2), Acad::eOk,
         "POLYLINE # 0 9:20 0 0 20 2 0 20 4 0 22 0 0 22 2 0.5 22 4 1 24 0 0 24 2 1 24 4 2"},
        // The positions turn; the face records keep their corners.
        {kPolyface, rotation(90, AcGeVector3d::kZAxis), Acad::eOk,
         "POLYLINE # 0 8:-4 10 0 -4 11 0 -5 11 0 -5 10 0 -4 12 0 -5 12 0"},
        {kSpline, AcGeMatrix3d::translation({1, 1, 0}), Acad::eOk, "SPLINE # cp 1 9 0 2 11 0 4 11 0 5 9 0 7 10 0 fit "},
        {kFitSpline, AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), Acad::eOk,
         "SPLINE # cp  fit -12 8 0 -13 10 0 -14 9 0 -15 10 0"},
        // A direction stays of unit length.
        {kXline, AcGeMatrix3d::scaling(2), Acad::eOk, "XLINE # 8 12 0 0.707107 0.707107 0"},
        {kRay, rotation(90, AcGeVector3d::kZAxis), Acad::eOk, "RAY # -1 14 0 -0.447214 0.894427 0"},
    };
    for (const Case& c : cases) {
        ScopedOpen<AcDbEntity> e(id(c.entity), AcDb::kForWrite);
        ASSERT_TRUE(e) << c.entity;
        EXPECT_EQ(e->transformBy(c.xform), c.status) << c.entity;
    }
    std::map<std::string, std::string> read = writtenAndShown("moved");
    for (const Case& c : cases)
        EXPECT_EQ(read[handles[c.entity]], replaced(c.expected, handles[c.entity])) << c.entity;
}

// Untouched, every group goes out as it came in, the vertices after their polyline.
TEST_F(MoreCurvesTest, AnUntouchedDrawingComesBackWhole)
{
    const fs::path written = outDir / "again.dxf";
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
    std::string line = "/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/filer/dxf_corpus.py compare '" +
                       original.string() + "' '" + written.string() + "' > '" + (outDir / "compare.log").string() +
                       "' 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
}

// A copied polyline takes copies of its vertices under handles of their own; an erased one takes
// its vertices with it, and undo brings them all back.
TEST_F(MoreCurvesTest, CopiesAndErasuresTakeTheVertices)
{
    db->beginUndoGroup();
    AcDbObjectId copyId;
    ASSERT_EQ(cadhostCopyEntity(id(kFlat), copyId), Acad::eOk);
    {
        ScopedOpen<AcDbEntity> copy(copyId, AcDb::kForWrite);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transformBy(AcGeMatrix3d::translation({0, 10, 0})), Acad::eOk);
        ScopedOpen<AcDbEntity> space(id(kSpace), AcDb::kForWrite);
        ASSERT_TRUE(space);
        EXPECT_EQ(space->erase(), Acad::eOk);
    }
    db->endUndoGroup();
    const std::wstring wideHandle = copyId.handle().text();
    const std::string copyHandle(wideHandle.begin(), wideHandle.end());
    std::map<std::string, std::string> read = writtenAndShown("copied");
    EXPECT_EQ(read[handles[kFlat]], replaced("POLYLINE # 2 3:0 4 0 3 4 0 b0.5 3 6 0", handles[kFlat]));
    EXPECT_EQ(read[copyHandle], replaced("POLYLINE # 2 3:0 14 0 3 14 0 b0.5 3 16 0", copyHandle));
    EXPECT_EQ(read.count(handles[kSpace]), 0u);
    // Every handle of the file once, and no vertex of the erased polyline left behind.
    std::ifstream in(outDir / "copied.dxf");
    std::set<std::string> seen;
    std::string code, value;
    int spaceVertices = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (code == "  5" || code == "5") {
            EXPECT_TRUE(seen.insert(value).second) << "handle " << value << " twice";
        }
        spaceVertices += value == "AcDb3dPolylineVertex";
    }
    EXPECT_EQ(spaceVertices, 0);

    ASSERT_EQ(db->undo(), Acad::eOk);
    read = writtenAndShown("undone");
    EXPECT_EQ(read[handles[kSpace]], replaced("POLYLINE # 0 4:5 4 0 6 5 1 7 4 2 8 5 0", handles[kSpace]));
    EXPECT_EQ(read.count(copyHandle), 0u);
}

// The polyface's two faces hide the edge they share: six edges drawn, none of them that one.
TEST_F(MoreCurvesTest, APolyfaceHidesItsInvisibleEdges)
{
    ScopedOpen<AcDbEntity> face(id(kPolyface), AcDb::kForRead);
    ASSERT_TRUE(face);
    RecordingSink sink;
    ASSERT_EQ(cadhostDrawEntities(db.get(), {face.get()}, ViewSpec::plan(), sink), Acad::eOk);
    ASSERT_EQ(sink.count(RecordedCall::kPolyline), 6u);
    const AcGePoint3d a(11, 4, 0), b(11, 5, 0);
    for (const RecordedCall& call : sink.calls()) {
        ASSERT_EQ(call.points.size(), 2u);
        const bool shared = (call.points[0].isEqualTo(a) && call.points[1].isEqualTo(b)) ||
                            (call.points[0].isEqualTo(b) && call.points[1].isEqualTo(a));
        EXPECT_FALSE(shared);
    }
}
