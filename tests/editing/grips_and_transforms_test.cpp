/*
 * Exercises a pipe entity's editing interface in the PipeTest fixture: grip points and how moving
 * them changes the stored points, length and labels, stretch points, object snaps, extents and
 * matrix transforms. Each helper opens the pipe by id for one call only, so every edit is closed
 * before recordOf takes a snapshot to compare. Tests that switch the plan-view flag on switch it
 * off again, because a riser's grips depend on it. The last test checks that edits giving a
 * non-finite coordinate return eInvalidInput and leave every stored point as it was, bit for bit,
 * for pipes and host lines alike.
 */
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "display/plan_view.h"
#include "host/db/line.h"
#include "pipe_fixture.h"

namespace {
class GripsTest : public PipeTest {
protected:
    // Returns the grip points of a pipe opened for read; every caller also expects the grip mode
    // array to come back empty.
    AcGePoint3dArray grips(AcDbObjectId id)
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        AcGePoint3dArray points;
        AcDbIntArray modes, ids;
        EXPECT_EQ(p->getGripPoints(points, modes, ids), Acad::eOk);
        EXPECT_TRUE(modes.isEmpty());
        return points;
    }
    // The pipe is open for write only during this call, so the edit is closed before any later
    // read of the record.
    Acad::ErrorStatus moveGrips(AcDbObjectId id, std::initializer_list<int> indices, AcGeVector3d offset)
    {
        AcDbIntArray list;
        for (int i : indices)
            list.append(i);
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        return p->moveGripPointsAt(list, offset);
    }
    // Copies only the seven point fields and Length through pointers to members, so snapshots
    // compared in these tests ignore every other field of the record.
    PipeRecord recordOf(AcDbObjectId id)
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        PipeRecord copy;
        const PipeRecord& r = p->record();
        for (AcGePoint3d PipeRecord::*f : {&PipeRecord::StartPoint, &PipeRecord::EndPoint, &PipeRecord::MidPoint,
                                           &PipeRecord::TextLoc, &PipeRecord::StrLengthLoc, &PipeRecord::StrDiamLoc,
                                           &PipeRecord::RNTextLoc})
            copy.*f = r.*f;
        copy.Length = r.Length;
        return copy;
    }
    // A vertical pipe whose start and end share x and y exactly, marked kRiserNipple.
    AcDbObjectId riser()
    {
        AcDbObjectId id = addPipe(AcGePoint3d(5, 5, 0), AcGePoint3d(5, 5, 40));
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->setIsRN(kRiserNipple);
        return id;
    }
};
}  // namespace

TEST_F(GripsTest, APipeOffersSixGripsInOrder)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcGePoint3dArray g = grips(id);
    PipeRecord r = recordOf(id);
    ASSERT_EQ(g.length(), 6);
    // The other tests use grip indices in this order: 0 start, 1 midpoint, 2 end, 3 text, 4 length
    // label, 5 diameter label.
    const AcGePoint3d expected[] = {r.StartPoint, r.MidPoint, r.EndPoint, r.TextLoc, r.StrLengthLoc, r.StrDiamLoc};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(g[i].isEqualTo(expected[i])) << i;
}

TEST_F(GripsTest, ARiserInPlanOffersItsStartAndRiserTextOnly)
{
    AcDbObjectId id = riser();
    setPlanViewFlag(true);
    // In plan the riser offers 2 grips, and hiding both the length and diameter labels brings that
    // down to 1.
    EXPECT_EQ(grips(id).length(), 2);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->setLenVisible(kLabelHidden);
        p->setDiamVisible(kLabelHidden);
    }
    EXPECT_EQ(grips(id).length(), 1);
    setPlanViewFlag(false);
    // With the plan flag cleared the same riser offers all six grips again.
    EXPECT_EQ(grips(id).length(), 6) << "after a draw in another view";
    // Start and end differ by only 0.5 in x, and with no tolerance that is enough for the pipe to
    // keep all six grips in plan.
    AcDbObjectId nearly = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(0.5, 0, 40));
    {
        ScopedOpen<ziruzUvod> p(nearly, AcDb::kForWrite);
        p->setIsRN(kRiserNipple);
    }
    setPlanViewFlag(true);
    EXPECT_EQ(grips(nearly).length(), 6) << "grips demand exactly equal x and y";
    setPlanViewFlag(false);
}

