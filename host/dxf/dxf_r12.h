#pragma once
// AC1009 (R12) documents name no owners and no subclasses, and may leave out handles. What the
// later form needs is made on reading, from what is known of each type.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host/dxf/dxf_text.h"

namespace dxf {

// The groups of an R12 entity or table record in the later form: a handle (the given one, or
// handle when it had none), the owner, and its subclass markers, its own groups after them.
// Texts made for it are kept in texts, which must outlive the groups.
std::vector<Group> upgradeR12(std::string_view type, const std::vector<Group>& groups, uint64_t handle, uint64_t owner,
                              bool record, std::deque<std::string>& texts);

}  // namespace dxf
