#pragma once
#include "host/entities/entity_type.h"

namespace entities {

// The form a POLYLINE takes by its flags (group 70): a 2D polyline with bulges and widths in the
// plane of its normal, a 3D polyline (8), a polygon mesh (16) or a polyface mesh (64). Each
// draws from its VERTEX members; those of a 2D polyline are 2D points at its elevation.
const EntityType* polylineForm(const Groups& groups);

}  // namespace entities
