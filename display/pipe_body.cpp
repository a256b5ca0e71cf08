/*
 * Builds the tube of a pipe in two steps. The caller first gets the tube ends from
 * cutBackEndPoints, then passes p1 and p1 - p2 to drawPipeBody. drawPipeBody fills two rings of
 * twelve points and lays them out four per face, in the order that the compile-time kFaces list
 * expects. Cut-backs that do not fit can be cleared on the pipe itself while it is being drawn.
 */
#include "display/pipe_body.h"

#include <array>

#include "host/ge/circular_arc.h"
#include "host/ge/linear_entities.h"
#include "host/ge/matrix3d.h"
#include "pipe/pipe.h"

namespace {
constexpr int kRingPoints = 12;
constexpr double kQuarterTurn = 1.5707963;           // pi/2 cut after seven decimals
constexpr double kRingStep = 0.5235987756666667;     // 30 degrees as stored
constexpr double kIntersectionTolerance = 0.0005;

// Face k joins the four vertices 4k..4k+3: near ring, far ring, far ring next, near ring next.
constexpr std::array<int32_t, 5 * kRingPoints> kFaces = [] {
    std::array<int32_t, 5 * kRingPoints> faces{};
    for (int k = 0; k < kRingPoints; ++k)
        for (int j = 0; j < 5; ++j)
            faces[5 * k + j] = j == 0 ? 4 : 4 * k + j - 1;
    return faces;
}();
}  // namespace

void cutBackEndPoints(ziruzUvod* pipe, AcGePoint3d& p1, AcGePoint3d& p2)
{
    AcGePoint3d s = pipe->getStartPoint();
    AcGePoint3d e = pipe->getEndPoint();
    AcGeVector3d u = (e - s).normalize(AcGeContext::gTol) * pipe->getSpCutBack();
    AcGeVector3d w = (s - e).normalize(AcGeContext::gTol) * pipe->getEpCutBack();
    // Example: on a pipe 100 long, cut-backs of 30 and 50 fit (80 ≤ 100), but 30 and 80 do not
    // (110 > 100), so both are reset.
    if (u.length() + w.length() <= s.distanceTo(e)) {
        p1 = s + u;
        p2 = e + w;
        return;
    }
    // If the pipe cannot be opened for write, the cut-backs stay as they are, but this tube still
    // runs the full length.
    if (pipe->upgradeOpen() == Acad::eOk) {
        pipe->setSpCutBack(0.0);
        pipe->setEpCutBack(0.0);
        pipe->downgradeOpen();
    }
    p1 = s;
    p2 = e;
}

void drawPipeBody(const AcGePoint3d& base, const AcGeVector3d& axis, double radius, short color,
                  const AcGiGeometry& geometry)
{
    AcGePoint3d farEnd = base - axis;
    AcGeCircArc3d nearCircle(base, axis, radius);
    AcGeCircArc3d farCircle(farEnd, axis, radius);
    AcGeRay3d nearRay(base, farEnd);
    // Turning the ray a quarter turn about the circle's reference vector makes it perpendicular to
    // the axis, so it lies in the circle's plane and points from the centre toward the rim.
    nearRay.rotateBy(kQuarterTurn, nearCircle.refVec(), base);
    AcGeRay3d farRay;
    // The far ray gets the same direction, so the points at the same index on the two rings line
    // up along the axis.
    farRay.set(farEnd, nearRay.direction());
    // Every step turns the rays by the same angle about the same axis: one matrix per end.
    const AcGeMatrix3d nearStep = AcGeMatrix3d::rotation(kRingStep, axis, base);
    const AcGeMatrix3d farStep = AcGeMatrix3d::rotation(kRingStep, axis, farEnd);
    AcGeTol tol;
    tol.setEqualPoint(kIntersectionTolerance);
    tol.setEqualVector(kIntersectionTolerance);

    std::array<AcGePoint3d, kRingPoints> nearRing{}, farRing{};
    for (int i = 0; i < kRingPoints; ++i) {
        // A zero radius puts every ring point on the axis, which gives a shell of degenerate
        // faces.
        if (radius == 0.0) {
            nearRing[i] = base;
            farRing[i] = farEnd;
            continue;
        }
        int hits = 0;
        AcGePoint3d second;
        // The ray is turned before each intersection, so the first point lies one step past the
        // start direction, and after twelve steps of 30 degrees the ray has gone full circle.
        nearRay.transformBy(nearStep);
        // A ray from the centre meets the circle once; the hit count and the second point are not
        // used.
        nearCircle.intersectWith(nearRay, hits, nearRing[i], second, tol);
        farRay.transformBy(farStep);
        farCircle.intersectWith(farRay, hits, farRing[i], second, tol);
    }
    std::array<AcGePoint3d, 4 * kRingPoints> vertices;
    for (int k = 0; k < kRingPoints; ++k) {
        // next wraps from 11 to 0, so the last face closes the ring.
        int next = (k + 1) % kRingPoints;
        vertices[4 * k] = nearRing[k];
        vertices[4 * k + 1] = farRing[k];
        vertices[4 * k + 2] = farRing[next];
        vertices[4 * k + 3] = nearRing[next];
    }
    std::array<short, 4 * kRingPoints> edgeColors;
    std::array<short, kRingPoints> faceColors;
    edgeColors.fill(color);
    faceColors.fill(color);
    AcGiEdgeData edges;
    edges.setColors(edgeColors.data());
    AcGiFaceData faceData;
    faceData.setColors(faceColors.data());
    geometry.shell(static_cast<uint32_t>(vertices.size()), vertices.data(), static_cast<uint32_t>(kFaces.size()),
                   kFaces.data(), &edges, &faceData, nullptr, nullptr, true);
}
