#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/gi/page_text.h"
#include "host/gi/projected_scene.h"
#include "host/gi/renderer.h"
#include "host/gi/sheet_layout.h"

typedef struct _cairo cairo_t;

// A legend line ready to paint: its caption and its samples drawn in plan.
struct LegendEntry {
    std::string caption;
    std::unique_ptr<ProjectedScene> samples;
};

// The height the legend and title block need together, in millimetres (0 for neither), and the
// smallest of their texts' cap heights.
double sheetPanelHeightMm(size_t legendRows, bool titleBlock);
double sheetSmallestCaptionMm();

// Paints the border, the legend (samples at the drawing's scale, or smaller to fit their cell)
// and the title block; their texts are added to texts.
void cadhostPaintSheetFurniture(cairo_t* cr, const SheetLayout& layout, const std::vector<LegendEntry>& legend,
                                const std::optional<TitleBlock>& titleBlock, const std::string& sheetText,
                                const std::string& scaleText, GiRgb ink, std::vector<PageText>& texts);
