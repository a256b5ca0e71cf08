#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "host/gi/sink.h"
#include "host/gi/view.h"
#include "host/rx/error_status.h"

class AcDbDatabase;
class AcDbEntity;

// Told how many of model space's entities have been drawn, and how many there are.
using RegenProgress = std::function<void(size_t done, size_t total)>;

// Draws model space into the sink: for each entity that is neither erased nor invisible, and
// for each viewport, the traits start from the entity's own layer, colour and linetype, then
// worldDraw runs and, when it answers false, viewportDraw with that viewport. An entity that
// cannot be opened for read is left out. No viewports, or a viewport without a direction, is
// eInvalidInput; a null database eNoDatabase. The progress (when given) hears of every entity.
Acad::ErrorStatus cadhostRegen(AcDbDatabase* db, const std::vector<ViewSpec>& viewports, Sink& sink,
                               const RegenProgress& progress = {});

// Save-as graphics: entity->saveAs with a world draw of regen type kAcGiSaveWorldDrawForProxy.
// The entity must be open for read.
Acad::ErrorStatus cadhostSaveAsGraphics(AcDbEntity* entity, Sink& sink);

// Draws the given entities, which need not be in a database (a legend's samples), as regeneration
// draws each entity, in one viewport; db is the drawing the draw context answers. Each entity
// must be open for read; null entries are skipped.
Acad::ErrorStatus cadhostDrawEntities(AcDbDatabase* db, const std::vector<AcDbEntity*>& entities,
                                      const ViewSpec& view, Sink& sink);
