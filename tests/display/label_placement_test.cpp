/*
 * Tests where a pipe's label anchors land. Labels flip for directions pointing left or down beyond
 * a few degrees from vertical. Anchors sit beside the midpoint on either side, and the diameter
 * offset depends on the display mode and the pipe kind. Anchors are measured from the stored
 * midpoint.
 */
#include <cmath>

#include "display/reading_direction.h"
#include "pipe_fixture.h"

namespace {
// Degrees to radians, used to tilt the test directions a few degrees off vertical.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

class LabelPlacementTest : public PipeTest {
protected:
    void SetUp() override
    {
        PipeTest::SetUp();
        db->setUserr2(1.0);  // spacing unit 9
    }
    // Label anchors are expected to lie in the z = 0 plane.
    void expectNear(const AcGePoint3d& actual, double x, double y, const char* what)
    {
        EXPECT_NEAR(actual.x, x, 1e-9) << what;
        EXPECT_NEAR(actual.y, y, 1e-9) << what;
        EXPECT_NEAR(actual.z, 0.0, 1e-9) << what;
    }
};
}  // namespace

TEST_F(LabelPlacementTest, ReadingDirection)
{
    // The flip boundary lies between 4 and 6 degrees on either side of vertical: tilted left past
    // it reads backwards going up, and tilted right past it reads forwards going down.
    struct Case {
        double ax, ay, bx, by;
        bool backwards;
        const char* what;
    } cases[] = {
        {0, 0, 10, 0, false, "right"},
        {0, 0, 10, 5, false, "right and up"},
        {0, 0, 0, 10, false, "straight up"},
        {0, 0, -std::sin(4 * kDeg), std::cos(4 * kDeg), false, "up, 4 degrees left"},
        {0, 0, -std::sin(6 * kDeg), std::cos(6 * kDeg), true, "up, 6 degrees left"},
        {0, 0, -10, 0, true, "left"},
        {0, 0, -10, -3, true, "left and down"},
        {0, 10, 0, 0, true, "straight down"},
        {0, 0, std::sin(4 * kDeg), -std::cos(4 * kDeg), true, "down, 4 degrees right"},
        {0, 0, std::sin(6 * kDeg), -std::cos(6 * kDeg), false, "down, 6 degrees right"},
        {1, 1, 1, 1, false, "a point"},
    };
    // A zero-length pipe counts as running forwards.
    for (const Case& c : cases)
        EXPECT_EQ(labelRunsBackwards(AcGePoint3d(c.ax, c.ay, 0), AcGePoint3d(c.bx, c.by, 0)), c.backwards) << c.what;
}

TEST_F(LabelPlacementTest, AnchorsBesideTheMidpointClearOfThePipe)
{
    ziruzUvod p;
    // The arguments are start, end, nominal diameter, line kind and text.
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0, kLineKind2, L"");
    // pipeMode 1: offset r = 1 (half the nominal diameter); h = 9; a = h/3 + r = 4.
    expectNear(p.getStrDiamLoc(), 5, 4, "diameter");
    expectNear(p.getTextLoc(), 5, 22, "general text");
    // The far side is the near side turned by 3.14 rad, not by pi.
    expectNear(p.getStrLengthLoc(), 5 - 11.8 * std::sin(3.14), 11.8 * std::cos(3.14), "length");

    ziruzUvod reversed;
    reversed.set(AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0, 0), 2.0, kLineKind2, L"");
    // Reversing the end points leaves both anchors where they were.
    EXPECT_TRUE(reversed.getStrDiamLoc().isEqualTo(p.getStrDiamLoc()));
    EXPECT_TRUE(reversed.getStrLengthLoc().isEqualTo(p.getStrLengthLoc()));
}

TEST_F(LabelPlacementTest, TheDisplayModeDecidesTheOffsetFromThePipeSurface)
{
    PipeDisplaySettings& settings = pipeDisplaySettings();
    settings.GlobalLines = L"4";
    settings.GlobalMains = L"10";
    struct Case {
        int mode;
        Line_MainE kind;
        double diameterOffset;
    } cases[] = {{0, kLineKind2, 3.0}, {1, kLineKind2, 4.0}, {2, kLineKind1, 8.0}, {2, kLineKind2, 5.0}, {2, kLineKind6, 5.0}};
    for (const Case& c : cases) {
        settings.pipeMode = c.mode;
        ziruzUvod p;
        p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0, c.kind, L"");
        expectNear(p.getStrDiamLoc(), 5, c.diameterOffset, "mode");
    }
}

TEST_F(LabelPlacementTest, AnchorsAreMeasuredFromTheStoredMidpoint)
{
    ziruzUvod p;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 0.0, kLineKind2, L"");
    // The stored midpoint differs from the geometric one (5, 0), and anchors follow the stored
    // one.
    p.setMidPoint(AcGePoint3d(100, 100, 0));
    db->setUserr2(0.0);
    p.setDefaultTextPos();
    // Zero spacing and zero diameter leave the diameter anchor on the midpoint itself.
    expectNear(p.getStrDiamLoc(), 100, 100, "no spacing, no diameter");
    AcGePoint3d riserText = p.getRNTextLoc();
    // 24 · cos 45° is about 16.97, far from the midpoint's x of 100, so setDefaultTextPos leaves
    // the riser text anchor elsewhere.
    EXPECT_NEAR(riserText.x, 24 * std::cos(45 * kDeg), 1e-8) << "the riser text anchor is not placed here";
}
