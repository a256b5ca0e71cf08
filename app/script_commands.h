#pragma once
#include <string>
#include <vector>

#include "host/db/object_id.h"
#include "host/rx/error_status.h"

class Console;
class Document;
class ziruzUvod;

struct ScriptContext {
    Document& document;
    Console& console;
    std::string outDir;
    std::string where;  // "SCRIPT:LINE", for warnings
    // Output files named without a folder go to the output folder.
    std::string outputPath(const std::string& name) const;
    // The one object a word selects (a name or #handle); a ScriptError when it selects none or
    // several.
    AcDbObjectId object(const std::string& word) const;
    // Every object a word selects: a name, #handle, layer:NAME (the entities of model space on
    // that layer) or kind:KIND (the pipes of that kind); a ScriptError when it selects none.
    std::vector<AcDbObjectId> objects(const std::string& word) const;
    // Whether the word is a selection of a layer or kind rather than the name of one object.
    static bool isSelection(const std::string& word);
    // A word checked as a new name: not a handle (#...), not a selection (it holds no colon), not -.
    const std::string& newName(const std::string& word) const;
    // A warning about this line; the command goes on.
    void warn(const std::string& cause) const;
    // The command's answer, to standard output.
    void answer(const std::string& text) const;
};

// A status other than eOk stops the script: "WHAT (eStatusName)".
void check(Acad::ErrorStatus es, const std::string& what);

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
std::vector<ScriptCommand> layoutCommands();

// Opens a pipe for the length of a scope; a ScriptError when it is no pipe or busy.
class OpenedPipe {
public:
    OpenedPipe(ScriptContext& context, const std::string& name, bool forWrite);
    OpenedPipe(AcDbObjectId id, const std::string& name, bool forWrite);
    ~OpenedPipe();
    OpenedPipe(const OpenedPipe&) = delete;
    OpenedPipe& operator=(const OpenedPipe&) = delete;
    ziruzUvod* operator->() const { return m_pipe; }
    ziruzUvod& operator*() const { return *m_pipe; }

private:
    ziruzUvod* m_pipe = nullptr;
};
