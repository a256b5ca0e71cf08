// Script commands that look at the drawing: regeneration in a view and pictures.
#include <algorithm>
#include <cctype>
#include <memory>

#include "app/script_commands.h"
#include "app/script_words.h"
#include "app/document.h"
#include "app/pipe_legend.h"
#include "app/sheet_words.h"
#include "host/gi/counting_sink.h"
#include "host/gi/regen.h"
#include "host/gi/renderer.h"
#include "host/ut/command_line.h"

namespace {
// Shared by regen and render, so both accept the same views; an unknown word throws with the
// accepted forms.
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
    // The sink is dropped after the call, so regen reports nothing unless the regeneration returns
    // an error status.
    CountingSink sink;
    if (Acad::ErrorStatus es = cadhostRegen(c.document.db(), {viewWord(a[0])}, sink); es != Acad::eOk)
        throw ScriptError(std::string("regeneration failed (") + Acad::statusName(es) + ")");
}

// render VIEW FILE [WIDTH HEIGHT] [paper P] [scale S] [dpi D] [title T] [legend] [background B]
void render(ScriptContext& c, const std::vector<std::string>& a)
{
    RenderOptions options;
    options.view = viewWord(a[0]);
    size_t at = 2;
    // A third word that starts with a digit is read as the width, so a size must come before any
    // keyword. Otherwise the picture is sized to the drawing. For example, "render plan out.png
    // 800 600 paper A4" is refused further down because the paper fixes the size.
    if (a.size() > 2 && !a[2].empty() && std::isdigit(static_cast<unsigned char>(a[2][0]))) {
        if (a.size() < 4)
            throw ScriptError("give both width and height");
        options.width = static_cast<int>(wordToInteger(a[2], "width"));
        options.height = static_cast<int>(wordToInteger(a[3], "height"));
        at = 4;
    } else {
        options.sizeToDrawing = true;
    }
    using Setter = bool (*)(const std::string&, RenderOptions&, std::string&);
    const std::pair<const char*, Setter> words[] = {
        {"paper", setPaperWord}, {"scale", setScaleWord}, {"dpi", setDpiWord}, {"background", setBackgroundWord}};
    std::string title;
    bool legend = false;
    for (; at < a.size(); ++at) {
        const std::string& word = a[at];
        if (word == "legend") {
            legend = true;
            continue;
        }
        // Every word but legend takes the next word as its value. A keyword in the last place has
        // none, and an unknown last word gets the same message.
        if (at + 1 == a.size())
            throw ScriptError("\"" + word + "\" needs a value (paper, scale, dpi, title, background) or is unknown");
        const std::string& value = a[++at];
        if (word == "title") {
            title = value;
            continue;
        }
        std::string cause;
        // A repeated keyword simply sets its option again, so the last one wins. A setter's cause
        // is prefixed with the word and value, as in "dpi 5: resolution must be 10 to 2400 dots
        // per inch".
        auto setter = std::find_if(std::begin(words), std::end(words), [&](const auto& w) { return word == w.first; });
        if (setter == std::end(words))
            throw ScriptError("unknown render word \"" + word + "\" (paper, scale, dpi, title, legend, background)");
        if (!setter->second(value, options, cause))
            throw ScriptError(word + " " + value + ": " + cause);
    }
    // This is checked after all the words because the paper may come after the size.
    if (options.paper && !options.sizeToDrawing)
        throw ScriptError("the paper sets the size; leave out width and height");
    options.sizeToDrawing = options.sizeToDrawing || options.paper.has_value();
    // The title block gets the resolved output path and the view word as typed, for example iso.
    const std::string path = c.outputPath(a[1]);
    if (!title.empty())
        options.titleBlock = titleBlockFor(title, path, a[0]);
    // The legend rows are built from the drawing for the chosen view. samples lives until the
    // function returns, past the render that uses options.legend.
    std::unique_ptr<PipeLegend> samples;
    if (legend) {
        samples = std::make_unique<PipeLegend>(c.document.db(), options.view);
        options.legend = samples->rows();
    }
    std::string error;
    // On failure the renderer's error text becomes the script error unchanged.
    if (cadhostRender(c.document.db(), options, path, &error) != Acad::eOk)
        throw ScriptError(error);
}

// Joins the words with single spaces, so quotes and runs of blanks in the script line are not
// kept. With no words it answers an empty line.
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
    // The two numbers after each name bound how many words the command takes. render reads a[0]
    // and a[1], and regen reads a[0], without checking the size themselves.
    return {
        {"regen", 1, 1, "regen plan|front|side|iso|x,y,z", false, regen},
        {"render", 2, -1,
         "render VIEW FILE.png|svg|pdf [WIDTH HEIGHT] [paper P] [scale S] [dpi D] [title T] [legend] [background B]",
         false, render},
        {"echo", 0, -1, "echo TEXT", false, echo},
    };
}
