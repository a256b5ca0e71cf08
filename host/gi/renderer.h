#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/gi/drawing_scale.h"
#include "host/gi/palette.h"
#include "host/gi/paper.h"
#include "host/gi/regen.h"
#include "host/gi/sheet_layout.h"
#include "host/gi/view.h"
#include "host/rx/error_status.h"

class AcDbDatabase;
class AcDbEntity;

// One line of a legend: entities drawn in plan as the drawing draws them (they need not be in a
// database, and must be open for read), centred on their origin in a small cell, beside a caption.
struct LegendRow {
    std::string caption;  // UTF-8
    std::vector<AcDbEntity*> samples;
};

// The title block's lines; the scale and the sheet are the renderer's own.
struct TitleBlock {
    std::string title, drawing, date, view;  // UTF-8
};

// What a progress line hears of a long render: every entity drawn, then the start of the painting.
struct RenderProgress {
    RegenProgress entities;
    std::function<void()> painting;
};

// A side of a picture that takes the length the drawing's shape gives it.
inline constexpr int kSideFollowsDrawing = -1;

struct RenderOptions {
    ViewSpec view = ViewSpec::plan();
    // Pixels (points in a PDF or SVG), unless sizeToDrawing or paper; one side may be
    // kSideFollowsDrawing, the other given.
    int width = 1600;
    int height = 1200;
    bool sizeToDrawing = false;  // the picture follows the drawing's shape, its smallest text legible
    GiRgb background{255, 255, 255};
    double margin = 20;  // pixels kept clear on every side, when there is no paper
    std::optional<PaperSize> paper;
    DrawingScale scale;  // fit unless a ratio is given
    double dpi = 0;      // PNG pixels per inch on paper; 0 chooses
    std::optional<TitleBlock> titleBlock;
    std::vector<LegendRow> legend;
    RenderProgress progress;
};

// Draws model space as seen along the view to a PNG, SVG or PDF picture chosen by outPath's
// ending: fitted to the page, or at a scale on a sheet of paper with a border, and with a legend
// and title block when asked. Texts are painted last, over a halo of the background colour, and
// stay text in PDF and SVG. The file is written whole or not at all (through a temporary file
// beside it). On failure the status says why and *error (when given) holds one line naming the
// file and the cause: eNoDatabase, eInvalidInput (options, unknown ending, a drawing that does
// not fit its paper), eFileAccessError.
Acad::ErrorStatus cadhostRender(AcDbDatabase* db, const RenderOptions& options, const std::string& outPath,
                                std::string* error);
