#include "display/plan_view.h"
#include "pipe_fixture.h"

namespace {
class GripsTest : public PipeTest {
protected:
    AcGePoint3dArray grips(AcDbObjectId id)
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        AcGePoint3dArray points;
        AcDbIntArray modes, ids;
        EXPECT_EQ(p->getGripPoints(points, modes, ids), Acad::eOk);
        EXPECT_TRUE(modes.isEmpty());
        return points;
    }
    Acad::ErrorStatus moveGrips(AcDbObjectId id, std::initializer_list<int> indices, AcGeVector3d offset)
    {
        AcDbIntArray list;
        for (int i : indices)
            list.append(i);
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        return p->moveGripPointsAt(list, offset);
    }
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
    const AcGePoint3d expected[] = {r.StartPoint, r.MidPoint, r.EndPoint, r.TextLoc, r.StrLengthLoc, r.StrDiamLoc};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(g[i].isEqualTo(expected[i])) << i;
}

TEST_F(GripsTest, ARiserInPlanOffersItsStartAndRiserTextOnly)
{
    AcDbObjectId id = riser();
    setPlanViewFlag(true);
    EXPECT_EQ(grips(id).length(), 2);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->setLenVisible(kLabelHidden);
        p->setDiamVisible(kLabelHidden);
    }
    EXPECT_EQ(grips(id).length(), 1);
    setPlanViewFlag(false);
    EXPECT_EQ(grips(id).length(), 6) << "after a draw in another view";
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
    ASSERT_EQ(moveGrips(id, {0}, AcGeVector3d(-10, 0, 0)), Acad::eOk);
    PipeRecord after = recordOf(id);
    EXPECT_TRUE(after.StartPoint.isEqualTo(AcGePoint3d(-10, 0, 0)));
    EXPECT_TRUE(after.MidPoint.isEqualTo(before.MidPoint + AcGeVector3d(-5, 0, 0)));
    EXPECT_TRUE(after.RNTextLoc.isEqualTo(before.RNTextLoc + AcGeVector3d(-10, 0, 0)));
    EXPECT_EQ(after.Length, 20.0);
    EXPECT_LT(after.StrDiamLoc.y, 30.0) << "labels go back to their defaults";
    ASSERT_EQ(moveGrips(id, {2}, AcGeVector3d(5, 0, 0)), Acad::eOk);
    PipeRecord end = recordOf(id);
    EXPECT_TRUE(end.RNTextLoc.isEqualTo(after.RNTextLoc)) << "the riser text stays with the start";
    EXPECT_TRUE(end.MidPoint.isEqualTo(after.MidPoint + AcGeVector3d(2.5, 0, 0)));
    EXPECT_EQ(end.Length, 25.0);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->setOverride(kLengthByUser);
    }
    moveGrips(id, {0}, AcGeVector3d(-5, 0, 0));
    EXPECT_EQ(recordOf(id).Length, 25.0) << "an overridden length stays";
}

TEST_F(GripsTest, LabelGripsMoveOnlyLabelsAndSeveralGripsMoveThePipe)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    PipeRecord before = recordOf(id);
    moveGrips(id, {3}, AcGeVector3d(1, 2, 0));
    PipeRecord text = recordOf(id);
    EXPECT_TRUE(text.StartPoint.isEqualTo(before.StartPoint));
    for (AcGePoint3d PipeRecord::*f : {&PipeRecord::TextLoc, &PipeRecord::StrLengthLoc, &PipeRecord::StrDiamLoc})
        EXPECT_TRUE((text.*f).isEqualTo(before.*f + AcGeVector3d(1, 2, 0)));
    moveGrips(id, {4}, AcGeVector3d(0, 1, 0));
    EXPECT_TRUE(recordOf(id).StrLengthLoc.isEqualTo(text.StrLengthLoc + AcGeVector3d(0, 1, 0)));
    moveGrips(id, {4, 5}, AcGeVector3d(0, 0, 7));
    PipeRecord moved = recordOf(id);
    EXPECT_TRUE(moved.StartPoint.isEqualTo(AcGePoint3d(0, 0, 7)));
    EXPECT_TRUE(moved.EndPoint.isEqualTo(AcGePoint3d(10, 0, 7)));
    PipeRecord still = recordOf(id);
    EXPECT_EQ(moveGrips(id, {0}, AcGeVector3d(0, 0, 0)), Acad::eOk);
    EXPECT_EQ(moveGrips(id, {}, AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_TRUE(recordOf(id).StartPoint.isEqualTo(still.StartPoint)) << "zero offsets and no grips move nothing";
}

TEST_F(GripsTest, TheRiserInPlanStartGripCarriesTheWholeRiser)
{
    AcDbObjectId id = riser();
    setPlanViewFlag(true);
    PipeRecord before = recordOf(id);
    moveGrips(id, {0}, AcGeVector3d(3, 4, 0));
    PipeRecord after = recordOf(id);
    EXPECT_TRUE(after.EndPoint.isEqualTo(before.EndPoint + AcGeVector3d(3, 4, 0)));
    EXPECT_TRUE(after.TextLoc.isEqualTo(before.TextLoc + AcGeVector3d(3, 4, 0)));
    EXPECT_EQ(after.Length, before.Length);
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
        p->getStretchPoints(points);
        ASSERT_EQ(points.length(), 3);
        EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(5, 0, 0)));
    }
    AcDbIntArray end;
    end.append(2);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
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
    EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(10, 0, 0)));
}

TEST_F(GripsTest, TransformsMoveThePointsAndKeepTheLength)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        EXPECT_EQ(p->transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    }
    PipeRecord scaled = recordOf(id);
    EXPECT_TRUE(scaled.EndPoint.isEqualTo(AcGePoint3d(20, 0, 0)));
    EXPECT_EQ(scaled.Length, 10.0);
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->transformBy(AcGeMatrix3d::rotation(3.14159265358979323846 / 2, AcGeVector3d(0, 0, 1)));
        p->transformBy(AcGeMatrix3d::mirroring(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)));
    }
    PipeRecord turned = recordOf(id);
    EXPECT_TRUE(turned.EndPoint.isEqualTo(AcGePoint3d(0, 20, 0)));
    EXPECT_TRUE(turned.MidPoint.isEqualTo(AcGePoint3d(0, 10, 0)));
}
