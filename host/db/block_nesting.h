#pragma once
#include <vector>

#include "host/db/object_id.h"

class AcDbDatabase;

// Whether a reference to `block` placed in `owner` would make a block contain itself: `block`
// is `owner`, or a block nested in `block` refers to `owner`. Each block is walked once.
bool cadhostWouldContainItself(AcDbObjectId owner, AcDbObjectId block);

// The blocks of a drawing that contain themselves (a drawing from another program may), in
// block table order.
std::vector<AcDbObjectId> cadhostSelfContainingBlocks(AcDbDatabase* db);
