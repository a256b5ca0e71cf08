#pragma once
// Picks the text encoding and the format of a registry file from its first bytes.

#include <string_view>
#include <variant>

#include "platform/registry_hive.h"
#include "platform/registry_syntax.h"

namespace platform {

// `root` is the root the file stands for; export keys under other roots are ignored.
std::variant<RegistryHive, RegistryParseError> parseRegistryFile(std::string_view bytes, RegistryRoot root);

}  // namespace platform
