/*
 * Returns the folder named by the environment variable, read afresh each call; unset or empty
 * gives nullopt.
 */
#include "platform/prefix.h"

#include <cstdlib>

namespace platform {

std::optional<std::filesystem::path> prefixDirectory() {
  const char* value = std::getenv(kPrefixVariable);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace platform
