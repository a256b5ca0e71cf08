/*
 * Builds the lookups that proxy graphics use to name layers and linetypes by position. of()
 * gathers the live records of a drawing's layer and linetype tables and the font file of its
 * current text style. The constructor stores the two id lists and builds a reverse map from each
 * id to its position. find() and at() answer the two directions, giving -1 or the null id when an
 * id or an index is not held.
 */
#include "host/gi/proxy_graphics_tables.h"

#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/stub.h"
#include "host/db/symbol_table.h"
#include "host/db/text_style_table.h"
#include "host/rx/rx_class.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"

namespace {
// An id counts only when its stub exists, holds an object and is not erased; anything else gives
// null.
AcDbObject* liveObject(AcDbObjectId id)
{
    AcDbStub* s = id.stub();
    return s && s->object && !s->erased ? s->object : nullptr;
}

// The live records of a table in its order, as the DXF writer lists them. The table is read
// where it stands: a save may run while a command holds it open.
std::vector<AcDbObjectId> liveRecordsOf(AcDbObjectId tableId)
{
    std::vector<AcDbObjectId> out;
    AcDbObject* o = liveObject(tableId);
    if (!o || !o->isKindOf(AcDbSymbolTable::desc()))
        return out;
    // Erased records take no slot, so indices count live records only: with records A, erased B
    // and C, C gets index 1.
    for (const AcDbObjectId& id : static_cast<AcDbSymbolTable*>(o)->recordIds())
        if (liveObject(id))
            out.push_back(id);
    return out;
}

std::string fontOf(AcDbObjectId styleId)
{
    if (!liveObject(styleId))
        return {};
    ScopedOpen<AcDbTextStyleTableRecord> style(styleId, AcDb::kForRead);
    if (!style)
        return {};
    // The buffer filled by fileName is freed after its text is copied; a style that cannot be
    // opened or read gives an empty font.
    wchar_t* font = nullptr;
    std::string out;
    if (style->fileName(font) == Acad::eOk && font)
        out = cadhostToUtf8(font);
    acutDelBuffer(font);
    return out;
}
}  // namespace

ProxyGraphicsTables::ProxyGraphicsTables(std::vector<AcDbObjectId> layers, std::vector<AcDbObjectId> linetypes,
                                         std::string textFont)
    : m_layers(std::move(layers)), m_linetypes(std::move(linetypes)), m_textFont(std::move(textFont))
{
    // emplace keeps the first position if an id appears twice, so layerIndex gives the earliest
    // slot.
    for (size_t i = 0; i < m_layers.size(); ++i)
        m_layerIndex.emplace(m_layers[i], static_cast<int32_t>(i));
    for (size_t i = 0; i < m_linetypes.size(); ++i)
        m_linetypeIndex.emplace(m_linetypes[i], static_cast<int32_t>(i));
}

ProxyGraphicsTables ProxyGraphicsTables::of(AcDbDatabase* db)
{
    if (!db)
        return {};
    return ProxyGraphicsTables(liveRecordsOf(db->layerTableId()), liveRecordsOf(db->linetypeTableId()),
                               fontOf(db->textstyle()));
}

int32_t ProxyGraphicsTables::find(const IndexMap& map, AcDbObjectId id)
{
    auto it = map.find(id);
    return it == map.end() ? -1 : it->second;
}

AcDbObjectId ProxyGraphicsTables::at(const std::vector<AcDbObjectId>& ids, int64_t index)
{
    // The sign is checked before the unsigned comparison, so an index such as -1 gives the null id
    // rather than wrapping to a huge value.
    return index >= 0 && static_cast<uint64_t>(index) < ids.size() ? ids[static_cast<size_t>(index)] : AcDbObjectId();
}
