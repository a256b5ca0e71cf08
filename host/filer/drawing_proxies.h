#pragma once
// Making and reviving proxies, shared by the drawing-file and DXF readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/db/proxy_object.h"

class AcDbDatabase;

// A proxy (entity or object, as the class record says) holding the data; null when DXF-format
// data do not decode.
AcDbObject* cadhostMakeProxy(const AcDbProxyClassRecord& record, AcDbProxyData::Format format, const uint8_t* data,
                             size_t size, std::string why);
AcDbObject* cadhostMakeProxy(const AcDbProxyClassRecord& record, DxfGroupList groups, std::string why);

// Once the proxy is in its database: reads what the host can of its entity or object part
// (layer, colour, extended data), so that it shows and audits as it should.
void cadhostReadProxyParts(AcDbObject* proxy, AcDbDatabase* db);

// A record of DXF groups whose class is loaded now: the object read through its dxfInFields.
// Null, with the reason, when the class is not loaded or cannot read the groups.
AcDbObject* cadhostReviveDxfProxy(AcDbDatabase* db, const AcDbProxyClassRecord& record, const uint8_t* data,
                                  size_t size, std::string& why);