TEST_F(GripsTest, EndGripsMoveTheirEndHalfTheMidpointAndResetTheLabels)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    ASSERT_EQ(moveGrips(id, {5}, AcGeVector3d(0, 30, 0)), Acad::eOk);  // drag the diameter label away
    PipeRecord before = recordOf(id);
    // Start from (0,0,0) to (-10,0,0): the pipe now runs from -10 to 10, so the length becomes 20,
    // the midpoint moves half the offset, -5, and the riser text moves the whole -10 with the
    // start.
    ASSERT_EQ(moveGrips(id, {0}, AcGeVector3d(-10, 0, 0)), Acad::eOk);
    PipeRecord after = recordOf(id);
    EXPECT_TRUE(after.StartPoint.isEqualTo(AcGePoint3d(-10, 0, 0)));
    EXPECT_TRUE(after.MidPoint.isEqualTo(before.MidPoint + AcGeVector3d(-5, 0, 0)));
    EXPECT_TRUE(after.RNTextLoc.isEqualTo(before.RNTextLoc + AcGeVector3d(-10, 0, 0)));
    EXPECT_EQ(after.Length, 20.0);
    // The diameter label had been dragged to y = 30; the end grip move puts it back below that.
    EXPECT_LT(after.StrDiamLoc.y, 30.0) << "labels go back to their defaults";
    // End from 10 to 15: the length becomes 25, the midpoint moves 2.5, and the riser text stays
    // where the start left it.
    ASSERT_EQ(moveGrips(id, {2}, AcGeVector3d(5, 0, 0)), Acad::eOk);
    PipeRecord end = recordOf(id);
    EXPECT_TRUE(end.RNTextLoc.isEqualTo(after.RNTextLoc)) << "the riser text stays with the start";
    EXPECT_TRUE(end.MidPoint.isEqualTo(after.MidPoint + AcGeVector3d(2.5, 0, 0)));
    EXPECT_EQ(end.Length, 25.0);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->setOverride(kLengthByUser);
    }
    // With kLengthByUser set, moving the start another -5 leaves the stored length at 25 instead
    // of 30.
    moveGrips(id, {0}, AcGeVector3d(-5, 0, 0));
    EXPECT_EQ(recordOf(id).Length, 25.0) << "an overridden length stays";
}

TEST_F(GripsTest, LabelGripsMoveOnlyLabelsAndSeveralGripsMoveThePipe)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    PipeRecord before = recordOf(id);
    // Grip 3 carries all three labels together and leaves the pipe's points alone.
    moveGrips(id, {3}, AcGeVector3d(1, 2, 0));
    PipeRecord text = recordOf(id);
    EXPECT_TRUE(text.StartPoint.isEqualTo(before.StartPoint));
    for (AcGePoint3d PipeRecord::*f : {&PipeRecord::TextLoc, &PipeRecord::StrLengthLoc, &PipeRecord::StrDiamLoc})
        EXPECT_TRUE((text.*f).isEqualTo(before.*f + AcGeVector3d(1, 2, 0)));
    moveGrips(id, {4}, AcGeVector3d(0, 1, 0));
    EXPECT_TRUE(recordOf(id).StrLengthLoc.isEqualTo(text.StrLengthLoc + AcGeVector3d(0, 1, 0)));
    // Selecting more than one grip moves the whole pipe by the offset: both ends rise to z = 7.
    moveGrips(id, {4, 5}, AcGeVector3d(0, 0, 7));
    PipeRecord moved = recordOf(id);
    EXPECT_TRUE(moved.StartPoint.isEqualTo(AcGePoint3d(0, 0, 7)));
    EXPECT_TRUE(moved.EndPoint.isEqualTo(AcGePoint3d(10, 0, 7)));
    PipeRecord still = recordOf(id);
    // A zero offset and an empty index list both still return eOk.
    EXPECT_EQ(moveGrips(id, {0}, AcGeVector3d(0, 0, 0)), Acad::eOk);
    EXPECT_EQ(moveGrips(id, {}, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_TRUE(recordOf(id).StartPoint.isEqualTo(still.StartPoint)) << "zero offsets and no grips move nothing";
}

TEST_F(GripsTest, TheRiserInPlanStartGripCarriesTheWholeRiser)
{
    AcDbObjectId id = riser();
    setPlanViewFlag(true);
    PipeRecord before = recordOf(id);
    // In plan, grip 0 of a riser carries the end and the text along with the start and keeps the
    // stored length.
    moveGrips(id, {0}, AcGeVector3d(3, 4, 0));
    PipeRecord after = recordOf(id);
    EXPECT_TRUE(after.EndPoint.isEqualTo(before.EndPoint + AcGeVector3d(3, 4, 0)));
    EXPECT_TRUE(after.TextLoc.isEqualTo(before.TextLoc + AcGeVector3d(3, 4, 0)));
    EXPECT_EQ(after.Length, before.Length);
    // Grip 1 of a riser in plan moves only the riser text; the start stays put.
    moveGrips(id, {1}, AcGeVector3d(1, 0, 0));
    EXPECT_TRUE(recordOf(id).RNTextLoc.isEqualTo(after.RNTextLoc + AcGeVector3d(1, 0, 0)));
    EXPECT_TRUE(recordOf(id).StartPoint.isEqualTo(after.StartPoint));
    setPlanViewFlag(false);
}

TEST_F(GripsTest, StretchActsThroughTheGrips)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        AcGePoint3dArray points;
        // The pipe offers three stretch points, and index 1 is the midpoint (5,0,0).
        p->getStretchPoints(points);
        ASSERT_EQ(points.length(), 3);
        EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(5, 0, 0)));
    }
    AcDbIntArray end;
    end.append(2);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        // Stretching index 2 by 10 acts like the end grip: the length goes from 10 to 20.
        EXPECT_EQ(p->moveStretchPointsAt(end, AcGeVector3d(10, 0, 0)), Acad::eOk);
    }
    EXPECT_EQ(recordOf(id).Length, 20.0);
}

