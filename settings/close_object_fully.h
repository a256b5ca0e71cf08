#pragma once
// Dictionaries and tables may have been opened more than once along a call chain; closing them
// until the host reports them closed leaves nothing open behind.

#include <memory>

#include "host/db/object.h"

// Closes until the object is open in no way, a close fails, or 256 closes were made; returns the
// status of the last close. A null object gives eOk.
Acad::ErrorStatus closeObjectFully(AcDbObject* object);

// Owns an opened object for a scope and closes it fully on every path.
struct CloseObjectFully {
  void operator()(AcDbObject* object) const { closeObjectFully(object); }
};
template <class T>
using FullyClosedObject = std::unique_ptr<T, CloseObjectFully>;
