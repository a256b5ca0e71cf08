/*
 * Checks a pipe's curve queries: the values it gives for parameters, distances, closure and
 * splits, where its closest points land with or without extension or a view direction, and extend,
 * which moves one end along the pipe's line.
 */
#include "pipe_fixture.h"

using CurveQueriesTest = PipeTest;

TEST_F(CurveQueriesTest, FixedAnswersWhateverThePipe)
{
    ziruzUvod p;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0), 1.0, kLineKind2, L"");
    double param = 0;
    EXPECT_EQ(p.getEndParam(param), Acad::eOk);
    // The pipe from (0,0,0) to (3,4,0) is 5 long, yet the end parameter is 10, so these answers do
    // not follow the geometry.
    EXPECT_EQ(param, 10.0);
    // -2 lies before any start, and the distance still comes back 10 with eOk.
    for (double at : {0.0, 5.0, 10.0, -2.0}) {
        double dist = 0;
        EXPECT_EQ(p.getDistAtParam(at, dist), Acad::eOk);
        EXPECT_EQ(dist, 10.0) << at;
    }
    EXPECT_TRUE(p.isClosed());
    AcGePoint3d s, e;
    p.getStartPoint(s);
    p.getEndPoint(e);
    EXPECT_TRUE(e.isEqualTo(AcGePoint3d(3, 4, 0)));
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(p.getSplitCurves(AcGeDoubleArray(), pieces), Acad::eOk);
    EXPECT_EQ(p.getSplitCurves(AcGePoint3dArray(), pieces), Acad::eOk);
    // Both overloads return eOk and leave the output array empty.
    EXPECT_TRUE(pieces.isEmpty());
    double start = 0;
    EXPECT_EQ(p.getStartParam(start), Acad::eNotImplemented) << "left to the curve defaults";
}

TEST_F(CurveQueriesTest, ClosestPointsStayOnThePipe)
{
    ziruzUvod p;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, kLineKind2, L"");
    AcGePoint3d onCurve;
    for (bool extend : {false, true}) {
        // With extension on or off, a point past the end gives the end (10,0,0), so this query
        // never extends the pipe.
        p.getClosestPointTo(AcGePoint3d(15, 0, 0), onCurve, extend);
        EXPECT_TRUE(onCurve.isEqualTo(AcGePoint3d(10, 0, 0)));
    }
    p.getClosestPointTo(AcGePoint3d(4, 7, 0), onCurve);
    EXPECT_TRUE(onCurve.isEqualTo(AcGePoint3d(4, 0, 0)));
    p.getClosestPointTo(AcGePoint3d(4, 7, 5), AcGeVector3d(0, 0, 1), onCurve);
    EXPECT_TRUE(onCurve.isEqualTo(AcGePoint3d(4, 0, 0)));
}

TEST_F(CurveQueriesTest, ExtendMovesOneEndAlongTheLineOnly)
{
    ziruzUvod p;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1.0, kLineKind2, L"");
    EXPECT_EQ(p.extend(true, AcGePoint3d(-5, 0, 0)), Acad::eOk);
    EXPECT_TRUE(p.getStartPoint().isEqualTo(AcGePoint3d(-5, 0, 0)));
    EXPECT_TRUE(p.getEndPoint().isEqualTo(AcGePoint3d(10, 0, 0)));
    // Only the start point moves: the stored length stays 10 and the midpoint stays at (5,0,0)
    // instead of becoming (2.5,0,0).
    EXPECT_EQ(p.getLength(), 10.0) << "nothing else follows";
    EXPECT_TRUE(p.getMidPoint().isEqualTo(AcGePoint3d(5, 0, 0)));
    EXPECT_EQ(p.extend(false, AcGePoint3d(4, 0, 0)), Acad::eOk) << "shortening is allowed";
    // (20,1,0) lies off the pipe's line, so the extend is refused and the end keeps the 4 set just
    // before.
    EXPECT_EQ(p.extend(false, AcGePoint3d(20, 1, 0)), Acad::eInvalidInput);
    EXPECT_TRUE(p.getEndPoint().isEqualTo(AcGePoint3d(4, 0, 0)));
}
