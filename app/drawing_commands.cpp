// Script commands for the drawing as a whole: files, header variables, tables and the
// drawing's pipe settings entry.
#include <cstring>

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
void fail(const std::string& what, Acad::ErrorStatus es) { throw ScriptError(what + " (" + Acad::statusName(es) + ")"); }

void newDrawing(ScriptContext& c, const std::vector<std::string>&) { c.document.newDrawing(); }

void openDrawing(ScriptContext& c, const std::vector<std::string>& a)
{
    std::string error;
    if (!c.document.open(a[0], &error))
        throw ScriptError(error);
}

void saveDrawing(ScriptContext& c, const std::vector<std::string>& a)
{
    std::string error;
    if (!c.document.save(c.outputPath(a[0]), &error))
        throw ScriptError(error);
}

// var NAME VALUE: USERR1, USERR2, LUNITS, LUPREC.
void setVariable(ScriptContext& c, const std::vector<std::string>& a)
{
    AcDbDatabase* db = c.document.db();
    std::string name = a[0];
    for (char& ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Acad::ErrorStatus es;
    if (name == "USERR1")
        es = db->setUserr1(wordToNumber(a[1], "USERR1"));
    else if (name == "USERR2")
        es = db->setUserr2(wordToNumber(a[1], "USERR2"));
    else if (name == "LUNITS")
        es = db->setLunits(static_cast<int16_t>(wordToInteger(a[1], "LUNITS")));
    else if (name == "LUPREC")
        es = db->setLuprec(static_cast<int16_t>(wordToInteger(a[1], "LUPREC")));
    else
        throw ScriptError("unknown drawing variable \"" + a[0] + "\" (USERR1, USERR2, LUNITS, LUPREC)");
    if (es != Acad::eOk)
        fail("bad value for " + name, es);
}

// layer NAME [color N] [off|on] [plot|noplot]: makes the layer or changes it.
void layer(ScriptContext& c, const std::vector<std::string>& a)
{
    std::wstring name = wordToText(a[0]);
    ScopedOpen<AcDbLayerTable> table(c.document.db()->layerTableId(), AcDb::kForWrite);
    if (!table)
        fail("the layer table cannot be opened", table.status());
    AcDbObjectId id;
    AcDbLayerTableRecord* record = nullptr;
    if (table->getAt(name.c_str(), id) == Acad::eOk) {
        Acad::ErrorStatus es = acdbOpenObject(record, id, AcDb::kForWrite);
        if (es != Acad::eOk)
            fail("layer \"" + a[0] + "\" cannot be opened", es);
    } else {
        record = new AcDbLayerTableRecord;
        record->setName(name.c_str());
        if (Acad::ErrorStatus es = table->add(record); es != Acad::eOk) {
            delete record;
            fail("layer \"" + a[0] + "\" cannot be added", es);
        }
    }
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "color" && i + 1 < a.size()) {
            long color = wordToInteger(a[++i], "color");
            if (color < 1 || color > 255) {
                record->close();
                throw ScriptError("a layer colour is 1 to 255");
            }
            record->setColor(AcCmColor::fromIndex(static_cast<uint16_t>(color)));
        } else if (a[i] == "off" || a[i] == "on") {
            record->setIsOff(a[i] == "off");
        } else if (a[i] == "plot" || a[i] == "noplot") {
            record->setIsPlottable(a[i] == "plot");
        } else {
            record->close();
            throw ScriptError("unknown layer option \"" + a[i] + "\"");
        }
    }
    record->close();
}

// linetype NAME DASH...: positive lengths are dashes, negative ones gaps.
void linetype(ScriptContext& c, const std::vector<std::string>& a)
{
    std::vector<double> dashes;
    for (size_t i = 1; i < a.size(); ++i)
        dashes.push_back(wordToNumber(a[i], "dash length"));
    ScopedOpen<AcDbLinetypeTable> table(c.document.db()->linetypeTableId(), AcDb::kForWrite);
    auto* record = new AcDbLinetypeTableRecord;
    record->setName(wordToText(a[0]).c_str());
    record->setDashes(dashes);
    if (Acad::ErrorStatus es = table->add(record); es != Acad::eOk) {
        delete record;
        fail("linetype \"" + a[0] + "\" cannot be added", es);
    }
    record->close();
}

// style NAME [font F] [size S] [xscale X] [oblique A] [shape]
void textStyle(ScriptContext& c, const std::vector<std::string>& a)
{
    auto* record = new AcDbTextStyleTableRecord;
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
        else {
            delete record;
            throw ScriptError("unknown text style option \"" + option + "\"");
        }
    }
    ScopedOpen<AcDbTextStyleTable> table(c.document.db()->textStyleTableId(), AcDb::kForWrite);
    if (Acad::ErrorStatus es = table->add(record); es != Acad::eOk) {
        delete record;
        fail("text style \"" + a[0] + "\" cannot be added", es);
    }
    record->close();
}

// settings VALUE...: the drawing's pipe settings entry, its values in the order the module reads
// them (Display3dPipes, DisplayRealPipeDia, DisplayRealRiserDia, GlobalLines, ...).
void settingsEntry(ScriptContext& c, const std::vector<std::string>& a)
{
    ScopedOpen<AcDbDictionary> nod(c.document.db()->namedObjectsDictionaryId(), AcDb::kForWrite);
    if (!nod)
        fail("the named-object dictionary cannot be opened", nod.status());
    AcDbObjectId id;
    AcDbDictionary* entry = nullptr;
    if (nod->getAt(L"ZiruzUvodDictionary", id) == Acad::eOk) {
        if (Acad::ErrorStatus es = acdbOpenObject(entry, id, AcDb::kForWrite); es != Acad::eOk)
            fail("the settings entry cannot be opened", es);
    } else {
        entry = new AcDbDictionary;
        if (Acad::ErrorStatus es = nod->setAt(L"ZiruzUvodDictionary", entry, id); es != Acad::eOk) {
            delete entry;
            fail("the settings entry cannot be added", es);
        }
    }
    resbuf* chain = cadhostRbString(1001, L"ZIRUZUVOD");
    resbuf* tail = chain;
    for (const std::string& value : a)
        tail = tail->rbnext = cadhostRbString(1000, wordToText(value).c_str());
    Acad::ErrorStatus es = entry->setXData(chain);
    acutRelRb(chain);
    entry->close();
    if (es != Acad::eOk)
        fail("the settings cannot be stored", es);
}

void reloadSettings(ScriptContext&, const std::vector<std::string>&) { resetWpipesDictionaryMemory(); }
void dumpSettings(ScriptContext&, const std::vector<std::string>&) { showWPIPEDBXDict(); }
}  // namespace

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
