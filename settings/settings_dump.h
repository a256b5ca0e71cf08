#pragma once
// A look at the settings for the user: the registry's values and the record as it stands.

#include "module/export.h"

// Prints the user registry values (when the key exists) and then the record on the command
// line. The record is shown as it is, not loaded first.
extern "C" ZIRUZ_EXPORT void showWPIPEDBXDict();
