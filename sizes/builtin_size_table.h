#pragma once
// The size table used when no Acsizefl.txt is installed.

#include <string>

// 25 rows separated by line feeds, without one after the last.
const std::wstring& builtinSizeTable();
