// cadhost: loads the pipe module and works on drawings from the command line.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>

#include "app/classes_command.h"
#include "app/console.h"
#include "app/demo.h"
#include "app/document.h"
#include "app/export_command.h"
#include "app/file_commands.h"
#include "app/large_layout.h"
#include "app/module_loader.h"
#include "app/render_command.h"
#include "app/schedule_command.h"
#include "app/script_runner.h"

namespace {
// Exit statuses: 0 done; 1 the work failed (a file, a script line, a damaged drawing);
// 2 the work could not start (the command line, an unreadable script, the module).
constexpr int kUsageError = 2;

// The first word that is not an option names the command.
const char* commandWord(int argc, char** argv)
{
    // Starts at 1 to skip the program path. The first argument without a leading '-' is taken, so
    // the value of an option given before the command, as in "--out dir demo", is taken instead.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            return argv[i];
    // No command word. The parse below then reports the missing command through
    // require_subcommand.
    return nullptr;
}

std::string commandNames(const CLI::App& app)
{
    std::string names;
    // A predicate that accepts everything returns every registered command, in the order added.
    // The names are joined with commas for the unknown-command message.
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + command->get_name();
    return names;
}

// One line: "cadhost: COMMAND: cause (see cadhost COMMAND --help)".
void reportUsageError(const CLI::App& app, const CLI::ParseError& e)
{
    std::string cause = e.what();
    // Lower-cases the first letter so the library's message reads as a clause after "cadhost:
    // COMMAND: ".
    if (!cause.empty())
        cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    // After a failed parse, the first parsed subcommand, if any, names the command. When the error
    // came before any command, the line points to the main help.
    std::string command = app.get_subcommands().empty() ? "" : app.get_subcommands().front()->get_name();
    std::string where = command.empty() ? "" : command + ": ";
    std::string help = command.empty() ? "cadhost --help" : "cadhost " + command + " --help";
    std::fprintf(stderr, "cadhost: %s%s (see %s)\n", where.c_str(), cause.c_str(), help.c_str());
}
}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"cadhost: a headless host for the pipe module", "cadhost"};
    // Exactly one command is required. With fallthrough, main options such as -q still parse when
    // they follow the command.
    app.require_subcommand(1);
    app.fallthrough();
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "no notes or warnings on standard error; errors still show");
    app.set_version_flag("--version", "cadhost " CADHOST_VERSION);

    std::string outDir = "demo-out";
    CLI::App* demo = app.add_subcommand("demo", "build the sample sprinkler layout, save, render and list it");
    demo->add_option("--out", outDir, "folder for the drawings and pictures");
    size_t pipes = 0;
    // Zero stays the default and means the sample demo at the dispatch below; any given value must
    // lie from 1 to 10,000,000.
    demo->add_option("--pipes", pipes, "instead, a sprinkler system of about N pipes, saved only")
        ->check(CLI::Range(1, 10000000));

    std::string script, runOut = ".";
    CLI::App* run = app.add_subcommand("run", "run a command script (docs/commands.md)");
    run->add_option("script", script, "the script")->required();
    run->add_option("--out", runOut, "folder for files the script names without a folder; made when missing");

    RenderCommand renderCommand;
    CLI::App* render = addRenderCommand(app, renderCommand);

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

    ScheduleOptions schedule;
    CLI::App* scheduleCommand = app.add_subcommand("schedule", "one row per pipe and totals per size and kind");
    scheduleCommand->add_option("drawing", schedule.drawing, "a .cadb or .dxf drawing")->required();
    scheduleCommand->add_option("--format", schedule.format, "csv, json or md")
        ->check(CLI::IsMember({"csv", "json", "md"}));
    scheduleCommand->add_option("-o,--output", schedule.output, "the file to write (standard output without it)");

    ExportCommand exportCommand;
    CLI::App* exportApp = addExportCommand(app, exportCommand);

    CLI::App* classes = app.add_subcommand("classes", "list the registered runtime classes");

    // Checked before parsing so an unknown word gets the list of commands. The bare word "help"
    // prints the main help and exits 0.
    if (const char* word = commandWord(argc, argv)) {
        if (std::string(word) == "help") {
            std::fputs(app.help().c_str(), stdout);
            return 0;
        }
        auto named = [&](const CLI::App* command) { return command->get_name() == word; };
        if (app.get_subcommands(named).empty()) {
            std::fprintf(stderr, "cadhost: unknown command \"%s\" (commands: %s)\n", word, commandNames(app).c_str());
            return kUsageError;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help for the parsed command when there is one, otherwise the main help.
        std::string help = app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help("cadhost");
        std::fputs(help.c_str(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::printf("cadhost %s\n", CADHOST_VERSION);
        return 0;
    } catch (const CLI::ParseError& e) {
        reportUsageError(app, e);
        return kUsageError;
    }

    // The console is made only after a good parse, so quiet is already set. Without the module no
    // command can work, so that failure is exit status 2.
    Console console(quiet);
    std::string error;
    if (!loadPipeModule(&error)) {
        console.error(error);
        return kUsageError;
    }
    // Each flag is true only for the command that was parsed, and require_subcommand lets exactly
    // one be set.
    if (*demo)
        return pipes ? runLargeDemo(console, outDir, pipes) : runDemo(console, outDir);
    if (*run) {
        Document document;
        return runScript(console, document, script, runOut);
    }
    if (*render)
        return runRenderCommand(console, renderCommand);
    if (*list)
        return runListCommand(console, listed);
    if (*convert)
        return runConvertCommand(console, in, out);
    if (*audit)
        return runAuditCommand(console, audited);
    if (*scheduleCommand)
        return runScheduleCommand(console, schedule);
    if (*exportApp)
        return runExportCommand(console, exportCommand);
    if (*classes)
        return runClassesCommand(console);
    // Reached only when no branch above matched.
    return 1;
}
