/*
 * Resolves layer and linetype records into display styles, caching each by its stub so a record is
 * opened at most once per LayerStyleCache. layer() maps a null id to layer zero. dashes() resolves
 * ByLayer through layer() and then asks linetypeDashes(). The constructor reads the global
 * linetype scale once, from header variables the database kept from a DXF file.
 */
#include "host/gi/layer_styles.h"

#include <cmath>

#include "host/dxf/dxf_appearance.h"
#include "host/dxf/dxf_text.h"
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"

namespace {
// LTSCALE as a DXF document gave it; the host keeps header variables it does not model.
double keptLinetypeScale(AcDbDatabase* db)
{
    if (!db)
        return 1;
    // The first $LTSCALE whose first value is finite and positive wins; if none qualifies, 1 is
    // used.
    for (const KeptDxf::Variable& v : db->cadhostKeptDxf().header) {
        double scale = 0;
        if (v.name == "$LTSCALE" && !v.groups.empty() && dxf::parseDouble(v.groups.front().value, scale) &&
            std::isfinite(scale) && scale > 0)
            return scale;
    }
    return 1;
}
}  // namespace

LayerStyleCache::LayerStyleCache(AcDbDatabase* db) : m_db(db), m_globalLinetypeScale(keptLinetypeScale(db)) {}

const LayerStyle& LayerStyleCache::layer(AcDbObjectId layerId)
{
    // Null ids are mapped before the lookup, so they share layer zero's cache entry.
    if (layerId.isNull() && m_db)
        layerId = m_db->layerZero();
    auto found = m_layers.find(layerId.stub());
    if (found != m_layers.end())
        return found->second;
    LayerStyle style;
    // If the record cannot be opened, the default LayerStyle is cached and returned: visible,
    // colour 7, no true colour, default lineweight, null linetype.
    ScopedOpen<AcDbLayerTableRecord> record(layerId, AcDb::kForRead);
    if (record) {
        style.visible = !record->isOff() && !record->isFrozen();
        style.colorIndex = record->color().colorIndex();
        style.linetypeId = record->linetypeObjectId();
        // True colour and lineweight are kept from the file's LAYER record, when it came from one.
        if (const DxfGroupList* kept = m_db ? m_db->cadhostKeptDxf().groupsOf(record->objectId().handle().value()) : nullptr) {
            const DxfAppearance appearance = cadhostDxfAppearance(*kept, {-1, -3});
            style.trueColor = appearance.trueColor;
            // Any negative lineweight from the file is stored as -3.
            style.lineWeight = appearance.lineWeight < 0 ? -3 : appearance.lineWeight;
        }
    }
    // The lookup above missed, so emplace inserts. References into an unordered_map stay valid
    // across rehashing, so callers may keep the returned reference while more layers are added.
    return m_layers.emplace(layerId.stub(), style).first->second;
}

const std::vector<double>& LayerStyleCache::dashes(AcDbObjectId linetypeId, AcDbObjectId layerId)
{
    // A null or ByLayer linetype becomes the layer's. If that is itself ByLayer or ByBlock,
    // linetypeDashes makes it continuous.
    if (linetypeId.isNull() || (m_db && linetypeId == m_db->byLayerLinetype()))
        linetypeId = layer(layerId).linetypeId;
    return linetypeDashes(linetypeId);
}

const std::vector<double>& LayerStyleCache::linetypeDashes(AcDbObjectId linetypeId)
{
    auto found = m_linetypes.find(linetypeId.stub());
    if (found != m_linetypes.end())
        return found->second;
    std::vector<double> pattern;
    ScopedOpen<AcDbLinetypeTableRecord> record(linetypeId, AcDb::kForRead);
    // A layer's linetype of ByLayer or ByBlock, or no dashes at all, is a continuous line.
    if (record && !(m_db && (linetypeId == m_db->byLayerLinetype() || linetypeId == m_db->byBlockLinetype()))) {
        bool hasGap = false;
        for (int i = 0; i < record->numDashes(); ++i) {
            pattern.push_back(record->dashLengthAt(i));
            hasGap = hasGap || pattern.back() < 0;
        }
        // A pattern with no negative entry has no gap, so it is stored empty and drawn continuous;
        // dashes {0.5} become {}.
        if (!hasGap)
            pattern.clear();
    }
    // Unreadable records also cache an empty pattern.
    return m_linetypes.emplace(linetypeId.stub(), std::move(pattern)).first->second;
}
