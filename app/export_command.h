#pragma once
#include <string>

class Console;

namespace CLI {
class App;
}

// `cadhost export`: a plain DXF of a drawing, its custom entities replaced by the standard
// entities they draw in one view, for readers without their classes.
struct ExportCommand {
    std::string drawing, output, view = "plan";
};

// Adds the export subcommand and its options to the program.
CLI::App* addExportCommand(CLI::App& app, ExportCommand& command);

// Reads the drawing and writes the plain document; the exit status, failures as one line.
int runExportCommand(Console& console, const ExportCommand& command);
