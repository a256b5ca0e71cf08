#pragma once
#include <memory>
#include <string>

#include "host/rx/error_status.h"

class AcDbDatabase;

// Drawing files by their ending: ".cadb" is the drawing file, ".dxf" the DXF document. Errors
// are one line naming the file and the cause, and the host's status when asked for
// (eInvalidInput for a name with another ending).
std::unique_ptr<AcDbDatabase> openDrawing(const std::string& path, std::string* error,
                                          Acad::ErrorStatus* status = nullptr);
// A DXF save reads the document back and puts in note what the pipes lost (empty when nothing).
bool saveDrawing(AcDbDatabase* db, const std::string& path, std::string* error, std::string* note = nullptr,
                 Acad::ErrorStatus* status = nullptr);
bool isDrawingPath(const std::string& path);
