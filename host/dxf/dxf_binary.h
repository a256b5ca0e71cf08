#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace dxf {

// A binary DXF file starts with this mark ("AutoCAD Binary DXF\r\n\x1a\0").
bool looksBinary(const char* data, size_t size);

// The groups of a binary DXF document as the same document in text, so that one reader serves
// both: numbers as a text file writes them (doubles the shortest text that reads back the same),
// binary chunks in hexadecimal, line ends inside texts in caret notation. False, with problem
// ("offset N: cause"), when the data end inside a group or a text has no end.
bool binaryToText(const char* data, size_t size, std::string& text, std::string& problem);

}  // namespace dxf
