#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ge/point3d.h"

// A script error: one line saying what is wrong; the runner adds the script and line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a script line into words: blanks separate, double quotes keep blanks in a word (\" and
// \\ inside quotes), # starts a comment outside quotes.
std::vector<std::string> splitWords(const std::string& line);

// Reads a whole word as a number, integer or point ("x,y,z", or "x,y" with z 0); anything else
// is a ScriptError naming what was expected.
double wordToNumber(const std::string& word, const char* what);
long wordToInteger(const std::string& word, const char* what);
AcGePoint3d wordToPoint(const std::string& word, const char* what);
AcGeVector3d wordToVector(const std::string& word, const char* what);
std::wstring wordToText(const std::string& word);
