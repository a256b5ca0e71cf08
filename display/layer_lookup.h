#pragma once
#include "host/db/object_id.h"

class AcDbDatabase;

// The id of a layer by name in the given drawing (the working one when null); null when absent.
AcDbObjectId findLayerId(const wchar_t* name, AcDbDatabase* db = nullptr);
// The id of a linetype by name in the working drawing; null when absent.
AcDbObjectId findLinetypeId(const wchar_t* name);
