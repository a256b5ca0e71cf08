#pragma once
// Where the installation keeps its size table, Acsizefl.txt.

#include <optional>
#include <string>

// The Windows path of the first of the three places on the install drive that opens for
// reading; nullopt when none does.
std::optional<std::wstring> findSizeTableFile();
