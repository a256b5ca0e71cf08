#pragma once
// Binary data in DXF files: each byte as two hexadecimal digits, upper case on writing, either
// case on reading.
#include <cstddef>
#include <cstdint>

namespace dxf {

// Writes 2 * size digits at out and returns their end.
char* writeHex(char* out, const uint8_t* bytes, size_t size);
// Reads digits / 2 bytes from an even number of digits into out; false at the first character
// that is not a hexadecimal digit (out then holds an unspecified prefix).
bool readHex(const char* digits, size_t count, uint8_t* out);
// The value of one hexadecimal digit of either case, or -1.
int hexDigitValue(char c);

}  // namespace dxf
