/*
 * Checks AcGeMatrix3d built by translation, rotation, scaling and mirroring as applied to points
 * and vectors, the order that preMultBy and postMultBy compose in, the determinant and inverse of
 * well-formed matrices, and the identity returned when inverting a singular one. Each table runs
 * every case under SCOPED_TRACE so a failure names its row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/ge/matrix3d.h"
#include "tests/ge/ge_expect.h"

using std::numbers::pi;

namespace {

TEST(Matrix3dTest, TransformsApplyToPoints)
{
    struct Case {
        const char* name;
        AcGeMatrix3d m;
        AcGePoint3d p;
        AcGePoint3d expected;
    };
    // Worked values: a quarter turn about z through (1,0,0) takes (2,0,7), one unit out along x,
    // to (1,1,7); a third of a turn about (1,1,1) cycles the axes, so z goes to x; scaling by 2
    // about (1,1,1) doubles (1,-1,1) from the centre to (3,-1,3); mirroring in z = 1 takes 5 to
    // -3, whatever the normal's length.
    const std::vector<Case> cases = {
        {"translation", AcGeMatrix3d::translation({1, 2, 3}), {1, 1, 1}, {2, 3, 4}},
        {"rotation about z through a point", AcGeMatrix3d::rotation(pi / 2, {0, 0, 1}, {1, 0, 0}), {2, 0, 7}, {1, 1, 7}},
        {"rotation about x", AcGeMatrix3d::rotation(pi / 2, {1, 0, 0}), {0, 1, 0}, {0, 0, 1}},
        {"rotation about oblique axis", AcGeMatrix3d::rotation(2 * pi / 3, {1, 1, 1}), {0, 0, 5}, {5, 0, 0}},
        {"scaling about a centre", AcGeMatrix3d::scaling(2, {1, 1, 1}), {2, 0, 2}, {3, -1, 3}},
        {"mirroring in z = 1", AcGeMatrix3d::mirroring({0, 0, 1}, {0, 0, 2}), {1, 2, 5}, {1, 2, -3}},
        {"mirroring in oblique plane", AcGeMatrix3d::mirroring({0, 0, 0}, {1, 1, 0}), {1, 0, 4}, {0, -1, 4}},
        {"mirroring leaves the plane fixed", AcGeMatrix3d::mirroring({2, 0, 0}, {1, 0, 0}), {2, 5, 6}, {2, 5, 6}},
        {"zero mirror normal is identity", AcGeMatrix3d::mirroring({2, 0, 0}, {0, 0, 0}), {3, 4, 5}, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGePoint3d p = c.p;
        p.transformBy(c.m);
        EXPECT_TRUE(nearTuple(p, c.expected));
    }
}

TEST(Matrix3dTest, VectorsIgnoreTranslation)
{
    AcGeVector3d v(1, 2, 3);
    v.transformBy(AcGeMatrix3d::translation({10, 20, 30}));
    EXPECT_TRUE(nearTuple(v, AcGeVector3d(1, 2, 3)));
    // The base point (5,5,5) only adds a translation, so the vector just turns a quarter about z:
    // (1,2,3) becomes (-2,1,3).
    v.transformBy(AcGeMatrix3d::rotation(pi / 2, {0, 0, 1}, {5, 5, 5}));
    EXPECT_TRUE(nearTuple(v, AcGeVector3d(-2, 1, 3)));
}

TEST(Matrix3dTest, PreAndPostMultiplyOrder)
{
    const AcGeMatrix3d rotate = AcGeMatrix3d::rotation(pi / 2, {0, 0, 1});
    const AcGeMatrix3d shift = AcGeMatrix3d::translation({10, 0, 0});

    // Rotating first sends (1,0,0) to (0,1,0) and the shift gives (10,1,0); shifting first gives
    // (11,0,0), which the rotation turns to (0,11,0).
    AcGeMatrix3d post = shift;
    post.postMultBy(rotate);  // shift * rotate: rotate first
    AcGePoint3d p(1, 0, 0);
    p.transformBy(post);
    EXPECT_TRUE(nearTuple(p, AcGePoint3d(10, 1, 0)));

    AcGeMatrix3d pre = shift;
    pre.preMultBy(rotate);  // rotate * shift: shift first
    AcGePoint3d q(1, 0, 0);
    q.transformBy(pre);
    EXPECT_TRUE(nearTuple(q, AcGePoint3d(0, 11, 0)));
}

TEST(Matrix3dTest, InverseTimesMatrixIsIdentity)
{
    // Each preMultBy applies after the earlier steps, so the determinant is the product 1 · 2.5³ ·
    // -1 · 1 = -15.625.
    AcGeMatrix3d composite = AcGeMatrix3d::rotation(0.7, {1, -2, 3}, {4, 5, 6});
    composite.preMultBy(AcGeMatrix3d::scaling(2.5, {-1, 0, 2}));
    composite.preMultBy(AcGeMatrix3d::mirroring({1, 1, 1}, {0, 1, 1}));
    composite.preMultBy(AcGeMatrix3d::translation({-3, 8, 0.5}));
    struct Case {
        const char* name;
        AcGeMatrix3d m;
        double det;
    };
    const std::vector<Case> cases = {
        {"identity", AcGeMatrix3d::kIdentity, 1.0},
        {"translation", AcGeMatrix3d::translation({1, -2, 3}), 1.0},
        {"rotation", AcGeMatrix3d::rotation(1.1, {0, 1, 1}, {2, 0, 0}), 1.0},
        {"small scaling", AcGeMatrix3d::scaling(1e-3), 1e-9},
        {"mirroring", AcGeMatrix3d::mirroring({0, 0, 3}, {1, 2, 2}), -1.0},
        {"composite", composite, -2.5 * 2.5 * 2.5},
    };
    const AcGeTol tol = tolWithVector(1e-9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bound is relative with a small absolute floor, so the 1e-9 determinant of the small
        // scaling is checked as tightly as the others.
        EXPECT_NEAR(c.m.det(), c.det, 1e-12 * std::fabs(c.det) + 1e-15);
        const AcGeMatrix3d inv = c.m.inverse();
        EXPECT_TRUE((inv * c.m).isEqualTo(AcGeMatrix3d::kIdentity, tol));
        EXPECT_TRUE((c.m * inv).isEqualTo(AcGeMatrix3d::kIdentity, tol));
    }
}

TEST(Matrix3dTest, InverseOfSingularMatrixIsIdentity)
{
    AcGeMatrix3d flatten = AcGeMatrix3d::scaling(1.0);
    // Setting the z diagonal entry to zero flattens space, giving determinant exactly zero.
    flatten(2, 2) = 0.0;  // projects onto z = 0
    AcGeMatrix3d zeros;
    for (auto& row : zeros.entry) {
        for (double& e : row) {
            e = 0.0;
        }
    }
    // All three have determinant exactly zero, and inverse returns the identity instead of
    // dividing by it.
    for (const AcGeMatrix3d& m : {AcGeMatrix3d::scaling(0.0), flatten, zeros}) {
        EXPECT_EQ(m.det(), 0.0);
        EXPECT_TRUE(m.inverse().isEqualTo(AcGeMatrix3d::kIdentity));
    }
}

}  // namespace
