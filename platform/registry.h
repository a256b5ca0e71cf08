#pragma once
// Read-only registry: HKEY_LOCAL_MACHINE from <prefix>/system.reg, HKEY_CURRENT_USER from
// <prefix>/user.reg. Without a prefix, or with a missing or unparsable file, that root is
// empty and every open fails, so callers take their built-in defaults.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry_hive.h"

namespace platform {

class RegistryKey {
 public:
  // `path` like L"SOFTWARE\\Brenvik\\Ver50\\"; case does not matter, a trailing backslash
  // is allowed, an empty path opens the root. nullopt when the key is absent.
  static std::optional<RegistryKey> open(RegistryRoot root, std::wstring_view path);

  // String and expand-string values, whole and unexpanded; nullopt for other types.
  // The empty name reads the key's default value.
  std::optional<std::wstring> queryString(std::wstring_view valueName) const;
  std::optional<std::uint32_t> queryDword(std::wstring_view valueName) const;
  bool hasValue(std::wstring_view valueName) const;

 private:
  RegistryKey(std::shared_ptr<const RegistryHive> hive, const RegistryKeyData* key) : hive_(std::move(hive)), key_(key) {}

  std::shared_ptr<const RegistryHive> hive_;  // keeps key_ alive after the cache moves on
  const RegistryKeyData* key_;
};

}  // namespace platform
