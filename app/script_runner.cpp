/*
 * Reads a script line by line, splits each line into words and passes non-empty lines to
 * runCommand, which finds the command, checks its argument count and runs it inside an undo group
 * unless the command handles undo itself. A ScriptError from splitting or running stops the script
 * with status 1 and a SCRIPT:LINE message; an unreadable script or an output folder that cannot be
 * made gives status 2.
 */
#include "app/script_runner.h"

#include <filesystem>
#include <fstream>

#include "app/console.h"
#include "app/document.h"
#include "app/progress.h"
#include "app/script_commands.h"
#include "app/script_words.h"
#include "host/db/database.h"

void runCommand(Console& console, Document& document, const std::vector<std::string>& words,
                const std::string& outDir, const std::string& where)
{
    const ScriptCommand* command = findScriptCommand(words[0]);
    if (!command)
        throw ScriptError("unknown command \"" + words[0] + "\"");
    int args = static_cast<int>(words.size()) - 1;
    // A maxArgs of -1 lifts the upper bound; with minArgs 1 and maxArgs 2, both 0 and 3 arguments
    // give the usage message.
    if (args < command->minArgs || (command->maxArgs >= 0 && args > command->maxArgs))
        throw ScriptError(std::string("usage: ") + command->usage);
    ScriptContext context{document, console, outDir, where};
    std::vector<std::string> arguments(words.begin() + 1, words.end());
    if (!command->ownUndo) {
        // The group belongs to the drawing the command starts on (open and new replace it).
        AcDbDatabase* db = document.db();
        db->beginUndoGroup();
        try {
            command->run(context, arguments);
        } catch (...) {
            // Ending the group on the error path too keeps begin and end paired before the error
            // is passed on.
            if (document.db() == db)
                db->endUndoGroup();
            throw;
        }
        if (document.db() == db)
            db->endUndoGroup();
    } else {
        command->run(context, arguments);
    }
}

int runScript(Console& console, Document& document, const std::string& scriptPath, const std::string& outDir)
{
    std::ifstream in(scriptPath);
    if (!in) {
        console.error(scriptPath + ": cannot be read");
        return 2;
    }
    std::error_code ec;
    if (!outDir.empty())
        std::filesystem::create_directories(outDir, ec);
    // ec stays clear when outDir is empty, so this only reports a failed create_directories.
    if (ec) {
        console.error(outDir + ": the output folder cannot be made (" + ec.message() + ")");
        return 2;
    }
    std::string line;
    Progress progress("run " + scriptPath);
    for (int number = 1; std::getline(in, line); ++number) {
        // Every line, blank or comment, counts here, and Progress shows only multiples of 100.
        progress.count(static_cast<size_t>(number));
        std::string where = scriptPath + ":" + std::to_string(number);
        try {
            std::vector<std::string> words = splitWords(line);
            if (!words.empty())
                runCommand(console, document, words, outDir, where);
        } catch (const ScriptError& e) {
            console.error(where + ": " + e.what());
            return 1;
        }
    }
    return 0;
}
