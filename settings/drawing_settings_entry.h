#pragma once
// The drawing's own settings: the extended data of the dictionary "ZiruzUvodDictionary" in the
// named-object dictionary, written by other modules and only read here.

#include "host/db/dictionary.h"
#include "settings/settings_load.h"

inline constexpr const wchar_t* kDrawingSettingsEntry = L"ZiruzUvodDictionary";

// Gives the chain's texts, after its first element (the application name), to the switches and
// record fields in chain order, up to position 18; a short chain leaves the rest as they were,
// and an element that is not a string leaves its own setting as it was. False when the drawing
// has no such entry or it does not open as a dictionary.
bool readDrawingSettingsEntry(const AcDbDictionary& namedObjects, PipeDisplaySettings& record,
                              PipeModeSwitches& switches);
