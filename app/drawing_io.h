#pragma once
#include <memory>
#include <string>

class AcDbDatabase;

// Drawing files by their ending: ".cadb" is the drawing file, ".dxf" the DXF document. Errors
// are one line naming the file and the cause.
std::unique_ptr<AcDbDatabase> openDrawing(const std::string& path, std::string* error);
bool saveDrawing(AcDbDatabase* db, const std::string& path, std::string* error);
bool isDrawingPath(const std::string& path);
