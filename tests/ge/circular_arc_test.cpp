/*
 * Checks AcGeCircArc3d: the reference vector it takes from its normal, intersectWith against
 * lines, rays and segments, its transforms, and how it repairs a zero normal and a negative
 * radius. The intersection tests share one table driver, checkIntersections, which runs each
 * IntersectCase against one circle and compares the count and the points in the order the entity
 * runs. The circle is the curve only, so an entity lying inside it, or crossing its plane off the
 * rim, meets nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "host/ge/circular_arc.h"
#include "tests/ge/ge_expect.h"

using std::numbers::pi;

namespace {

// The normals have lengths 1, 4 and 5 while every expected vector has length 1, so refVec must not
// scale with the normal, and normal() itself must come back normalised.
TEST(CircArc3dTest, RefVecIsTheNormalisedPerpVectorOfTheNormal)
{
    struct Case {
        AcGeVector3d normal;
        AcGeVector3d expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {1, 0, 0}},   // Y x Z
        {{0, 0, -4}, {-1, 0, 0}}, // Y x -Z
        {{1, 0, 0}, {0, 1, 0}},   // Z x X
        {{0, 3, 4}, {-1, 0, 0}},  // Z x (0,0.6,0.8), normalised
    };
    for (const Case& c : cases) {
        const AcGeCircArc3d circle(AcGePoint3d(1, 2, 3), c.normal, 2.0);
        EXPECT_TRUE(nearTuple(circle.refVec(), c.expected));
        EXPECT_TRUE(circle.normal().isUnitLength());
    }
}

// One row of an intersection table: ent is held through the AcGeLinearEnt3d base so lines, rays
// and segments share one list, and p1 and p2 are read only as far as count says.
struct IntersectCase {
    const char* name;
    std::shared_ptr<AcGeLinearEnt3d> ent;
    int count;
    AcGePoint3d p1;
    AcGePoint3d p2;
};

void checkIntersections(const AcGeCircArc3d& circle, const std::vector<IntersectCase>& cases)
{
    for (const IntersectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // num starts at -1 and both points at (99,99,99), so a call that leaves them untouched
        // cannot pass by chance.
        int num = -1;
        AcGePoint3d p1(99, 99, 99), p2(99, 99, 99);
        EXPECT_EQ(circle.intersectWith(*c.ent, num, p1, p2), c.count > 0);
        // A wrong count ends the helper, and with it the remaining cases, because ASSERT returns
        // from the enclosing function.
        ASSERT_EQ(num, c.count);
        if (c.count >= 1) {
            EXPECT_TRUE(nearTuple(p1, c.p1, 1e-9));
            // Apart from matching the table, the first point must lie on the circle itself, at the
            // radius from the centre.
            EXPECT_NEAR(p1.distanceTo(circle.center()), circle.radius(), 1e-9);
        }
        if (c.count == 2) {
            EXPECT_TRUE(nearTuple(p2, c.p2, 1e-9));
        }
    }
}

TEST(CircArc3dTest, IntersectWithLinesInThePlane)
{
    const AcGePoint3d c(1, 2, 3);
    const AcGeCircArc3d circle(c, AcGeVector3d(0, 0, 1), 2.0);
    const AcGeVector3d x(1, 0, 0);
    using Line = AcGeLine3d;
    using Ray = AcGeRay3d;
    using Seg = AcGeLineSeg3d;
    // Circle of radius 2 about (1,2,3) in the plane z = 3. Points come in the order the entity
    // runs: the line along +x gives (-1,2,3) first, the reversed one (3,2,3) first. For the
    // oblique ray, (-3,4,0) normalised is (-0.6,0.8,0), and two units from the centre land at
    // (-0.2,3.6,3). The segment from x = 0 to 2 lies inside and meets nothing, while the one
    // ending at x = -1 touches once.
    const std::vector<IntersectCase> cases = {
        {"ray from the centre outward", std::make_shared<Ray>(c, x), 1, {3, 2, 3}, {}},
        {"ray from the centre, oblique", std::make_shared<Ray>(c, AcGeVector3d(-3, 4, 0)), 1, {-0.2, 3.6, 3}, {}},
        {"ray pointing away", std::make_shared<Ray>(AcGePoint3d(4, 2, 3), x), 0, {}, {}},
        {"ray from outside through", std::make_shared<Ray>(AcGePoint3d(-5, 2, 3), x), 2, {-1, 2, 3}, {3, 2, 3}},
        {"line through centre", std::make_shared<Line>(c, x), 2, {-1, 2, 3}, {3, 2, 3}},
        {"line through centre, reversed", std::make_shared<Line>(c, -x), 2, {3, 2, 3}, {-1, 2, 3}},
        {"line along y", std::make_shared<Line>(AcGePoint3d(1, 50, 3), AcGeVector3d(0, -1, 0)), 2, {1, 4, 3}, {1, 0, 3}},
        {"tangent line", std::make_shared<Line>(AcGePoint3d(-7, 4, 3), x), 1, {1, 4, 3}, {}},
        {"line missing the circle", std::make_shared<Line>(AcGePoint3d(-7, 4.001, 3), x), 0, {}, {}},
        {"segment leaving the circle", std::make_shared<Seg>(c, AcGePoint3d(10, 2, 3)), 1, {3, 2, 3}, {}},
        {"segment inside", std::make_shared<Seg>(AcGePoint3d(0, 2, 3), AcGePoint3d(2, 2, 3)), 0, {}, {}},
        {"segment ending on the circle", std::make_shared<Seg>(AcGePoint3d(-3, 2, 3), AcGePoint3d(-1, 2, 3)), 1, {-1, 2, 3}, {}},
        {"segment across", std::make_shared<Seg>(AcGePoint3d(5, 2, 3), AcGePoint3d(-5, 2, 3)), 2, {3, 2, 3}, {-1, 2, 3}},
        {"parallel to the plane, above", std::make_shared<Line>(AcGePoint3d(1, 2, 4), x), 0, {}, {}},
    };
    checkIntersections(circle, cases);
}

TEST(CircArc3dTest, IntersectWithLinesCrossingThePlane)
{
    const AcGePoint3d c(1, 2, 3);
    const AcGeCircArc3d circle(c, AcGeVector3d(0, 0, 1), 2.0);
    const AcGeVector3d z(0, 0, 1);
    using Line = AcGeLine3d;
    using Ray = AcGeRay3d;
    using Seg = AcGeLineSeg3d;
    // A line crossing the plane meets it once, so it hits only if that crossing is on the rim:
    // (3,1,2)+t(0,1,1) reaches z = 3 at t = 1, giving (3,2,3) two units from the centre, while the
    // vertical line at x = 2 crosses one unit out.
    const std::vector<IntersectCase> cases = {
        {"vertical line through the circle", std::make_shared<Line>(AcGePoint3d(3, 2, 0), z), 1, {3, 2, 3}, {}},
        {"oblique line through the circle", std::make_shared<Line>(AcGePoint3d(3, 1, 2), AcGeVector3d(0, 1, 1)), 1, {3, 2, 3}, {}},
        {"vertical line inside", std::make_shared<Line>(AcGePoint3d(2, 2, 0), z), 0, {}, {}},
        {"ray starting above, going up", std::make_shared<Ray>(AcGePoint3d(3, 2, 5), z), 0, {}, {}},
        {"ray starting above, going down", std::make_shared<Ray>(AcGePoint3d(3, 2, 5), -z), 1, {3, 2, 3}, {}},
        {"segment stopping short", std::make_shared<Seg>(AcGePoint3d(3, 2, 0), AcGePoint3d(3, 2, 2.9)), 0, {}, {}},
    };
    checkIntersections(circle, cases);
}

TEST(CircArc3dTest, IntersectWithATiltedCircle)
{
    // Circle in the YZ plane.
    const AcGeCircArc3d circle(AcGePoint3d(0, 0, 0), AcGeVector3d(-2, 0, 0), 1.0);
    const double s = std::sqrt(0.5);
    // The normal (-2,0,0) puts the circle in the plane x = 0, and s = √0.5 places (0,±s,±s) at
    // distance 1.
    const std::vector<IntersectCase> cases = {
        {"diagonal in the plane", std::make_shared<AcGeLine3d>(AcGePoint3d(0, -2, -2), AcGePoint3d(0, 2, 2)), 2,
         {0, -s, -s}, {0, s, s}},
        {"line along x through the rim", std::make_shared<AcGeLine3d>(AcGePoint3d(5, 0, 1), AcGeVector3d(-1, 0, 0)), 1,
         {0, 0, 1}, {}},
    };
    checkIntersections(circle, cases);
}

TEST(CircArc3dTest, IntersectHonoursTolerance)
{
    const AcGeCircArc3d circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
    // This vertical line pierces the plane 1e-6 outside the rim: the default tolerance rejects it,
    // an equal-point tolerance of 1e-5 accepts it, and the point returned is the piercing point,
    // not one moved onto the circle.
    const AcGeLine3d nearMiss(AcGePoint3d(1 + 1e-6, 0, -1), AcGeVector3d(0, 0, 1));
    int num = -1;
    AcGePoint3d p1, p2;
    EXPECT_FALSE(circle.intersectWith(nearMiss, num, p1, p2));
    EXPECT_EQ(num, 0);
    EXPECT_TRUE(circle.intersectWith(nearMiss, num, p1, p2, tolWithPoint(1e-5)));
    EXPECT_EQ(num, 1);
    EXPECT_TRUE(nearTuple(p1, AcGePoint3d(1 + 1e-6, 0, 0), 1e-12));
}

TEST(CircArc3dTest, TransformMovesCentreNormalAndRadius)
{
    AcGeCircArc3d circle(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
    // The centre lies on the X axis, so the quarter turn leaves it in place while the normal
    // (0,0,1) turns to (0,-1,0); scaling by 3 about the origin then triples both centre and
    // radius.
    circle.rotateBy(pi / 2, AcGeVector3d(1, 0, 0));
    EXPECT_TRUE(nearTuple(circle.center(), AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(nearTuple(circle.normal(), AcGeVector3d(0, -1, 0)));
    circle.transformBy(AcGeMatrix3d::scaling(3.0, AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(nearTuple(circle.center(), AcGePoint3d(3, 0, 0)));
    EXPECT_NEAR(circle.radius(), 6.0, 1e-12);
    circle.translateBy(AcGeVector3d(0, 0, 1));
    EXPECT_TRUE(nearTuple(circle.center(), AcGePoint3d(3, 0, 1)));
}

TEST(CircArc3dTest, BadInputIsMadeSafe)
{
    const AcGeCircArc3d circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 0), -2.0);
    EXPECT_TRUE(nearTuple(circle.normal(), AcGeVector3d(0, 0, 1)));
    EXPECT_EQ(circle.radius(), 2.0);
    // This zero-length segment sits at (2,0,0), which is on the repaired circle of radius 2, yet
    // it reports no intersection.
    const AcGeLineSeg3d point(AcGePoint3d(2, 0, 0), AcGePoint3d(2, 0, 0));
    int num = -1;
    AcGePoint3d p1, p2;
    EXPECT_FALSE(circle.intersectWith(point, num, p1, p2));
    EXPECT_EQ(num, 0);
}

}  // namespace
