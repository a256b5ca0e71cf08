#pragma once
#include <string>

// DXF types every reader knows without a CLASSES entry.
bool cadhostIsStandardDxfType(const std::wstring& name);
