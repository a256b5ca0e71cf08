#pragma once
#include <optional>
#include <string>

#include "host/gi/drawing_scale.h"
#include "host/gi/paper.h"
#include "host/gi/projected_scene.h"

struct PageRect {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0 && height > 0); }
};

// What the sheet is asked to be; every length of the picture itself is in page units: pixels,
// or points in a PDF or SVG.
struct SheetRequest {
    bool vector = false;                // PDF or SVG: page units are points
    std::optional<PaperSize> paper;     // none: the page is the picture
    DrawingScale scale;                 // fit, or a ratio of real length to paper length
    double dpi = 0;                     // pixels per inch on paper; 0 chooses
    bool sizeToDrawing = false;         // without paper: the page follows the drawing
    // Without paper and sizeToDrawing: the page; a side below 1 follows the drawing's shape.
    int width = 0, height = 0;
    double margin = 0;                  // without paper: kept clear around everything
    double panelHeightMm = 0;           // the legend and title block; 0 when there are none
    double smallestCaptionMm = 0;       // the smallest text of the legend and title block
};

// What the drawing needs: its box on the view plane, its smallest text (cap height on the view
// plane, 0 without text) and its unit in millimetres.
struct DrawingExtent {
    bool empty = true;
    ViewPoint lo, hi;
    double smallestText = 0;
    double unitMm = 25.4;
};

// Where everything lies on the page.
struct SheetLayout {
    double width = 0, height = 0;  // the page: whole pixels, or points (a paper's own size)
    double unitsPerMm = 1;      // page units per millimetre, for the border, legend and title block
    double dpi = 0;             // PNG pixels per inch (0 for vector pages)
    std::optional<PageRect> border;
    PageRect drawing;           // the drawing is centred in it
    PageRect panel;             // legend at the top, title block at the bottom; empty without them
    double scale = 1;           // page units per drawing unit
    ViewPoint centre;           // the point of the view plane at the drawing area's centre
    double ratio = 0;           // real length per paper length, for the title block
};

// The largest picture side accepted, in pixels (points in a PDF or SVG).
inline constexpr int kMaxRenderSide = 10000;

// The smallest legible text on a picture, in pixels (points on a vector page).
inline constexpr double kLegibleTextPixels = 12;

// Lays the sheet out. False with the cause (one line, no file name) when the request cannot be
// met: a paper too small for its legend and title block, a drawing that does not fit the paper
// at the scale asked for, or a page larger than kMaxRenderSide pixels a side.
bool cadhostLayOutSheet(const SheetRequest& request, const DrawingExtent& extent, SheetLayout& layout,
                        std::string& cause);
