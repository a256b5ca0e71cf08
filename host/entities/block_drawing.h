#pragma once
#include <string_view>

#include "host/db/object_id.h"
#include "host/ge/matrix3d.h"

class AcDbDatabase;
class AcDbEntity;
class AcGiWorldDraw;

namespace entities {

// Where a reference puts its block: the transform of its first copy and, for an array, the
// steps between columns and rows in the drawing.
struct BlockPlacement {
    AcGeMatrix3d xform;
    int columns = 1, rows = 1;
    AcGeVector3d columnStep, rowStep;
};

// A reference's placement of block: its base point to the origin, scaled, turned by rotation
// (radians) about the normal, and moved to position (in the coordinate system of the normal).
// An array's spacings run along the turned axes and are not scaled.
BlockPlacement placeBlock(AcDbObjectId block, const AcGePoint3d& position, const AcGeVector3d& scale, double rotation,
                          const AcGeVector3d& normal, int columns = 1, int rows = 1, double columnSpacing = 0,
                          double rowSpacing = 0);

// Draws the entities of block through wd at each place of the placement. Entities on layer "0"
// take the layer wd has when called (the reference's own), ByBlock colour and linetype its
// colour and linetype. A block already being drawn further out (a block inside itself) draws
// nothing more; nesting stops at kMaxBlockNesting levels, and one reference draws at most
// kMaxBlockDraws entities and copies however its blocks nest.
void drawBlock(AcDbObjectId block, const BlockPlacement& placement, AcGiWorldDraw& wd);
inline constexpr int kMaxBlockNesting = 256;
inline constexpr long kMaxBlockDraws = 1'000'000;

// Draws an entity inside another's draw as regeneration draws one (its own layer, colour and
// linetype, then worldDraw), and gives the draw back its traits after.
void drawInside(AcDbEntity& entity, AcGiWorldDraw& wd);

// The block of the drawing with that name, or null.
AcDbObjectId blockNamed(AcDbDatabase* db, std::wstring_view name);

}  // namespace entities
