#pragma once
#include "host/gi/sink.h"
#include "host/gi/sub_entity_traits.h"

class AcDbEntity;

// The traits a draw context hands to drawables; the primitives are sent with its current values.
class CadhostSubEntityTraits : public AcGiDrawableTraits {
public:
    void setColor(uint16_t color) override { m_traits.color = color; }
    uint16_t color() const override { return m_traits.color; }
    void setLayer(AcDbObjectId layerId) override { m_traits.layerId = layerId; }
    AcDbObjectId layerId() const override { return m_traits.layerId; }
    void setLineType(AcDbObjectId linetypeId) override { m_traits.linetypeId = linetypeId; }
    AcDbObjectId lineTypeId() const override { return m_traits.linetypeId; }
    void setSelectionMarker(int64_t marker) override { m_traits.marker = marker; }
    void setTrueColor(int32_t rgb) override { m_traits.trueColor = rgb; }
    int32_t trueColor() const override { return m_traits.trueColor; }
    void setLineWeight(int16_t lineWeight) override { m_traits.lineWeight = lineWeight; }
    int16_t lineWeight() const override { return m_traits.lineWeight; }
    void setLineTypeScale(double scale) override { m_traits.linetypeScale = scale; }
    double lineTypeScale() const override { return m_traits.linetypeScale; }
    int64_t selectionMarker() const { return m_traits.marker; }

    // Starts from the entity's own layer, colour (and true colour), linetype, linetype scale and
    // lineweight, selection marker 0.
    // The entity must be open for read.
    void resetFrom(const AcDbEntity& entity);
    const GiTraits& current() const { return m_traits; }

private:
    GiTraits m_traits;
};
