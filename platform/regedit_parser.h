#pragma once
// Registry Editor exports: "Windows Registry Editor Version 5.00" (text usually UTF-16LE)
// or "REGEDIT4" (8-bit). Keys carry their full root name; only keys under `root` count.

#include <string_view>
#include <variant>

#include "platform/registry_hive.h"
#include "platform/registry_syntax.h"

namespace platform {

inline constexpr std::wstring_view kRegeditVersion5Header = L"Windows Registry Editor Version 5.00";
inline constexpr std::wstring_view kRegedit4Header = L"REGEDIT4";

// `text` starts with the header line; the header decides how hex strings are encoded.
std::variant<RegistryHive, RegistryParseError> parseRegeditExport(std::wstring_view text, RegistryRoot root);

}  // namespace platform
