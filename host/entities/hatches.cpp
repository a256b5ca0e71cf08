// The hatch family: HATCH, an area bounded by paths of polylines or of line, arc, ellipse and
// spline edges, filled solid or with pattern lines. The same codes recur in every edge and
// pattern line, so a hatch is read by walking its groups in order; the walk also notes what each
// number it met is, so that a transform changes exactly those.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/db/extents.h"
#include "host/entities/entity_type.h"
#include "host/gi/geometry.h"
#include "host/ut/command_line.h"

namespace entities {
namespace {

constexpr double kPi = std::numbers::pi;
// Chords a full turn of an arc or ellipse edge is drawn with.
constexpr int kTurnSegments = 72;
// Chords per knot span of a spline edge, and at most for one edge.
constexpr int kSplineSegmentsPerSpan = 8, kMostSplineSegments = 4096;
// Whatever a file claims, a pattern draws at most so many lines per definition and so many
// dashes in all; a denser pattern would paint the area solid and is left out.
constexpr long kMostPatternLines = 20000;
constexpr long kMostPatternDashes = 400000;

struct Point2 {
    double x = 0, y = 0;
};

// What a number of the hatch is, for transforms. A point or vector names its X; its Y is the
// group after it.
enum class Role : uint8_t {
    kNone,
    kPoint,      // a position in the hatch's plane
    kVector,     // a direction with a length in the plane
    kDistance,   // a radius, a dash length, the pattern scale
    kAngle,      // degrees from the X axis
    kBulge,      // of a polyline path's vertex
    kElevation,  // the Z of the plane
};

// The start and end angle groups of an arc or ellipse edge and its counter-clockwise flag.
// A clockwise edge keeps its angles negated in the file.
struct EdgeAngles {
    size_t start = 0, end = 0, flag = 0;
    bool hasFlag = false;
    bool ellipse = false;  // angles from the major axis, which turns with the hatch
};

struct Loop {
    int flags = 0;  // 1 external, 2 polyline, 16 outermost
    std::vector<Point2> points;
};

struct PatternLine {
    double angle = 0;
    Point2 base, offset;
    std::vector<double> dashes;
};

struct Hatch {
    bool found = false;  // the hatch's own data were there
    bool sound = true;   // every number a transform would change was read with its partner
    bool solid = false;
    int style = 0;  // 0 every path, 1 the outer ones, 2 the external ones
    double elevation = 0;
    std::string pattern;
    double patternAngle = 0, patternScale = 1;
    std::vector<Loop> loops;
    std::vector<PatternLine> lines;
    std::vector<Role> roles;  // by group index
    std::vector<EdgeAngles> edgeAngles;
};

// Appends the points of an arc about c from angle a through sweep (radians, negative clockwise),
// without its first point, which the path already has.
void appendArc(std::vector<Point2>& points, Point2 c, double rx, double ry, double a, double sweep,
               Point2 majorAxis = {1, 0})
{
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * kTurnSegments)));
    const double cx = majorAxis.x, cy = majorAxis.y;
    for (int i = 1; i <= n; ++i) {
        const double t = a + sweep * i / n, u = rx * std::cos(t), v = ry * std::sin(t);
        points.push_back({c.x + u * cx - v * cy, c.y + u * cy + v * cx});
    }
}

// A sweep from an edge's start to its end, in (0, 2 pi]; a whole turn stays whole.
double sweepOf(double start, double end, bool wholeTurn)
{
    if (wholeTurn)
        return 2 * kPi;
    double sweep = std::fmod(end - start, 2 * kPi);
    return sweep <= 1e-12 ? sweep + 2 * kPi : sweep;
}

