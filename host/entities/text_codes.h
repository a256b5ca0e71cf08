#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace entities {

// The characters a one-line text shows: %%c, %%d and %%p become the diameter, degree and
// plus-minus signs, %%nnn the character of that code, %%% a percent sign; the underline and
// overline toggles %%u and %%o are dropped; \U+XXXX is the character of that code point.
std::wstring plainText(std::string_view utf8);

// A run's colour when no colour code set one: the entity's own.
inline constexpr int kEntityColor = -1;
// No true colour set.
inline constexpr int32_t kNoTrueColor = -1;

// How a run of a multiline text shows: what the formatting codes in force give it.
struct RunTraits {
    double height = 1.0;       // cap height, in drawing units
    double widthFactor = 1.0;
    double oblique = 0.0;      // degrees
    int colorIndex = kEntityColor;     // \C: 0 by block, 1..255, 256 by layer
    int32_t trueColor = kNoTrueColor;  // \c as 0xRRGGBB; wins over the index while set
    bool underline = false;
    bool overline = false;
    bool operator==(const RunTraits&) const = default;
};

// A stacked run \Sup<kind>down; draws its two parts one above the other.
enum class Stack : char { kNone = 0, kTolerance = '^', kFraction = '/', kDiagonal = '#' };

// Characters drawn alike, or one stack.
struct TextRun {
    std::wstring text;  // of a stack: its upper part
    RunTraits traits;
    Stack stack = Stack::kNone;
    std::wstring lower;  // of a stack: its lower part
    bool operator==(const TextRun&) const = default;
};

using TextParagraph = std::vector<TextRun>;

// The paragraphs of a multiline text, split on \P (and the column break \N), as runs that start
// from the traits given. Codes that change what shows set the traits of what follows: \H height
// (a number, or a factor of the height in force with x), \W width factor (the same), \Q obliquing
// angle, \C colour index, \c true colour (read blue-green-red, as written), \L..\l underline,
// \O..\o overline; braces keep a change within them. Font, tracking, alignment and paragraph
// codes (\f \F \T \A \p) are read to their ';' and dropped, as is strike-through \K..\k. A stack
// \Sup/down; (or ^ or #) is a run of its own. \~ is a space that does not wrap, \\ \{ \} are the
// characters themselves; %% codes and \U+XXXX read as in a one-line text. Adjacent characters of
// the same traits make one run; a paragraph without characters has no runs.
std::vector<TextParagraph> mtextRuns(std::string_view utf8, const RunTraits& start);

// The same reduced to the characters: a stack shows its parts with a slash between (a space
// for ^).
std::vector<std::wstring> mtextParagraphs(std::string_view utf8);

// A space inside a paragraph that wrapping does not break at (\~).
inline constexpr wchar_t kNoBreakSpace = L'\u00a0';

}  // namespace entities
