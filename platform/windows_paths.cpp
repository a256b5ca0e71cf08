#include "platform/windows_paths.h"

#include <algorithm>
#include <vector>

#include "platform/prefix.h"
#include "platform/registry.h"
#include "platform/wide_text.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

bool isDirectoryNoThrow(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool entryExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::optional<fs::path> driveRoot(const fs::path& prefix, wchar_t letter) {
  const char lower = static_cast<char>(toLowerLatin1(letter));
  fs::path viaDosDevices = prefix / "dosdevices" / std::string{lower, ':'};
  if (isDirectoryNoThrow(viaDosDevices)) return viaDosDevices;
  fs::path driveFolder = prefix / (std::string("drive_") + lower);
  if (isDirectoryNoThrow(driveFolder)) return driveFolder;
  return std::nullopt;
}

// Splits on both separators, drops "." and empty components and applies "..";
// nullopt when ".." would leave the drive.
std::optional<std::vector<std::wstring_view>> normalizedComponents(std::wstring_view rest) {
  std::vector<std::wstring_view> components;
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find_first_of(L"\\/", start), rest.size());
    const std::wstring_view component = rest.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == L".") continue;
    if (component == L"..") {
      if (components.empty()) return std::nullopt;
      components.pop_back();
      continue;
    }
    components.push_back(component);
  }
  return components;
}

// The name on disk: the exact spelling if present, else the first case-insensitive match
// in name order (listing order is not stable across file systems).
std::optional<fs::path> findEntryIgnoringCase(const fs::path& directory, std::wstring_view name) {
  const fs::path exact = directory / toUtf8(name);
  if (entryExists(exact)) return exact;
  std::error_code error;
  std::optional<fs::path> best;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path candidate = it->path();
    if (!equalsIgnoreCase(fromUtf8(candidate.filename().string()), name)) continue;
    if (!best || candidate.filename() < best->filename()) best = candidate;
  }
  return best;
}

}  // namespace

std::optional<fs::path> resolveWindowsPath(std::wstring_view windowsPath) {
  const auto prefix = prefixDirectory();
  if (!prefix || windowsPath.size() < 2 || windowsPath[1] != L':') return std::nullopt;
  // The host would cut the name at a NUL and reach another file.
  if (windowsPath.find(L'\0') != std::wstring_view::npos) return std::nullopt;
  const wchar_t letter = windowsPath[0];
  if (!((letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z'))) return std::nullopt;
  auto resolved = driveRoot(*prefix, letter);
  if (!resolved) return std::nullopt;
  const auto components = normalizedComponents(windowsPath.substr(2));
  if (!components) return std::nullopt;
  bool onDisk = true;
  for (const std::wstring_view component : *components) {
    if (onDisk) {
      if (auto found = findEntryIgnoringCase(*resolved, component)) {
        resolved = std::move(found);
        continue;
      }
      onDisk = false;
    }
    *resolved /= toUtf8(component);
  }
  return resolved;
}

std::wstring windowsDirectory() {
  if (const auto key = RegistryKey::open(RegistryRoot::LocalMachine, L"Software\\Microsoft\\Windows NT\\CurrentVersion")) {
    if (auto systemRoot = key->queryString(L"SystemRoot"); systemRoot && !systemRoot->empty()) return *systemRoot;
  }
  return L"C:\\windows";
}

bool createDirectory(std::wstring_view windowsPath) {
  const auto path = resolveWindowsPath(windowsPath);
  if (!path) return false;
  std::error_code error;
  // create_directory answers false without an error when the folder already exists, and
  // fails when the parent is missing: both are failures of the Windows call.
  return fs::create_directory(*path, error) && !error;
}

std::FILE* openFile(std::wstring_view windowsPath, const char* mode) {
  if (mode == nullptr) return nullptr;
  const auto path = resolveWindowsPath(windowsPath);
  if (!path) return nullptr;
  return std::fopen(path->c_str(), mode);
}

}  // namespace platform
