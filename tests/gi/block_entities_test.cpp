// Block references (with attributes and arrays), dimensions and leaders of drawings made by
// ezdxf: drawn, bounded, listed, transformed, copied and erased by the host, and written back so
// that ezdxf reads what the host made of them.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "gi_fixture.h"
#include "host/db/block_reference.h"
#include "host/db/entity_copy.h"
#include "host/db/extents.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/filer/drawing_file.h"
#include "host/entities/block_drawing.h"
#include "host/entities/entity_type.h"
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
    return runDrawingScript("gi/block_drawing.py", arguments, log);
}

// ezdxf's reading of each model-space entity of a file by handle; attributes follow their
// reference's line.
std::map<std::string, std::string> shown(const fs::path& dxf, const fs::path& log)
{
    std::map<std::string, std::string> byHandle;
    std::istringstream lines(run("show '" + dxf.string() + "'", log));
    std::string line, last;
    while (std::getline(lines, line)) {
        if (line.rfind("  ", 0) == 0) {
            byHandle[last] += "\n" + line.substr(2);
            continue;
        }
        std::istringstream words(line);
        std::string type;
        words >> type >> last;
        byHandle[last] = line;
    }
    return byHandle;
}

AcGeMatrix3d rotation(double degrees, const AcGeVector3d& axis)
{
    return AcGeMatrix3d::rotation(degrees * std::numbers::pi / 180, axis);
}

std::string text(const AcDbObjectId& id)
{
    const std::wstring wide = id.handle().text();
    return std::string(wide.begin(), wide.end());
}

}  // namespace

class BlockEntitiesTest : public ScriptedDrawingTest {
protected:
    void SetUp() override
    {
        original = outDir / "blocks.dxf";
        load("make", original);
    }

    void load(const char* kind, const fs::path& path)
    {
        run(std::string(kind) + " '" + path.string() + "'", outDir / (std::string(kind) + ".log"));
        readDrawing(path);
    }

    std::map<std::string, std::string> writtenAndShown(const char* name)
    {
        const fs::path written = outDir / name;
        std::string error;
        EXPECT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
        return shown(written, outDir / "show.log");
    }

    RecordingSink regenerated()
    {
        RecordingSink sink;
        EXPECT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
        return sink;
    }

    fs::path original;
};

TEST_F(BlockEntitiesTest, PlanViewMatchesTheReference)
{
    // The outer block turned and stretched with its nested block, the array in blue, the
    // mirrored reference in green, two dimensions through their blocks, two leaders with arrows.
    EXPECT_TRUE(planMatchesReference(db.get(), outDir, "blocks_plan", 640, 320));
}

// What a reference draws takes its colour where the block says ByBlock and its layer where the
// block's entity is on layer "0"; everything else keeps its own.
TEST_F(BlockEntitiesTest, ByBlockAndLayerZeroTakeTheReferences)
{
    AcDbObjectId red, zero = db->layerZero();
    {
        ScopedOpen<AcDbLayerTable> layers(db->layerTableId(), AcDb::kForRead);
        ASSERT_TRUE(layers);
        ASSERT_EQ(layers->getAt(L"RED", red), Acad::eOk);
    }
    RecordingSink sink = regenerated();
    std::map<std::string, std::vector<const RecordedCall*>> byEntity;
    for (const RecordedCall& call : sink.calls())
        byEntity[text(call.entityId)].push_back(&call);

    // The array: six copies of a ByBlock circle in the array's blue (its true colour too) and
    // lineweight, and of a green line with neither.
    int circles = 0, lines = 0;
    for (const RecordedCall* call : byEntity["E04"]) {
        if (call->kind == RecordedCall::kCircle) {
            ++circles;
            EXPECT_EQ(call->color, 5);
            EXPECT_EQ(call->trueColor, 0x0000FF);
            EXPECT_EQ(call->lineWeight, 25);
        } else {
            ++lines;
            EXPECT_EQ(call->color, 3);
            EXPECT_EQ(call->trueColor, -1);
            EXPECT_EQ(call->lineWeight, -1);
        }
        EXPECT_EQ(call->layerId, zero);  // the array is on layer 0 itself
    }
    EXPECT_EQ(circles, 6);
    EXPECT_EQ(lines, 6);

    // The outer block's outline is on layer 0: it shows on the reference's layer RED, by layer.
    const std::vector<const RecordedCall*>& outer = byEntity["E01"];
    ASSERT_FALSE(outer.empty());
    EXPECT_EQ(outer.front()->layerId, red);
    EXPECT_EQ(outer.front()->color, 256);
}

