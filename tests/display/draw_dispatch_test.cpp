/*
 * Tests which graphics a pipe sends through each host draw path: worldDraw declines and leaves
 * drawing to the viewport draw. The tests also check that the display mode chooses the centre
 * line, tube and labels, and that mode 2 takes tube radii from the global settings. They cover
 * info mode, which hides pipes without display information, and a project file that can hide
 * kind-six pipes. Near-vertical risers show a symbol only in plan. The plan view flag follows the
 * last viewport that drew.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "display_fixture.h"
#include "host/gi/draw_contexts.h"
#include "sizes/sizes_fixture.h"

namespace fs = std::filesystem;

using DrawDispatchTest = DisplayTest;

TEST_F(DrawDispatchTest, TheWorldDrawDeclinesAndDrawsNothing)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    RecordingSink sink;
    CadhostWorldDraw world(sink, db.get());
    ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
    // Returns false and records nothing, so all visible graphics come from the viewport draw.
    EXPECT_FALSE(pipe->worldDraw(&world));
    EXPECT_TRUE(sink.calls().empty());
    // The test also requires bit 64 in the flags that setAttributes returns.
    EXPECT_EQ(pipe->setAttributes(nullptr) & 64u, 64u);
}

TEST_F(DrawDispatchTest, CentreLineTubeAndLabelsByDisplayMode)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0);
    struct Case {
        int mode;
        size_t polylines, shells, texts;
    } cases[] = {{1, 1, 1, 2}, {2, 1, 1, 2}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        pipeDisplaySettings().pipeMode = c.mode;
        std::vector<RecordedCall> calls = draw();
        EXPECT_EQ(ofKind(calls, RecordedCall::kPolyline).size(), c.polylines) << c.mode;
        EXPECT_EQ(ofKind(calls, RecordedCall::kShell).size(), c.shells) << c.mode;
        EXPECT_EQ(ofKind(calls, RecordedCall::kText).size(), c.texts) << c.mode;
    }
    // The hydraulic error is set to the pipe's own id, and the centre line then becomes colour 1
    // with marker 2.
    change(id, [&](ziruzUvod& p) { p.setHydErr(id); });
    std::vector<RecordedCall> lines = ofKind(draw(), RecordedCall::kPolyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, 1) << "a pipe with a hydraulic error is red";
    EXPECT_EQ(lines[0].marker, 2);
}

TEST_F(DrawDispatchTest, GlobalDiametersInModeTwo)
{
    pipeDisplaySettings().pipeMode = 2;
    pipeDisplaySettings().GlobalLines = L"3";
    // The expected radius of 5 shows that only the leading number of "5abc" counts.
    pipeDisplaySettings().GlobalMains = L"5abc";
    addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0, kLineKind2);
    addPipe(AcGePoint3d(0, 50, 0), AcGePoint3d(10, 50, 0), 2.0, kLineKind1);
    AcDbObjectId other = addPipe(AcGePoint3d(0, 90, 0), AcGePoint3d(10, 90, 0), 2.0, kLineKind3);
    std::vector<RecordedCall> shells = ofKind(draw(), RecordedCall::kShell);
    ASSERT_EQ(shells.size(), 3u);
    double expected[] = {3.0, 5.0, 1.0};  // the setting itself, not half; other kinds half the diameter
    for (int i = 0; i < 3; ++i) {
        const AcGePoint3d& p = shells[static_cast<size_t>(i)].points[0];
        // Pipes run along x, so the distance of a tube point from the axis is the hypotenuse of
        // its y offset and z.
        EXPECT_NEAR(std::hypot(p.y - (i == 0 ? 0 : i == 1 ? 50 : 90), p.z), expected[i], 1e-9) << i;
    }
    // Save-as graphics give other kinds half their outside diameter, which a size table sets
    // apart from the nominal one: 2.375 for a 2-inch pipe.
    platform_test::TemporaryPrefix prefix;
    // The table file is written under the temporary prefix, and the reset makes the next draw load
    // it. The second reset keeps it from later tests.
    prefix.write(sizes_test::kTableFile, sizes_test::installedTableFile());
    resetSizeTableForTests();
    std::vector<RecordedCall> saved = ofKind(saveAs(other), RecordedCall::kShell);
    resetSizeTableForTests();
    ASSERT_EQ(saved.size(), 1u);
    // Half of the table's outside diameter: 2.375 / 2 = 1.1875, not the nominal 1.0.
    EXPECT_NEAR(std::hypot(saved[0].points[0].y - 90, saved[0].points[0].z), 2.375 / 2, 1e-9);
}

TEST_F(DrawDispatchTest, InfoModeDrawsOnlyPipesThatShowTheirInformation)
{
    AcDbObjectId hidden = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbObjectId shown = addPipe(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
    change(shown, [](ziruzUvod& p) { p.setShowDispInfo(1); });
    // Both spellings turn info mode on, so the comparison ignores case.
    for (const wchar_t* mode : {L"True", L"tRUE"}) {
        pipeDisplaySettings().showInfoMode = mode;
        for (const RecordedCall& c : draw())
            EXPECT_EQ(c.entityId, shown);
        EXPECT_TRUE(saveAs(hidden).empty());
        EXPECT_FALSE(saveAs(shown).empty());
    }
    pipeDisplaySettings().showInfoMode = L"False";
    // With info mode off, a pipe without display information draws again.
    EXPECT_FALSE(saveAs(hidden).empty());
}

TEST_F(DrawDispatchTest, TheProjectCanHideKindSixPipes)
{
    // A per-process directory, so concurrent test runs do not share the project file.
    fs::path prefix = fs::temp_directory_path() / ("cadhost-fsc-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "drive_c/krv/temp");
    // The draw reads project variables from this file below the prefix once CADHOST_PREFIX points
    // there. FSC_INVISIBLE:1 hides kind-six pipes, and other keys are ignored.
    std::ofstream(prefix / "drive_c/krv/temp/VuzaroraGlobalProjectVars.ini") << "OTHER:2\nFSC_INVISIBLE:1\n";
    setenv("CADHOST_PREFIX", prefix.c_str(), 1);
    AcDbObjectId six = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0, kLineKind6);
    AcDbObjectId two = addPipe(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0), 2.0, kLineKind2);
    testing::internal::CaptureStdout();  // the install drive falls back to C with a message
    std::vector<RecordedCall> calls = draw();
    testing::internal::GetCapturedStdout();
    for (const RecordedCall& c : calls)
        EXPECT_EQ(c.entityId, two);
    // Rewriting the file between draws shows that each draw reads it afresh.
    std::ofstream(prefix / "drive_c/krv/temp/VuzaroraGlobalProjectVars.ini") << "FSC_INVISIBLE:0\n";
    testing::internal::CaptureStdout();
    calls = draw();
    testing::internal::GetCapturedStdout();
    bool sixDrawn = false;
    for (const RecordedCall& c : calls)
        sixDrawn |= c.entityId == six;
    EXPECT_TRUE(sixDrawn);
    // Removed at the end so later tests see no project file.
    unsetenv("CADHOST_PREFIX");
    fs::remove_all(prefix);
}

TEST_F(DrawDispatchTest, NearVerticalRisersShowTheirSymbolOnlyInPlan)
{
    struct Case {
        double dx, dy;
        isrnE kind;
        bool symbol;
    } cases[] = {{0.5, 1.0, kRiserNipple, true}, {1.01, 0, kRiserNipple, false}, {0, 0, kPlainPipe, false},
                 {0, 0, static_cast<isrnE>(4), false}, {0, 0, kTwinUpNipple, true}};
    for (const Case& c : cases) {
        // Each case needs a fresh database, so the fixture's setup and teardown run per case.
        SetUp();
        AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(c.dx, c.dy, 40));
        change(id, [&](ziruzUvod& p) { p.setIsRN(c.kind); });
        CommandLineCapture quiet;
        std::vector<RecordedCall> calls = draw(ViewSpec::plan());
        // The symbol shows as circles with no tube.
        bool symbol = ofKind(calls, RecordedCall::kShell).empty() && !ofKind(calls, RecordedCall::kCircle).empty();
        EXPECT_EQ(symbol, c.symbol) << c.dx << "," << c.dy << " kind " << c.kind;
        // Outside plan, every kind draws a tube.
        EXPECT_FALSE(ofKind(draw(ViewSpec::front()), RecordedCall::kShell).empty()) << "a tube in other views";
        TearDown();
    }
}

TEST_F(DrawDispatchTest, ThePlanViewFlagFollowsTheLastViewport)
{
    addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    draw(ViewSpec::plan());
    EXPECT_TRUE(planViewFlag());
    // A direction 1e-12 off vertical still counts as plan.
    draw(ViewSpec{AcGeVector3d(1e-12, 0, 1)});
    EXPECT_TRUE(planViewFlag()) << "parallel within the host's vector tolerance";
    draw(ViewSpec{AcGeVector3d(0.005, 0, 1)});
    EXPECT_FALSE(planViewFlag()) << "the point tolerance of 0.01 does not widen the vector test";
    draw(ViewSpec::isometric());
    EXPECT_FALSE(planViewFlag());
    RecordingSink sink;
    // Two viewports in one regeneration: the flag ends set because plan drew last.
    cadhostRegen(db.get(), {ViewSpec::isometric(), ViewSpec::plan()}, sink);
    EXPECT_TRUE(planViewFlag()) << "the viewport that drew last decides";
}
