/*
 * Draws a block's entities inside the draw of the entity that references it. placeBlock turns a
 * reference's position, scales, rotation and normal into one transform plus array steps. drawBlock
 * copies the block's entity ids and, for each array cell, calls drawCopy, which wraps the caller's
 * draw in a BlockWorldDraw that each entity draws through via drawInside. A BlockWorldDraw links
 * to the block draw around it, so nested references share one Budget, stop on a block already
 * being drawn, and place geometry with the full chain of transforms on the outermost draw. Its
 * BlockTraits forward to the enclosing traits, replacing ByBlock values and layer "0" with those
 * the reference had when the copy began.
 */
#include "host/entities/block_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/entities/entity_type.h"
#include "host/gi/transformed_geometry.h"
#include "host/gi/world_draw.h"

namespace entities {
namespace {

// What one reference may still draw, shared by every block nested in it.
struct Budget {
    // Starts at kMaxBlockDraws for the outermost reference; drawBlock hands the same object to
    // every nested block.
    long left = kMaxBlockDraws;
    // Decrements before testing, so exactly kMaxBlockDraws spends succeed; the next returns false
    // and leaves left at -1, which regenAbort then reports to every draw sharing the budget.
    bool spend() { return --left >= 0; }
};

// Traits of a block's entities: ByBlock and layer "0" become the reference's; everything goes to
// the traits of the outermost draw, with which its geometry draws.
class BlockTraits : public AcGiDrawableTraits {
public:
    // Takes a snapshot of the target's values when the copy's draw is built; these are the
    // reference's resolved traits that ByBlock and layer "0" fall back to. With no database both
    // special ids stay null and are never matched.
    BlockTraits(AcGiSubEntityTraits& target, AcDbDatabase* db)
        : m_target(target), m_color(target.color()), m_trueColor(target.trueColor()),
          m_lineWeight(target.lineWeight()), m_layer(target.layerId()), m_linetype(target.lineTypeId()),
          m_layerZero(db ? db->layerZero() : AcDbObjectId()), m_byBlock(db ? db->byBlockLinetype() : AcDbObjectId())
    {
    }
    // Colour 0 counts as ByBlock here. drawInside sets the colour before the true colour, so the
    // flag is already set when setTrueColor runs: with reference colour 1 and entity colour 0, the
    // target gets 1 and the reference's true colour.
    void setColor(uint16_t color) override
    {
        m_colorByBlock = color == 0;
        m_target.setColor(m_colorByBlock ? m_color : color);
        if (m_colorByBlock)
            m_target.setTrueColor(m_trueColor);
    }
    // Getters read the target, so they return the value after any ByBlock replacement, not the
    // value given.
    uint16_t color() const override { return m_target.color(); }
    // A colour ByBlock without a true colour of its own takes the reference's.
    void setTrueColor(int32_t rgb) override { m_target.setTrueColor(rgb < 0 && m_colorByBlock ? m_trueColor : rgb); }
    int32_t trueColor() const override { return m_target.trueColor(); }
    // Lineweight -2 is replaced by the reference's lineweight; every other value passes through.
    void setLineWeight(int16_t lineWeight) override { m_target.setLineWeight(lineWeight == -2 ? m_lineWeight : lineWeight); }
    int16_t lineWeight() const override { return m_target.lineWeight(); }
    void setLineTypeScale(double scale) override { m_target.setLineTypeScale(scale); }
    double lineTypeScale() const override { return m_target.lineTypeScale(); }
    void setLayer(AcDbObjectId layerId) override
    {
        // The null check keeps a null layer id from matching when the database had no layer zero.
        m_target.setLayer(!m_layerZero.isNull() && layerId == m_layerZero ? m_layer : layerId);
    }
    AcDbObjectId layerId() const override { return m_target.layerId(); }
    void setLineType(AcDbObjectId linetypeId) override
    {
        // Same guard as the layer: only the database's ByBlock linetype is replaced.
        m_target.setLineType(!m_byBlock.isNull() && linetypeId == m_byBlock ? m_linetype : linetypeId);
    }
    AcDbObjectId lineTypeId() const override { return m_target.lineTypeId(); }
    void setSelectionMarker(int64_t marker) override { m_target.setSelectionMarker(marker); }

private:
    AcGiSubEntityTraits& m_target;
    uint16_t m_color;
    int32_t m_trueColor;
    int16_t m_lineWeight;
    // Set by the last setColor and read by setTrueColor; false until a colour has been set.
    bool m_colorByBlock = false;
    AcDbObjectId m_layer, m_linetype, m_layerZero, m_byBlock;
};

// The draw a block's entities see: the outermost draw's geometry placed by the whole chain of
// references, and traits that resolve ByBlock. It knows the blocks drawn further out.
class BlockWorldDraw : public AcGiWorldDraw {
public:
    // m_outer is always the outermost non-block draw, taken from the enclosing draw when there is
    // one. The xform passed in already holds the whole chain, so m_geometry wraps only the
    // outermost geometry once. The traits instead wrap the immediate draw's traits, so ByBlock
    // resolves one level at a time.
    BlockWorldDraw(AcGiWorldDraw& outer, const BlockWorldDraw* enclosing, AcDbObjectId block, const AcGeMatrix3d& xform,
                   Budget& budget)
        : m_outer(enclosing ? enclosing->m_outer : outer), m_enclosing(enclosing), m_block(block),
          m_depth(enclosing ? enclosing->m_depth + 1 : 1), m_xform(xform), m_budget(budget),
          m_geometry(m_outer.geometry(), xform), m_traits(outer.subEntityTraits(), outer.context()->database())
    {
    }
    // A spent budget stops every level at once, because all of them read the same Budget.
    bool regenAbort() const override { return m_budget.left < 0 || m_outer.regenAbort(); }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
    AcGiContext* context() override { return m_outer.context(); }
    AcGiRegenType regenType() const override { return m_outer.regenType(); }
    AcGiWorldGeometry& geometry() const override { return m_geometry; }

