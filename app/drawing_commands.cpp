// Script commands for the drawing as a whole: files, header variables, tables and the
// drawing's pipe settings entry.
#include <cstring>
#include <memory>
#include <optional>

#include "app/console.h"
#include "app/pipe_drawing_setup.h"
#include "app/pipe_settings_entry.h"
#include "app/script_commands.h"
#include "app/script_words.h"
#include "app/document.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "host/ut/resbuf.h"
#include "settings/pipe_display_settings.h"
#include "settings/settings_dump.h"

namespace {
// Takes no arguments; it only asks the document for a fresh drawing.
void newDrawing(ScriptContext& c, const std::vector<std::string>&) { c.document.newDrawing(); }

// The registration allows exactly one argument, so a[0] is there; a failed open becomes a
// ScriptError carrying the one-line message the document filled in.
void openDrawing(ScriptContext& c, const std::vector<std::string>& a)
{
    std::string error;
    if (!c.document.open(a[0], &error))
        throw ScriptError(error);
}

// The path goes through c.outputPath before the save, and that path is what the warning names. A
// note after a successful save is only a warning, so the script carries on.
void saveDrawing(ScriptContext& c, const std::vector<std::string>& a)
{
    std::string error, note;
    std::string path = c.outputPath(a[0]);
    if (!c.document.save(path, &error, &note))
        throw ScriptError(error);
    if (!note.empty())
        c.warn(path + ": " + note);
}

// var NAME VALUE: USERR1, USERR2, LUNITS, LUPREC.
void setVariable(ScriptContext& c, const std::vector<std::string>& a)
{
    // The name is upper-cased, so "var lunits 4" matches LUNITS; a[0] is kept as typed for the
    // unknown-variable message.
    AcDbDatabase* db = c.document.db();
    std::string name = a[0];
    for (char& ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Acad::ErrorStatus es;
    // Each value is parsed and range-checked before the database is touched. LUNITS accepts 1 to 5
    // and LUPREC 0 to 8, so "var LUPREC 9" throws in wordToInteger and leaves the drawing
    // unchanged.
    if (name == "USERR1")
        es = db->setUserr1(wordToNumber(a[1], "USERR1"));
    else if (name == "USERR2")
        es = db->setUserr2(wordToNumber(a[1], "USERR2"));
    else if (name == "LUNITS")
        es = db->setLunits(static_cast<int16_t>(wordToInteger(a[1], "LUNITS", 1, 5)));
    else if (name == "LUPREC")
        es = db->setLuprec(static_cast<int16_t>(wordToInteger(a[1], "LUPREC", 0, 8)));
    else
        throw ScriptError("unknown drawing variable \"" + a[0] + "\" (USERR1, USERR2, LUNITS, LUPREC)");
    // A value the database setter refuses is reported with the upper-cased name.
    check(es, "bad value for " + name);
}

// layer NAME [color N] [off|on] [plot|noplot]: makes the layer or changes it. The options are
// read first, so a bad one changes nothing.
void layer(ScriptContext& c, const std::vector<std::string>& a)
{
    // Options left out stay empty, and the layer keeps that setting; if both "off" and "on"
    // appear, the last one wins.
    std::optional<uint16_t> color;
    std::optional<bool> off, plot;
    for (size_t i = 1; i < a.size(); ++i) {
        // "color" takes the next word only when there is one. A trailing "color" falls through to
        // the unknown-option error, and the index must be 1 to 255.
        if (a[i] == "color" && i + 1 < a.size())
            color = static_cast<uint16_t>(wordToInteger(a[++i], "layer colour", 1, 255));
        else if (a[i] == "off" || a[i] == "on")
            off = a[i] == "off";
        else if (a[i] == "plot" || a[i] == "noplot")
            plot = a[i] == "plot";
        else
            throw ScriptError("unknown layer option \"" + a[i] + "\"");
    }
    AcDbObjectId id;
    // The record is opened for writing only after makeLayer has given its id; the options were all
    // parsed before this point.
    check(makeLayer(c.document.db(), wordToText(a[0]).c_str(), id), "layer \"" + a[0] + "\" cannot be added");
    ScopedOpen<AcDbLayerTableRecord> record(id, AcDb::kForWrite);
    check(record.status(), "layer \"" + a[0] + "\" cannot be opened");
    if (color)
        record->setColor(AcCmColor::fromIndex(*color));
    if (off)
        record->setIsOff(*off);
    if (plot)
        record->setIsPlottable(*plot);
}

// linetype NAME DASH...: positive lengths are dashes, negative ones gaps.
void linetype(ScriptContext& c, const std::vector<std::string>& a)
{
    // Every word after the name must be a number; "linetype NAME" alone gives an empty dash list.
    std::vector<double> dashes;
    for (size_t i = 1; i < a.size(); ++i)
        dashes.push_back(wordToNumber(a[i], "dash length"));
    // Until the table takes the record, the unique_ptr owns it, so a failure to open the table or
    // to add deletes the record instead of leaking it.
    auto record = std::make_unique<AcDbLinetypeTableRecord>();
    record->setName(wordToText(a[0]).c_str());
    record->setDashes(dashes);
    ScopedOpen<AcDbLinetypeTable> table(c.document.db()->linetypeTableId(), AcDb::kForWrite);
    check(table.status(), "the linetype table cannot be opened");
    check(table->add(record.get()), "linetype \"" + a[0] + "\" cannot be added");
    // After a successful add, ownership passes to the table and the record is closed.
    record.release()->close();
}

// style NAME [font F] [size S] [xscale X] [oblique A] [shape]
void textStyle(ScriptContext& c, const std::vector<std::string>& a)
{
    // The record is built in full before the table is opened, so a bad option throws with nothing
    // added. Options with a value need a following word, while "shape" takes none; for example,
    // "style Notes font simplex size 2.5" sets the file name and the text size.
    auto record = std::make_unique<AcDbTextStyleTableRecord>();
    record->setName(wordToText(a[0]).c_str());
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string& option = a[i];
        bool hasValue = i + 1 < a.size();
        if (option == "font" && hasValue)
            record->setFileName(wordToText(a[++i]).c_str());
        else if (option == "size" && hasValue)
            record->setTextSize(wordToNumber(a[++i], "size"));
        else if (option == "xscale" && hasValue)
            record->setXScale(wordToNumber(a[++i], "xscale"));
        else if (option == "oblique" && hasValue)
            record->setObliquingAngle(wordToNumber(a[++i], "oblique"));
        else if (option == "shape")
            record->setIsShapeFile(true);
        else
            throw ScriptError("unknown text style option \"" + option + "\"");
    }
    ScopedOpen<AcDbTextStyleTable> table(c.document.db()->textStyleTableId(), AcDb::kForWrite);
    check(table.status(), "the text style table cannot be opened");
    check(table->add(record.get()), "text style \"" + a[0] + "\" cannot be added");
    record.release()->close();  // the table owns it now
}

// settings VALUE...: the drawing's pipe settings entry, its values in the order the module reads
// them (Display3dPipes, DisplayRealPipeDia, DisplayRealRiserDia, GlobalLines, ...).
void settingsEntry(ScriptContext& c, const std::vector<std::string>& a)
{
    // Values are converted in order, since position carries meaning. The registration allows 0 to
    // 17, and how absent positions are stored is left to writePipeSettings.
    std::vector<std::wstring> texts;
    for (const std::string& value : a)
        texts.push_back(wordToText(value));
    check(writePipeSettings(c.document.db(), texts), "the settings cannot be stored");
}

// Takes no arguments and only calls resetWpipesDictionaryMemory.
void reloadSettings(ScriptContext&, const std::vector<std::string>&) { resetWpipesDictionaryMemory(); }
void dumpSettings(ScriptContext& c, const std::vector<std::string>&)
{
    // The dump runs while an AnswerScope on the script's console is alive, as the entity listing
    // does in runListCommand.
    Console::AnswerScope answer(c.console);
    showWPIPEDBXDict();
}
}  // namespace

// Each entry holds the word, the least and most argument counts (-1 leaves the most open), the
// usage, a flag and the handler. Handlers read a[0], a[1] up to the least count without checking
// size, so lowering a count here needs a check there.
std::vector<ScriptCommand> drawingCommands()
{
    return {
        {"new", 0, 0, "new", true, newDrawing},
        {"open", 1, 1, "open FILE.cadb|FILE.dxf", true, openDrawing},
        {"save", 1, 1, "save FILE.cadb|FILE.dxf", false, saveDrawing},
        {"var", 2, 2, "var USERR1|USERR2|LUNITS|LUPREC VALUE", false, setVariable},
        {"layer", 1, -1, "layer NAME [color N] [off|on] [plot|noplot]", false, layer},
        {"linetype", 1, -1, "linetype NAME [DASH ...]", false, linetype},
        {"style", 1, -1, "style NAME [font F] [size S] [xscale X] [oblique A] [shape]", false, textStyle},
        {"settings", 0, 17, "settings [VALUE ...] (up to 17 values)", false, settingsEntry},
        {"reload", 0, 0, "reload", false, reloadSettings},
        {"dump", 0, 0, "dump", false, dumpSettings},
    };
}
