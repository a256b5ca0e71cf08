/*
 * Adapts a geometry base class to a Sink. Each override screens its arguments, forwards good
 * primitives with the traits current at that call, and then reports the sink's abort flag whether
 * or not anything was drawn. Shells are checked by cadhostCheckShell before the sink sees them.
 * Both text overloads are reduced to one GiText, and xlines and rays become a unit direction with
 * a both-ways flag.
 */
#pragma once
#include <cmath>

#include "host/gi/entity_traits.h"
#include "host/gi/shell_topology.h"
#include "host/gi/sink.h"
#include "host/gi/text_style.h"

// The geometry of a draw context: checks each primitive and passes it to the sink with the
// traits in force. Malformed primitives (no points, a radius that is not a positive number, a
// face list that points outside the vertices) are dropped rather than handed on. Each call
// answers whether the drawable should stop. Base is the world or the viewport geometry.
template <class Base>
class SinkGeometry : public Base {
public:
    // Both the sink and the traits are held by reference and must outlive this object. The traits
    // are read on every call, so a change between calls affects the next primitive.
    SinkGeometry(Sink& sink, const CadhostSubEntityTraits& traits) : m_sink(sink), m_traits(traits) {}

    bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override
    {
        // NaN, infinite, zero and negative radii are dropped.
        if (std::isfinite(radius) && radius > 0)
            m_sink.circle(m_traits.current(), center, radius, normal);
        return m_sink.aborted();
    }
    bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweepAngle, AcGiArcType arcType) const override
    {
        // Any finite sweep is passed on, including zero.
        if (std::isfinite(radius) && radius > 0 && std::isfinite(sweepAngle))
            m_sink.circularArc(m_traits.current(), center, radius, normal, startVector, sweepAngle, arcType);
        return m_sink.aborted();
    }
    bool polyline(uint32_t nbPoints, const AcGePoint3d* vertexList, const AcGeVector3d* normal,
                  int64_t baseSubEntMarker) const override
    {
        // A null point list or a zero count draws nothing.
        if (nbPoints > 0 && vertexList)
            m_sink.polyline(m_traits.current(), nbPoints, vertexList, normal, baseSubEntMarker);
        return m_sink.aborted();
    }
    bool xline(const AcGePoint3d& first, const AcGePoint3d& second) const override
    {
        return unbounded(first, second, true);
    }
    bool ray(const AcGePoint3d& base, const AcGePoint3d& through) const override
    {
        return unbounded(base, through, false);
    }
    bool shell(uint32_t nbVertex, const AcGePoint3d* vertexList, uint32_t faceListSize, const int32_t* faceList,
               const AcGiEdgeData* edgeData, const AcGiFaceData* faceData, const AcGiVertexData*, const resbuf*,
               bool) const override
    {
        ShellTopology topology;
        // An empty list passes the check but has no faces, so it is dropped too. The colour arrays
        // are taken from the edge and face data only when that data is present.
        if (cadhostCheckShell(nbVertex, vertexList, faceListSize, faceList, topology) && topology.faceCount > 0) {
            GiShell shell{nbVertex, vertexList, faceListSize, faceList, topology.faceCount, topology.edgeCount,
                          edgeData ? edgeData->colors() : nullptr, faceData ? faceData->colors() : nullptr};
            m_sink.shell(m_traits.current(), shell);
        }
        return m_sink.aborted();
    }
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double width, double oblique, const wchar_t* message) const override
    {
        // A null message is dropped, but an empty one is still passed on.
        if (message) {
            GiText call{position, normal, direction, height, width, oblique, std::wstring_view(message), false, false, {}};
            m_sink.text(m_traits.current(), call);
        }
        return m_sink.aborted();
    }
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
              const wchar_t* message, int32_t length, bool raw, const AcGiTextStyle& textStyle) const override
    {
        if (message) {
            // A length past the terminator stops at the terminator.
            size_t size = 0;
            // A negative length reads up to the terminator. "abc" with length 2 gives 2
            // characters; with -1 or 10 it gives 3.
            while (message[size] && (length < 0 || size < static_cast<size_t>(length)))
                ++size;
            GiText call{position,
                        normal,
                        direction,
                        textStyle.textSize(),
                        textStyle.xScale(),
                        textStyle.obliquingAngle(),
                        std::wstring_view(message, size),
                        true,
                        raw,
                        std::wstring_view(textStyle.fileName())};
            m_sink.text(m_traits.current(), call);
        }
        return m_sink.aborted();
    }

private:
    // Points that are finite and apart give the line; others draw nothing.
    bool unbounded(const AcGePoint3d& base, const AcGePoint3d& through, bool bothWays) const
    {
        // The direction is normalised: base (0,0,0) through (3,4,0) gives (0.6, 0.8, 0).
        // Coincident points, and any infinite or NaN coordinate, draw nothing.
        const AcGeVector3d d = through - base;
        const double length = d.length();
        if (std::isfinite(base.x) && std::isfinite(base.y) && std::isfinite(base.z) && std::isfinite(length) &&
            length > 0)
            m_sink.ray(m_traits.current(), base, d / length, bothWays);
        return m_sink.aborted();
    }

    Sink& m_sink;
    const CadhostSubEntityTraits& m_traits;
};