    // Walks from this draw outward through m_enclosing, so the result covers the block this draw
    // places and every block placed further out.
    bool isDrawing(AcDbObjectId block) const
    {
        for (const BlockWorldDraw* d = this; d; d = d->m_enclosing)
            if (d->m_block == block)
                return true;
        return false;
    }
    int depth() const { return m_depth; }
    const AcGeMatrix3d& xform() const { return m_xform; }
    Budget& budget() const { return m_budget; }

private:
    AcGiWorldDraw& m_outer;
    const BlockWorldDraw* m_enclosing;
    AcDbObjectId m_block;
    int m_depth;
    AcGeMatrix3d m_xform;
    Budget& m_budget;
    mutable TransformedGeometry m_geometry;
    mutable BlockTraits m_traits;
};

// A block's attribute definitions are the patterns of its references' attributes: a reference
// draws its own attributes, not them.
bool isAttributeDefinition(const AcDbEntity& entity)
{
    // Only proxies whose original DXF name is ATTDEF are skipped; any other entity draws.
    const auto* proxy = AcDbProxyEntity::cast(&entity);
    return proxy && std::wstring_view(proxy->originalDxfName()) == L"ATTDEF";
}

// Builds one BlockWorldDraw per copy and draws the block's entities through it in the order of
// ids.
void drawCopy(AcGiWorldDraw& wd, const BlockWorldDraw* enclosing, AcDbObjectId block, const AcGeMatrix3d& xform,
              Budget& budget, const std::vector<AcDbObjectId>& ids)
{
    BlockWorldDraw draw(wd, enclosing, block, xform, budget);
    for (const AcDbObjectId& id : ids) {
        // Each entity spends one draw, erased or not, before it is checked.
        if (draw.regenAbort() || !budget.spend())
            return;
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity && entity->visibility() != AcDb::kInvisible && !isAttributeDefinition(*entity.get()))
            drawInside(*entity.get(), draw);
    }
}

}  // namespace

// Builds a transform that maps the block's base point to the position and applies scale and
// rotation. Example: base (1,0,0), scale 2, rotation 0, normal Z, position (5,0,0) gives columns
// (2,0,0), (0,2,0), (0,0,2) and origin (5,0,0) − (2,0,0) = (3,0,0), so the base lands at 3 + 2 =
// 5.
BlockPlacement placeBlock(AcDbObjectId block, const AcGePoint3d& position, const AcGeVector3d& scale, double rotation,
                          const AcGeVector3d& normal, int columns, int rows, double columnSpacing, double rowSpacing)
{
    AcGePoint3d base;
    {
        ScopedOpen<AcDbBlockTableRecord> record(block, AcDb::kForRead);
        // If the block cannot be opened, base keeps its default value.
        if (record)
            base = record->origin();
    }
    // A zero normal falls back to the Z axis; any other normal is made unit length before its axes
    // are derived.
    AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal(), ax, ay;
    ocsAxes(n, ax, ay);
    // The turned axes of the reference in the drawing.
    AcGeVector3d x = ax * std::cos(rotation) + ay * std::sin(rotation);
    // n × x gives the turned Y axis, so the three axes stay right-handed.
    AcGeVector3d y = n.crossProduct(x);
    AcGePoint3d at = ocsToWorld(position, n);
    BlockPlacement placement;
    AcGeMatrix3d& m = placement.xform;
    const AcGeVector3d columnsOf[3] = {x * scale.x, y * scale.y, n * scale.z};
    // Column c of the matrix is the c-th scaled axis.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m(r, c) = columnsOf[c][r];
    // Subtracts the transformed base point so that the base point maps exactly to at.
    AcGePoint3d origin = at - (columnsOf[0] * base.x + columnsOf[1] * base.y + columnsOf[2] * base.z);
    m(0, 3) = origin.x;
    m(1, 3) = origin.y;
    m(2, 3) = origin.z;
    // Fewer than one column or row still draws one copy.
    placement.columns = std::max(1, columns);
    placement.rows = std::max(1, rows);
    // Steps use the unscaled turned axes, so spacing is independent of the scale.
    placement.columnStep = x * columnSpacing;
    placement.rowStep = y * rowSpacing;
    return placement;
}

