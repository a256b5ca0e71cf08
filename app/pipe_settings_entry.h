#pragma once
#include <span>
#include <string>
#include <vector>

#include "host/rx/error_status.h"

class AcDbDatabase;

// The drawing's pipe settings entry as the module reads it: the dictionary "ZiruzUvodDictionary"
// whose extended data hold the settings' texts in a fixed order after the application name.
struct PipeSettingName {
    const char* name;
    const wchar_t* builtIn;  // the module's value when neither the drawing nor the registry has one
};
std::span<const PipeSettingName> pipeSettingNames();

// The entry's texts, empty when the drawing has none.
std::vector<std::wstring> readPipeSettings(AcDbDatabase* db);
// Makes the entry when missing and stores the texts in order (at most one per setting).
Acad::ErrorStatus writePipeSettings(AcDbDatabase* db, const std::vector<std::wstring>& texts);
// True when the drawing has the entry.
bool hasPipeSettings(AcDbDatabase* db);
