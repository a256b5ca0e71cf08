#pragma once
// Doubles as DXF values: the shortest text that reads back to the same double, and back again.
// Both give exactly what std::to_chars and std::from_chars give; they only take a quicker way
// for the short decimals drawings are full of (10.5, 0.125, 12).
#include <cstddef>

namespace dxf {

// Room formatShortest needs at first.
inline constexpr size_t kMaxDoubleText = 32;

// Writes the text std::to_chars(first, first + kMaxDoubleText, value) writes; returns its end.
char* formatShortest(char* first, double value);

// The whole of [first, last) as a double, as std::from_chars reads it; false when the text is not
// a number or not only a number.
bool readDouble(const char* first, const char* last, double& value);

}  // namespace dxf
