#pragma once
#include <string>

#include "host/rx/error_status.h"

class AcDbDatabase;

// Writes the drawing as a complete DXF document (AC1032, UTF-8): HEADER, CLASSES, TABLES,
// BLOCKS, ENTITIES and OBJECTS, as independent readers expect them with nothing to repair. The
// file is replaced safely, as a drawing file is (ReplacingFile), and written in pieces as the
// objects are. docs/file-format.md describes the document.
Acad::ErrorStatus cadhostWriteDxf(AcDbDatabase* db, const std::string& path, std::string* error = nullptr);
// The document's text without touching any file.
Acad::ErrorStatus cadhostWriteDxfToMemory(AcDbDatabase* db, std::string& text, std::string* error = nullptr);