// A rational B-spline by de Boor's algorithm, sampled evenly over its knot spans.
void appendSpline(std::vector<Point2>& points, int degree, const std::vector<double>& knots,
                  const std::vector<Point2>& control, std::vector<double> weights)
{
    const size_t n = control.size();
    weights.resize(n, 1.0);
    bool valid = degree >= 1 && degree <= 25 && n > static_cast<size_t>(degree) && knots.size() == n + degree + 1 &&
                 std::is_sorted(knots.begin(), knots.end()) && knots[n] > knots[degree] &&
                 std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0; });
    if (!valid) {
        points.insert(points.end(), control.begin(), control.end());  // the control polygon at least
        return;
    }
    const double lo = knots[degree], hi = knots[n];
    const int segments = static_cast<int>(
        std::min<size_t>(kMostSplineSegments, std::max<size_t>(4, (n - degree) * kSplineSegmentsPerSpan)));
    std::vector<double> x(degree + 1), y(degree + 1), w(degree + 1);
    for (int s = 0; s <= segments; ++s) {
        const double u = s == segments ? hi : lo + (hi - lo) * s / segments;
        size_t k = static_cast<size_t>(degree);
        while (k + 1 < n && knots[k + 1] <= u)
            ++k;
        for (int j = 0; j <= degree; ++j) {
            const size_t i = k - degree + j;
            w[j] = weights[i];
            x[j] = control[i].x * w[j];
            y[j] = control[i].y * w[j];
        }
        for (int r = 1; r <= degree; ++r)
            for (int j = degree; j >= r; --j) {
                const size_t i = k - degree + j;
                const double span = knots[i + degree - r + 1] - knots[i];
                const double alpha = span > 0 ? (u - knots[i]) / span : 0;
                x[j] = (1 - alpha) * x[j - 1] + alpha * x[j];
                y[j] = (1 - alpha) * y[j - 1] + alpha * y[j];
                w[j] = (1 - alpha) * w[j - 1] + alpha * w[j];
            }
        points.push_back({x[degree] / w[degree], y[degree] / w[degree]});
    }
}

// Walks the groups of a hatch in the order the format lays them out. Counts in the file only
// bound what is read: every list stops at the first group that does not belong to it.
class HatchReader {
public:
    HatchReader(const Groups& groups, Hatch& hatch)
        : m_groups(groups), m_list(groups.list()), m_end(groups.dataEnd()), m_hatch(hatch)
    {
        m_hatch.roles.assign(m_list.size(), Role::kNone);
    }

    void read()
    {
        while (m_at < m_end && !(m_list[m_at].code == 100 && m_list[m_at].value == "AcDbHatch"))
            ++m_at;
        if (m_at == m_end)
            return;
        m_hatch.found = true;
        ++m_at;
        bool pathsRead = false;
        while (m_at < m_end) {
            switch (m_list[m_at].code) {
            case 30: m_hatch.elevation = take(30, 0, Role::kElevation); break;
            case 2: m_hatch.pattern = m_list[m_at++].value; break;
            case 70: m_hatch.solid = (static_cast<int>(take(70)) & 1) != 0; break;
            case 91:
                if (pathsRead) {
                    ++m_at;
                    break;
                }
                pathsRead = true;
                readPaths(count(91));
                break;
            case 75: m_hatch.style = static_cast<int>(take(75)); break;
            case 52: m_hatch.patternAngle = take(52, 0, Role::kAngle); break;
            case 41: m_hatch.patternScale = take(41, 1, Role::kDistance); break;
            case 78: readPatternLines(count(78)); break;
            case 98: {
                const long seeds = count(98);
                for (long i = 0; i < seeds && at(10); ++i)
                    pair(10, 20, Role::kPoint);
                break;
            }
            default: ++m_at; break;
            }
        }
    }

private:
    bool at(int code) const { return m_at < m_end && m_list[m_at].code == code; }

    // The number of the group at the cursor when it has the code (the cursor moves on), else
    // otherwise (the cursor stays).
    double take(int code, double otherwise = 0, Role role = Role::kNone)
    {
        if (!at(code))
            return otherwise;
        m_hatch.roles[m_at] = role;
        return m_groups.numberAt(m_at++, otherwise);
    }
    // A count, never more than the groups left.
    long count(int code)
    {
        const double n = take(code);
        return n > 0 ? static_cast<long>(std::min<double>(n, static_cast<double>(m_end - m_at))) : 0;
    }
    Point2 pair(int xCode, int yCode, Role role)
    {
        const size_t x = m_at;
        Point2 p{take(xCode), 0};
        if (at(yCode)) {
            m_hatch.roles[x] = role;
            p.y = take(yCode);
        } else {
            m_hatch.sound = false;
        }
        return p;
    }

