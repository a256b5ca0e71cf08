/*
 * Evaluates and samples B-splines, builds clamped uniform knots, and fits a natural cubic through
 * points. isValid must hold before evaluate or sample, which index knots and control points by
 * degree and count without checks. evaluate runs de Boor on points carried with their weights and
 * divides by the weight at the end, so rational and plain splines share one path.
 * curveThroughPoints stands alone: it solves for second derivatives, then interpolates.
 */
#include "host/entities/spline.h"

#include <algorithm>
#include <algorithm>
#include <cmath>

namespace entities {
namespace {

struct Weighted {
    double x, y, z, w;
};

Weighted mix(const Weighted& a, const Weighted& b, double alpha)
{
    return {a.x + (b.x - a.x) * alpha, a.y + (b.y - a.y) * alpha, a.z + (b.z - a.z) * alpha, a.w + (b.w - a.w) * alpha};
}

}  // namespace

bool BSpline::isValid() const
{
    const size_t n = controlPoints.size();
    if (degree < 1 || n < static_cast<size_t>(degree) + 1 || knots.size() != n + degree + 1)
        return false;
    if (!weights.empty() && weights.size() != n)
        return false;
    for (double w : weights)
        if (!(w > 0) || !std::isfinite(w))
            return false;
    for (size_t i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    for (const AcGePoint3d& p : controlPoints)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return endParam() > startParam();
}

AcGePoint3d BSpline::evaluate(double t) const
{
    const size_t p = static_cast<size_t>(degree), n = controlPoints.size();
    t = std::clamp(t, startParam(), endParam());
    // The span [knots[k], knots[k+1]) holding t; the last span of non-zero length for the end.
    size_t k = static_cast<size_t>(std::upper_bound(knots.begin() + p, knots.begin() + n, t) - knots.begin()) - 1;
    while (k > p && knots[k] == knots[k + 1])
        --k;
    std::vector<Weighted> d(p + 1);
    for (size_t j = 0; j <= p; ++j) {
        const AcGePoint3d& c = controlPoints[j + k - p];
        const double w = weights.empty() ? 1.0 : weights[j + k - p];
        d[j] = {c.x * w, c.y * w, c.z * w, w};
    }
    for (size_t r = 1; r <= p; ++r)
        for (size_t j = p; j >= r; --j) {
            const double lo = knots[j + k - p], hi = knots[j + 1 + k - r];
            // Equal knots make a zero-length interval, taken as alpha 0 so there is no division by
            // zero.
            d[j] = mix(d[j - 1], d[j], hi > lo ? (t - lo) / (hi - lo) : 0.0);
        }
    return {d[p].x / d[p].w, d[p].y / d[p].w, d[p].z / d[p].w};
}

std::vector<AcGePoint3d> BSpline::sample(int segmentsPerSpan) const
{
    std::vector<AcGePoint3d> points{evaluate(startParam())};
    const size_t n = controlPoints.size();
    for (size_t k = static_cast<size_t>(degree); k < n; ++k) {
        if (!(knots[k + 1] > knots[k]))
            continue;
        // The last point of each span is the end knot itself, so rounding leaves no gap between
        // spans. Example: two spans at 4 pieces give 9 points.
        for (int s = 1; s <= segmentsPerSpan; ++s)
            points.push_back(evaluate(s == segmentsPerSpan ? knots[k + 1]
                                                           : knots[k] + (knots[k + 1] - knots[k]) * s / segmentsPerSpan));
    }
    return points;
}

std::vector<double> clampedUniformKnots(size_t n, int degree)
{
    const size_t p = static_cast<size_t>(std::max(degree, 1));
    std::vector<double> knots;
    if (n < p + 1)
        return knots;
    const size_t inner = n - p;  // spans
    for (size_t i = 0; i < n + p + 1; ++i)
        knots.push_back(i <= p ? 0.0 : i >= n ? 1.0 : static_cast<double>(i - p) / inner);
    return knots;
}

std::vector<AcGePoint3d> curveThroughPoints(const std::vector<AcGePoint3d>& given, int segmentsPerSpan)
{
    std::vector<AcGePoint3d> y;
    // Only consecutive repeats are dropped, so each chord h joins two distinct neighbouring
    // points.
    for (const AcGePoint3d& p : given)
        if (y.empty() || !y.back().isEqualTo(p))
            y.push_back(p);
    const size_t n = y.size();
    if (n < 3)
        return y;
    // Second derivatives m with m[0] = m[n-1] = 0, from the tridiagonal system of a natural cubic.
    std::vector<double> h(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        h[i] = y[i].distanceTo(y[i + 1]);
    std::vector<AcGeVector3d> m(n), rhs(n);
    std::vector<double> diag(n, 1.0), upper(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        // Row i reads h[i−1]·m[i−1] + 2(h[i−1]+h[i])·m[i] + h[i]·m[i+1] = rhs[i], and this loop
        // reduces it to diagonal and upper terms.
        rhs[i] = ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]) * 6;
        // Eliminate the entry below the diagonal with the row above.
        const double lower = h[i - 1], factor = lower / diag[i - 1];
        diag[i] = 2 * (h[i - 1] + h[i]) - factor * upper[i - 1];
        upper[i] = h[i];
        rhs[i] = rhs[i] - rhs[i - 1] * factor;
    }
    upper[n - 2] = 0;  // the last row is m[n-1] = 0
    for (size_t i = n - 2; i >= 1; --i)
        m[i] = (rhs[i] - m[i + 1] * upper[i]) / diag[i];
    std::vector<AcGePoint3d> points{y[0]};
    for (size_t i = 0; i + 1 < n; ++i)
        for (int s = 1; s <= segmentsPerSpan; ++s) {
            if (s == segmentsPerSpan) {
                points.push_back(y[i + 1]);
                continue;
            }
            const double b = static_cast<double>(s) / segmentsPerSpan, a = 1 - b;
            // Interpolates along the chord and adds a curvature term from both ends' second
            // derivatives, with b the fraction along the chord and a its complement.
            points.push_back(y[i] + (y[i + 1] - y[i]) * b +
                             (m[i] * (a * a * a - a) + m[i + 1] * (b * b * b - b)) * (h[i] * h[i] / 6));
        }
    return points;
}

}  // namespace entities
