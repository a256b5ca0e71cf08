// Script commands that make pipes and their companions and read or change their fields.
#include <cstdio>

#include "app/companion_block.h"
#include "app/console.h"
#include "app/pipe_fields.h"
#include "app/script_commands.h"
#include "app/script_words.h"
#include "app/document.h"
#include "app/entity_words.h"
#include "app/twin_link.h"
#include "host/db/block_reference.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/line.h"
#include "host/db/open_object.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"

namespace {
AcDbObjectId appendToModelSpace(ScriptContext& c, AcDbEntity* entity)
{
    ScopedOpen<AcDbBlockTableRecord> space(c.document.db()->modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    Acad::ErrorStatus es = space ? space->appendAcDbEntity(id, entity) : space.status();
    if (es != Acad::eOk) {
        delete entity;
        throw ScriptError(std::string("cannot add to model space (") + Acad::statusName(es) + ")");
    }
    entity->close();
    return id;
}

Line_MainE kindWord(const std::string& word)
{
    if (word == "main")
        return kLineKind1;
    if (word == "line")
        return kLineKind2;
    return static_cast<Line_MainE>(wordToIntegerOf<int16_t>(word, "kind"));
}

// pipe NAME START END DIAMETER [KIND]: a new pipe set up from two points, a size and a kind.
void makePipe(ScriptContext& c, const std::vector<std::string>& a)
{
    c.newName(a[0]);
    AcGePoint3d start = wordToPoint(a[1], "start");
    AcGePoint3d end = wordToPoint(a[2], "end");
    double diameter = wordToNumber(a[3], "diameter");
    Line_MainE kind = a.size() > 4 ? kindWord(a[4]) : kLineKind2;
    auto* pipe = new ziruzUvod;
    Acad::ErrorStatus es = pipe->set(start, end, diameter, kind, L"");
    if (es != Acad::eOk) {
        delete pipe;
        throw ScriptError(std::string("the pipe cannot be set up (") + Acad::statusName(es) + ")");
    }
    c.document.name(a[0], appendToModelSpace(c, pipe));
}

// set OBJECTS FIELD VALUE [FIELD VALUE ...]: a refusal stops the script, a value the module
// ignores is a warning.
void setFields(ScriptContext& c, const std::vector<std::string>& a)
{
    if (a.size() % 2 == 0)
        throw ScriptError("every field needs a value");
    for (const AcDbObjectId& id : c.objects(a[0])) {
        OpenedPipe pipe(id, a[0], true);
        for (size_t i = 1; i + 1 < a.size(); i += 2) {
            check(setPipeField(c.document, *pipe, a[i], a[i + 1]), a[i] + " " + a[i + 1] + " is refused");
            if (std::string why = ignoredPipeField(*pipe, a[i]); !why.empty())
                c.warn(why);
        }
    }
}

// get OBJECTS FIELD...: prints "FIELD = value" lines, each after "#2C: " for a selection.
void getFields(ScriptContext& c, const std::vector<std::string>& a)
{
    for (const AcDbObjectId& id : c.objects(a[0])) {
        OpenedPipe pipe(id, a[0], false);
        std::string prefix = ScriptContext::isSelection(a[0]) ? handleWord(id) + ": " : "";
        for (size_t i = 1; i < a.size(); ++i)
            c.answer(prefix + a[i] + " = " + getPipeField(*pipe, a[i]) + "\n");
    }
}

// prop NAME ITEM [VALUE]: sets an extra property, or prints it without a value.
void extraProperty(ScriptContext& c, const std::vector<std::string>& a)
{
    OpenedPipe pipe(c, a[0], a.size() > 2);
    std::wstring item = wordToText(a[1]);
    if (a.size() > 2) {
        check(pipe->addItemToXtraPropStringAtName(item.c_str(), wordToText(a[2]).c_str()),
              "the property " + a[1] + " cannot be stored");
        return;
    }
    wchar_t* value = pipe->retrieveItemFromXtraPropStringByName(item.c_str());
    c.answer(a[1] + " = " + cadhostToUtf8(value ? value : L"") + "\n");
    acutDelBuffer(value);
}

// twin A B: links two risers as a twin pair.
void twin(ScriptContext& c, const std::vector<std::string>& a)
{
    AcDbObjectId first = c.object(a[0]), second = c.object(a[1]);
    {
        OpenedPipe pipe(first, a[0], true);
        check(linkTwin(&*pipe, second), "\"" + a[0] + "\" cannot be linked");
    }
    OpenedPipe pipe(second, a[1], true);
    check(linkTwin(&*pipe, first), "\"" + a[1] + "\" cannot be linked");
}

// line NAME START END: a plain line (a pipe's ground line, for example).
void makeLine(ScriptContext& c, const std::vector<std::string>& a)
{
    c.document.name(c.newName(a[0]),
                    appendToModelSpace(c, new AcDbLine(wordToPoint(a[1], "start"), wordToPoint(a[2], "end"))));
}

// insert NAME POSITION [BLOCK]: a reference to the named block, or to the drawing's companion
// block (a pipe's companion block).
void insertBlock(ScriptContext& c, const std::vector<std::string>& a)
{
    c.newName(a[0]);
    AcGePoint3d position = wordToPoint(a[1], "position");
    AcDbObjectId block;
    if (a.size() > 2) {
        ScopedOpen<AcDbBlockTable> table(c.document.db()->blockTableId(), AcDb::kForRead);
        check(table.status(), "the block table cannot be opened");
        if (table->getAt(cadhostFromUtf8(a[2]).c_str(), block) != Acad::eOk)
            throw ScriptError("no block named \"" + a[2] + "\"");
    } else {
        check(companionBlock(c.document.db(), block), "the companion block cannot be made");
    }
    c.document.name(a[0], appendToModelSpace(c, new AcDbBlockReference(position, block)));
}

// link PIPE ground|block NAME: stores the companion's handle in the pipe's extra properties.
void link(ScriptContext& c, const std::vector<std::string>& a)
{
    const wchar_t* item = a[1] == "ground" ? L"Ground_Handle" : a[1] == "block" ? L"Pipex_Handle" : nullptr;
    if (!item)
        throw ScriptError("link to ground or block");
    AcDbObjectId companion = c.object(a[2]);
    OpenedPipe pipe(c, a[0], true);
    check(pipe->addItemToXtraPropStringAtName(item, companion.handle().text().c_str()), "the link cannot be stored");
}

// list [OBJECTS...]: the listing of the selected entities, or of every entity.
void list(ScriptContext& c, const std::vector<std::string>& a)
{
    std::vector<AcDbObjectId> ids;
    if (a.empty()) {
        ScopedOpen<AcDbBlockTableRecord> space(c.document.db()->modelSpaceId(), AcDb::kForRead);
        check(space.status(), "model space cannot be opened");
        for (const AcDbObjectId& id : space->entityIds())
            if (!id.isErased())
                ids.push_back(id);
    } else {
        for (const std::string& word : a)
            for (const AcDbObjectId& id : c.objects(word))
                ids.push_back(id);
    }
    Console::AnswerScope answer(c.console);
    for (const AcDbObjectId& id : ids) {
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        check(entity.status(), cadhostToUtf8(id.handle().text()) + " cannot be listed");
        entity->list();
    }
}

// fields: each field's name, type with its range, and meaning.
void fieldTable(ScriptContext& c, const std::vector<std::string>&)
{
    for (const PipeFieldInfo& f : pipeFields()) {
        char line[512];
        std::snprintf(line, sizeof line, "%-24s %-40s %s\n", f.name.c_str(), f.type.c_str(), f.meaning.c_str());
        c.answer(line);
    }
}
}  // namespace

std::vector<ScriptCommand> pipeCommands()
{
    return {
        {"pipe", 4, 5, "pipe NAME x,y,z x,y,z DIAMETER [main|line|KIND]", false, makePipe},
        {"set", 3, -1, "set OBJECTS FIELD VALUE [FIELD VALUE ...]", false, setFields},
        {"get", 2, -1, "get OBJECTS FIELD ...", false, getFields},
        {"prop", 2, 3, "prop NAME ITEM [VALUE]", false, extraProperty},
        {"twin", 2, 2, "twin RISER RISER", false, twin},
        {"line", 3, 3, "line NAME x,y,z x,y,z", false, makeLine},
        {"insert", 2, 3, "insert NAME x,y,z [BLOCK]", false, insertBlock},
        {"link", 3, 3, "link PIPE ground|block NAME", false, link},
        {"list", 0, -1, "list [OBJECTS ...]", false, list},
        {"fields", 0, 0, "fields", false, fieldTable},
    };
}