    void readPaths(long paths)
    {
        for (long i = 0; i < paths && at(92); ++i) {
            Loop loop;
            loop.flags = static_cast<int>(take(92));
            if (loop.flags & 2)
                readPolylinePath(loop.points);
            else
                readEdgePath(loop.points);
            // The source objects the path was made from.
            for (long sources = count(97); sources > 0 && at(330); --sources)
                ++m_at;
            m_hatch.loops.push_back(std::move(loop));
        }
    }

    void readPolylinePath(std::vector<Point2>& points)
    {
        take(72);
        take(73);
        struct Vertex {
            Point2 p;
            double bulge;
        };
        std::vector<Vertex> vertices;
        for (long n = count(93); n > 0 && at(10); --n) {
            Point2 p = pair(10, 20, Role::kPoint);
            vertices.push_back({p, take(42, 0, Role::kBulge)});
        }
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vertex& a = vertices[i];
            const Vertex& b = vertices[(i + 1) % vertices.size()];
            points.push_back(a.p);
            const double dx = b.p.x - a.p.x, dy = b.p.y - a.p.y, d = std::hypot(dx, dy);
            if (std::fabs(a.bulge) < 1e-12 || d < 1e-12)
                continue;
            // The centre lies left of the chord by h; a negative bulge turns clockwise.
            const double h = d / 2 * (1 - a.bulge * a.bulge) / (2 * a.bulge);
            const Point2 c{(a.p.x + b.p.x) / 2 - dy / d * h, (a.p.y + b.p.y) / 2 + dx / d * h};
            const double r = std::hypot(a.p.x - c.x, a.p.y - c.y);
            appendArc(points, c, r, r, std::atan2(a.p.y - c.y, a.p.x - c.x), 4 * std::atan(a.bulge));
            points.pop_back();  // b starts the next segment
        }
    }

    void readEdgePath(std::vector<Point2>& points)
    {
        for (long edges = count(93); edges > 0 && at(72); --edges) {
            const int type = static_cast<int>(take(72));
            if (type == 1) {
                Point2 a = pair(10, 20, Role::kPoint), b = pair(11, 21, Role::kPoint);
                points.push_back(a);
                points.push_back(b);
            } else if (type == 2 || type == 3) {
                readCurvedEdge(points, type == 3);
            } else if (type == 4) {
                readSplineEdge(points);
            } else {
                m_hatch.sound = false;  // an edge of no known kind: what follows cannot be placed
                return;
            }
        }
    }

    // An arc (centre, radius) or an ellipse (centre, major axis, ratio) between two angles.
    void readCurvedEdge(std::vector<Point2>& points, bool ellipse)
    {
        const Point2 c = pair(10, 20, Role::kPoint);
        Point2 major{1, 0};
        double ratio = 1;
        if (ellipse) {
            major = pair(11, 21, Role::kVector);
            ratio = take(40, 1);
        } else {
            major.x = take(40, 0, Role::kDistance);
        }
        EdgeAngles angles;
        angles.ellipse = ellipse;
        angles.start = m_at;
        const double start = take(50);
        angles.end = m_at;
        const double end = take(51, 360);
        angles.flag = m_at;
        angles.hasFlag = at(73);
        const bool ccw = take(73, 1) != 0;
        if (m_list[angles.start].code == 50 && m_list[angles.end].code == 51)
            m_hatch.edgeAngles.push_back(angles);
        else
            m_hatch.sound = false;
        const double length = std::hypot(major.x, major.y);
        if (!(length > 0))
            return;
        // A clockwise edge's file angles are those of its mirror image: negated, it runs back.
        const double sign = ccw ? 1 : -1;
        double a0 = sign * start * kPi / 180, a1 = sign * end * kPi / 180;
        if (ellipse) {  // angles to parameters of the ellipse
            a0 = std::atan2(std::sin(a0) / ratio, std::cos(a0));
            a1 = std::atan2(std::sin(a1) / ratio, std::cos(a1));
        }
        const bool whole = std::fabs(end - start) >= 360 - 1e-9;
        const double sweep = sweepOf(ccw ? a0 : -a0, ccw ? a1 : -a1, whole) * sign;
        const Point2 unit{major.x / length, major.y / length};
        const double rx = length, ry = length * ratio;
        points.push_back({c.x + rx * std::cos(a0) * unit.x - ry * std::sin(a0) * unit.y,
                          c.y + rx * std::cos(a0) * unit.y + ry * std::sin(a0) * unit.x});
        appendArc(points, c, rx, ry, a0, sweep, unit);
    }

    void readSplineEdge(std::vector<Point2>& points)
    {
        const int degree = static_cast<int>(take(94, 3));
        take(73);
        take(74);
        const long knotCount = count(95), controlCount = count(96);
        std::vector<double> knots, weights;
        std::vector<Point2> control, fit;
        for (long i = 0; i < knotCount && at(40); ++i)
            knots.push_back(take(40));
        for (long i = 0; i < controlCount && at(10); ++i) {
            control.push_back(pair(10, 20, Role::kPoint));
            if (at(42))
                weights.push_back(take(42, 1));
        }
        if (at(97))
            for (long n = count(97); n > 0 && at(11); --n)
                fit.push_back(pair(11, 21, Role::kPoint));
        if (at(12))
            pair(12, 22, Role::kVector);
        if (at(13))
            pair(13, 23, Role::kVector);
        if (!control.empty())
            appendSpline(points, degree, knots, control, weights);
        else
            points.insert(points.end(), fit.begin(), fit.end());
    }

    void readPatternLines(long lines)
    {
        for (long i = 0; i < lines && at(53); ++i) {
            PatternLine line;
            line.angle = take(53, 0, Role::kAngle);
            line.base = pair(43, 44, Role::kPoint);
            line.offset = pair(45, 46, Role::kVector);
            for (long n = count(79); n > 0 && at(49); --n)
                line.dashes.push_back(take(49, 0, Role::kDistance));
            m_hatch.lines.push_back(std::move(line));
        }
    }

    const Groups& m_groups;
    const DxfGroupList& m_list;
    size_t m_at = 0, m_end;
    Hatch& m_hatch;
};

