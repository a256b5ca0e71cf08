#pragma once
// The parsed contents of one registry file: a tree of keys, each stored once under its parent,
// values by name; names are looked up without regard to case.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  // "Software\\X\\" and "\\software\\x" name the same key: empty components are dropped,
  // letters compared upper-cased.
  const RegistryKeyData* findKey(std::wstring_view path) const;

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // A key costs a few words and its own name once, so a file of deeply nested keys takes
  // memory in proportion to its size, not to the square of its depth.
  struct Key {
    std::uint32_t parent;
    std::uint32_t nameStart;  // in names_, upper-cased
    std::uint32_t nameSize;
    std::uint32_t data;  // in data_, or kNone for a key the file names only as a parent
  };

  std::wstring_view nameOf(const Key& key) const { return std::wstring_view(names_).substr(key.nameStart, key.nameSize); }
  static std::size_t slotHash(std::uint32_t parent, std::wstring_view foldedName);
  // The slot holding the child, or the empty slot where it would go.
  std::size_t findSlot(std::uint32_t parent, std::wstring_view foldedName) const;
  std::uint32_t findChild(std::uint32_t parent, std::wstring_view foldedName) const;
  std::uint32_t addChild(std::uint32_t parent, std::wstring_view foldedName);
  void grow();
  std::uint32_t findPath(std::wstring_view path) const;

  std::vector<Key> keys_;  // keys_[0] is the root
  std::wstring names_;
  std::vector<std::uint32_t> slots_;  // open addressing by (parent, name): key index + 1, 0 when empty
  std::deque<RegistryKeyData> data_;  // a deque, so the references addKey returns stay valid
  RegistryKeyData noValues_;          // what a key the file names only as a parent holds
};

}  // namespace platform
