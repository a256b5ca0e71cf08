/*
 * Shared assertions for the geometry tests: nearTuple compares x, y and z each within an absolute
 * eps and prints both triples on failure, and the two tol helpers build an AcGeTol with one field
 * set and the rest left default.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

// Component-wise comparison with a readable failure message.
template <typename T>
::testing::AssertionResult nearTuple(const T& actual, const T& expected, double eps = 1e-12)
{
    // The bound is absolute, not relative; a NaN component fails because every comparison with it
    // is false.
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
        std::fabs(actual.z - expected.z) <= eps) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out.precision(17);
    out << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionFailure() << out.str();
}

inline AcGeTol tolWithVector(double equalVector)
{
    AcGeTol tol;
    tol.setEqualVector(equalVector);
    return tol;
}

inline AcGeTol tolWithPoint(double equalPoint)
{
    AcGeTol tol;
    tol.setEqualPoint(equalPoint);
    return tol;
}