Hatch readHatch(const Groups& groups)
{
    Hatch hatch;
    HatchReader(groups, hatch).read();
    return hatch;
}

double area(const std::vector<Point2>& p)
{
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point2 &a = p[i], &b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// The loops that bound the area in the hatch's style: every one (nested islands alternate), or
// only the external and outermost ones, or only the external ones. A style whose loops the file
// did not flag falls back to every loop, so that the hatch still shows.
std::vector<const Loop*> boundingLoops(const Hatch& hatch)
{
    const int wanted = hatch.style == 1 ? (1 | 16) : hatch.style == 2 ? 1 : ~0;
    std::vector<const Loop*> loops;
    for (int mask : {wanted, ~0}) {
        for (const Loop& loop : hatch.loops)
            if (loop.points.size() >= 3 && (mask == ~0 || (loop.flags & mask)))
                loops.push_back(&loop);
        if (!loops.empty())
            break;
    }
    return loops;
}

class Plane {
public:
    Plane(const Groups& groups, double elevation) : m_normal(groups.normal()), m_elevation(elevation) {}
    AcGePoint3d world(Point2 p) const { return ocsToWorld(AcGePoint3d(p.x, p.y, m_elevation), m_normal); }

private:
    AcGeVector3d m_normal;
    double m_elevation;
};

// One face: the largest loop first, the others as its holes, filled by the even-odd rule.
void drawSolid(const std::vector<const Loop*>& loops, const Plane& plane, const AcGiGeometry& geometry)
{
    std::vector<const Loop*> ordered = loops;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Loop* a, const Loop* b) {
        return std::fabs(area(a->points)) > std::fabs(area(b->points));
    });
    std::vector<AcGePoint3d> vertices;
    std::vector<int32_t> faces;
    for (const Loop* loop : ordered) {
        const int32_t size = static_cast<int32_t>(loop->points.size());
        faces.push_back(faces.empty() ? size : -size);
        for (Point2 p : loop->points) {
            faces.push_back(static_cast<int32_t>(vertices.size()));
            vertices.push_back(plane.world(p));
        }
    }
    if (!vertices.empty())
        geometry.shell(static_cast<uint32_t>(vertices.size()), vertices.data(), static_cast<uint32_t>(faces.size()),
                       faces.data());
}

