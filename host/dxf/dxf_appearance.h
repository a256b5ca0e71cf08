#pragma once
#include <cstdint>

#include "host/dxf/dxf_group.h"

// How an entity or a layer kept as DXF groups asks to be drawn beyond its colour index: its
// true colour (group 420) and lineweight (370).
struct DxfAppearance {
    int32_t trueColor = -1;   // 0xRRGGBB, or -1 when the groups give none
    int16_t lineWeight = -1;  // hundredths of a millimetre, -1 by layer, -2 by block, -3 the default
};

// The first of each group before the extended data; a value that is not a whole number in range
// leaves what was given. Of a 420 only the low 24 bits count.
DxfAppearance cadhostDxfAppearance(const DxfGroupList& groups, DxfAppearance otherwise);
