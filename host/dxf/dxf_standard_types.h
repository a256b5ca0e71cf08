#pragma once
#include <string_view>

// DXF types every reader knows without a CLASSES entry.
bool cadhostIsStandardDxfType(std::wstring_view name);
