#pragma once
#include <cstdint>

#include "host/db/object_id.h"

// The attributes that apply to the primitives drawn after them.
class AcGiSubEntityTraits {
public:
    virtual ~AcGiSubEntityTraits() = default;
    virtual void setColor(uint16_t color) = 0;
    virtual uint16_t color() const = 0;
    virtual void setLayer(AcDbObjectId layerId) = 0;
    virtual AcDbObjectId layerId() const = 0;
    virtual void setLineType(AcDbObjectId linetypeId) = 0;
    virtual AcDbObjectId lineTypeId() const = 0;
    virtual void setSelectionMarker(int64_t marker) = 0;
};

// The traits a drawable sets before it draws (setAttributes).
class AcGiDrawableTraits : public AcGiSubEntityTraits {};
