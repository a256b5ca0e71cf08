#include "host/gi/layer_styles.h"

#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"

LayerStyleCache::LayerStyleCache(AcDbDatabase* db) : m_db(db) {}

const LayerStyle& LayerStyleCache::layer(AcDbObjectId layerId)
{
    if (layerId.isNull() && m_db)
        layerId = m_db->layerZero();
    auto found = m_layers.find(layerId.stub());
    if (found != m_layers.end())
        return found->second;
    LayerStyle style;
    ScopedOpen<AcDbLayerTableRecord> record(layerId, AcDb::kForRead);
    if (record) {
        style.visible = !record->isOff() && !record->isFrozen();
        style.colorIndex = record->color().colorIndex();
        style.linetypeId = record->linetypeObjectId();
    }
    return m_layers.emplace(layerId.stub(), style).first->second;
}

const std::vector<double>& LayerStyleCache::dashes(AcDbObjectId linetypeId, AcDbObjectId layerId)
{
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
        if (!hasGap)
            pattern.clear();
    }
    return m_linetypes.emplace(linetypeId.stub(), std::move(pattern)).first->second;
}
