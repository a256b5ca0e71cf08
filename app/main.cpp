// cadhost: loads the pipe module and works on drawings from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/classes_command.h"
#include "app/module_loader.h"

int main(int argc, char** argv)
{
    CLI::App app{"cadhost: a headless host for the pipe module"};
    app.require_subcommand(1);
    CLI::App* classes = app.add_subcommand("classes", "list the registered runtime classes");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    if (!loadPipeModule(&error)) {
        std::fprintf(stderr, "cadhost: %s\n", error.c_str());
        return 2;
    }
    if (*classes)
        return runClassesCommand();
    return 1;
}
