/*
 * Base class for drawables: the public setAttributes, worldDraw and viewportDraw only forward to
 * protected virtuals that each subclass implements.
 */
#pragma once
#include <cstdint>

#include "host/rx/rx_object.h"

class AcGiWorldDraw;
class AcGiViewportDraw;
class AcGiDrawableTraits;

// Anything the graphics system can ask to draw itself.
class AcGiDrawable : public AcRxObject {
public:
    // Flags answered by setAttributes.
    enum SetAttributesFlags : uint32_t {
        // The flags are distinct bits apart from kDrawableNone, so a drawable can OR several into
        // setAttributes' result.
        kDrawableNone = 0,
        kDrawableIsAnEntity = 1,
        kDrawableViewIndependentViewportDraw = 32,
        kDrawableRegenTypeDependantGeometry = 64,
    };

    uint32_t setAttributes(AcGiDrawableTraits* traits) { return subSetAttributes(traits); }
    // subWorldDraw's result is returned as given; viewportDraw returns nothing.
    bool worldDraw(AcGiWorldDraw* wd) { return subWorldDraw(wd); }
    void viewportDraw(AcGiViewportDraw* vd) { subViewportDraw(vd); }

protected:
    virtual uint32_t subSetAttributes(AcGiDrawableTraits* traits) = 0;
    virtual bool subWorldDraw(AcGiWorldDraw* wd) = 0;
    virtual void subViewportDraw(AcGiViewportDraw* vd) = 0;
};
