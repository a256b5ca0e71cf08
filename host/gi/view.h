#pragma once
#include <string_view>

#include "host/gi/viewport_draw.h"

// A view: the direction from the target towards the camera. Plan looks down (0,0,1), front
// from the south (0,-1,0), side from the east (1,0,0), isometric from the south-east (1,-1,1).
struct ViewSpec {
    AcGeVector3d direction{0, 0, 1};

    static ViewSpec plan() { return {AcGeVector3d(0, 0, 1)}; }
    static ViewSpec front() { return {AcGeVector3d(0, -1, 0)}; }
    static ViewSpec side() { return {AcGeVector3d(1, 0, 0)}; }
    static ViewSpec isometric() { return {AcGeVector3d(1, -1, 1)}; }
    // A direction of finite, non-zero length.
    bool isValid() const;
    // The direction scaled to unit length (plan for an invalid one).
    AcGeVector3d unitDirection() const;
};

// Reads "plan" (or "top"), "front", "side" (or "right"), "iso" (or "isometric"), or a
// direction "x,y,z". False, leaving view unchanged, for anything else.
bool cadhostParseView(std::string_view text, ViewSpec& view);

// A viewport of the headless host: a camera looking along a view.
class CadhostViewport : public AcGiViewport {
public:
    explicit CadhostViewport(const ViewSpec& view) : m_direction(view.unitDirection()) {}
    AcGeVector3d viewDir() const override { return m_direction; }

private:
    AcGeVector3d m_direction;
};
