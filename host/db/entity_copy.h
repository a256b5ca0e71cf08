#pragma once
#include "host/db/object_id.h"
#include "host/rx/error_status.h"

// The host's copy command for one entity: a new object from the class's pseudo-constructor gets
// the source's fields through a copy filer, is appended to the source's space, and every reactor
// of the source hears copied(source, copy) while the copy is open for write. What the source owns
// (an insert's attributes and the end of their sequence) is copied the same way for the copy.
Acad::ErrorStatus cadhostCopyEntity(AcDbObjectId sourceId, AcDbObjectId& copyId);
