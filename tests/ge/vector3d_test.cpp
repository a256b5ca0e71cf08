/*
 * Checks the host's 3-D vector and point geometry against hand-worked expectations: which
 * perpendicular perpVector picks, right-handed rotation about an axis (and about an axis through a
 * point), angles from 0 to pi, parallelism judged by the sine against a vector tolerance,
 * normalisation of near-zero vectors, and tolerance-based equality. Most tests walk a table of
 * cases, each named in SCOPED_TRACE so a failure shows which case broke, and compare whole vectors
 * with nearTuple.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"
#include "tests/ge/ge_expect.h"

using std::numbers::pi;

namespace {

// Y x v = (vz, 0, -vx); Z x v = (-vy, vx, 0).
AcGeVector3d yCross(const AcGeVector3d& v) { return {v.z, 0.0, -v.x}; }
// Z x v is zero for a vector along z, so vectors near the z axis need Y x v to get a usable
// perpendicular.
AcGeVector3d zCross(const AcGeVector3d& v) { return {-v.y, v.x, 0.0}; }

TEST(Vector3dTest, PerpVectorFollowsTheArbitraryAxisRule)
{
    // The expectations show the rule works on the normalised vector: Y x v only when both
    // normalised x and y are below 1/64 (0.015625); "long vector near z" normalises to 0.01 and
    // takes Y, while 0.06/3 normalises to about 0.019996 and takes Z.
    const double limit = 1.0 / 64.0;
    // These sit 1e-9 either side of the threshold, so a strict-versus-inclusive slip flips a case.
    const double below = limit - 1e-9;
    const double above = limit + 1e-9;
    struct Case {
        const char* name;
        AcGeVector3d v;
        bool usesY;
    };
    const std::vector<Case> cases = {
        {"x axis", {1, 0, 0}, false},
        {"y axis", {0, 1, 0}, false},
        {"z axis", {0, 0, 1}, true},
        {"minus z axis", {0, 0, -1}, true},
        {"long vector near z", {0.05, -0.05, 5}, true},          // normalised x, y = 0.01
        {"x just below 1/64", {below, 0, std::sqrt(1 - below * below)}, true},
        {"x just above 1/64", {above, 0, std::sqrt(1 - above * above)}, false},
        {"y just above 1/64", {0, -above, std::sqrt(1 - above * above)}, false},
        {"both just below 1/64", {below, below, std::sqrt(1 - 2 * below * below)}, true},
        {"x above, unnormalised", {0.02 * 3, 0, 3}, false},       // normalised x about 0.019996
        {"oblique", {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AcGeVector3d perp = c.v.perpVector();
        // Each perpendicular must match the chosen cross product exactly, be orthogonal to v and
        // be non-zero.
        EXPECT_TRUE(nearTuple(perp, c.usesY ? yCross(c.v) : zCross(c.v)));
        EXPECT_NEAR(perp.dotProduct(c.v), 0.0, 1e-12);
        EXPECT_FALSE(perp.isZeroLength());
    }
}

TEST(Vector3dTest, RotateByIsRightHanded)
{
    struct Case {
        const char* name;
        AcGeVector3d v;
        double angle;
        AcGeVector3d axis;
        AcGeVector3d expected;
    };
    // Worked by the right-hand rule: x turned a quarter about +z lands on +y. The axis length is
    // ignored, a vector along the axis does not move, and a zero axis leaves the vector as it was.
    const std::vector<Case> cases = {
        {"x about +z", {1, 0, 0}, pi / 2, {0, 0, 1}, {0, 1, 0}},
        {"y about +x", {0, 1, 0}, pi / 2, {1, 0, 0}, {0, 0, 1}},
        {"z about +y", {0, 0, 1}, pi / 2, {0, 1, 0}, {1, 0, 0}},
        {"x about -z", {1, 0, 0}, pi / 2, {0, 0, -1}, {0, -1, 0}},
        {"unnormalised axis", {2, 0, 0}, pi / 2, {0, 0, 7}, {0, 2, 0}},
        {"oblique axis cycles the axes", {1, 0, 0}, 2 * pi / 3, {1, 1, 1}, {0, 1, 0}},
        {"along the axis stays put", {1, 1, 1}, 1.0, {2, 2, 2}, {1, 1, 1}},
        {"zero axis leaves the vector", {1, 2, 3}, 1.0, {0, 0, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGeVector3d v = c.v;
        v.rotateBy(c.angle, c.axis);
        EXPECT_TRUE(nearTuple(v, c.expected));
    }
}

TEST(Vector3dTest, PointRotatesAboutAnAxisThroughWrtPoint)
{
    AcGePoint3d p(2, 1, 5);
    // The offset from (1,1,0) is (1,0,5); a quarter turn about z makes it (0,1,5), and adding the
    // point back gives (1,2,5).
    p.rotateBy(pi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
    EXPECT_TRUE(nearTuple(p, AcGePoint3d(1, 2, 5)));

    AcGePoint3d q(1, 0, 0);
    q.rotateBy(2 * pi / 3, AcGeVector3d(1, 1, 1), AcGePoint3d(1, 1, 1));
    // Rotating about the diagonal through (1,1,1) cycles the offsets (0,-1,-1) -> (-1,0,-1).
    EXPECT_TRUE(nearTuple(q, AcGePoint3d(0, 1, 0)));
}

TEST(Vector3dTest, AngleToSpansZeroToPi)
{
    struct Case {
        AcGeVector3d a;
        AcGeVector3d b;
        double expected;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}, pi / 2},
        {{1, 0, 0}, {-1, 0, 0}, pi},
        {{1, 0, 0}, {1, 1, 0}, pi / 4},
        {{1, 1, 0}, {-1, 0, 0}, 3 * pi / 4},
        {{1, 0, 0}, {3, 0, 0}, 0.0},
        {{0, 0, 2}, {0, -1, -1}, 3 * pi / 4},
        // A tiny angle must survive: the cosine rounds to exactly 1 here.
        {{1, 0, 0}, {1, 1e-9, 0}, 1e-9},
    };
    for (const Case& c : cases) {
        // The tolerance is 1e-15 plus a relative 1e-12, tight enough that the 1e-9 case fails if
        // it collapses to 0; both orders are checked because the angle must be symmetric.
        EXPECT_NEAR(c.a.angleTo(c.b), c.expected, 1e-15 + 1e-12 * c.expected);
        EXPECT_NEAR(c.b.angleTo(c.a), c.expected, 1e-15 + 1e-12 * c.expected);
    }
}

TEST(Vector3dTest, IsParallelToUsesTheSineWithinEqualVector)
{
    // An equalVector of 0.01 lets a sine of 0.001 pass as parallel but not 0.02; the default 1e-10
    // rejects both.
    const AcGeTol loose = tolWithVector(0.01);
    const AcGeTol exact;  // default 1e-10
    struct Case {
        const char* name;
        AcGeVector3d a;
        AcGeVector3d b;
        bool looseParallel;
        bool exactParallel;
    };
    const std::vector<Case> cases = {
        {"identical direction, other length", {1, 0, 0}, {5, 0, 0}, true, true},
        {"opposite", {0, 2, 0}, {0, -3, 0}, true, true},
        {"sine 0.001", {1, 0, 0}, {1, 0.001, 0}, true, false},
        {"sine 0.001 scaled up", {1000, 1, 0}, {2, 0, 0}, true, false},
        {"opposite, sine 0.001", {1, 0, 0}, {-1, 0.001, 0}, true, false},
        {"sine 0.02", {1, 0, 0}, {1, 0.02, 0}, false, false},
        {"perpendicular", {1, 0, 0}, {0, 0, 1}, false, false},
        {"zero vector", {0, 0, 0}, {1, 0, 0}, false, false},
        {"both zero", {0, 0, 0}, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.isParallelTo(c.b, loose), c.looseParallel);
        // Parallelism must hold in both directions, including for the scaled-up pair whose lengths
        // differ a thousandfold.
        EXPECT_EQ(c.b.isParallelTo(c.a, loose), c.looseParallel);
        EXPECT_EQ(c.a.isParallelTo(c.b, exact), c.exactParallel);
        EXPECT_EQ(c.a.isParallelTo(c.b), c.exactParallel);  // gTol is the default
    }
}

TEST(Vector3dTest, NormalizeLeavesAZeroLengthVectorUnchanged)
{
    AcGeVector3d zero;
    // A zero-length vector has no direction, so normalize keeps every component at 0 rather than
    // dividing by zero.
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.y, 0.0);
    EXPECT_EQ(zero.z, 0.0);

    AcGeVector3d tiny(1e-12, 0, 0);  // under the default equalVector of 1e-10
    tiny.normalize();
    EXPECT_EQ(tiny.x, 1e-12);
    EXPECT_TRUE(tiny.isZeroLength());

    AcGeVector3d small(1e-3, 0, 0);  // zero length only under a coarse tolerance
    // Under equalVector 0.01 a length of 1e-3 counts as zero, so normal returns the vector
    // unchanged; under the default it becomes the unit x vector.
    EXPECT_TRUE(nearTuple(small.normal(tolWithVector(0.01)), AcGeVector3d(1e-3, 0, 0)));
    EXPECT_TRUE(nearTuple(small.normal(), AcGeVector3d(1, 0, 0)));

    AcGeVector3d v(3, -4, 0);
    v.normalize();
    EXPECT_TRUE(nearTuple(v, AcGeVector3d(0.6, -0.8, 0)));
    EXPECT_TRUE(v.isUnitLength());
}

TEST(Vector3dTest, EqualityUsesTolerances)
{
    // The default point tolerance absorbs a 1e-11 difference but not 1e-6, which needs
    // tolWithPoint(1e-5).
    EXPECT_TRUE(AcGePoint3d(1, 2, 3).isEqualTo(AcGePoint3d(1, 2, 3 + 1e-11)));
    EXPECT_FALSE(AcGePoint3d(1, 2, 3).isEqualTo(AcGePoint3d(1, 2, 3 + 1e-6)));
    EXPECT_TRUE(AcGePoint3d(1, 2, 3).isEqualTo(AcGePoint3d(1, 2, 3 + 1e-6), tolWithPoint(1e-5)));
    EXPECT_TRUE(AcGeVector3d(1, 0, 0).isPerpendicularTo(AcGeVector3d(0, 0, 3)));
    // A zero vector is never reported as perpendicular, just as it is never parallel.
    EXPECT_FALSE(AcGeVector3d(1, 0, 0).isPerpendicularTo(AcGeVector3d(0, 0, 0)));
    EXPECT_TRUE(AcGeVector3d(1, 0, 0).isCodirectionalTo(AcGeVector3d(2, 0, 0)));
    EXPECT_FALSE(AcGeVector3d(1, 0, 0).isCodirectionalTo(AcGeVector3d(-2, 0, 0)));
}

}  // namespace
