#include "settings/environment_file.h"

#include <optional>
#include <string>

#include "platform/text_file.h"
#include "settings/install_paths.h"

namespace {

// Tried in this order on the install drive.
constexpr const wchar_t* kEnvironmentFilePlaces[] = {
    L":\\krv\\vuzarora\\ver50\\programs\\Version57\\WCAD_ENV.INI",
    L":\\Program Files\\Common Files\\Autodesk Shared\\WCAD_ENV.INI",
    L":\\Program Files(x86)\\Common Files\\Autodesk Shared\\WCAD_ENV.INI",
};

// Lines are counted from 1; each of these lines is name=value and feeds one setting.
constexpr struct {
  int lineNumber;
  CString PipeDisplaySettings::*setting;
} kEnvironmentLines[] = {
    {5, &PipeDisplaySettings::DiaPrefix},
    {6, &PipeDisplaySettings::DiaSuffix},
};

std::optional<platform::TextFileReader> openEnvironmentFile() {
  const wchar_t drive = getInstallDrive();
  for (const wchar_t* place : kEnvironmentFilePlaces) {
    if (auto reader = platform::TextFileReader::open(drive + std::wstring(place))) return reader;
  }
  return std::nullopt;
}

// Everything after the first "="; the whole line when it has none. Not trimmed.
CString valueOfLine(const std::wstring& line) {
  const std::size_t equals = line.find(L'=');
  return equals == std::wstring::npos ? CString(line) : CString(line.substr(equals + 1));
}

}  // namespace

void readEnvironmentFile(PipeDisplaySettings& record) {
  auto reader = openEnvironmentFile();
  if (!reader) {
    for (const auto& entry : kEnvironmentLines) (record.*entry.setting).Empty();
    return;
  }
  std::wstring line;
  for (int lineNumber = 1; reader->readLine(line); ++lineNumber) {
    for (const auto& entry : kEnvironmentLines) {
      if (entry.lineNumber == lineNumber) record.*entry.setting = valueOfLine(line);
    }
    if (lineNumber >= kEnvironmentLines[std::size(kEnvironmentLines) - 1].lineNumber) break;
  }
}
