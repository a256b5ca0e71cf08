/*
 * A sink that ignores each primitive's traits and geometry and only bumps one counter per kind of
 * call. total() then gives the number of primitives a regeneration produced.
 */
#pragma once
#include "host/gi/sink.h"

// A back end that only counts primitives, to measure regeneration alone.
class CountingSink : public Sink {
public:
    void polyline(const GiTraits&, uint32_t, const AcGePoint3d*, const AcGeVector3d*, int64_t) override { ++polylines; }
    void circle(const GiTraits&, const AcGePoint3d&, double, const AcGeVector3d&) override { ++circles; }
    void circularArc(const GiTraits&, const AcGePoint3d&, double, const AcGeVector3d&, const AcGeVector3d&, double,
                     AcGiArcType) override
    {
        ++arcs;
    }
    void text(const GiTraits&, const GiText&) override { ++texts; }
    void shell(const GiTraits&, const GiShell&) override { ++shells; }
    // Sum of the five counters; each overridden call adds exactly one.
    size_t total() const { return polylines + circles + arcs + texts + shells; }

    size_t polylines = 0, circles = 0, arcs = 0, texts = 0, shells = 0;
};
