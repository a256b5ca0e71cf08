#pragma once
#include <string>
#include <vector>

#include "host/db/object_id.h"

class Document;
class ziruzUvod;

struct ScriptContext {
    Document& document;
    std::string outDir;
    // Output files named without a folder go to the output folder.
    std::string outputPath(const std::string& name) const;
    // The id of a named object (or #handle); a ScriptError when there is none.
    AcDbObjectId object(const std::string& name) const;
};

struct ScriptCommand {
    const char* name;
    int minArgs;
    int maxArgs;  // -1: any number
    const char* usage;
    bool ownUndo;  // undo, open and new manage the undo history themselves
    void (*run)(ScriptContext& context, const std::vector<std::string>& args);
};

const ScriptCommand* findScriptCommand(const std::string& name);
const std::vector<ScriptCommand>& scriptCommands();

// The command groups, each in its own file.
std::vector<ScriptCommand> drawingCommands();
std::vector<ScriptCommand> pipeCommands();
std::vector<ScriptCommand> editCommands();
std::vector<ScriptCommand> viewCommands();

// Opens a named pipe for the length of a scope; a ScriptError when it is no pipe or busy.
class OpenedPipe {
public:
    OpenedPipe(ScriptContext& context, const std::string& name, bool forWrite);
    ~OpenedPipe();
    OpenedPipe(const OpenedPipe&) = delete;
    OpenedPipe& operator=(const OpenedPipe&) = delete;
    ziruzUvod* operator->() const { return m_pipe; }
    ziruzUvod& operator*() const { return *m_pipe; }

private:
    ziruzUvod* m_pipe = nullptr;
};
