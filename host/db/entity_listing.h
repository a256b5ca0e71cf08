#pragma once

class AcDbEntity;

// The general lines every listing starts with (type, layer, space and handle), under the given
// type name: the class's DXF name for the host's own entities, the original type for a kept one.
void cadhostListEntityHeader(const AcDbEntity* entity, const wchar_t* typeName);
