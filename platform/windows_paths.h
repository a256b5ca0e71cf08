#pragma once
// Windows paths ("C:\krv\temp\x.ini") on the host: drives are folders of the prefix, and
// names match without regard to case, as on Windows.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The drive letter goes through <prefix>/dosdevices/<letter>: (link or folder), else
// <prefix>/drive_<letter>. Each existing component takes the spelling found on disk; from
// the first missing one on, components keep their own spelling (a file to be created).
// nullopt without a prefix, without an "X:" drive (X in A-Z, a-z), for an unmapped drive,
// or when ".." would climb above the drive's root.
std::optional<std::filesystem::path> resolveWindowsPath(std::wstring_view windowsPath);

// "C:\windows", unless HKLM\Software\Microsoft\Windows NT\CurrentVersion has SystemRoot.
std::wstring windowsDirectory();

// Creates one folder; false when it exists, its parent is missing, or the path maps to
// nothing.
bool createDirectory(std::wstring_view windowsPath);

// fopen on the resolved path; nullptr when the path maps to nothing or fopen fails.
std::FILE* openFile(std::wstring_view windowsPath, const char* mode);

}  // namespace platform
