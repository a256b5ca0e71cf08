#pragma once
#include <string>

class Console;

namespace CLI {
class App;
class Option;
}  // namespace CLI

// `cadhost render`: one view of a drawing as a picture, fitted or as a sheet at a scale.
struct RenderCommand {
    std::string drawing, view = "plan", output, paper, scale, dpi, title, background = "light";
    int width = 1600, height = 1200;
    bool legend = false;
    CLI::Option* widthOption = nullptr;
    CLI::Option* heightOption = nullptr;
};

// Adds the render subcommand and its options to the program.
CLI::App* addRenderCommand(CLI::App& app, RenderCommand& command);

// Reads the drawing and writes the picture; the exit status, failures as one line.
int runRenderCommand(Console& console, const RenderCommand& command);
