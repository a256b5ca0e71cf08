#pragma once
#include <vector>

#include "host/ge/point3d.h"

namespace entities {

// A B-spline as a SPLINE entity gives it: its degree, knots, control points and, for a rational
// one, a weight per control point (empty: every weight 1).
struct BSpline {
    int degree = 3;
    std::vector<double> knots;
    std::vector<AcGePoint3d> controlPoints;
    std::vector<double> weights;

    // The knots fit the control points (one more than their count plus the degree, never
    // decreasing, spanning a range), the weights are positive and there is one per point.
    bool isValid() const;
    // The curve runs from knots[degree] to knots[controlPoints.size()].
    double startParam() const { return knots[degree]; }
    double endParam() const { return knots[controlPoints.size()]; }
    // The point at parameter t, held to the curve's range (de Boor's algorithm on the weighted
    // points). Only for a valid spline.
    AcGePoint3d evaluate(double t) const;
    // Points along a valid spline: each knot span of non-zero length cut into segmentsPerSpan
    // pieces, the ends exact.
    std::vector<AcGePoint3d> sample(int segmentsPerSpan) const;
};

// Knots for n control points of the degree, clamped at both ends and uniform between.
std::vector<double> clampedUniformKnots(size_t n, int degree);

// A smooth curve through the points: a cubic with natural ends, its parameter the length of the
// chords; each stretch between two points cut into segmentsPerSpan pieces. Repeated points count
// once; fewer than three distinct points give the straight lines between them.
std::vector<AcGePoint3d> curveThroughPoints(const std::vector<AcGePoint3d>& points, int segmentsPerSpan);

}  // namespace entities
