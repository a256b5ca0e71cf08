#pragma once
#include <string>

#include "host/rx/error_status.h"

class AcDbDatabase;
struct ViewSpec;

// Writes the drawing as a complete DXF document (AC1032, UTF-8): HEADER, CLASSES, TABLES,
// BLOCKS, ENTITIES and OBJECTS, as independent readers expect them with nothing to repair. The
// file is replaced safely, as a drawing file is (ReplacingFile), and written in pieces as the
// objects are. docs/file-format.md describes the document.
Acad::ErrorStatus cadhostWriteDxf(AcDbDatabase* db, const std::string& path, std::string* error = nullptr);
// The document's text without touching any file.
Acad::ErrorStatus cadhostWriteDxfToMemory(AcDbDatabase* db, std::string& text, std::string* error = nullptr);

// A plain document, for readers without the drawing's custom classes: every entity of a loaded
// custom class goes out as the standard entities it draws in the view (dxf_plain_entities.h), on
// the layers and in the colours it draws them with, and nothing goes out under its class; the
// rest is written as cadhostWriteDxf writes it. The document says what it is in a comment and in
// the custom header property CADHOST_EXPORT, whose value is viewName.
Acad::ErrorStatus cadhostWritePlainDxf(AcDbDatabase* db, const std::string& path, const ViewSpec& view,
                                       const std::string& viewName, std::string* error = nullptr);
// The view a drawing read from such a document was exported in; empty for any other drawing.
std::string cadhostPlainExportView(const AcDbDatabase* db);
