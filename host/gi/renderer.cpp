/*
 * Renders a drawing's model space to a PNG, SVG or PDF file, picked by the output path's
 * extension. cadhostRender validates the options and regenerates model space into a
 * ProjectedScene, plus one plan-view scene per legend row. It asks cadhostLayOutSheet for the page
 * size, scale and drawing area, then paints the background, the scene, the sheet furniture and the
 * texts onto a Picture, which wraps a cairo surface and context. Output goes to a ".partial" file
 * that is renamed over the target only once complete. Every failure becomes a status plus a "path:
 * cause" line built by fail.
 */
#include "host/gi/renderer.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fstream>
#include <sstream>

#include "host/db/database.h"
#include "host/gi/png_file.h"
#include "host/gi/regen.h"
#include "host/gi/scene_painter.h"
#include "host/gi/sheet_furniture.h"
#include "host/gi/text_metrics.h"

namespace {
enum class PictureType { kPng, kSvg, kPdf, kUnknown };

// The extension is lowercased first, so "plan.PNG" gives kPng; a path with no extension gives
// kUnknown.
PictureType pictureTypeOf(const std::string& path)
{
    std::string ending = std::filesystem::path(path).extension().string();
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending == ".png")
        return PictureType::kPng;
    if (ending == ".svg")
        return PictureType::kSvg;
    if (ending == ".pdf")
        return PictureType::kPdf;
    return PictureType::kUnknown;
}

Acad::ErrorStatus fail(Acad::ErrorStatus status, const std::string& path, const std::string& cause, std::string* error)
{
    if (error)
        *error = path + ": " + cause;
    return status;
}

std::string cairoCause(cairo_status_t status)
{
    // cairo reports a failed open or write without the system's reason; errno still has it.
    if (status == CAIRO_STATUS_WRITE_ERROR && errno != 0)
        return std::string("cannot write (") + std::strerror(errno) + ")";
    return std::string("cannot write (") + cairo_status_to_string(status) + ")";
}

// One picture on a cairo surface; the surface and its context are released on every path.
class Picture {
public:
    // A PNG is drawn into memory, with its size truncated to whole pixels (1600.7 becomes 1600),
    // and written out only in finish. The vector surfaces write to the path as they draw, sized in
    // points.
    Picture(PictureType type, const std::string& path, double width, double height)
    {
        switch (type) {
        case PictureType::kPng:
            m_surface =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
            break;
        case PictureType::kSvg: m_surface = cairo_svg_surface_create(path.c_str(), width, height); break;
        default: m_surface = cairo_pdf_surface_create(path.c_str(), width, height); break;
        }
        // cairo_create on a surface in error returns a context in error, so status() still reports
        // the failure.
        m_cr = cairo_create(m_surface);
    }
    ~Picture()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* context() const { return m_cr; }
    cairo_status_t status() const
    {
        cairo_status_t s = cairo_surface_status(m_surface);
        // The surface's error is reported first, as it is the likelier cause when both fail.
        return s != CAIRO_STATUS_SUCCESS ? s : cairo_status(m_cr);
    }
    // Completes the picture: PNG to the path, vector formats flushed to their file. False with
    // the cause in *cause.
    bool finish(PictureType type, const std::string& path, std::string* cause)
    {
        if (status() != CAIRO_STATUS_SUCCESS) {
            *cause = cairoCause(status());
            return false;
        }
        if (type == PictureType::kPng) {
            // Flushed so that all pending drawing is in the image buffer before its rows are read.
            cairo_surface_flush(m_surface);
            if (cadhostWritePngRows(path, cairo_image_surface_get_data(m_surface),
                                    cairo_image_surface_get_width(m_surface), cairo_image_surface_get_height(m_surface),
                                    cairo_image_surface_get_stride(m_surface), cause))
                return true;
            *cause = "cannot write (" + *cause + ")";
            return false;
        }
        // Finishing writes out what the vector surface still holds; a write error shows only in
        // the status after it.
        cairo_surface_finish(m_surface);
        if (cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS)
            return true;
        *cause = cairoCause(cairo_surface_status(m_surface));
        return false;
    }

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// SVG surfaces write text as glyph outlines; the texts go in as <text> elements instead, after
// everything cairo drew, so that they can be searched and selected.
bool appendSvgTexts(const std::string& path, const std::string& elements)
{
    std::string document;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        if (!in)
            return false;
        document = buffer.str();
    }
    // The last closing tag is used, so the texts are inserted after everything cairo drew and
    // appear on top.
    const size_t end = document.rfind("</svg>");
    if (end == std::string::npos)
        return false;
    document.insert(end, elements);
    // The file is rewritten whole in place; a failed write shows in the stream state after close.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << document;
    out.close();
    return static_cast<bool>(out);
}

