#pragma once
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ge/point3d.h"

// A script error: one line saying what is wrong; the runner adds the script and line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a script line into words: blanks separate, double quotes keep blanks in a word (\" and
// \\ inside quotes). Outside quotes, # starts a comment where it begins the line's first word or
// stands alone as a word; elsewhere it belongs to its word, as in the handle #2C.
std::vector<std::string> splitWords(const std::string& line);

// Reads a whole word as a number, integer or point ("x,y,z", or "x,y" with z 0); anything else
// is a ScriptError naming what was expected.
double wordToNumber(const std::string& word, const char* what);
// A whole number from low to high; one outside is a ScriptError naming the range, never cut.
long wordToInteger(const std::string& word, const char* what, long low = std::numeric_limits<long>::min(),
                   long high = std::numeric_limits<long>::max());
// A whole number that fits the type T.
template <class T>
T wordToIntegerOf(const std::string& word, const char* what)
{
    return static_cast<T>(wordToInteger(word, what, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}
AcGePoint3d wordToPoint(const std::string& word, const char* what);
AcGeVector3d wordToVector(const std::string& word, const char* what);
std::wstring wordToText(const std::string& word);