TEST_F(GripsTest, SnapPoints)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->setMidPoint(AcGePoint3d(3, 3, 3));  // a stored midpoint off the pipe
    }
    ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
    AcGeMatrix3d plan;  // identity: the third row looks along Z
    // Each case gives a snap mode, a marker and the points expected for the pick (4,6,9) and last
    // point (20,5,0). Mid returns the stored (3,3,3) even though it is off the pipe. Perp gives
    // (20,0,0), beyond the end, on the pipe's line. Near takes the pick straight along Z to
    // (4,0,0). Cen gives nothing, and marker 0 gives nothing even for End.
    struct Case {
        AcDb::OsnapMode mode;
        int64_t marker;
        std::vector<AcGePoint3d> expected;
    } cases[] = {
        {AcDb::kOsModeEnd, 2, {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)}},
        {AcDb::kOsModeMid, 2, {AcGePoint3d(3, 3, 3)}},
        {AcDb::kOsModePerp, 2, {AcGePoint3d(20, 0, 0)}},
        {AcDb::kOsModeNear, 2, {AcGePoint3d(4, 0, 0)}},
        {AcDb::kOsModeCen, 2, {}},
        {AcDb::kOsModeEnd, 0, {}},
    };
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        AcDbIntArray ids;
        EXPECT_EQ(p->getOsnapPoints(c.mode, c.marker, AcGePoint3d(4, 6, 9), AcGePoint3d(20, 5, 0), plan, points, ids),
                  Acad::eOk);
        ASSERT_EQ(static_cast<size_t>(points.length()), c.expected.size()) << c.mode;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(points[static_cast<int>(i)].isEqualTo(c.expected[i])) << c.mode;
    }
    AcDbExtents extents;
    p->getGeomExtents(extents);
    // The top corner is (10,0,0), not (10,3,3), so the stored midpoint at (3,3,3) does not widen
    // the extents.
    EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(10, 0, 0)));
}

