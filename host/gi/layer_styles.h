#pragma once
#include <unordered_map>
#include <vector>

#include "host/db/object_id.h"

class AcDbDatabase;

// How a layer shows its primitives.
struct LayerStyle {
    bool visible = true;  // neither off nor frozen
    uint16_t colorIndex = 7;
    int32_t trueColor = -1;   // 0xRRGGBB over the index, or -1
    int16_t lineWeight = -3;  // hundredths of a millimetre, or -3 the default
    AcDbObjectId linetypeId;
};

// Looks up layers and linetypes once per drawing pass: a renderer asks for every primitive, so
// each record is opened only the first time.
class LayerStyleCache {
public:
    explicit LayerStyleCache(AcDbDatabase* db);

    // The drawing's global linetype scale (LTSCALE as the file gave it), 1 when it has none.
    double globalLinetypeScale() const { return m_globalLinetypeScale; }

    // A null or unreadable layer reads as layer "0".
    const LayerStyle& layer(AcDbObjectId layerId);
    // The dash pattern a primitive is drawn with (positive dashes, negative gaps), empty for a
    // continuous line: ByLayer follows the layer, ByBlock and unreadable linetypes are continuous.
    const std::vector<double>& dashes(AcDbObjectId linetypeId, AcDbObjectId layerId);

private:
    const std::vector<double>& linetypeDashes(AcDbObjectId linetypeId);

    AcDbDatabase* m_db;
    double m_globalLinetypeScale = 1;
    std::unordered_map<AcDbStub*, LayerStyle> m_layers;
    std::unordered_map<AcDbStub*, std::vector<double>> m_linetypes;
};
