/*
 * Turns the words of a script line into values: splitWords breaks a line at blanks, honouring
 * double quotes and # comments, and the wordTo functions parse numbers, whole numbers, points,
 * vectors and text, each throwing a ScriptError that names what was wanted and the word given.
 */
#include "app/script_words.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "host/ut/wide_format.h"

namespace {
// Carriage return counts as blank so a CRLF script line loses its trailing \r.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                word.push_back(line[++i]);
            else if (c == '"')
                quoted = false;
            else
                word.push_back(c);
        } else if (c == '"') {
            // Setting inWord lets "" yield an empty word, and a quote in the middle of a word
            // joins onto it: ab"c d" gives abc d.
            quoted = inWord = true;
        } else if (c == '#' && !inWord && (words.empty() || i + 1 == line.size() || isBlank(line[i + 1]))) {
            break;  // a comment; #2C further on is a handle
        } else if (isBlank(c)) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted)
        throw ScriptError("a quoted word is not closed");
    if (inWord)
        words.push_back(word);
    return words;
}

double wordToNumber(const std::string& word, const char* what)
{
    // errno is cleared first since strtod sets it only on error; "1e999" (ERANGE), "nan", "3m"
    // (trailing text) and an empty word are all refused.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != 0 || errno == ERANGE || !std::isfinite(v))
        throw ScriptError(std::string("bad number for ") + what + ": \"" + word + "\"");
    return v;
}

long wordToInteger(const std::string& word, const char* what, long low, long high)
{
    errno = 0;
    char* end = nullptr;
    // Base 10, so "010" is ten and "0x10" is refused for its trailing text.
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != 0)
        throw ScriptError(std::string("bad whole number for ") + what + ": \"" + word + "\"");
    // Too large for long and outside low..high get the same out-of-range message.
    if (errno == ERANGE || v < low || v > high)
        throw ScriptError(std::string(what) + " " + word + " is out of range (" + std::to_string(low) + " to " +
                          std::to_string(high) + ")");
    return v;
}

AcGePoint3d wordToPoint(const std::string& word, const char* what)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Split at every comma: "1,2" gives two parts with z left 0, "1,2,3,4" four parts and is
    // refused, and an empty part as in "1,,2" fails in wordToNumber.
    for (size_t comma; (comma = word.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(word.substr(start, comma - start));
    parts.push_back(word.substr(start));
    if (parts.size() < 2 || parts.size() > 3)
        throw ScriptError(std::string("bad point for ") + what + ": \"" + word + "\" (write x,y,z)");
    double xyz[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i)
        xyz[i] = wordToNumber(parts[i], what);
    return AcGePoint3d(xyz[0], xyz[1], xyz[2]);
}

AcGeVector3d wordToVector(const std::string& word, const char* what) { return wordToPoint(word, what).asVector(); }

std::wstring wordToText(const std::string& word) { return cadhostFromUtf8(word); }
