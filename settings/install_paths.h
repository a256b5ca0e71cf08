#pragma once
// The installation's drive and the files found through it.

#include "platform/cstring.h"

// First character of HKLM\SOFTWARE\Brenvik\Ver50\ InstallPath; the Windows directory's drive
// when the key or the value is missing or empty.
wchar_t getInstallDrive();

// The same drive, but "C" (with a note on standard output) when the registry has none.
wchar_t getInstallDriveOrC();

// The value written after "<KEY>:" in <drive>:\krv\temp\VuzaroraGlobalProjectVars.ini, trimmed;
// value stays as it is when the file, the key or the ":" after it is missing.
void getGlobalProjectVar(const wchar_t* key, CString& value);
