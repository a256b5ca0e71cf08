#pragma once
#include <cstdint>

#include "host/db/handle.h"

class AcDbDatabase;
class AcDbObject;

// The database's record of one object: what an id points to. Stubs live as long as their
// database, so an id stays comparable after its object is gone.
struct AcDbStub {
    AcDbObject* object = nullptr;  // owned by the database; null for a forward reference not yet read
    AcDbDatabase* database = nullptr;
    AcDbHandle handle;
    bool erased = false;
    uint32_t appendedInUndoGroup = 0;  // the undo group that appended it (no snapshots needed then)
};
