#pragma once
// Reading objects and making proxies, shared by the drawing-file and DXF readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/db/proxy_object.h"
#include "host/dxf/dxf_text.h"

class AcDbDatabase;
class AcRxClass;

// A proxy (entity or object, as the class record says) holding the data; null when DXF-format
// data do not decode.
AcDbObject* cadhostMakeProxy(const AcDbProxyClassRecord& record, AcDbProxyData::Format format, const uint8_t* data,
                             size_t size, std::string why);
AcDbObject* cadhostMakeProxy(const AcDbProxyClassRecord& record, DxfGroupList groups, std::string why);

// Once the proxy is in its database and open for write: reads what the host can of its entity or
// object part (layer, colour, extended data), so that it shows and audits as it should.
void cadhostReadProxyParts(AcDbObject* proxy, AcDbDatabase* db);

// An object of a loaded class read from drawing-file bytes by its dwgInFields, not yet in the
// database. Null, with the reason, when the class does not make database objects, answers a
// failure (eMakeMeProxy among them) or leaves bytes unread.
AcDbObject* cadhostReadDwgObject(AcDbDatabase* db, AcRxClass* cls, const uint8_t* data, size_t size, std::string& why);

// An object of a loaded class read from an object's DXF groups (those after its type) by its
// dxfInFields, with its extended data, not yet in the database. Null with the reason when the
// class cannot take them all; a value that does not parse also sets *malformed ("line N: cause").
AcDbObject* cadhostReadDxfObject(AcDbDatabase* db, AcRxClass* cls, const dxf::Group* groups, size_t count,
                                 std::string& why, std::string* malformed);

// A record of DXF groups whose class is loaded now: the object read through its dxfInFields.
// Null, with the reason, when the class is not loaded or cannot read the groups.
AcDbObject* cadhostReviveDxfProxy(AcDbDatabase* db, const AcDbProxyClassRecord& record, const uint8_t* data,
                                  size_t size, std::string& why);

// Views of stored groups, for the DXF filers.
std::vector<dxf::Group> cadhostGroupViews(const DxfGroupList& groups);

// Each block's entity list, and the sub-entities of each entity that owns some (a polyline's
// vertices, an insert's attributes and the end of their sequence), from the entities' owners, in
// the order given (file order).
void cadhostRebuildBlockLists(const std::vector<AcDbObjectId>& entities);
