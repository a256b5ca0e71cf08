// cadhost: loads the pipe module and works on drawings from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/classes_command.h"
#include "app/demo.h"
#include "app/file_commands.h"
#include "app/large_layout.h"
#include "app/module_loader.h"
#include "app/script_runner.h"
#include "app/document.h"

int main(int argc, char** argv)
{
    CLI::App app{"cadhost: a headless host for the pipe module"};
    app.require_subcommand(1);

    std::string outDir = "demo-out";
    CLI::App* demo = app.add_subcommand("demo", "build the sample sprinkler layout, save, render and list it");
    demo->add_option("--out", outDir, "folder for the drawings and pictures");
    size_t pipes = 0;
    demo->add_option("--pipes", pipes, "instead, a sprinkler system of about N pipes, saved only")
        ->check(CLI::Range(1, 10000000));

    std::string script, runOut = ".";
    CLI::App* run = app.add_subcommand("run", "run a command script (docs/commands.md)");
    run->add_option("script", script, "the script")->required();
    run->add_option("--out", runOut, "folder for files the script names without a folder");

    std::string drawing, view = "plan", picture;
    int width = 1600, height = 1200;
    CLI::App* render = app.add_subcommand("render", "draw a view of a drawing to PNG, SVG or PDF");
    render->add_option("drawing", drawing, "a .cadb or .dxf drawing")->required();
    render->add_option("--view", view, "plan, front, side, iso or x,y,z");
    render->add_option("-o,--output", picture, "the picture; its ending picks the format")->required();
    render->add_option("--width", width, "pixels");
    render->add_option("--height", height, "pixels");

    std::string listed;
    CLI::App* list = app.add_subcommand("list", "the listing of every entity");
    list->add_option("drawing", listed, "a .cadb or .dxf drawing")->required();

    std::string in, out;
    CLI::App* convert = app.add_subcommand("convert", "between the drawing file and DXF, by ending");
    convert->add_option("in", in, "the drawing to read")->required();
    convert->add_option("out", out, "the drawing to write")->required();

    std::string audited;
    CLI::App* audit = app.add_subcommand("audit", "check a drawing and report damage without changing it");
    audit->add_option("drawing", audited, "a .cadb or .dxf drawing")->required();

    CLI::App* classes = app.add_subcommand("classes", "list the registered runtime classes");

    CLI11_PARSE(app, argc, argv);

    std::string error;
    if (!loadPipeModule(&error)) {
        std::fprintf(stderr, "cadhost: %s\n", error.c_str());
        return 2;
    }
    if (*demo)
        return pipes ? runLargeDemo(outDir, pipes) : runDemo(outDir);
    if (*run) {
        Document document;
        return runScript(document, script, runOut);
    }
    if (*render)
        return runRenderCommand(drawing, view, picture, width, height);
    if (*list)
        return runListCommand(listed);
    if (*convert)
        return runConvertCommand(in, out);
    if (*audit)
        return runAuditCommand(audited);
    if (*classes)
        return runClassesCommand();
    return 1;
}