std::string formatted(const char* format, double a, double b = 0, double c = 0, double d = 0)
{
    char text[128];
    // Formats that use fewer than four numbers ignore the rest; the result is cut at 127
    // characters.
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// A ratio in whole numbers, at most three significant figures: 1:48, 1:137, 1:2540; 1:2.5 below ten.
std::string ratioText(double ratio)
{
    // Worked values: 0.25 gives "4:1" and 2.5 gives "1:2.5". For 25432, log10 floors to 4, so the
    // step is 100 and round(254.32) times 100 gives "1:25400".
    if (ratio < 1)
        return formatted("%.3g:1", 1 / ratio);
    if (ratio < 10)
        return formatted("1:%.2g", ratio);
    const double step = std::max(1.0, std::pow(10.0, std::floor(std::log10(ratio)) - 2));
    return formatted("1:%.0f", std::round(ratio / step) * step);
}

std::string sheetText(const RenderOptions& options, const SheetLayout& layout, bool vector)
{
    if (options.paper)
        return options.paper->name + formatted(", %.0f x %.0f mm", options.paper->widthMm, options.paper->heightMm);
    // Without paper, the sheet is named by its layout size, in points for vector files and in
    // pixels for PNG.
    return formatted(vector ? "%.0f x %.0f pt" : "%.0f x %.0f px", layout.width, layout.height);
}

std::string scaleText(const RenderOptions& options, const SheetLayout& layout)
{
    // A fitted scale shows the ratio the layout actually chose.
    return options.scale.fit ? "fit (" + ratioText(layout.ratio) + ")" : options.scale.text;
}

}  // namespace


