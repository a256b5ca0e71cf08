#pragma once
#include "host/ge/matrix3d.h"
#include "host/gi/geometry.h"

// Geometry that places every primitive by a transform before it reaches the target: how a
// block's entities are drawn where a reference puts them. Circles and arcs stay circles under a
// transform that keeps shapes (rotation, uniform scale, mirror); under any other they become the
// polylines of their ellipses. Texts keep their height along the transformed up direction.
class TransformedGeometry : public AcGiWorldGeometry {
public:
    TransformedGeometry(const AcGiGeometry& target, const AcGeMatrix3d& xform);

    bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override;
    bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweepAngle, AcGiArcType arcType) const override;
    bool polyline(uint32_t nbPoints, const AcGePoint3d* vertexList, const AcGeVector3d* normal,
                  int64_t baseSubEntMarker) const override;
    bool shell(uint32_t nbVertex, const AcGePoint3d* vertexList, uint32_t faceListSize, const int32_t* faceList,
               const AcGiEdgeData* edgeData, const AcGiFaceData* faceData, const AcGiVertexData* vertexData,
               const resbuf* resBuf, bool autoGenerateNormals) const override;
    bool xline(const AcGePoint3d& first, const AcGePoint3d& second) const override;
    bool ray(const AcGePoint3d& base, const AcGePoint3d& through) const override;
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double width, double oblique, const wchar_t* message) const override;
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
              const wchar_t* message, int32_t length, bool raw, const AcGiTextStyle& textStyle) const override;

private:
    AcGeVector3d apply(const AcGeVector3d& v) const;
    // The arc as a polyline of its transformed points.
    bool arcAsPolyline(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                       const AcGeVector3d& startVector, double sweep) const;

    const AcGiGeometry& m_target;
    AcGeMatrix3d m_xform;
    bool m_conformal;  // keeps shapes: circles stay circles
    double m_scale;    // the length a unit vector takes when conformal
};
