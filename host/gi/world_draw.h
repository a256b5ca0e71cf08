#pragma once
#include "host/gi/common_draw.h"

// A draw that does not depend on a view.
class AcGiWorldDraw : public AcGiCommonDraw {
public:
    virtual AcGiWorldGeometry& geometry() const = 0;
    AcGiGeometry* rawGeometry() const override { return &geometry(); }
};
