// Script commands that prepare a drawing for pipes: the layers, linetype and text style the
// module draws with, and the drawing's pipe settings by name.
#include "app/pipe_drawing_setup.h"
#include "app/pipe_settings_entry.h"
#include "app/script_commands.h"
#include "app/script_words.h"
#include "app/document.h"
#include "host/db/database.h"
#include "settings/pipe_display_settings.h"

namespace {
// setup [imperial|metric]: units, the reference layers, DASHED, WCAD, and the settings entry
// with the built-in values when the drawing has none; the module reloads its settings.
void setup(ScriptContext& c, const std::vector<std::string>& a)
{
    std::string units = a.empty() ? "imperial" : a[0];
    if (units != "imperial" && units != "metric")
        throw ScriptError("setup imperial or setup metric");
    AcDbDatabase* db = c.document.db();
    check(db->setUserr1(units == "imperial" ? 1.0 : 25.4), "the units cannot be set");
    check(db->setUserr2(1.0), "the label spacing cannot be set");
    check(setUpDrawingForPipes(db), "the drawing cannot be set up");
    if (!hasPipeSettings(db)) {
        std::vector<std::wstring> texts;
        for (const PipeSettingName& s : pipeSettingNames())
            texts.emplace_back(s.builtIn);
        check(writePipeSettings(db, texts), "the settings cannot be stored");
    }
    resetWpipesDictionaryMemory();
}

// setting NAME VALUE: one value of the drawing's settings entry; settings the entry lacks before
// it take their built-in values. The module reloads its settings at once.
void setting(ScriptContext& c, const std::vector<std::string>& a)
{
    std::span<const PipeSettingName> names = pipeSettingNames();
    size_t position = 0;
    while (position < names.size() && a[0] != names[position].name)
        ++position;
    if (position == names.size()) {
        std::string known;
        for (const PipeSettingName& s : names)
            known += (known.empty() ? "" : ", ") + std::string(s.name);
        throw ScriptError("no setting named \"" + a[0] + "\" (" + known + ")");
    }
    std::vector<std::wstring> texts = readPipeSettings(c.document.db());
    for (size_t i = texts.size(); i <= position; ++i)
        texts.emplace_back(names[i].builtIn);
    texts[position] = wordToText(a[1]);
    check(writePipeSettings(c.document.db(), texts), "the setting cannot be stored");
    resetWpipesDictionaryMemory();
}
}  // namespace

std::vector<ScriptCommand> layoutCommands()
{
    return {
        {"setup", 0, 1, "setup [imperial|metric]", false, setup},
        {"setting", 2, 2, "setting NAME VALUE", false, setting},
    };
}
