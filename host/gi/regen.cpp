/*
 * Turns drawing-database entities into calls on a Sink, through one world-draw context shared by
 * every view and one viewport-draw context per view. cadhostRegen checks its inputs and copies
 * model space's entity ids. Then, for each live, visible entity and each viewport, it announces
 * the entity to the sink and runs drawEntity. cadhostDrawEntities does the same for a caller's
 * list in one view, and cadhostSaveAsGraphics sends saveAs through a proxy-save world draw. The
 * sink's aborted flag is polled between entities and between viewports, so a stop ends the loops
 * early.
 */
#include "host/gi/regen.h"

#include <deque>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/open_object.h"
#include "host/gi/draw_contexts.h"

namespace {
void drawEntity(AcDbEntity& entity, CadhostWorldDraw& worldDraw, CadhostViewportDraw& viewportDraw)
{
    worldDraw.traits().resetFrom(entity);
    entity.setAttributes(&worldDraw.traits());
    // A true answer means worldDraw drew the whole entity, so the viewport pass is skipped.
    if (entity.worldDraw(&worldDraw))
        return;
    // The viewport draw starts from the entity too, not from what worldDraw left behind.
    viewportDraw.traits().resetFrom(entity);
    entity.setAttributes(&viewportDraw.traits());
    entity.viewportDraw(&viewportDraw);
}
}  // namespace

Acad::ErrorStatus cadhostRegen(AcDbDatabase* db, const std::vector<ViewSpec>& viewports, Sink& sink,
                               const RegenProgress& progress)
{
    if (!db)
        return Acad::eNoDatabase;
    if (viewports.empty())
        return Acad::eInvalidInput;
    for (const ViewSpec& view : viewports) {
        if (!view.isValid())
            return Acad::eInvalidInput;
    }
    std::vector<AcDbObjectId> ids;
    {
        // The braces close model space as soon as its ids are copied, before any entity is opened
        // in the loop.
        ScopedOpen<AcDbBlockTableRecord> modelSpace(db->modelSpaceId(), AcDb::kForRead);
        if (!modelSpace)
            return modelSpace.status();
        ids = modelSpace->entityIds();
    }
    CadhostWorldDraw worldDraw(sink, db);
    std::deque<CadhostViewportDraw> viewportDraws;  // never moved: each one's geometry refers to its traits
    for (const ViewSpec& view : viewports)
        viewportDraws.emplace_back(sink, db, view);

    for (size_t done = 0; done < ids.size(); ++done) {
        const AcDbObjectId id = ids[done];
        // Called before each entity: with three entities, (0,3), (1,3), (2,3), then (3,3) after
        // the loop.
        if (progress)
            progress(done, ids.size());
        if (sink.aborted())
            break;
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        if (!entity || entity->visibility() == AcDb::kInvisible)
            continue;
        // Checked per viewport as well, so an abort can stop partway through one entity's views.
        for (size_t i = 0; i < viewportDraws.size() && !sink.aborted(); ++i) {
            // The viewport's index identifies the view to the sink; save-as graphics passes -1,
            // and cadhostDrawEntities passes 0.
            sink.beginEntity(id, static_cast<int>(i));
            drawEntity(*entity.get(), worldDraw, viewportDraws[i]);
        }
    }
    // This final report is made even when an abort broke the loop.
    if (progress)
        progress(ids.size(), ids.size());
    return Acad::eOk;
}

Acad::ErrorStatus cadhostSaveAsGraphics(AcDbEntity* entity, Sink& sink)
{
    if (!entity)
        return Acad::eNullObjectPointer;
    if (!entity->isReadEnabled())
        return Acad::eWasNotOpenForRead;
    // The regen type marks this pass as saving proxy graphics rather than a display regen.
    CadhostWorldDraw worldDraw(sink, entity->database(), kAcGiSaveWorldDrawForProxy);
    worldDraw.traits().resetFrom(*entity);
    sink.beginEntity(entity->objectId(), -1);
    entity->saveAs(&worldDraw, AcDb::kCurrentSave);
    return Acad::eOk;
}

Acad::ErrorStatus cadhostDrawEntities(AcDbDatabase* db, const std::vector<AcDbEntity*>& entities,
                                      const ViewSpec& view, Sink& sink)
{
    if (!view.isValid())
        return Acad::eInvalidInput;
    CadhostWorldDraw worldDraw(sink, db);
    CadhostViewportDraw viewportDraw(sink, db, view);
    for (AcDbEntity* entity : entities) {
        if (sink.aborted())
            break;
        if (!entity || !entity->isReadEnabled() || entity->visibility() == AcDb::kInvisible)
            continue;
        // Only one view here, so every entity is announced as viewport 0.
        sink.beginEntity(entity->objectId(), 0);
        drawEntity(*entity, worldDraw, viewportDraw);
    }
    return Acad::eOk;
}
