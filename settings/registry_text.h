#pragma once
// Registry texts as the module reads them: into a buffer of 260 bytes.

#include <optional>

#include "platform/cstring.h"
#include "platform/registry.h"

// Longest registry text the module keeps: 260 bytes hold 129 wide characters and the terminator.
inline constexpr int kRegistryTextMaxLength = 129;

// The string value, cut at its first NUL and after kRegistryTextMaxLength characters;
// nullopt when the value is missing or not a string.
std::optional<CString> queryRegistryText(const platform::RegistryKey& key, const wchar_t* valueName);
