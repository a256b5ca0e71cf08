/*
 * Supplies the services script commands use through ScriptContext: turning a word into object ids,
 * checking new names, placing output files, and passing warnings and answers to the console.
 * Selection words starting layer: or kind: scan model space through entitiesWhere; any other word
 * goes to Document::lookup. OpenedPipe opens a pipe for read or write and closes it when its scope
 * ends. The command table is built once from the command groups plus help, and findScriptCommand
 * searches it in that order, so the first command with a name wins.
 */
#include "app/script_commands.h"

#include <filesystem>

#include "app/console.h"
#include "app/document.h"
#include "app/entity_words.h"
#include "app/pipe_kind.h"
#include "app/script_words.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/open_object.h"
#include "pipe/pipe.h"

namespace {
// The entities of model space, not erased, that a test accepts.
template <class Test>
std::vector<AcDbObjectId> entitiesWhere(Document& document, Test accepts)
{
    std::vector<AcDbObjectId> found;
    ScopedOpen<AcDbBlockTableRecord> space(document.db()->modelSpaceId(), AcDb::kForRead);
    // check throws a ScriptError on any status other than eOk, ending the search with the status
    // named.
    if (!space)
        check(space.status(), "model space cannot be opened");
    for (const AcDbObjectId& id : space->entityIds()) {
        // Erased ids are skipped before opening; an entity that fails to open is left out without
        // a message.
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity && accepts(*entity.get()))
            found.push_back(id);
    }
    return found;
}

}  // namespace

void check(Acad::ErrorStatus es, const std::string& what)
{
    if (es != Acad::eOk)
        throw ScriptError(what + " (" + Acad::statusName(es) + ")");
}

std::string ScriptContext::outputPath(const std::string& name) const
{
    std::filesystem::path path(name);
    // A name with a folder, such as out/plan.png, is used as given, and so is every name when
    // outDir is empty; plan.png with outDir "build" becomes build/plan.png.
    if (path.has_parent_path() || outDir.empty())
        return name;
    return (std::filesystem::path(outDir) / path).string();
}

bool ScriptContext::isSelection(const std::string& word) { return word.starts_with("layer:") || word.starts_with("kind:"); }

std::vector<AcDbObjectId> ScriptContext::objects(const std::string& word) const
{
    std::vector<AcDbObjectId> found;
    if (word.starts_with("layer:")) {
        // substr(6) drops "layer:", and the rest must equal the layer name exactly.
        std::string layer = word.substr(6);
        found = entitiesWhere(document, [&](const AcDbEntity& e) { return layerNameOf(e) == layer; });
        if (found.empty())
            throw ScriptError("no entity on layer \"" + layer + "\"");
    } else if (word.starts_with("kind:")) {
        std::string kind = word.substr(5);
        found = entitiesWhere(document, [&](const AcDbEntity& e) {
            // An entity for which cast returns null is never counted as a pipe of any kind.
            const ziruzUvod* pipe = ziruzUvod::cast(&e);
            return pipe && pipeIsOfKind(*pipe, kind);
        });
        if (found.empty())
            throw ScriptError("no pipe of kind \"" + kind + "\"");
    } else {
        AcDbObjectId id = document.lookup(word);
        if (id.isNull())
            throw ScriptError(word.starts_with("#") ? "no object with handle " + word.substr(1)
                                                    : "no object named \"" + word + "\"");
        found.push_back(id);
    }
    return found;
}

AcDbObjectId ScriptContext::object(const std::string& word) const
{
    std::vector<AcDbObjectId> found = objects(word);
    // A name or handle gives one id, but a layer or kind selection may give several, so any count
    // other than one is refused here.
    if (found.size() != 1)
        throw ScriptError("\"" + word + "\" selects " + std::to_string(found.size()) +
                          " objects; this command takes one");
    return found.front();
}

const std::string& ScriptContext::newName(const std::string& word) const
{
    // These rules keep a new name from being read later as a handle, a layer or kind selection, or
    // the dash word.
    if (word.starts_with("#") || word.find(':') != std::string::npos || word == "-")
        throw ScriptError("\"" + word + "\" cannot be a name (a name does not start with #, hold a colon or be -)");
    return word;
}

void ScriptContext::warn(const std::string& cause) const { console.warning(where, cause); }

void ScriptContext::answer(const std::string& text) const { console.answer(text); }

OpenedPipe::OpenedPipe(ScriptContext& context, const std::string& name, bool forWrite)
    : OpenedPipe(context.object(name), name, forWrite)
{
}

OpenedPipe::OpenedPipe(AcDbObjectId id, const std::string& name, bool forWrite)
{
    // On failure the message names the word as the script wrote it and the status of the open.
    Acad::ErrorStatus es = acdbOpenObject(m_pipe, id, forWrite ? AcDb::kForWrite : AcDb::kForRead);
    if (es != Acad::eOk)
        throw ScriptError("\"" + name + "\" cannot be opened as a pipe (" + Acad::statusName(es) + ")");
}

OpenedPipe::~OpenedPipe()
{
    // m_pipe is set only by a successful open, so this releases the open taken in the constructor,
    // read or write alike.
    if (m_pipe)
        m_pipe->close();
}

namespace {
// help: the usage of every command, one a line.
void listCommands(ScriptContext& c, const std::vector<std::string>&)
{
    for (const ScriptCommand& command : scriptCommands())
        c.answer(std::string(command.usage) + "\n");
}
}  // namespace

const std::vector<ScriptCommand>& scriptCommands()
{
    // Built on the first call: the five groups in the order listed, then help, so help lists the
    // commands in that same order.
    static const std::vector<ScriptCommand> all = [] {
        std::vector<ScriptCommand> commands;
        for (auto group : {drawingCommands, layoutCommands, pipeCommands, editCommands, viewCommands}) {
            std::vector<ScriptCommand> more = group();
            commands.insert(commands.end(), more.begin(), more.end());
        }
        commands.push_back({"help", 0, 0, "help", false, listCommands});
        return commands;
    }();
    return all;
}

const ScriptCommand* findScriptCommand(const std::string& name)
{
    // Linear search by exact name; an unknown name gives nullptr, which runCommand turns into an
    // error.
    for (const ScriptCommand& command : scriptCommands())
        if (name == command.name)
            return &command;
    return nullptr;
}
