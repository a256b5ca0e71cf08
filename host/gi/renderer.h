#pragma once
#include <string>

#include "host/gi/palette.h"
#include "host/gi/view.h"
#include "host/rx/error_status.h"

class AcDbDatabase;

struct RenderOptions {
    ViewSpec view = ViewSpec::plan();
    int width = 1600;  // pixels (points in a PDF)
    int height = 1200;
    GiRgb background{255, 255, 255};
    double margin = 20;  // pixels kept clear on every side
};

// The largest picture side accepted, in pixels.
inline constexpr int kMaxRenderSide = 10000;

// Draws model space as seen along the view, fitted to the page, to a PNG, SVG or PDF picture
// chosen by outPath's ending. The file is written whole or not at all (through a temporary file
// beside it). On failure the status says why and *error (when given) holds one line naming the
// file and the cause: eNoDatabase, eInvalidInput (options, unknown ending), eFileAccessError.
Acad::ErrorStatus cadhostRender(AcDbDatabase* db, const RenderOptions& options, const std::string& outPath,
                                std::string* error);
