#pragma once
#include <string>

#include "host/gi/renderer.h"

// The words that describe a sheet, shared by the render command and the script's render. Each
// sets its part of the options, or answers false with the cause (no option name in it).
bool setPaperWord(const std::string& word, RenderOptions& options, std::string& cause);
bool setScaleWord(const std::string& word, RenderOptions& options, std::string& cause);
bool setBackgroundWord(const std::string& word, RenderOptions& options, std::string& cause);
bool setDpiWord(const std::string& word, RenderOptions& options, std::string& cause);

// A title block for the drawing: its title, the drawing's file name, today's date (or the date
// of SOURCE_DATE_EPOCH, for pictures that must come out the same every day) and the view's name.
TitleBlock titleBlockFor(const std::string& title, const std::string& drawingPath, const std::string& viewWord);
