#pragma once
// Parsed registry files, kept while the file on disk keeps its size and modification time:
// a real system.reg runs to tens of megabytes and is consulted on many calls.

#include <filesystem>
#include <memory>

#include "platform/registry_hive.h"

namespace platform {

// nullptr when the file is missing, unreadable or unparsable; the last two are reported
// once per version of the file as "<file>:<line>: <cause>" on standard error.
std::shared_ptr<const RegistryHive> loadRegistryFile(const std::filesystem::path& file, RegistryRoot root);

// Drops every parsed file, so that the next call reads the disk again (tests and fuzzing rewrite
// a file faster than its modification time moves).
void forgetRegistryFiles();

}  // namespace platform
