// Script commands that look at the drawing: regeneration in a view and pictures.
#include "app/script_commands.h"
#include "app/script_words.h"
#include "app/document.h"
#include "host/gi/counting_sink.h"
#include "host/gi/regen.h"
#include "host/gi/renderer.h"
#include "host/ut/command_line.h"

namespace {
ViewSpec viewWord(const std::string& word)
{
    ViewSpec view;
    if (!cadhostParseView(word, view))
        throw ScriptError("unknown view \"" + word + "\" (plan, front, side, iso or x,y,z)");
    return view;
}

// regen VIEW: draws every entity in that view, as a screen would (grips follow the last view).
void regen(ScriptContext& c, const std::vector<std::string>& a)
{
    CountingSink sink;
    if (Acad::ErrorStatus es = cadhostRegen(c.document.db(), {viewWord(a[0])}, sink); es != Acad::eOk)
        throw ScriptError(std::string("regeneration failed (") + Acad::statusName(es) + ")");
}

// render VIEW FILE [WIDTH HEIGHT]
void render(ScriptContext& c, const std::vector<std::string>& a)
{
    RenderOptions options;
    options.view = viewWord(a[0]);
    if (a.size() > 2) {
        if (a.size() != 4)
            throw ScriptError("give both width and height");
        options.width = static_cast<int>(wordToInteger(a[2], "width"));
        options.height = static_cast<int>(wordToInteger(a[3], "height"));
    }
    std::string error;
    if (cadhostRender(c.document.db(), options, c.outputPath(a[1]), &error) != Acad::eOk)
        throw ScriptError(error);
}

void echo(ScriptContext& c, const std::vector<std::string>& a)
{
    std::string line;
    for (const std::string& word : a)
        line += (line.empty() ? "" : " ") + word;
    c.answer(line + "\n");
}
}  // namespace

std::vector<ScriptCommand> viewCommands()
{
    return {
        {"regen", 1, 1, "regen plan|front|side|iso|x,y,z", false, regen},
        {"render", 2, 4, "render VIEW FILE.png|svg|pdf [WIDTH HEIGHT]", false, render},
        {"echo", 0, -1, "echo TEXT", false, echo},
    };
}
