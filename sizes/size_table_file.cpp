/*
 * Builds each candidate path by putting the install drive letter in front of each of the three
 * places, in the order listed, and returns the first path that opens for reading.
 */
#include "sizes/size_table_file.h"

#include "platform/text_file.h"
#include "settings/install_paths.h"

namespace {

// Tried in this order on the install drive.
constexpr const wchar_t* kSizeTablePlaces[] = {
    L":\\KRV\\COMMON\\VER50\\Acsizefl.txt",
    L":\\Program Files\\Common Files\\Autodesk Shared\\Acsizefl.txt",
    L":\\Program Files(x86)\\Common Files\\Autodesk Shared\\Acsizefl.txt",
};

}  // namespace

std::optional<std::wstring> findSizeTableFile() {
  const wchar_t drive = getInstallDrive();
  for (const wchar_t* place : kSizeTablePlaces) {
    // With drive L'C', the first candidate is "C:\\KRV\\COMMON\\VER50\\Acsizefl.txt".
    std::wstring path = drive + std::wstring(place);
    if (platform::TextFileReader::open(path)) return path;
  }
  return std::nullopt;
}
