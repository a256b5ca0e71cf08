/*
 * Finds the installation drive from InstallPath under the machine-wide registry key and uses that
 * drive to reach a project-variables file. getInstallDrive and getInstallDriveOrC share the same
 * registry lookup and differ only in their fallback. getGlobalProjectVar builds its path on
 * getInstallDriveOrC's drive, so it may print that function's note. It reads the whole file again
 * on every call and searches it as plain text.
 */
#include "settings/install_paths.h"

#include <cstdio>
#include <optional>

#include "platform/registry.h"
#include "platform/text_file.h"
#include "platform/wide_text.h"
#include "platform/windows_paths.h"
#include "settings/registry_text.h"

namespace {

constexpr const wchar_t* kMachineKey = L"SOFTWARE\\Brenvik\\Ver50\\";
constexpr const wchar_t* kInstallPathValue = L"InstallPath";
constexpr const char* kNoInstallPathNote = "Registry for HKLM\\SOFTWARE\\Brenvik\\Ver50\\InstallPath not there. setting to C:";

constexpr const wchar_t* kProjectVarsFolder = L":\\krv\\temp";
constexpr const wchar_t* kProjectVarsFile = L"\\VuzaroraGlobalProjectVars.ini";
// A value on the file's last line ends here when no line feed follows it.
constexpr int kProjectVarsValueEnd = 999;

std::optional<platform::RegistryKey> openMachineKey() {
  return platform::RegistryKey::open(platform::RegistryRoot::LocalMachine, kMachineKey);
}

// The first character of InstallPath, nullopt when the value is missing or empty.
std::optional<wchar_t> installPathDrive(const platform::RegistryKey& key) {
  const std::optional<CString> installPath = queryRegistryText(key, kInstallPathValue);
  // An empty InstallPath counts as missing, so GetAt(0) is never called on an empty text.
  if (!installPath || installPath->IsEmpty()) return std::nullopt;
  return installPath->GetAt(0);
}

CString projectVarsContent() {
  const CString folder = CString(getInstallDriveOrC()) + kProjectVarsFolder;
  platform::createDirectory(folder.str());  // usually exists already; the file then just opens
  auto reader = platform::TextFileReader::open((folder + kProjectVarsFile).str());
  // A file that does not open gives an empty text, which holds no key, so getGlobalProjectVar
  // leaves value unchanged.
  return reader ? CString(platform::fromLatin1(reader->readAll())) : CString();
}

}  // namespace

wchar_t getInstallDrive() {
  if (const auto key = openMachineKey()) {
    if (const auto drive = installPathDrive(*key)) return *drive;
  }
  const std::wstring windows = platform::windowsDirectory();
  // Without the registry drive, this falls back to the first character of the Windows directory
  // path, and to C only when that path comes back empty.
  return windows.empty() ? L'C' : windows.front();
}

wchar_t getInstallDriveOrC() {
  const auto key = openMachineKey();
  const std::optional<wchar_t> drive = key ? installPathDrive(*key) : std::nullopt;
  if (drive) return *drive;
  // Only this variant writes the note; getInstallDrive falls back silently.
  std::fputs(kNoInstallPathNote, stdout);
  return L'C';
}

void getGlobalProjectVar(const wchar_t* key, CString& value) {
  CString name(key);
  name.Trim();
  name.MakeUpper();
  const CString content = projectVarsContent();
  // The search is case-sensitive against the upper-cased name and can land anywhere in the text,
  // inside a longer key or a value too, so the file's keys must be written in upper case.
  const int keyAt = content.Find(name.GetString());
  if (keyAt < 0) return;
  const int colonAt = content.Find(L':', keyAt);
  if (colonAt < 0) return;
  const int lineEnd = content.Find(L'\n', colonAt + 1);
  const int valueEnd = lineEnd >= 0 ? lineEnd : kProjectVarsValueEnd;
  // For example, content "JOB: 42\nX: 1" with key " job " gives name JOB, keyAt 0, colonAt 3 and
  // lineEnd 7, so Mid(4, 3) is " 42" and the trimmed value is "42".
  CString found = content.Mid(colonAt + 1, valueEnd - (colonAt + 1));
  value = found.Trim();
}
