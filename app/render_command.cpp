/*
 * Registers the render subcommand's options into a RenderCommand, then turns those strings into
 * RenderOptions before drawing. Parsing comes first: the view, then each optional word through its
 * setter, then the size rules, so every usage error returns status 2 before the drawing is read.
 * After the document opens, the title block and legend are added, the progress callbacks are tied
 * to a Progress, and cadhostRender writes the file.
 */
#include "app/render_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "app/console.h"
#include "app/document.h"
#include "app/pipe_legend.h"
#include "app/progress.h"
#include "app/sheet_words.h"
#include "host/gi/renderer.h"

CLI::App* addRenderCommand(CLI::App& app, RenderCommand& c)
{
    CLI::App* render =
        app.add_subcommand("render", "draw a view of a drawing to PNG, SVG or PDF, fitted or as a sheet");
    render->add_option("drawing", c.drawing, "a .cadb or .dxf drawing")->required();
    render->add_option("--view", c.view, "plan, front, side, iso or x,y,z");
    render->add_option("-o,--output", c.output, "the picture; its ending picks the format")->required();
    // The option pointers are kept so runRenderCommand can tell a typed --width or --height from
    // the default value through count().
    c.widthOption =
        render->add_option("--width", c.width, "pixels (points in PDF and SVG); default: follows the drawing");
    c.heightOption = render->add_option("--height", c.height, "pixels (points in PDF and SVG)");
    render->add_option("--paper", c.paper, "A4..A0 or ARCH A..E [portrait], or WxH with mm, cm or in");
    render->add_option("--scale", c.scale, "fit, 1:100 or 1/8\"=1'-0\" (in the drawing's units)");
    render->add_option("--dpi", c.dpi, "pixels per inch of paper for PNG (default: labels at least 12 px)");
    render->add_option("--title", c.title, "adds a title block with this title");
    render->add_flag("--legend", c.legend, "adds a legend of the pipes the drawing shows");
    render->add_option("--background", c.background, "light (default) or dark");
    return render;
}

namespace {
// A word of the command line that cannot be used: one line, and the status of a usage error.
int usageError(Console& console, const std::string& message)
{
    console.error(message);
    return 2;
}
}  // namespace

int runRenderCommand(Console& console, const RenderCommand& c)
{
    RenderOptions options;
    // An unknown view is a usage error reported before any file is opened.
    if (!cadhostParseView(c.view, options.view))
        return usageError(console, "--view " + c.view + ": unknown view (plan, front, side, iso or x,y,z)");
    std::string cause;
    struct Word {
        const char* option;
        const std::string& value;
        bool (*apply)(const std::string&, RenderOptions&, std::string&);
    } const words[] = {{"--paper", c.paper, setPaperWord},
                       {"--scale", c.scale, setScaleWord},
                       {"--dpi", c.dpi, setDpiWord},
                       {"--background", c.background, setBackgroundWord}};
    // An empty word is skipped so the option's default stands; a setter that refuses fills cause,
    // which becomes the end of the message.
    for (const Word& w : words) {
        if (!w.value.empty() && !w.apply(w.value, options, cause))
            return usageError(console, std::string(w.option) + " " + w.value + ": " + cause);
    }
    const bool sizeGiven = c.widthOption->count() > 0 || c.heightOption->count() > 0;
    // A typed size and an accepted paper cannot both be used.
    if (sizeGiven && options.paper)
        return usageError(console, "--paper " + c.paper + ": the paper sets the size; leave out --width and --height");
    // One side given: the other follows the drawing's shape.
    options.width = c.widthOption->count() > 0 || !sizeGiven ? c.width : kSideFollowsDrawing;
    options.height = c.heightOption->count() > 0 || !sizeGiven ? c.height : kSideFollowsDrawing;
    // Example: --width 800 alone gives width 800, height kSideFollowsDrawing and sizeToDrawing
    // false; with neither option both sides keep 1600 and 1200 and sizeToDrawing is true.
    options.sizeToDrawing = !sizeGiven;

    Document document;
    std::string error;
    Progress progress("render");
    progress.phase("reading " + c.drawing);
    if (!document.open(c.drawing, &error))
        return console.fail(error);
    if (!c.title.empty())
        options.titleBlock = titleBlockFor(c.title, c.drawing, c.view);
    // The legend object stays alive until the function returns, so it outlives the cadhostRender
    // call below.
    std::unique_ptr<PipeLegend> legend;
    if (c.legend) {
        legend = std::make_unique<PipeLegend>(document.db(), options.view);
        options.legend = legend->rows();
    }
    progress.phase("drawing " + c.output);
    // The callbacks capture progress and c by reference; both outlive cadhostRender, the call that
    // receives them.
    options.progress.entities = [&progress](size_t done, size_t total) { progress.count(done, total, "entities"); };
    options.progress.painting = [&progress, &c] { progress.phase("painting " + c.output); };
    if (cadhostRender(document.db(), options, c.output, &error) != Acad::eOk)
        return console.fail(error);
    return 0;
}