// Each pattern line is a family of parallel lines through base + k * offset. A family meets the
// boundary where the boundary's edges cross it; between the crossings, in pairs, it is inside
// (even-odd), and there it draws its dashes, which start at the family line's own origin.
class PatternPainter {
public:
    PatternPainter(const std::vector<const Loop*>& loops, const Plane& plane, const AcGiGeometry& geometry)
        : m_loops(loops), m_plane(plane), m_geometry(geometry)
    {
    }

    // False when the drawing was asked to stop.
    bool paint(const PatternLine& line)
    {
        const double a = line.angle * kPi / 180;
        const Point2 u{std::cos(a), std::sin(a)}, n{-u.y, u.x};
        const double spacing = line.offset.x * n.x + line.offset.y * n.y;
        const double origin = line.base.x * n.x + line.base.y * n.y;
        double lo = INFINITY, hi = -INFINITY;
        for (const Loop* loop : m_loops)
            for (Point2 p : loop->points) {
                lo = std::min(lo, p.x * n.x + p.y * n.y);
                hi = std::max(hi, p.x * n.x + p.y * n.y);
            }
        if (!(std::fabs(spacing) > 1e-12) || !std::isfinite(lo) || !std::isfinite(hi))
            return true;
        // Family lines first .. first + count - 1 cross the boundary's span across them.
        auto index = [&](double h) { return (h - origin) / spacing; };
        const double first = std::ceil(std::min(index(lo), index(hi)));
        const double last = std::floor(std::max(index(lo), index(hi)));
        if (!(last - first < kMostPatternLines))
            return true;
        const long count = static_cast<long>(last - first) + 1;
        std::vector<std::vector<double>> crossings(count > 0 ? count : 0);
        long crossed = 0;
        for (const Loop* loop : m_loops) {
            const std::vector<Point2>& p = loop->points;
            for (size_t i = 0; i < p.size(); ++i) {
                const Point2 &s = p[i], &e = p[(i + 1) % p.size()];
                const double hs = s.x * n.x + s.y * n.y, he = e.x * n.x + e.y * n.y;
                if (hs == he)
                    continue;
                // Only the family lines the edge spans; half-open, so that a vertex on a line
                // counts once.
                const long from = std::max(0L, static_cast<long>(std::floor(std::min(index(hs), index(he)) - first)));
                const long to = std::min(count - 1, static_cast<long>(std::ceil(std::max(index(hs), index(he)) - first)));
                for (long k = from; k <= to; ++k) {
                    const double h = origin + (first + k) * spacing;
                    if (!((hs <= h && h < he) || (he <= h && h < hs)))
                        continue;
                    if (++crossed > kMostPatternDashes)
                        return true;
                    const double f = (h - hs) / (he - hs);
                    const Point2 q{s.x + f * (e.x - s.x), s.y + f * (e.y - s.y)};
                    const Point2 start = familyOrigin(line, first + k);
                    crossings[k].push_back((q.x - start.x) * u.x + (q.y - start.y) * u.y);
                }
            }
        }
        for (long k = 0; k < count; ++k) {
            std::vector<double>& t = crossings[k];
            std::sort(t.begin(), t.end());
            const Point2 start = familyOrigin(line, first + k);
            for (size_t i = 0; i + 1 < t.size(); i += 2)
                if (!dashes(line, start, u, t[i], t[i + 1]))
                    return false;
        }
        return true;
    }

private:
    static Point2 familyOrigin(const PatternLine& line, double k)
    {
        return {line.base.x + k * line.offset.x, line.base.y + k * line.offset.y};
    }

