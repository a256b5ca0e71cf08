#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace entities {

// The characters a one-line text shows: %%c, %%d and %%p become the diameter, degree and
// plus-minus signs, %%nnn the character of that code, %%% a percent sign; the underline and
// overline toggles %%u and %%o are dropped; \U+XXXX is the character of that code point.
std::wstring plainText(std::string_view utf8);

// The paragraphs a multiline text shows, split on \P (and the column break \N). Formatting is
// read and dropped: font, height, colour, width, tracking, oblique and alignment codes up to
// their ';', the toggles \L \l \O \o \K \k, braces. A stack \Sup/down; shows both parts with a
// slash (a space for ^), \~ is a space that does not wrap, \\ \{ \} are the characters themselves.
// The %% codes and \U+XXXX read as in a one-line text.
std::vector<std::wstring> mtextParagraphs(std::string_view utf8);

// A space inside a paragraph that wrapping does not break at (\~).
inline constexpr wchar_t kNoBreakSpace = L'\u00a0';

}  // namespace entities