Acad::ErrorStatus cadhostRender(AcDbDatabase* db, const RenderOptions& options, const std::string& outPath,
                                std::string* error)
{
    if (!db)
        return fail(Acad::eNoDatabase, outPath, "no drawing to render", error);
    const PictureType type = pictureTypeOf(outPath);
    if (type == PictureType::kUnknown)
        return fail(Acad::eInvalidInput, outPath, "unknown picture type (use .png, .svg or .pdf)", error);
    // Pixel sizes are checked only when the caller gives them; paper and sizeToDrawing let the
    // layout choose.
    const bool givenSize = !options.paper && !options.sizeToDrawing;
    // One side may follow the drawing's shape; the other is given.
    const bool widthFollows = options.width == kSideFollowsDrawing, heightFollows = options.height == kSideFollowsDrawing;
    // For example, width kSideFollowsDrawing with height 800 gives 800, and 1600 by 1200 gives
    // 1200.
    const int givenSmaller = widthFollows    ? options.height
                             : heightFollows ? options.width
                                             : std::min(options.width, options.height);
    if (givenSize && ((widthFollows && heightFollows) || givenSmaller < 1 ||
                      (!widthFollows && options.width < 1) || (!heightFollows && options.height < 1) ||
                      options.width > kMaxRenderSide || options.height > kMaxRenderSide))
        return fail(Acad::eInvalidInput, outPath,
                    "picture size must be 1 to " + std::to_string(kMaxRenderSide) + " pixels a side", error);
    // With a given size, the margins on both sides must leave room: a margin of 20 against a
    // smaller side of 30 is refused, since 40 is at least 30.
    if (!std::isfinite(options.margin) || options.margin < 0 || options.margin > kMaxRenderSide / 4 ||
        (givenSize && 2 * options.margin >= givenSmaller))
        return fail(Acad::eInvalidInput, outPath, "margin must leave room for the drawing", error);
    if (!options.view.isValid())
        return fail(Acad::eInvalidInput, outPath, "view direction has no length", error);
    // A dpi of 0 is accepted; per RenderOptions, it lets the layout choose.
    if (!std::isfinite(options.dpi) || options.dpi < 0 || options.dpi > kMaxRenderSide)
        return fail(Acad::eInvalidInput, outPath, "resolution must be a positive number of dots per inch", error);
    if (!options.scale.fit && !(options.scale.ratio > 0 && std::isfinite(options.scale.ratio)))
        return fail(Acad::eInvalidInput, outPath, "scale must be a positive ratio", error);

    cadhostReleaseFontCachesAtExit();

    // The scene is the sink for regeneration and collects the projected geometry, bounds and
    // smallest text that the layout needs.
    ProjectedScene scene(db, options.view, options.background);
    Acad::ErrorStatus es = cadhostRegen(db, {options.view}, scene, options.progress.entities);
    if (es != Acad::eOk)
        return fail(es, outPath, std::string("cannot draw the drawing (") + Acad::statusName(es) + ")", error);
    std::vector<LegendEntry> legend;
    for (const LegendRow& row : options.legend) {
        // Each row's scene is held by a unique_ptr, so moving the entry into the vector leaves the
        // scene where it is.
        LegendEntry entry{row.caption, std::make_unique<ProjectedScene>(db, ViewSpec::plan(), options.background)};
        cadhostDrawEntities(db, row.samples, ViewSpec::plan(), *entry.samples);
        legend.push_back(std::move(entry));
    }

    const bool vector = type != PictureType::kPng;
    SheetRequest request;
    request.vector = vector;
    request.paper = options.paper;
    request.scale = options.scale;
    request.dpi = options.dpi;
    request.sizeToDrawing = options.sizeToDrawing;
    request.width = options.width;
    request.height = options.height;
    request.margin = options.margin;
    // The panel's height depends on the number of legend rows and on whether there is a title
    // block. The smallest caption size matters only when there is a panel.
    request.panelHeightMm = sheetPanelHeightMm(legend.size(), options.titleBlock.has_value());
    request.smallestCaptionMm = request.panelHeightMm > 0 ? sheetSmallestCaptionMm() : 0;
    DrawingExtent extent;
    extent.empty = scene.isEmpty();
    extent.lo = scene.boundsMin();
    extent.hi = scene.boundsMax();
    extent.smallestText = scene.smallestText();
    extent.unitMm = cadhostDrawingUnitMm(db);
    SheetLayout layout;
    std::string cause;
    // A layout refusal, such as a drawing too large for its paper at the given scale, is reported
    // with the layout's own cause.
    if (!cadhostLayOutSheet(request, extent, layout, cause))
        return fail(Acad::eInvalidInput, outPath, cause, error);

    if (options.progress.painting)
        options.progress.painting();
    // The ink contrasts with the background: white (sum 765) gets black ink, and dark blue
    // (0,0,128, sum 128) gets white.
    const bool darkInk = options.background.r + options.background.g + options.background.b >= 3 * 128;
    const GiRgb ink = darkInk ? GiRgb{0, 0, 0} : GiRgb{255, 255, 255};

    // Written beside the target and renamed over it, so that a failure leaves no half picture.
    const std::string partialPath = outPath + ".partial";
    bool written = false;
    std::vector<PageText> texts;
    // errno is cleared so that cairoCause reports a system reason only from errors raised while
    // writing this file.
    errno = 0;
    {
        // The braces destroy the picture, closing its surface, before the file is reopened for SVG
        // texts or renamed.
        Picture picture(type, partialPath, layout.width, layout.height);
        cairo_t* cr = picture.context();
        // If the surface could not be made, painting is skipped and finish reports the error.
        if (picture.status() == CAIRO_STATUS_SUCCESS) {
            cairo_set_source_rgb(cr, options.background.r / 255.0, options.background.g / 255.0,
                                 options.background.b / 255.0);
            cairo_paint(cr);
            const PageRect& area = layout.drawing;
            // The layout's centre is placed at the middle of the drawing area. Texts collect here
            // and from the furniture, to be painted last.
            cadhostPaintScene(cr, scene,
                              PageFit(layout.scale, layout.centre, area.x + area.width / 2, area.y + area.height / 2),
                              texts, layout.unitsPerMm);
            cadhostPaintSheetFurniture(cr, layout, legend, options.titleBlock, sheetText(options, layout, vector),
                                       scaleText(options, layout), ink, texts);
            // An SVG gets its texts as appended elements instead of glyphs drawn by cairo.
            if (type != PictureType::kSvg)
                cadhostPaintTexts(cr, texts, options.background);
        }
        written = picture.finish(type, partialPath, &cause);
    }
    std::error_code ignored;
    if (written && type == PictureType::kSvg &&
        !appendSvgTexts(partialPath, cadhostSvgTexts(texts, options.background))) {
        written = false;
        // Reported as a write error, with errno's reason when one is set.
        cause = cairoCause(CAIRO_STATUS_WRITE_ERROR);
    }
    if (!written) {
        std::filesystem::remove(partialPath, ignored);
        return fail(Acad::eFileAccessError, outPath, cause, error);
    }
    std::error_code renamed;
    // The target is replaced only now. If the rename fails, the partial file is removed and any
    // existing target is left as it was.
    std::filesystem::rename(partialPath, outPath, renamed);
    if (renamed) {
        std::filesystem::remove(partialPath, ignored);
        return fail(Acad::eFileAccessError, outPath, "cannot write (" + renamed.message() + ")", error);
    }
    return Acad::eOk;
}
