#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "host/rx/error_status.h"

class AcDbDatabase;
class MappedFile;

// Reads a text DXF document (ours, or one another program wrote) into a new database. Entities
// and objects come in through the classes registered under their DXF names (dxfInFields); those
// of no loaded class, or that their class cannot read whole, are kept as proxies holding every
// group verbatim, written back unchanged. What the host has no place for (viewports, views,
// user coordinate systems, dimension styles, layouts, plot styles) the writer makes anew.
// Malformed input gives null, a status and one line naming the file, the line and the cause.
std::unique_ptr<AcDbDatabase> cadhostReadDxf(const std::string& path, Acad::ErrorStatus* status, std::string* error);
// The same from text in memory; name stands for the file in messages.
std::unique_ptr<AcDbDatabase> cadhostReadDxfFromMemory(const char* data, size_t size, const std::string& name,
                                                       Acad::ErrorStatus* status, std::string* error);
// The same from a file already opened for reading; name stands for it in messages. A file cut
// short by another program while it is read gives null and eFileAccessError.
std::unique_ptr<AcDbDatabase> cadhostReadDxf(MappedFile& file, const std::string& name, Acad::ErrorStatus* status,
                                             std::string* error);
