#pragma once
// The standard entities that stand for a custom entity in a plain document: what the entity
// draws in one view, primitive by primitive, as LINE, POINT, LWPOLYLINE, 3D POLYLINE, CIRCLE,
// ARC, TEXT and 3DFACE, each with the layer, linetype and colour in force when it was drawn.
#include <span>
#include <string>
#include <vector>

#include "host/gi/sink.h"

class DxfOutputFiler;

namespace dxf {

// Where the value of one group of a plain entity comes from.
enum class PlainValue : uint8_t {
    kFixed,       // the table's own text
    kPoint,       // points[index], as X, Y and Z groups
    kVertex,      // the vertex being written (of a polyline's VERTEX)
    kVertices2d,  // X and Y of every point, in order
    kCount,       // how many points
    kNormal,      // the extrusion direction
    kNumber,      // numbers[index]
    kFlags,
    kText,
    kStyle,
};

struct PlainGroup {
    int code;
    PlainValue value;
    int index = 0;
    const char* fixed = nullptr;
};

// One standard type: its DXF name and its groups after the common entity part. A type with a
// vertex type writes one of those for each point and then a SEQEND.
struct PlainType {
    const char* dxfName;
    std::span<const PlainGroup> groups;
    const PlainType* vertex = nullptr;
};

// One standard entity made from a drawing. Points, numbers and flags mean what the type's
// groups make of them (positions of planar types are in the coordinates of their normal).
struct PlainEntity {
    const PlainType* type = nullptr;
    GiTraits traits;
    std::vector<AcGePoint3d> points;
    AcGeVector3d normal{0, 0, 1};
    double numbers[4] = {};
    int flags = 0;
    std::wstring text;
    std::wstring fontFile;  // a text's style font; empty for a text drawn without a style

    // The handles it takes: its own, and one for each vertex and its SEQEND.
    size_t handleCount() const { return 1 + (type && type->vertex ? points.size() + 1 : 0); }
};

// Collects the plain entities of what is drawn into it. Primitives with a value that is not a
// finite number are left out, as nothing a reader could draw.
class PlainEntitySink : public Sink {
public:
    void polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points, const AcGeVector3d* normal,
                  int64_t subEntityMarker) override;
    void circle(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    void circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType arcType) override;
    void text(const GiTraits& traits, const GiText& text) override;
    void shell(const GiTraits& traits, const GiShell& shell) override;

    std::vector<PlainEntity>& entities() { return m_entities; }
    size_t handleCount() const;

private:
    PlainEntity& add(const char* type, const GiTraits& traits);
    void line(const GiTraits& traits, const AcGePoint3d& a, const AcGePoint3d& b);
    void outline(const GiTraits& traits, std::vector<AcGePoint3d> points, bool closed);

    std::vector<PlainEntity> m_entities;
};

// The names the common entity part takes, looked up by the writer.
struct PlainNames {
    std::wstring layer = L"0";
    std::wstring linetype;  // empty: ByLayer, not written
    std::wstring style = L"Standard";
};

// Writes the entity and its vertices under the handles first, first + 1, ... owned by owner.
void writePlainEntity(DxfOutputFiler& filer, const PlainEntity& entity, uint64_t first, uint64_t owner,
                      const PlainNames& names);

}  // namespace dxf