void drawBlock(AcDbObjectId block, const BlockPlacement& placement, AcGiWorldDraw& wd)
{
    // A non-null enclosing means this is a reference nested inside a block being drawn.
    auto* enclosing = dynamic_cast<BlockWorldDraw*>(&wd);
    // Nothing draws for a null or erased block, for a block already being drawn further out (which
    // would otherwise recurse forever), or once kMaxBlockNesting levels are open.
    if (block.isNull() || block.isErased() || (enclosing && (enclosing->isDrawing(block) || enclosing->depth() >= kMaxBlockNesting)))
        return;
    std::vector<AcDbObjectId> ids;
    {
        ScopedOpen<AcDbBlockTableRecord> record(block, AcDb::kForRead);
        if (!record)
            return;
        // The ids are copied so the record is closed again before any entity draws.
        ids = record->entityIds();
    }
    // Only an outermost reference uses its own budget; nested ones spend the enclosing budget.
    Budget own;
    Budget& budget = enclosing ? enclosing->budget() : own;
    const AcGeMatrix3d outside = enclosing ? enclosing->xform() : AcGeMatrix3d::kIdentity;
    for (int row = 0; row < placement.rows; ++row)
        for (int column = 0; column < placement.columns; ++column) {
            // Each copy spends one draw as well as each entity in it.
            if (wd.regenAbort() || !budget.spend())
                return;
            // The cell step is applied after the placement, in the enclosing block's frame, and
            // then the enclosing transform is applied. Example: columnStep (10,0,0) at column 2
            // moves that copy by (20,0,0) before outside.
            AcGeMatrix3d xform = AcGeMatrix3d::translation(placement.columnStep * column + placement.rowStep * row) *
                                 placement.xform;
            drawCopy(wd, enclosing, block, outside * xform, budget, ids);
        }
}

// Saves the draw's traits, gives it the entity's own traits, draws, and restores them, so the
// caller's traits are unchanged when it draws again.
void drawInside(AcDbEntity& entity, AcGiWorldDraw& wd)
{
    AcGiSubEntityTraits& traits = wd.subEntityTraits();
    const uint16_t color = traits.color();
    const int32_t trueColor = traits.trueColor();
    const int16_t lineWeight = traits.lineWeight();
    const double linetypeScale = traits.lineTypeScale();
    const AcDbObjectId layer = traits.layerId(), linetype = traits.lineTypeId();
    // The colour must come before the true colour; see BlockTraits::setColor.
    traits.setColor(entity.colorIndex());
    traits.setTrueColor(entity.trueColor());
    traits.setLineWeight(entity.lineWeight());
    traits.setLineTypeScale(entity.linetypeScale());
    traits.setLayer(entity.layerId());
    traits.setLineType(entity.linetypeId());
    traits.setSelectionMarker(0);
    // setAttributes is only given traits that are also drawable traits.
    if (auto* drawable = dynamic_cast<AcGiDrawableTraits*>(&traits))
        entity.setAttributes(drawable);
    entity.worldDraw(&wd);
    // Values a block's traits gave already stay as they are when given again.
    traits.setColor(color);
    traits.setTrueColor(trueColor);
    traits.setLineWeight(lineWeight);
    traits.setLineTypeScale(linetypeScale);
    traits.setLayer(layer);
    traits.setLineType(linetype);
    traits.setSelectionMarker(0);
}

// A null database opens a null id, and an empty name skips the lookup; the result is whatever
// getAt left in id, which starts null.
AcDbObjectId blockNamed(AcDbDatabase* db, std::wstring_view name)
{
    AcDbObjectId id;
    ScopedOpen<AcDbBlockTable> table(db ? db->blockTableId() : AcDbObjectId(), AcDb::kForRead);
    if (table && !name.empty())
        table->getAt(std::wstring(name).c_str(), id);
    return id;
}

}  // namespace entities
