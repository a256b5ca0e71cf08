#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One DXF group as a file gave it: the group code and the value's text in UTF-8, unchanged, so
// that data the host cannot read is written back exactly as it came.
struct DxfGroup {
    int16_t code = 0;
    std::string value;

    bool operator==(const DxfGroup& o) const { return code == o.code && value == o.value; }
};

using DxfGroupList = std::vector<DxfGroup>;