TEST_F(BlockEntitiesTest, ExtentsAreThoseOfTheDrawing)
{
    struct Case {
        const char* handle;
        AcGePoint3d min, max;
    };
    const double arrowHalfWidth = 0.25 * 2 / 6;  // the style's arrow 0.25 at scale 2, a sixth each side
    const Case cases[] = {
        // INNER's line runs from -1,-1 to 1,1 about its base point: three columns 2.5 apart from
        // x = 12, two rows 1.5 apart.
        {"E04", {11, -1, 0}, {18, 2.5, 0}},
        // Mirrored and scaled by 1.5 about 22,4.
        {"E06", {20.5, 2.5, 0}, {23.5, 5.5, 0}},
        // A leader's vertices, its arrowhead wider than the first segment's line.
        {"E29", {10, 8 - arrowHalfWidth, 0}, {14, 10, 0}},
    };
    for (const Case& c : cases) {
        ScopedOpen<AcDbEntity> e(byHandle(c.handle), AcDb::kForRead);
        ASSERT_TRUE(e) << c.handle;
        AcDbExtents extents;
        ASSERT_EQ(e->getGeomExtents(extents), Acad::eOk) << c.handle;
        EXPECT_LT(extents.minPoint().distanceTo(c.min), 1e-9) << c.handle << " " << extents.minPoint().x << " "
                                                             << extents.minPoint().y;
        EXPECT_LT(extents.maxPoint().distanceTo(c.max), 1e-9) << c.handle << " " << extents.maxPoint().x << " "
                                                             << extents.maxPoint().y;
    }
    // The dimension's block: its extension lines start at the measured points (0,6) and (4,6),
    // its dimension line is at y = 8.
    ScopedOpen<AcDbEntity> dimension(byHandle("E08"), AcDb::kForRead);
    ASSERT_TRUE(dimension);
    AcDbExtents extents;
    ASSERT_EQ(dimension->getGeomExtents(extents), Acad::eOk);
    EXPECT_LE(extents.minPoint().x, 0 + 1e-9);
    EXPECT_GE(extents.maxPoint().x, 4 - 1e-9);
    EXPECT_GT(extents.minPoint().y, 6 - 0.5);
    EXPECT_GE(extents.maxPoint().y, 8 - 1e-9);
}

TEST_F(BlockEntitiesTest, ListingsGiveBlockScalesAndAttributes)
{
    struct Case {
        const char* handle;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"E01",
         {L"INSERT", L"Layer: \"RED\"", L"Block name: OUTER", L"At point: X = 0.0000", L"X scale factor: 2.0000",
          L"Y scale factor: 1.0000", L"Rotation angle: 30.0000", L"Attribute: TAG = V1"}},
        {"E04", {L"Columns: 3", L"Rows: 2", L"Column spacing: 2.5000", L"Row spacing: 1.5000"}},
        {"E06", {L"X scale factor: -1.5000", L"Z scale factor: 1.0000"}},
        {"E08",
         {L"DIMENSION", L"Type: Rotated", L"Block: *D1", L"Text override: L <>",
          L"First point: X = 0.0000 , Y = 6.0000", L"Second point: X = 4.0000 , Y = 6.0000"}},
        {"E29", {L"LEADER", L"Style: BIG", L"Vertex: X = 14.0000 , Y = 10.0000"}},
    };
    for (const Case& c : cases)
        expectListed(byHandle(c.handle), c.handle, c.lines);
}

