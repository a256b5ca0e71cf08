#pragma once
// How pipes are shown is decided per drawing, not per pipe: one record for the whole module,
// holding whatever was loaded last, from whichever drawing was the working one then.

#include "module/export.h"
#include "platform/cstring.h"
#include "settings/close_object_fully.h"
#include "settings/leading_number.h"

struct PipeDisplaySettings {
  bool reloadPending = false;  // load once more at the next pipe draw
  int pipeMode = 1;            // 0 no tubes; 1 tubes of each pipe's real diameter; 2 tubes of GlobalLines/GlobalMains
  // Switches hold "True" or "False"; numbers are kept as text and read with settingNumber.
  CString DisplayRealRiserDia = L"False";
  CString GlobalLines;
  CString GlobalMains;
  CString GlobalRnLines;
  CString GlobalRnMains;
  CString DiaVisible = L"True";
  CString DiaPrefix;
  CString DiaSuffix = L"\"";
  CString LenHide = L"False";
  CString LenDimType;  // "CC" is what the length labels test for
  CString LenPrefix;
  CString LenSuffix;
  CString showInfoMode = L"False";   // on when it starts with "t" or "T"
  CString showTwinMatch = L"False";  // on when it starts with "t" or "T"
  CString rounding = L"0.50";        // "0.25", "0.50" or "1.00"
};

PipeDisplaySettings& pipeDisplaySettings();

// Loads the record from the working drawing's "ZiruzUvodDictionary" entry, else from the user
// registry, then takes DiaPrefix and DiaSuffix from the environment file. Without force it
// loads only when a reload is pending.
void loadPipeSettings(bool force);

// Puts the record back to its state when the module was loaded.
void resetPipeDisplaySettingsForTests();

// Other modules call this after changing the drawing's settings: loads now and once more at the
// next pipe draw.
extern "C" ZIRUZ_EXPORT void resetWpipesDictionaryMemory();
