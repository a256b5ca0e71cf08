#pragma once
#include "host/db/object_id.h"
#include "host/rx/error_status.h"

class ziruzUvod;

// A pipe's twin has no setter: it arrives only with the pipe's filed record. This links a pipe
// to its twin the same way, by reading the pipe's own record back with the twin in its place.
Acad::ErrorStatus linkTwin(ziruzUvod* pipe, AcDbObjectId twin);
