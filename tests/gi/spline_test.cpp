// B-splines evaluated at parameters whose points were worked out by hand, and the curve through
// fit points.
#include <gtest/gtest.h>

#include "host/entities/spline.h"

using entities::BSpline;

namespace {

::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected)
{
    if (actual.distanceTo(expected) < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

BSpline cubic()
{
    return {3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}}, {}};
}

}  // namespace

TEST(SplineTest, PointsAtKnownParameters)
{
    // Quadratic, weights 1 2 1: at t the basis is (1-t)^2, 2t(1-t), t^2, each times its weight.
    // t = 1/2: (0.25 (0,0) + 0.5*2 (1,1) + 0.25 (2,0)) / (0.25 + 1 + 0.25) = (1, 2/3).
    // t = 1/4: (0.375*2 (1,1) + 0.0625 (2,0)) / (0.5625 + 0.75 + 0.0625) = (7/11, 6/11).
    const BSpline rational{2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 2, 1}};
    ASSERT_TRUE(rational.isValid());
    // The cubic's interior knot 1 has the basis 1/4, 1/2, 1/4 on the second to fourth points.
    const BSpline open = cubic();
    ASSERT_TRUE(open.isValid());
    struct Case {
        const BSpline* spline;
        double t;
        AcGePoint3d expected;
    };
    const Case cases[] = {
        {&rational, 0, {0, 0, 0}},
        {&rational, 0.5, {1, 2.0 / 3, 0}},
        {&rational, 0.25, {7.0 / 11, 6.0 / 11, 0}},
        {&rational, 1, {2, 0, 0}},
        {&open, 0, {0, 0, 0}},
        {&open, 1, {2.75, 1.5, 0}},
        {&open, 2, {6, 1, 0}},
        {&open, 7, {6, 1, 0}},   // held to the range
        {&open, -1, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(c.spline->evaluate(c.t), c.expected)) << "t = " << c.t;
}

TEST(SplineTest, SamplesCutEachSpanAndEndExactly)
{
    const std::vector<AcGePoint3d> points = cubic().sample(4);
    ASSERT_EQ(points.size(), 9u);  // two spans of four pieces
    EXPECT_TRUE(near(points.front(), {0, 0, 0}));
    EXPECT_TRUE(near(points[4], {2.75, 1.5, 0}));
    EXPECT_TRUE(near(points.back(), {6, 1, 0}));
}

TEST(SplineTest, WhatIsNotASplineIsRefused)
{
    struct Case {
        const char* why;
        BSpline spline;
    };
    const std::vector<Case> cases = {
        {"a knot short", {3, {0, 0, 0, 0, 1, 2, 2, 2}, cubic().controlPoints, {}}},
        {"knots going back", {3, {0, 0, 0, 0, 3, 2, 2, 2, 2}, cubic().controlPoints, {}}},
        {"no span", {3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, cubic().controlPoints, {}}},
        {"a weight of 0", {3, cubic().knots, cubic().controlPoints, {1, 1, 0, 1, 1}}},
        {"weights short", {3, cubic().knots, cubic().controlPoints, {1, 1}}},
        {"degree above the points", {5, cubic().knots, cubic().controlPoints, {}}},
        {"degree 0", {0, {0, 0, 0, 0, 0, 0}, cubic().controlPoints, {}}},
        {"a knot not a number", {3, {0, 0, 0, 0, NAN, 2, 2, 2, 2}, cubic().controlPoints, {}}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.spline.isValid()) << c.why;
    // Knots that do not fit give way to clamped uniform ones, which do.
    BSpline fixed = cases[0].spline;
    fixed.knots = entities::clampedUniformKnots(fixed.controlPoints.size(), fixed.degree);
    EXPECT_EQ(fixed.knots, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_TRUE(fixed.isValid());
}

TEST(SplineTest, TheCurveThroughFitPointsPassesThroughEach)
{
    const std::vector<AcGePoint3d> fit = {{12, 8, 0}, {13, 10, 0}, {13, 10, 0}, {14, 9, 0}, {15, 10, 0}};
    const std::vector<AcGePoint3d> points = entities::curveThroughPoints(fit, 8);
    ASSERT_EQ(points.size(), 25u);  // the repeated point counts once: three stretches of eight
    EXPECT_TRUE(near(points[0], fit[0]));
    EXPECT_TRUE(near(points[8], fit[1]));
    EXPECT_TRUE(near(points[16], fit[3]));
    EXPECT_TRUE(near(points[24], fit[4]));
    // Natural ends: the first stretch bends, so its middle is off the chord.
    EXPECT_GT(points[4].distanceTo(AcGePoint3d(12.5, 9, 0)), 1e-3);
    // Two points give their line.
    EXPECT_EQ(entities::curveThroughPoints({fit[0], fit[1]}, 8).size(), 2u);
}