// Each transform worked out by hand, checked as ezdxf reads the file the host writes after it.
TEST_F(BlockEntitiesTest, TransformsComeOutAsWorkedOut)
{
    AcDbExtents before;
    {
        ScopedOpen<AcDbEntity> dimension(byHandle("E1B"), AcDb::kForRead);
        ASSERT_TRUE(dimension);
        ASSERT_EQ(dimension->getGeomExtents(before), Acad::eOk);
    }
    const TransformCase cases[] = {
        // Mirrored in the YZ plane: the X scale and the column spacing negated, the rotation of
        // 0 stays 0 (its X axis turned half a turn, then negated with the scale).
        {"E04", AcGeMatrix3d::mirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis), Acad::eOk,
         "INSERT E04 INNER -12 0 0 -1 1 1 0 3 2 -2.5 1.5"},
        // A quarter turn about +Z, then twice the size: scales the file left out come in.
        {"E06", rotation(90, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2), Acad::eOk,
         "INSERT E06 INNER -8 44 0 -3 3 2 90"},
        {"E1B", AcGeMatrix3d::translation({0, -10, 0}), Acad::eOk, "DIMENSION E1B *D2 18 -2 0 18 -4 0 21 -4 0"},
        {"E29", rotation(180, AcGeVector3d::kZAxis), Acad::eOk, "LEADER E29 -10 -8 0 -14 -8 0 -14 -10 0"},
        // What a reference cannot be: stretched, or tilted out of its plane. It stays as it was.
        {"E01", stretchAlongX(), Acad::eNotApplicable, "INSERT E01 OUTER 0 0 0 2 1 1 30\nATTRIB E03 TAG V1 0 -1 0"},
        {"E01", rotation(90, AcGeVector3d::kXAxis), Acad::eNotApplicable,
         "INSERT E01 OUTER 0 0 0 2 1 1 30\nATTRIB E03 TAG V1 0 -1 0"},
    };
    applyTransforms(cases);
    std::map<std::string, std::string> read = writtenAndShown("moved.dxf");
    for (const TransformCase& c : cases)
        EXPECT_EQ(read[c.handle], c.expected) << c.handle;

    // The moved dimension's block went with it: it draws 10 lower.
    ScopedOpen<AcDbEntity> moved(byHandle("E1B"), AcDb::kForRead);
    ASSERT_TRUE(moved);
    AcDbExtents extents;
    ASSERT_EQ(moved->getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.maxPoint().y, before.maxPoint().y - 10, 1e-9);
    EXPECT_NEAR(extents.minPoint().x, before.minPoint().x, 1e-9);
}

// An attribute moves with its reference, or the reference does not move.
TEST_F(BlockEntitiesTest, AttributesMoveWithTheirReference)
{
    if (!entities::entityType(L"ATTRIB"))
        GTEST_SKIP() << "attributes draw and move once the text family declares ATTRIB";
    {
        ScopedOpen<AcDbEntity> e(byHandle("E01"), AcDb::kForWrite);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->transformBy(AcGeMatrix3d::translation({10, 0, 0})), Acad::eOk);
    }
    std::map<std::string, std::string> read = writtenAndShown("moved.dxf");
    EXPECT_EQ(read["E01"], "INSERT E01 OUTER 10 0 0 2 1 1 30\nATTRIB E03 TAG V1 10 -1 0");
}

// A copy owns attributes of its own; an erased reference takes its attributes along.
TEST_F(BlockEntitiesTest, CopiesAndErasuresTakeTheAttributes)
{
    AcDbObjectId copyId;
    ASSERT_EQ(cadhostCopyEntity(byHandle("E01"), copyId), Acad::eOk);
    {
        ScopedOpen<AcDbEntity> grid(byHandle("E04"), AcDb::kForWrite);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->erase(), Acad::eOk);
    }
    {
        ScopedOpen<AcDbEntity> first(byHandle("E01"), AcDb::kForWrite);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->erase(), Acad::eOk);
    }
    EXPECT_TRUE(byHandle("E03").isErased());
    EXPECT_TRUE(byHandle("E02").isErased());
    std::map<std::string, std::string> read = writtenAndShown("copied.dxf");
    const std::string copy = text(copyId);
    EXPECT_EQ(read.count("E01"), 0u);
    EXPECT_EQ(read.count("E04"), 0u);
    // The copy's attribute has a handle of its own.
    const std::string& copied = read[copy];
    EXPECT_EQ(copied.substr(0, copied.find('\n')), "INSERT " + copy + " OUTER 0 0 0 2 1 1 30");
    ASSERT_NE(copied.find("\nATTRIB "), std::string::npos) << copied;
    EXPECT_EQ(copied.find("E03"), std::string::npos) << copied;
    EXPECT_NE(copied.find(" TAG V1 0 -1 0"), std::string::npos) << copied;
    EXPECT_EQ(read.size(), 6u);  // seven made less two erased, one copied
}

