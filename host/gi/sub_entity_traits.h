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
    // A colour of its own (0xRRGGBB) that the primitives are drawn in whatever the colour index
    // says; -1 for none.
    virtual void setTrueColor(int32_t rgb) = 0;
    virtual int32_t trueColor() const = 0;
    // Hundredths of a millimetre on paper; -1 by layer, -2 by block, -3 the default.
    virtual void setLineWeight(int16_t lineWeight) = 0;
    virtual int16_t lineWeight() const = 0;
    // How much longer than the linetype defines them the dashes are.
    virtual void setLineTypeScale(double scale) = 0;
    virtual double lineTypeScale() const = 0;
};

// The traits a drawable sets before it draws (setAttributes).
class AcGiDrawableTraits : public AcGiSubEntityTraits {};
