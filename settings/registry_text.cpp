#include "settings/registry_text.h"

#include <algorithm>
#include <string>

std::optional<CString> queryRegistryText(const platform::RegistryKey& key, const wchar_t* valueName) {
  std::optional<std::wstring> value = key.queryString(valueName);
  if (!value) return std::nullopt;
  // A longer value is cut to what the buffer holds rather than refused or let overflow it.
  const std::size_t length = std::min(value->find(L'\0'), static_cast<std::size_t>(kRegistryTextMaxLength));
  value->resize(std::min(length, value->size()));
  return CString(std::move(*value));
}