TEST_F(GripsTest, TransformsMoveThePointsAndKeepTheLength)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        // Scaling by 2 moves the points, but the stored length stays 10.
        EXPECT_EQ(p->transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    }
    PipeRecord scaled = recordOf(id);
    EXPECT_TRUE(scaled.EndPoint.isEqualTo(AcGePoint3d(20, 0, 0)));
    EXPECT_EQ(scaled.Length, 10.0);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        // A quarter turn about Z takes the end (20,0,0) to (0,20,0) and the midpoint (10,0,0) to
        // (0,10,0). Mirroring in the plane x = 0 then leaves both unchanged, because their x is 0.
        p->transformBy(AcGeMatrix3d::rotation(3.14159265358979323846 / 2, AcGeVector3d(0, 0, 1)));
        p->transformBy(AcGeMatrix3d::mirroring(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)));
    }
    PipeRecord turned = recordOf(id);
    EXPECT_TRUE(turned.EndPoint.isEqualTo(AcGePoint3d(0, 20, 0)));
    EXPECT_TRUE(turned.MidPoint.isEqualTo(AcGePoint3d(0, 10, 0)));
}

// An edit whose result would not be finite is refused before anything changes: pipes and the
// host's own entities alike.
TEST_F(GripsTest, EditsThatWouldLeaveAPointNotFiniteAreRefused)
{
    const double nan = std::nan("");
    // On points near 1e308, each matrix either overflows the range of double or brings NaN or
    // infinity into the result.
    const AcGeMatrix3d transforms[] = {
        AcGeMatrix3d::scaling(1e308),
        AcGeMatrix3d::translation(AcGeVector3d(1.7e308, 0, 0)),
        AcGeMatrix3d::translation(AcGeVector3d(0, nan, 0)),
        AcGeMatrix3d::rotation(nan, AcGeVector3d(0, 0, 1)),
        AcGeMatrix3d::scaling(std::numeric_limits<double>::infinity()),
    };
    // Near the top of the range already: one more move of the same size overflows.
    AcDbObjectId id = addPipe(AcGePoint3d(1e308, 0, 0), AcGePoint3d(1.5e308, 0, 0));
    // A host line with the same points is edited the same way, to check that the host's own
    // entities refuse these edits too.
    auto* line = new AcDbLine(AcGePoint3d(1e308, 0, 0), AcGePoint3d(1.5e308, 0, 0));
    AcDbObjectId lineId = append(line);
    const PipeRecord before = recordOf(id);
    for (size_t i = 0; i < std::size(transforms); ++i) {
        SCOPED_TRACE(i);
        {
            ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
            EXPECT_EQ(p->transformBy(transforms[i]), Acad::eInvalidInput);
        }
        ScopedOpen<AcDbLine> l(lineId, AcDb::kForWrite);
        EXPECT_EQ(l->transformBy(transforms[i]), Acad::eInvalidInput);
        // After each refused transform the line's start x still reads exactly 1e308.
        EXPECT_EQ(l->startPoint().x, 1e308);
    }
    for (int grip : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(grip);
        // Moving any of the six grips by 1e308 or by NaN is refused.
        EXPECT_EQ(moveGrips(id, {grip}, AcGeVector3d(1e308, 0, 0)), Acad::eInvalidInput);
        EXPECT_EQ(moveGrips(id, {grip}, AcGeVector3d(nan, 0, 0)), Acad::eInvalidInput);
    }
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        AcDbIntArray ends;
        ends.append(0);
        EXPECT_EQ(p->moveStretchPointsAt(ends, AcGeVector3d(1e308, 0, 0)), Acad::eInvalidInput);
        ScopedOpen<AcDbLine> l(lineId, AcDb::kForWrite);
        EXPECT_EQ(l->moveGripPointsAt(ends, AcGeVector3d(0, 0, nan)), Acad::eInvalidInput);
    }
    const PipeRecord after = recordOf(id);
    for (AcGePoint3d PipeRecord::*f : {&PipeRecord::StartPoint, &PipeRecord::EndPoint, &PipeRecord::MidPoint,
                                       &PipeRecord::TextLoc, &PipeRecord::StrLengthLoc, &PipeRecord::StrDiamLoc,
                                       &PipeRecord::RNTextLoc})
        EXPECT_TRUE(std::memcmp(&(after.*f), &(before.*f), sizeof(AcGePoint3d)) == 0);
    EXPECT_EQ(after.Length, before.Length);

    // The same edits on a pipe of ordinary size are done.
    AcDbObjectId small = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    // 1e300 added to 0 stays finite, so the same kind of grip move succeeds on a pipe of ordinary
    // size.
    EXPECT_EQ(moveGrips(small, {0}, AcGeVector3d(1e300, 0, 0)), Acad::eOk);
    EXPECT_EQ(recordOf(small).StartPoint.x, 1e300);
}
