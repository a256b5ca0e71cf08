#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/rx/error_status.h"

class AcDbDatabase;

// A dictionary in the drawing's named-object dictionary whose extended data carry a list of
// texts after the application name: the module's settings entry, the program's names. Extended
// data go through both the drawing file and DXF.

// The texts of the entry, nullopt when the drawing has none (elements that are not texts read
// as empty).
std::optional<std::vector<std::wstring>> readDictionaryEntry(AcDbDatabase* db, const wchar_t* entry);
// Makes the entry when missing and replaces its extended data.
Acad::ErrorStatus writeDictionaryEntry(AcDbDatabase* db, const wchar_t* entry, const wchar_t* application,
                                       const std::vector<std::wstring>& texts);
