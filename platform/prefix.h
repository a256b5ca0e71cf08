#pragma once
// The folder laid out like a Wine prefix that stands in for the Windows installation.

#include <filesystem>
#include <optional>

namespace platform {

inline constexpr const char* kPrefixVariable = "CADHOST_PREFIX";

// Read at every call so that a process (or a test) may change it at any time.
// nullopt when the variable is unset or empty.
std::optional<std::filesystem::path> prefixDirectory();

}  // namespace platform
