#pragma once
// How many sizes the installed table offers, for other modules' size lists.

#include "module/export.h"

// The table file's rows counted from the line holding its first "%", plus one; 26 without a file
// (the built-in 25 rows), 1 with a message for a file that has no "%".
ZIRUZ_EXPORT int AcSizeFlCountLines();
