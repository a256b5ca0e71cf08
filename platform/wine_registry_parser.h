#pragma once
// Wine's own registry files (system.reg, user.reg): "WINE REGISTRY Version 2", keys
// relative to the file's root with escaped names, values in C-style escapes.

#include <string_view>
#include <variant>

#include "platform/registry_hive.h"
#include "platform/registry_syntax.h"

namespace platform {

inline constexpr std::wstring_view kWineRegistryHeader = L"WINE REGISTRY Version 2";

// `text` starts with the header line.
std::variant<RegistryHive, RegistryParseError> parseWineRegistry(std::wstring_view text);

}  // namespace platform