// The drawing file keeps which entity the attributes belong to.
TEST_F(BlockEntitiesTest, AttributesStayTheirReferencesInTheDrawingFile)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes, &error), Acad::eOk) << error;
    Acad::ErrorStatus es = Acad::eOk;
    db = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "blocks.cadb", &es, &error);
    ASSERT_TRUE(db) << error;
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    ScopedOpen<AcDbEntity> reference(byHandle("E01"), AcDb::kForWrite);
    ASSERT_TRUE(reference);
    CommandLineCapture capture;
    reference->list();
    EXPECT_NE(capture.text().find(L"TAG = V1"), std::wstring::npos);
    EXPECT_EQ(reference->erase(), Acad::eOk);
    EXPECT_TRUE(byHandle("E03").isErased());
}

// Untouched, every group goes out as it came in: ezdxf finds nothing changed.
TEST_F(BlockEntitiesTest, AnUntouchedDrawingComesBackWhole)
{
    expectWrittenWhole(original);
}

// A block inside itself, directly or through another, draws its own entities once and stops.
TEST_F(BlockEntitiesTest, ABlockInsideItselfDrawsOnce)
{
    load("loops", outDir / "loops.dxf");
    RecordingSink sink = regenerated();
    // LOOP: its circle; A: its circle and, through B, B's line, then nothing more of A.
    EXPECT_EQ(sink.count(RecordedCall::kCircle), 2u);
    EXPECT_EQ(sink.count(RecordedCall::kPolyline), 1u);
    std::string error;
    ASSERT_EQ(cadhostRender(db.get(), RenderOptions(), (outDir / "loops.png").string(), &error), Acad::eOk) << error;
}

// Ten levels of ten references each would draw ten billion lines: one reference stops at its
// budget instead.
TEST_F(BlockEntitiesTest, NestingThatMultipliesStopsAtTheBudget)
{
    load("fan", outDir / "fan.dxf");
    RecordingSink sink = regenerated();
    EXPECT_GT(sink.calls().size(), 1000u);
    EXPECT_LE(sink.calls().size(), static_cast<size_t>(entities::kMaxBlockDraws));
}

// The host's own reference: scaled, mirrored and listed as one read from a file.
TEST_F(BlockEntitiesTest, TheHostsOwnReferenceScalesAndMirrors)
{
    AcDbObjectId inner = entities::blockNamed(db.get(), L"INNER"), id;
    {
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        ASSERT_TRUE(space);
        auto* reference = new AcDbBlockReference(AcGePoint3d(30, 0, 0), inner);
        ASSERT_EQ(space->appendAcDbEntity(id, reference), Acad::eOk);
        EXPECT_EQ(reference->transformBy(AcGeMatrix3d::scaling(2, AcGePoint3d(30, 0, 0))), Acad::eOk);
        EXPECT_EQ(reference->transformBy(AcGeMatrix3d::mirroring(AcGePoint3d(30, 0, 0), AcGeVector3d::kYAxis)),
                  Acad::eOk);
        AcGeMatrix3d stretch;
        stretch(1, 1) = 3;
        EXPECT_EQ(reference->transformBy(stretch), Acad::eNotApplicable);
        EXPECT_EQ(reference->scaleFactors().x, -2);
        EXPECT_EQ(reference->scaleFactors().y, 2);
        // Mirrored in the XZ plane: the X axis stays, then turns half a turn with the negated scale.
        EXPECT_NEAR(std::fabs(reference->rotation()), std::numbers::pi, 1e-12);
        AcDbExtents extents;
        ASSERT_EQ(reference->getGeomExtents(extents), Acad::eOk);
        EXPECT_LT(extents.minPoint().distanceTo({28, -2, 0}), 1e-9);
        EXPECT_LT(extents.maxPoint().distanceTo({32, 2, 0}), 1e-9);
        reference->close();
    }
    std::map<std::string, std::string> read = writtenAndShown("own.dxf");
    EXPECT_EQ(read[text(id)], "INSERT " + text(id) + " INNER 30 0 0 -2 2 2 180");
}
