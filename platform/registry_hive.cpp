#include "platform/registry_hive.h"

#include "platform/wide_text.h"

namespace platform {

const RegistryValue* RegistryKeyData::findValue(std::wstring_view name) const {
  const auto found = valuesByFoldedName.find(toUpperLatin1(name));
  return found == valuesByFoldedName.end() ? nullptr : &found->second;
}

RegistryHive::RegistryHive() { keysByFoldedPath_.try_emplace(std::wstring()); }

std::wstring RegistryHive::foldPath(std::wstring_view path) {
  std::wstring folded;
  folded.reserve(path.size());
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    if (end > start) {
      if (!folded.empty()) folded += L'\\';
      folded += toUpperLatin1(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return folded;
}

RegistryKeyData& RegistryHive::addKey(std::wstring_view path) {
  const std::wstring folded = foldPath(path);
  // Parents exist implicitly, as in the real registry, even when the file lists only leaves.
  for (std::size_t cut = folded.find(L'\\'); cut != std::wstring::npos; cut = folded.find(L'\\', cut + 1)) {
    keysByFoldedPath_.try_emplace(folded.substr(0, cut));
  }
  return keysByFoldedPath_[folded];
}

void RegistryHive::setValue(RegistryKeyData& key, std::wstring_view name, RegistryValue value) {
  key.valuesByFoldedName.insert_or_assign(toUpperLatin1(name), std::move(value));
}

const RegistryKeyData* RegistryHive::findKey(std::wstring_view path) const {
  const auto found = keysByFoldedPath_.find(foldPath(path));
  return found == keysByFoldedPath_.end() ? nullptr : &found->second;
}

}  // namespace platform