    bool segment(Point2 o, Point2 u, double t0, double t1)
    {
        if (++m_drawn > kMostPatternDashes)
            return false;
        AcGePoint3d points[2] = {m_plane.world({o.x + u.x * t0, o.y + u.y * t0}),
                                 m_plane.world({o.x + u.x * t1, o.y + u.y * t1})};
        return !m_geometry.polyline(2, points);
    }

    // The dashes of the line between t0 and t1: positive lengths drawn, negative ones gaps, zero
    // a dot. A line without a pattern, or with one too fine to count, is drawn whole.
    bool dashes(const PatternLine& line, Point2 o, Point2 u, double t0, double t1)
    {
        double period = 0;
        for (double d : line.dashes)
            period += std::fabs(d);
        if (!(period > 0) || (t1 - t0) / period * static_cast<double>(line.dashes.size()) > kMostPatternDashes)
            return segment(o, u, t0, t1);
        double at = std::floor(t0 / period) * period;
        while (at < t1) {
            for (double d : line.dashes) {
                const double from = at, to = at + std::fabs(d);
                at = to;
                if (d < 0 || to < t0 || from > t1)
                    continue;
                if (!segment(o, u, std::max(from, t0), std::min(to, t1)))
                    return false;
            }
        }
        return true;
    }

    const std::vector<const Loop*>& m_loops;
    const Plane& m_plane;
    const AcGiGeometry& m_geometry;
    long m_drawn = 0;
};

void drawHatch(const Groups& groups, const AcGiGeometry& geometry)
{
    const Hatch hatch = readHatch(groups);
    const std::vector<const Loop*> loops = boundingLoops(hatch);
    if (loops.empty())
        return;
    const Plane plane(groups, hatch.elevation);
    if (hatch.solid) {
        drawSolid(loops, plane, geometry);
        return;
    }
    PatternPainter painter(loops, plane, geometry);
    for (const PatternLine& line : hatch.lines)
        if (!painter.paint(line))
            return;
}

// The boundary's box: every path, whatever the style leaves out of the fill.
bool hatchExtents(const Groups& groups, AcDbExtents& extents)
{
    const Hatch hatch = readHatch(groups);
    const Plane plane(groups, hatch.elevation);
    AcDbExtents box;
    for (const Loop& loop : hatch.loops)
        for (Point2 p : loop.points)
            box.addPoint(plane.world(p));
    if (box.isEmpty())
        return false;
    extents.addExt(box);
    return true;
}

void hatchList(const Groups& groups)
{
    const Hatch hatch = readHatch(groups);
    auto label = [](const wchar_t* text) { acutPrintf(L"%18s%16s ", L"", text); };
    const std::wstring pattern(hatch.pattern.begin(), hatch.pattern.end());
    label(L"Pattern:");
    acutPrintf(L"%s\n", hatch.solid ? L"SOLID fill" : pattern.c_str());
    label(L"Style:");
    acutPrintf(L"%s\n", hatch.style == 1 ? L"outer" : hatch.style == 2 ? L"ignore" : L"normal");
    label(L"Elevation:");
    acutPrintf(L"%-9.16q0\n", hatch.elevation);
    label(L"Boundary paths:");
    acutPrintf(L"%d\n", static_cast<int>(hatch.loops.size()));
    if (!hatch.solid) {
        label(L"Pattern angle:");
        acutPrintf(L"%.4f\n", hatch.patternAngle);
        label(L"Pattern scale:");
        acutPrintf(L"%.4f\n", hatch.patternScale);
    }
}

