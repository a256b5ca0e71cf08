#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "host/db/object_id.h"

class AcDbDatabase;

// Proxy graphics name layers and linetypes by their place in the layer and linetype tables, in
// the order files list them (every live record, in table order). This maps both ways.
class ProxyGraphicsTables {
public:
    ProxyGraphicsTables() = default;
    ProxyGraphicsTables(std::vector<AcDbObjectId> layers, std::vector<AcDbObjectId> linetypes,
                        std::string textFont = {});
    // The drawing's tables as they stand; empty tables for a null database.
    static ProxyGraphicsTables of(AcDbDatabase* db);

    // -1 when the record is not in the table.
    int32_t layerIndex(AcDbObjectId layerId) const { return find(m_layerIndex, layerId); }
    int32_t linetypeIndex(AcDbObjectId linetypeId) const { return find(m_linetypeIndex, linetypeId); }
    // The null id when the index is out of range.
    AcDbObjectId layerAt(int64_t index) const { return at(m_layers, index); }
    AcDbObjectId linetypeAt(int64_t index) const { return at(m_linetypes, index); }
    // The font file of the drawing's text style, which styled texts name so that readers find
    // that style again.
    const std::string& textFont() const { return m_textFont; }

private:
    using IndexMap = std::unordered_map<AcDbObjectId, int32_t>;
    static int32_t find(const IndexMap& map, AcDbObjectId id);
    static AcDbObjectId at(const std::vector<AcDbObjectId>& ids, int64_t index);

    std::vector<AcDbObjectId> m_layers, m_linetypes;
    IndexMap m_layerIndex, m_linetypeIndex;
    std::string m_textFont;
};
