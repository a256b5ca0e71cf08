#pragma once
// The product's environment file WCAD_ENV.INI: its fifth and sixth lines give the diameter
// label's prefix and suffix, after every other source, so they always have the last word.

#include "settings/pipe_display_settings.h"

// DiaPrefix and DiaSuffix from the first of the file's places that opens; both empty when none
// does. A file with fewer lines leaves the missing ones' settings as they were.
void readEnvironmentFile(PipeDisplaySettings& record);
