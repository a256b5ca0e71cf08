#pragma once
// The parsed contents of one registry file: keys by path, values by name, both looked
// up without regard to case.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

enum class RegistryValueType { String, ExpandString, MultiString, Dword, Other };

struct RegistryValue {
  RegistryValueType type = RegistryValueType::Other;
  std::wstring text;         // String, ExpandString, MultiString (NULs between the strings)
  std::uint32_t number = 0;  // Dword
};

struct RegistryKeyData {
  std::unordered_map<std::wstring, RegistryValue> valuesByFoldedName;

  const RegistryValue* findValue(std::wstring_view name) const;
};

class RegistryHive {
 public:
  RegistryHive();

  // Creates the key and every key above it; returns the key to fill.
  RegistryKeyData& addKey(std::wstring_view path);
  void setValue(RegistryKeyData& key, std::wstring_view name, RegistryValue value);
  const RegistryKeyData* findKey(std::wstring_view path) const;

  // "Software\\X\\" and "\\software\\x" name the same key: empty components are dropped,
  // letters upper-cased.
  static std::wstring foldPath(std::wstring_view path);

 private:
  std::unordered_map<std::wstring, RegistryKeyData> keysByFoldedPath_;
};

}  // namespace platform
