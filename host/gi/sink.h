#pragma once
#include <cstdint>
#include <string_view>

#include "host/db/object_id.h"
#include "host/gi/geometry.h"

// The attributes in force when a primitive is drawn.
struct GiTraits {
    uint16_t color = 256;
    int32_t trueColor = -1;  // 0xRRGGBB over the colour index, or -1
    int16_t lineWeight = -1;  // hundredths of a millimetre; -1 by layer, -2 by block, -3 the default
    double linetypeScale = 1;
    AcDbObjectId layerId;
    AcDbObjectId linetypeId;
    int64_t marker = 0;
};

// One text call, both forms reduced to the same fields. The message is only valid during the call.
struct GiText {
    AcGePoint3d position;
    AcGeVector3d normal;
    AcGeVector3d direction;
    double height = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    std::wstring_view message;
    bool styled = false;  // drawn through a text style
    bool raw = false;     // control codes not interpreted (styled form only)
    std::wstring_view fontFile;  // the style's font (styled form only), to find its style by
};

// One shell call, already checked: every face-list entry is in range. A negative count in the
// face list starts a hole of the face before it. Edge colours (one per edge, edgeCount of them)
// and face colours (one per face, faceCount) may be null.
struct GiShell {
    uint32_t vertexCount = 0;
    const AcGePoint3d* vertices = nullptr;
    uint32_t faceListSize = 0;
    const int32_t* faceList = nullptr;
    uint32_t faceCount = 0;
    uint32_t edgeCount = 0;
    const short* edgeColors = nullptr;
    const short* faceColors = nullptr;
};

// A back end of the draw contexts: it receives every primitive with the traits in force.
// Arguments are checked before they arrive (finite radius above zero, at least one point, ...).
class Sink {
public:
    virtual ~Sink() = default;
    // Regeneration announces each entity and viewport before drawing it (-1: no viewport).
    virtual void beginEntity(AcDbObjectId entityId, int viewportIndex)
    {
        (void)entityId;
        (void)viewportIndex;
    }
    virtual void polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points,
                          const AcGeVector3d* normal, int64_t subEntityMarker) = 0;
    virtual void circle(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal) = 0;
    // Swept counter-clockwise about the normal from the start vector by sweep radians.
    virtual void circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius,
                             const AcGeVector3d& normal, const AcGeVector3d& startVector, double sweep,
                             AcGiArcType arcType) = 0;
    virtual void text(const GiTraits& traits, const GiText& text) = 0;
    virtual void shell(const GiTraits& traits, const GiShell& shell) = 0;
    // An unbounded line from base along the unit direction, and back too when bothWays. A back
    // end with no view to clip it to leaves it out.
    virtual void ray(const GiTraits& traits, const AcGePoint3d& base, const AcGeVector3d& direction, bool bothWays)
    {
        (void)traits;
        (void)base;
        (void)direction;
        (void)bothWays;
    }
    // True asks the drawables to stop (regenAbort).
    virtual bool aborted() const { return false; }
};
