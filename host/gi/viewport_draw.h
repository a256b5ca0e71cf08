#pragma once
#include <cstdint>

#include "host/gi/common_draw.h"

// One viewport: a camera looking along its view direction.
class AcGiViewport {
public:
    virtual ~AcGiViewport() = default;
    // From the target towards the camera, as the viewport stores it.
    virtual AcGeVector3d viewDir() const = 0;
    virtual void getViewDirection(AcGeVector3d& direction) const { direction = viewDir(); }
};

// A draw for one viewport.
class AcGiViewportDraw : public AcGiCommonDraw {
public:
    virtual AcGiViewportGeometry& geometry() const = 0;
    virtual AcGiViewport& viewport() const = 0;
    virtual uint32_t sequenceNumber() const { return 0; }
    AcGiGeometry* rawGeometry() const override { return &geometry(); }
};
