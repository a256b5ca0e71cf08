/*
 * Registers the export subcommand with CLI11 and runs it. The view word is parsed, the output
 * ending checked and the drawing opened through Document, and then cadhostWritePlainDxf writes the
 * document. Each failing step puts one line on the console and returns a nonzero status before any
 * later step runs.
 */
#include "app/export_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>

#include "app/console.h"
#include "app/document.h"
#include "app/progress.h"
#include "host/dxf/dxf_writer.h"
#include "host/gi/view.h"

CLI::App* addExportCommand(CLI::App& app, ExportCommand& c)
{
    CLI::App* command = app.add_subcommand(
        "export", "a plain DXF any reader shows: custom entities as the standard entities they draw");
    // Both positionals are required; the view defaults to "plan" from ExportCommand.
    command->add_option("drawing", c.drawing, "a .cadb or .dxf drawing")->required();
    command->add_option("output", c.output, "the DXF to write")->required();
    command->add_option("--view", c.view, "the view custom entities are drawn in: plan, front, side, iso or x,y,z");
    return command;
}

namespace {
bool endsInDxf(const std::string& path)
{
    std::string ending = std::filesystem::path(path).extension().string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".dxf";
}
}  // namespace

int runExportCommand(Console& console, const ExportCommand& c)
{
    ViewSpec view;
    // A bad view is reported through console.error and returns 2 directly, before the drawing is
    // read.
    if (!cadhostParseView(c.view, view)) {
        console.error("--view " + c.view + ": unknown view (plan, front, side, iso or x,y,z)");
        return 2;
    }
    if (!endsInDxf(c.output))
        return console.fail(c.output + ": not a DXF name (the ending must be .dxf)");
    Document document;
    std::string error;
    Progress progress("export");
    progress.phase("reading " + c.drawing);
    if (!document.open(c.drawing, &error))
        return console.fail(error);
    progress.phase("writing " + c.output);
    // The parsed view and the raw view word are both passed to the writer. The host's message is
    // used when it set one, else the output path with the status name.
    if (Acad::ErrorStatus es = cadhostWritePlainDxf(document.db(), c.output, view, c.view, &error); es != Acad::eOk)
        return console.fail(error.empty() ? c.output + ": cannot be written (" + Acad::statusName(es) + ")" : error);
    return 0;
}
