/*
 * Opens a key by locating the root's file under the prefix, loading it through the file cache and
 * looking up the path. Each RegistryKey keeps the hive alive through a shared pointer. Its queries
 * look up a value by name and accept it only when the type matches.
 */
#include "platform/registry.h"

#include "platform/prefix.h"
#include "platform/registry_file_cache.h"

namespace platform {
namespace {

const char* fileNameOf(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? "system.reg" : "user.reg"; }

}  // namespace

std::optional<RegistryKey> RegistryKey::open(RegistryRoot root, std::wstring_view path) {
  const auto prefix = prefixDirectory();
  if (!prefix) return std::nullopt;
  // A missing, unreadable or unparsable file yields nullptr here, so the open fails.
  auto hive = loadRegistryFile(*prefix / fileNameOf(root), root);
  if (!hive) return std::nullopt;
  const RegistryKeyData* key = hive->findKey(path);
  if (key == nullptr) return std::nullopt;
  return RegistryKey(std::move(hive), key);
}

std::optional<std::wstring> RegistryKey::queryString(std::wstring_view valueName) const {
  const RegistryValue* value = key_->findValue(valueName);
  if (value == nullptr) return std::nullopt;
  // Expand-string values are returned as stored, without substituting variables.
  if (value->type != RegistryValueType::String && value->type != RegistryValueType::ExpandString) return std::nullopt;
  return value->text;
}

std::optional<std::uint32_t> RegistryKey::queryDword(std::wstring_view valueName) const {
  const RegistryValue* value = key_->findValue(valueName);
  // A value of another type reads as absent, just like a missing one.
  if (value == nullptr || value->type != RegistryValueType::Dword) return std::nullopt;
  return value->number;
}

bool RegistryKey::hasValue(std::wstring_view valueName) const { return key_->findValue(valueName) != nullptr; }

}  // namespace platform
