#pragma once
// What the host knows of the DXF types it keeps in part: declared once, here, as data.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/dxf/dxf_group.h"
#include "host/dxf/dxf_text.h"

namespace dxf {

// How a group the host writes for an object meets the group the file gave.
enum class Claim : uint8_t {
    kOwned,    // the host's value replaces the file's; a group the host leaves out goes out no more
    kDefault,  // the host's value goes out only where the file gave none
    kFlags,    // the host's bits (mask) over the file's other bits
};
struct ClaimedGroup {
    int code;
    Claim claim;
    int mask = 0;
};

struct TypeFacts {
    std::string_view type;
    // Made by the document for a drawing that lacks it (a table, a standard record or
    // object): in a document this host wrote these lie above the drawing's own handles, and
    // reading drops them again, so that a drawing comes back as it was.
    bool madeByDocument;
    // Groups the host writes with another rule than kOwned, and groups it owns though it may
    // leave them out. Every other group the host writes is kOwned.
    std::span<const ClaimedGroup> claims;
    // Another code that stands for one the host writes (a dictionary's 360 for its 350).
    int alias = 0, aliasOf = 0;
};
// The facts of a type (a table's head is "TABLE"), or null for types kept whole or read whole.
const TypeFacts* typeFacts(std::string_view type);

// The tables of a document in the order they are written.
struct TableFacts {
    std::string_view name;
    bool modelled;  // the host has a table of its own for it
};
std::span<const TableFacts> documentTables();
const TableFacts* tableFacts(std::string_view name);

// Group codes whose values name another object by its handle: owners and soft and hard
// pointers (330-369, 390-399, 480-481) and handles in extended data (1005).
inline bool isReferenceCode(int code)
{
    return (code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 || code == 1005;
}

// One group as it goes out.
struct OutGroup {
    int code;
    std::string_view value;
    bool isMerged = false;  // the value is merged flags, in merged
    int64_t merged = 0;
};
// The groups of an object that the file gave more than the host models: the file's groups (up
// to its extended data) in their order, with the host's values where it claims them, then the
// host's groups the file lacked. native are the groups the host writes after the type; groups
// inside 102 braces are the file's.
std::vector<OutGroup> mergeKept(const std::vector<Group>& native, const DxfGroupList& kept, const TypeFacts* facts);

}  // namespace dxf
