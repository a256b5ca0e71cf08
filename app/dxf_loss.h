#pragma once
#include <string>

class AcDbDatabase;

// What a DXF document leaves out of the pipes: each pipe of the drawing beside the pipe its DXF
// groups give back (cadhostDxfRoundTrip), field by field, without writing or reading a document.
// Empty when nothing differs, else "N of M pipes lose fields DXF does not carry: FIELD (K), ...".
std::string dxfPipeLoss(AcDbDatabase* db);
