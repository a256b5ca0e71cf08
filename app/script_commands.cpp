#include "app/script_commands.h"

#include <filesystem>

#include "app/script_words.h"
#include "app/document.h"
#include "host/db/open_object.h"
#include "pipe/pipe.h"

std::string ScriptContext::outputPath(const std::string& name) const
{
    std::filesystem::path path(name);
    if (path.has_parent_path() || outDir.empty())
        return name;
    return (std::filesystem::path(outDir) / path).string();
}

AcDbObjectId ScriptContext::object(const std::string& name) const
{
    AcDbObjectId id = document.lookup(name);
    if (id.isNull())
        throw ScriptError("no object named \"" + name + "\"");
    return id;
}

OpenedPipe::OpenedPipe(ScriptContext& context, const std::string& name, bool forWrite)
{
    Acad::ErrorStatus es = acdbOpenObject(m_pipe, context.object(name), forWrite ? AcDb::kForWrite : AcDb::kForRead);
    if (es != Acad::eOk)
        throw ScriptError("\"" + name + "\" cannot be opened as a pipe (" + Acad::statusName(es) + ")");
}

OpenedPipe::~OpenedPipe()
{
    if (m_pipe)
        m_pipe->close();
}

const std::vector<ScriptCommand>& scriptCommands()
{
    static const std::vector<ScriptCommand> all = [] {
        std::vector<ScriptCommand> commands;
        for (auto group : {drawingCommands, pipeCommands, editCommands, viewCommands}) {
            std::vector<ScriptCommand> more = group();
            commands.insert(commands.end(), more.begin(), more.end());
        }
        return commands;
    }();
    return all;
}

const ScriptCommand* findScriptCommand(const std::string& name)
{
    for (const ScriptCommand& command : scriptCommands())
        if (name == command.name)
            return &command;
    return nullptr;
}
