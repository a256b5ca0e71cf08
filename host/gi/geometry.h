#pragma once
#include <cstdint>
#include <vector>

#include "host/ge/point3d.h"

struct resbuf;
class AcGiTextStyle;

enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

// Per-edge and per-face attributes of a shell; only colours are used here.
class AcGiEdgeData {
public:
    void setColors(const short* colors) { m_colors = colors; }
    const short* colors() const { return m_colors; }

private:
    const short* m_colors = nullptr;
};

class AcGiFaceData {
public:
    void setColors(const short* colors) { m_colors = colors; }
    const short* colors() const { return m_colors; }

private:
    const short* m_colors = nullptr;
};

class AcGiVertexData {};

// The primitives a drawable draws itself with. Each answers true when the draw should stop.
class AcGiGeometry {
public:
    virtual ~AcGiGeometry() = default;
    virtual bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const = 0;
    virtual bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, double sweepAngle,
                             AcGiArcType arcType = kAcGiArcSimple) const = 0;
    virtual bool polyline(uint32_t nbPoints, const AcGePoint3d* vertexList, const AcGeVector3d* normal = nullptr,
                          int64_t baseSubEntMarker = -1) const = 0;
    // Unbounded lines: through both points, or from the first point through the second and on.
    virtual bool xline(const AcGePoint3d& first, const AcGePoint3d& second) const = 0;
    virtual bool ray(const AcGePoint3d& base, const AcGePoint3d& through) const = 0;
    // faceList holds for each face its vertex count and then that many vertex indices.
    virtual bool shell(uint32_t nbVertex, const AcGePoint3d* vertexList, uint32_t faceListSize, const int32_t* faceList,
                       const AcGiEdgeData* edgeData = nullptr, const AcGiFaceData* faceData = nullptr,
                       const AcGiVertexData* vertexData = nullptr, const resbuf* resBuf = nullptr,
                       bool autoGenerateNormals = true) const = 0;
    // Plain text: height, width factor and obliquing angle given.
    virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double width, double oblique, const wchar_t* message) const = 0;
    // Styled text: length -1 means up to the terminator.
    virtual bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      const wchar_t* message, int32_t length, bool raw, const AcGiTextStyle& textStyle) const = 0;
};

class AcGiWorldGeometry : public AcGiGeometry {};
class AcGiViewportGeometry : public AcGiGeometry {};
