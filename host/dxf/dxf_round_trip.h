#pragma once
#include <memory>
#include <string>

class AcDbObject;

// An object as a DXF document gives it back, without writing or reading the document: its DXF
// fields and extended data written as the document writer writes them, then read by a new object
// of its class as the reader reads them (ids resolve in the object's database). Null, with the
// reason, where the class cannot read them back and a document would keep a proxy instead. The
// object must be readable or closed; the copy is in no database.
std::unique_ptr<AcDbObject> cadhostDxfRoundTrip(AcDbObject* object, std::string* why = nullptr);