// Moves, turns, scales and mirrors the hatch in its plane; anything that would tilt the plane
// (or a hatch not in the XY plane) is refused, as for the other planar types.
bool hatchTransform(DxfGroupList& groups, const AcGeMatrix3d& xform)
{
    Similarity s;
    const Groups view(groups);
    if (!similarityOf(xform, s) || !s.keepsZ || (view.normal() - AcGeVector3d::kZAxis).length() > 1e-12)
        return false;
    const Hatch hatch = readHatch(view);
    if (!hatch.found || !hatch.sound)
        return false;
    std::vector<std::optional<double>> values(groups.size());
    auto number = [&](size_t i) -> bool {
        values[i] = numberOf(groups[i].value);
        return values[i].has_value();
    };
    for (size_t i = 0; i < groups.size(); ++i) {
        const bool pair = hatch.roles[i] == Role::kPoint || hatch.roles[i] == Role::kVector;
        if (hatch.roles[i] != Role::kNone && (!number(i) || (pair && !number(i + 1))))
            return false;
    }
    for (const EdgeAngles& e : hatch.edgeAngles)
        if (!number(e.start) || !number(e.end) || (s.mirrored && !e.hasFlag))
            return false;

    std::vector<std::optional<double>> out(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const double v = values[i].value_or(0);
        switch (hatch.roles[i]) {
        case Role::kNone: break;
        case Role::kPoint: {
            AcGePoint3d p(v, *values[i + 1], hatch.elevation);
            p.transformBy(xform);
            out[i] = p.x;
            out[i + 1] = p.y;
            break;
        }
        case Role::kVector: {
            const AcGeVector3d d = s.ex * v + s.ey * *values[i + 1];
            out[i] = d.x;
            out[i + 1] = d.y;
            break;
        }
        case Role::kDistance: out[i] = v * s.scale; break;
        case Role::kAngle: out[i] = turnedDegrees(s, v); break;
        case Role::kBulge: out[i] = s.mirrored ? -v : v; break;
        case Role::kElevation: out[i] = AcGePoint3d(0, 0, v).transformBy(xform).z; break;
        }
    }
    // An edge's angles, read with their sign (clockwise ones negated), turn as directions; an
    // ellipse's are taken from its major axis, which turns with it, so a mirror only negates
    // them. A mirror also turns the edge's sense: its flag flips, and so does the sign the file
    // keeps its angles with. Both angles move alike, which keeps the edge's sweep.
    for (const EdgeAngles& e : hatch.edgeAngles) {
        const bool ccw = !e.hasFlag || numberOf(groups[e.flag].value).value_or(1) != 0;
        const double sign = ccw ? 1 : -1, newSign = s.mirrored ? -sign : sign;
        const double start = *values[e.start], end = *values[e.end];
        const double actual = sign * start;
        const double turned = e.ellipse ? (s.mirrored ? -actual : actual) : turnedDegrees(s, actual);
        double newStart = std::fmod(newSign * turned, 360.0);
        newStart = newStart < 0 ? newStart + 360 : newStart;
        const double sweep = end - start;
        out[e.start] = newStart;
        out[e.end] = std::fabs(sweep) >= 360 - 1e-9 ? newStart + sweep : std::fmod(newStart + sweep + 720.0, 360.0);
        if (s.mirrored)
            groups[e.flag].value.assign(1, ccw ? '0' : '1');
    }
    for (size_t i = 0; i < groups.size(); ++i)
        if (out[i] && *out[i] != *values[i])
            groups[i].value = formatNumber(*out[i]);
    return true;
}

constexpr OwnWays kHatchWays{hatchTransform, hatchList, hatchExtents};

constexpr EntityType kHatches[] = {
    {.dxfName = L"HATCH", .fields = {}, .draw = drawHatch, .planar = true, .own = &kHatchWays},
};

}  // namespace

std::span<const EntityType> hatchTypes() { return kHatches; }

}  // namespace entities
