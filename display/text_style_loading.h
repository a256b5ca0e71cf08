#pragma once
#include "host/db/object_id.h"
#include "host/gi/text_style.h"
#include "host/rx/error_status.h"

// Copies a text style record's fonts, size, width factor and obliquing angle into a graphics
// text style and loads it; the first failing status otherwise, the style then unchanged.
Acad::ErrorStatus loadTextStyle(AcGiTextStyle& style, AcDbObjectId styleId);
