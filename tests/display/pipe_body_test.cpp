/*
 * Tests the tube shell a pipe draws. It has twelve four-sided faces between two rings placed at
 * the cut-backs, and cut-backs longer than the pipe are reset to zero and stored. A zero radius
 * collapses the rings onto the axis, and the viewport and save-as paths produce the same shell.
 */
#include <cmath>

#include "display_fixture.h"

using PipeBodyTest = DisplayTest;

TEST_F(PipeBodyTest, TwelveFacesOfFourVerticesAroundTheCutBackAxis)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0);
    change(id, [](ziruzUvod& p) {
        p.setSpCutBack(2);
        p.setEpCutBack(3);
    });
    std::vector<RecordedCall> shells = ofKind(draw(), RecordedCall::kShell);
    ASSERT_EQ(shells.size(), 1u);
    const RecordedCall& shell = shells[0];
    ASSERT_EQ(shell.points.size(), 48u);
    // Each face takes five entries, a count of 4 and four point indices, so 12 × 5 = 60.
    ASSERT_EQ(shell.faceList.size(), 60u);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(shell.faceList[5 * k], 4);
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(shell.faceList[5 * k + j], 4 * k + j - 1);
    }
    // Without a size table file the outside diameter is the nominal one: radius 1.0; the rings
    // sit at x = 2 and x = 7.
    // The quarter turn is the stored 1.5707963, so ring points sit a few 1e-8 off the exact plane.
    double radius = 1.0;
    // The angle tolerance covers the stored quarter turn being a little off π/2.
    const double stored = 1e-7;
    for (int k = 0; k < 12; ++k) {
        const AcGePoint3d& near = shell.points[4 * k];
        const AcGePoint3d& far = shell.points[4 * k + 1];
        EXPECT_NEAR(near.x, 2.0, stored);
        // The far ring sits at 10 − 3 = 7, the length minus the end cut-back.
        EXPECT_NEAR(far.x, 7.0, stored);
        EXPECT_NEAR(std::hypot(near.y, near.z), radius, stored);
        // The last point of each face equals the first of the next, and face 11 closes onto face
        // 0.
        EXPECT_TRUE(shell.points[4 * k + 3].isEqualTo(shell.points[4 * ((k + 1) % 12)])) << "faces share ring points";
    }
    EXPECT_EQ(shell.edgeColors.size(), 48u);
    EXPECT_EQ(shell.faceColors.size(), 12u);
    // One colour per point and one per face; the face colours are the shell's colour.
    EXPECT_EQ(shell.faceColors[0], static_cast<short>(shell.color));
}

TEST_F(PipeBodyTest, CutBacksThatDoNotFitAreResetForGood)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0);
    change(id, [](ziruzUvod& p) {
        p.setSpCutBack(6);
        p.setEpCutBack(5);
    });
    std::vector<RecordedCall> shells = ofKind(draw(), RecordedCall::kShell);
    ASSERT_EQ(shells.size(), 1u);
    // Cut-backs of 6 + 5 = 11 exceed the length of 10, so the rings sit at the pipe ends.
    EXPECT_NEAR(shells[0].points[0].x, 0.0, 1e-7);
    EXPECT_NEAR(shells[0].points[1].x, 10.0, 1e-7);
    ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
    // Reading after the draw shows the reset was written to the pipe, not only applied while
    // drawing.
    EXPECT_EQ(pipe->getSpCutBack(), 0.0);
    EXPECT_EQ(pipe->getEpCutBack(), 0.0);
    // Closed before change opens the pipe for write.
    pipe.close();
    change(id, [](ziruzUvod& p) {
        p.setSpCutBack(4);
        p.setEpCutBack(6);
    });
    draw();
    ScopedOpen<ziruzUvod> exact(id, AcDb::kForRead);
    // 4 + 6 = 10 equals the length and is kept.
    EXPECT_EQ(exact->getSpCutBack(), 4.0) << "cut-backs that add up to the length exactly fit";
}

TEST_F(PipeBodyTest, AZeroRadiusCollapsesTheRingsOntoTheAxis)
{
    pipeDisplaySettings().pipeMode = 2;
    pipeDisplaySettings().GlobalLines = L"0";
    addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0);
    std::vector<RecordedCall> shells = ofKind(draw(), RecordedCall::kShell);
    // The shell is handed over with all ring points on the axis.
    ASSERT_EQ(shells.size(), 1u) << "the shell is still handed over";
    EXPECT_TRUE(shells[0].points[0].isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(shells[0].points[1].isEqualTo(AcGePoint3d(10, 0, 0)));
}

TEST_F(PipeBodyTest, ViewportAndSaveAsDrawTheSameShell)
{
    // An oblique pipe with a non-integer diameter, so the comparison covers general ring geometry.
    AcDbObjectId id = addPipe(AcGePoint3d(1, 2, 3), AcGePoint3d(20, 5, 9), 1.25);
    std::vector<RecordedCall> viewport = ofKind(draw(), RecordedCall::kShell);
    std::vector<RecordedCall> saved = ofKind(saveAs(id), RecordedCall::kShell);
    ASSERT_EQ(viewport.size(), 1u);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(viewport[0].faceList, saved[0].faceList);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_TRUE(viewport[0].points[i].isEqualTo(saved[0].points[i])) << i;
}
