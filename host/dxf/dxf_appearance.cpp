/*
 * Picks the true colour and the lineweight out of an entity's DXF groups and keeps the given
 * defaults for whatever is absent or invalid.
 */
#include "host/dxf/dxf_appearance.h"

#include "host/dxf/dxf_text.h"

DxfAppearance cadhostDxfAppearance(const DxfGroupList& groups, DxfAppearance otherwise)
{
    DxfAppearance found = otherwise;
    bool colour = false, weight = false;
    for (const DxfGroup& g : groups) {
        // Group 1001 opens the extended data, whose groups are not the entity's own.
        if (g.code == 1001)
            break;
        int64_t v = 0;
        // Some writers keep the colour method in the top byte of the 32-bit value.
        if (g.code == 420 && !colour && dxf::parseInt(g.value, v) && v >= INT32_MIN && v <= UINT32_MAX) {
            found.trueColor = static_cast<int32_t>(v & 0xFFFFFF);
            colour = true;
        } else if (g.code == 370 && !weight && dxf::parseInt(g.value, v) && v >= -3 && v <= 211) {
            found.lineWeight = static_cast<int16_t>(v);
            weight = true;
        }
    }
    return found;
}
