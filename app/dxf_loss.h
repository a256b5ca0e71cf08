#pragma once
#include <string>

class AcDbDatabase;

// What a DXF document left out of the pipes: each pipe of the drawing beside the pipe of the
// same handle read back from the document, field by field. Empty when nothing differs, else
// "N of M pipes lose fields DXF does not carry: FIELD (K), ...".
std::string dxfPipeLoss(AcDbDatabase* original, AcDbDatabase* readBack);
