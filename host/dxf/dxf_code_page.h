#pragma once
#include <string>
#include <string_view>

namespace dxf {

// A text document older than AC1021 holds its texts in the code page its $DWGCODEPAGE names,
// with \U+XXXX (a Unicode character) and \M+nXXXX (a character of an East Asian code page)
// escapes for what the code page lacks. Writes the document as UTF-8, escapes decoded, to out
// and returns true; false when it needs no change (a later version, or nothing to decode) or
// when problem says why it cannot be read ("line N: cause").
bool documentToUtf8(std::string_view text, std::string& out, std::string& problem);

}  // namespace dxf
