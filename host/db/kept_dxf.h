#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/dxf/dxf_group.h"

// What a DXF document held that the host models only in part, kept with the drawing so that it
// goes out again as it came: every HEADER variable in its order, the tables in their order, and
// the groups of the table parts, dictionaries and block ends the host has its own objects for.
// Table parts and objects the host does not model at all are proxies in the database instead.
struct KeptDxf {
    struct Variable {
        std::string name;  // "$INSUNITS"
        DxfGroupList groups;
    };
    struct Table {
        std::string name;  // "VPORT"
        uint64_t head = 0;
        // The records of a table the host does not model (proxies), in order; empty for the
        // host's own tables, whose records it lists itself.
        std::vector<uint64_t> records;
    };
    std::vector<Variable> header;
    std::vector<Table> tables;
    // By handle: every group after the type up to the extended data (which the object holds).
    std::unordered_map<uint64_t, DxfGroupList> groups;
    // By block record handle: the groups of its BLOCK and ENDBLK after the type.
    std::unordered_map<uint64_t, DxfGroupList> blockBegin, blockEnd;

    bool empty() const { return header.empty() && tables.empty() && groups.empty() && blockBegin.empty() && blockEnd.empty(); }
    void clear() { *this = KeptDxf(); }
    const DxfGroupList* groupsOf(uint64_t handle) const
    {
        auto it = groups.find(handle);
        return it == groups.end() ? nullptr : &it->second;
    }

    // As the drawing file carries it; setFileBytes is false (keeping nothing) when the bytes do
    // not decode whole.
    std::vector<uint8_t> fileBytes() const;
    bool setFileBytes(const uint8_t* data, size_t size);
};
