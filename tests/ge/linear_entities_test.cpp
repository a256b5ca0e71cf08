/*
 * Checks the linear entities (segment, ray and unbounded line) through their shared
 * AcGeLinearEnt3d interface: closest points, closest points seen along a view direction, isOn and
 * its distance form under default and coarse tolerances, plus accessors, parallel tests,
 * transforms and zero-length segments. The tables hold entities as shared pointers to the base so
 * each row can pick a different kind. Bounds matter throughout: results clamp to a segment's ends
 * and a ray's start but run on freely along a line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host/ge/linear_entities.h"
#include "tests/ge/ge_expect.h"

using std::numbers::pi;

namespace {

struct ClosestCase {
    const char* name;
    std::shared_ptr<AcGeLinearEnt3d> ent;
    AcGePoint3d p;
    AcGePoint3d expected;
};

TEST(LinearEnt3dTest, ClosestPointToClampsToTheBounds)
{
    const AcGePoint3d a(0, 0, 0), b(10, 0, 0);
    const auto seg = std::make_shared<AcGeLineSeg3d>(a, b);
    const auto ray = std::make_shared<AcGeRay3d>(a, b);
    const auto line = std::make_shared<AcGeLine3d>(a, b);
    // The reversed segment covers the same points with start and end swapped, so its clamping must
    // follow its own ends and give the same answers as seg.
    const auto backwards = std::make_shared<AcGeLineSeg3d>(b, a);
    // The ray and line are built from two points, running from a through b; the ray far ahead at x
    // = 150 shows only its start bounds it.
    const std::vector<ClosestCase> cases = {
        {"segment before start", seg, {-5, 3, 0}, {0, 0, 0}},
        {"segment past end", seg, {15, -2, 1}, {10, 0, 0}},
        {"segment inside", seg, {4, 7, 1}, {4, 0, 0}},
        {"reversed segment before its start", backwards, {15, -2, 1}, {10, 0, 0}},
        {"reversed segment past its end", backwards, {-5, 3, 0}, {0, 0, 0}},
        {"ray behind start", ray, {-5, 3, 0}, {0, 0, 0}},
        {"ray far ahead", ray, {150, -2, 0}, {150, 0, 0}},
        {"line behind", line, {-5, 3, 0}, {-5, 0, 0}},
        {"line ahead", line, {15, 3, 0}, {15, 0, 0}},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(nearTuple(c.ent->closestPointTo(c.p), c.expected));
    }
}

TEST(LinearEnt3dTest, ProjClosestPointToWorksInTheViewPlane)
{
    // A segment climbing at 45 degrees, seen from above: in plan it runs along X.
    const auto seg = std::make_shared<AcGeLineSeg3d>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 10));
    const auto line = std::make_shared<AcGeLine3d>(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 1));
    const AcGeVector3d down(0, 0, -3);
    struct Case {
        const char* name;
        std::shared_ptr<AcGeLinearEnt3d> ent;
        AcGePoint3d p;
        AcGeVector3d view;
        AcGePoint3d expected;
    };
    // The segment runs along (1,0,1), so in plan x alone picks the point: (4,3,0) looked at from
    // above lands on (4,0,4), x = 15 clamps to the end and x = -1 to the start. In the front view
    // the point is already in the segment's plane, and (6+2)/2 = 4 gives (4,0,4). When the view
    // runs along the entity or is zero, plain closestPointTo is used: (4,3,0) projects to (4+0)/2
    // = 2, giving (2,0,2).
    const std::vector<Case> cases = {
        {"plan view picks the point above", seg, {4, 3, 0}, down, {4, 0, 4}},
        {"plan view clamps at the end", seg, {15, 3, -8}, down, {10, 0, 10}},
        {"plan view clamps at the start", seg, {-1, 3, 50}, down, {0, 0, 0}},
        {"unbounded line, plan view", line, {-4, 3, 0}, down, {-4, 0, -4}},
        {"front view", seg, {6, 0, 2}, {0, 1, 0}, {4, 0, 4}},  // same as closestPointTo in its own plane
        {"view along the entity falls back", seg, {4, 3, 0}, {1, 0, 1}, {2, 0, 2}},
        {"zero view direction falls back", seg, {4, 3, 0}, {0, 0, 0}, {2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(nearTuple(c.ent->projClosestPointTo(c.p, c.view), c.expected));
    }
}

TEST(LinearEnt3dTest, IsOnWithinTolerance)
{
    const auto line = std::make_shared<AcGeLine3d>(AcGePoint3d(0, 0, 0), AcGeVector3d(2, 0, 0));
    const auto seg = std::make_shared<AcGeLineSeg3d>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    const auto ray = std::make_shared<AcGeRay3d>(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
    const AcGeTol coarse = tolWithPoint(1e-5);
    struct Case {
        const char* name;
        std::shared_ptr<AcGeLinearEnt3d> ent;
        AcGePoint3d p;
        bool onDefault;
        bool onCoarse;
    };
    // The default tolerance accepts an offset of 1e-11 but not 1e-6; the coarse 1e-5 accepts 1e-6
    // but not 1e-4. It applies past a segment's end as well as across the line, so 1e-6 beyond x =
    // 10 is on only under the coarse one.
    const std::vector<Case> cases = {
        {"line, exactly on", line, {5, 0, 0}, true, true},
        {"line, 1e-11 off", line, {-50, 1e-11, 0}, true, true},
        {"line, 1e-6 off", line, {5, 0, 1e-6}, false, true},
        {"line, 1e-4 off", line, {5, 1e-4, 0}, false, false},
        {"segment, past the end", seg, {11, 0, 0}, false, false},
        {"segment, 1e-6 past the end", seg, {10 + 1e-6, 0, 0}, false, true},
        {"segment, at the end", seg, {10, 0, 0}, true, true},
        {"ray, behind the start", ray, {-1, 0, 0}, false, false},
        {"ray, far ahead", ray, {1e6, 0, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ent->isOn(c.p), c.onDefault);
        EXPECT_EQ(c.ent->isOn(c.p, coarse), c.onCoarse);
    }
}

// Along the carrying line, the distance form answers as isOn does, on both sides of each bound.
TEST(LinearEnt3dTest, IsOnAtDistanceAgreesWithIsOn)
{
    const AcGePoint3d base(1, 2, 3);
    // direction() is of unit length, so base + direction() * t is t units along, and the segment
    // built as base + vector ends at t = 10.
    const AcGeVector3d vector(0, 6, 8);  // length 10
    const std::vector<std::pair<const char*, std::shared_ptr<AcGeLinearEnt3d>>> entities = {
        {"line", std::make_shared<AcGeLine3d>(base, vector)},
        {"segment", std::make_shared<AcGeLineSeg3d>(base, base + vector)},
        {"ray", std::make_shared<AcGeRay3d>(base, vector)},
    };
    const AcGeTol coarse = tolWithPoint(1e-5);
    for (const auto& [name, ent] : entities) {
        // The samples straddle the start at 0 and the segment's end at 10 by 1e-12, 1e-6 and more,
        // so each tolerance is tried on both sides of every bound.
        for (double t : {-1e6, -1.0, -1e-6, -1e-12, 0.0, 5.0, 10.0, 10 + 1e-12, 10 + 1e-6, 11.0, 1e6}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(t));
            const AcGePoint3d p = base + ent->direction() * t;
            EXPECT_EQ(ent->isOnAtDistance(t), ent->isOn(p));
            EXPECT_EQ(ent->isOnAtDistance(t, coarse), ent->isOn(p, coarse));
        }
    }
}

TEST(LinearEnt3dTest, SegmentAccessorsAndSet)
{
    // The sides differ by (3,4,0), giving length 5, midpoint (2.5,4,3) and unit direction
    // (0.6,0.8,0).
    AcGeLineSeg3d seg(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3));
    EXPECT_DOUBLE_EQ(seg.length(), 5.0);
    EXPECT_TRUE(nearTuple(seg.midPoint(), AcGePoint3d(2.5, 4, 3)));
    EXPECT_TRUE(nearTuple(seg.direction(), AcGeVector3d(0.6, 0.8, 0)));

    // With a vector, set ends the segment at start plus that vector; with two points, at the
    // second point.
    seg.set(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 2));
    EXPECT_TRUE(nearTuple(seg.endPoint(), AcGePoint3d(0, 0, 2)));
    seg.set(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, -1));
    EXPECT_TRUE(nearTuple(seg.startPoint(), AcGePoint3d(1, 1, 1)));
    EXPECT_TRUE(nearTuple(seg.direction(), AcGeVector3d(0, 0, -1)));

    AcGeRay3d ray(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
    // The ray keeps only the normalised direction of (0,4,0), and (5,-1,0) lies behind its start.
    ray.set(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 4, 0));
    EXPECT_TRUE(nearTuple(ray.pointOnLine(), AcGePoint3d(5, 0, 0)));
    EXPECT_TRUE(nearTuple(ray.direction(), AcGeVector3d(0, 1, 0)));
    EXPECT_FALSE(ray.isOn(AcGePoint3d(5, -1, 0)));
}

TEST(LinearEnt3dTest, ParallelAndTransform)
{
    AcGeLineSeg3d seg(AcGePoint3d(1, 0, 0), AcGePoint3d(3, 0, 0));
    // This line runs the other way and is off by a slope of 0.001: the default tolerance calls it
    // not parallel, an equal-vector tolerance of 0.01 does.
    const AcGeLine3d nearly(AcGePoint3d(0, 5, 0), AcGeVector3d(-1, 0.001, 0));
    EXPECT_FALSE(seg.isParallelTo(nearly));
    EXPECT_TRUE(seg.isParallelTo(nearly, tolWithVector(0.01)));

    seg.rotateBy(pi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 0, 0));
    EXPECT_TRUE(nearTuple(seg.startPoint(), AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(nearTuple(seg.endPoint(), AcGePoint3d(1, 2, 0)));
    seg.translateBy(AcGeVector3d(0, 0, 5));
    EXPECT_TRUE(nearTuple(seg.endPoint(), AcGePoint3d(1, 2, 5)));
    // Mirroring in the plane y = 1 sends y = 0 to 2 and 2 to 0, so the endpoints trade positions
    // while keeping their start and end roles.
    seg.transformBy(AcGeMatrix3d::mirroring(AcGePoint3d(0, 1, 0), AcGeVector3d(0, 1, 0)));
    EXPECT_TRUE(nearTuple(seg.startPoint(), AcGePoint3d(1, 2, 5)));
    EXPECT_TRUE(nearTuple(seg.endPoint(), AcGePoint3d(1, 0, 5)));
}

TEST(LinearEnt3dTest, DegenerateEntityDoesNotFail)
{
    const AcGeLineSeg3d point(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 1));
    EXPECT_TRUE(nearTuple(point.closestPointTo(AcGePoint3d(5, 5, 5)), AcGePoint3d(1, 1, 1)));
    EXPECT_TRUE(nearTuple(point.projClosestPointTo(AcGePoint3d(5, 5, 5), AcGeVector3d(0, 0, 1)), AcGePoint3d(1, 1, 1)));
    EXPECT_TRUE(point.isOn(AcGePoint3d(1, 1, 1)));
    // A zero-length segment has no direction, so it is not parallel even to itself.
    EXPECT_FALSE(point.isParallelTo(point));
}

}  // namespace
