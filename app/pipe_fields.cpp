/*
 * Turns a script's words into typed pipe field values and back, on top of the field table. To set
 * a field, it looks up the entry and reads the field's current value, whose alternative decides
 * how the word is parsed. It then calls the entry's setter. Reading a field formats the getter's
 * value. After a set, ignoredPipeField can explain a derived field that kept its own value. Every
 * word it cannot read throws a ScriptError before the pipe changes.
 */
#include "app/pipe_fields.h"

#include <charconv>
#include <cstdio>

#include "app/document.h"
#include "app/pipe_field_table.h"
#include "app/script_words.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"

namespace {
// As printf's %.10g writes it (std::to_chars gives the same text without parsing a format).
std::string number(double v)
{
    // General format with 10 significant digits, as %.10g writes it: 0.1 gives "0.1" and 1e20
    // gives "1e+20". 64 chars hold any such output.
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::general, 10).ptr);
}

AcDbObjectId objectByName(Document& s, const std::string& word)
{
    // "-" means no object, so a script can clear an object field.
    if (word == "-")
        return AcDbObjectId();
    AcDbObjectId id = s.lookup(word);
    if (id.isNull())
        throw ScriptError("no object named \"" + word + "\"");
    return id;
}

// The text style field is written as the style's name, every other object as a script name.
AcDbObjectId textStyleByName(Document& s, const std::string& word)
{
    if (word == "-")
        return AcDbObjectId();
    // Opens the text style table for reading only for this lookup, and closes it when the scope
    // ends; the style is found by its name in the table, not by a script name.
    ScopedOpen<AcDbTextStyleTable> table(s.db()->textStyleTableId(), AcDb::kForRead);
    AcDbObjectId id;
    if (!table || table->getAt(wordToText(word).c_str(), id) != Acad::eOk)
        throw ScriptError("no text style named \"" + word + "\"");
    return id;
}

// Only these four spellings are taken: "yes" or "TRUE" throws.
bool toBool(const std::string& w)
{
    if (w == "true" || w == "1")
        return true;
    if (w == "false" || w == "0")
        return false;
    throw ScriptError("bad switch \"" + w + "\" (write true or false)");
}

const PipeField& field(const std::string& name)
{
    const PipeField* f = findPipeField(name);
    if (!f)
        throw ScriptError("no pipe field named \"" + name + "\" (the fields command lists them)");
    return *f;
}

// The word read as a value of the kind the field holds now.
PipeFieldValue wordToValue(Document& document, const PipeField& f, const PipeFieldValue& now, const std::string& w)
{
    // The current value's alternative picks the parser, so the field's getter fixes the kind: a
    // Diameter word is read as a number, and a Version word as a whole number within the field's
    // low and high. The last two branches are both object ids, so TextStyle is told apart by name.
    return std::visit(
        [&](const auto& kind) -> PipeFieldValue {
            using T = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<T, bool>)
                return toBool(w);
            else if constexpr (std::is_same_v<T, long>)
                return wordToInteger(w, f.name, f.low, f.high);
            else if constexpr (std::is_same_v<T, double>)
                return wordToNumber(w, f.name);
            else if constexpr (std::is_same_v<T, AcGePoint3d>)
                return wordToPoint(w, f.name);
            else if constexpr (std::is_same_v<T, AcGeVector3d>)
                return wordToVector(w, f.name);
            else if constexpr (std::is_same_v<T, std::wstring>)
                return wordToText(w);
            else if (std::string_view(f.name) == "TextStyle")
                return textStyleByName(document, w);
            else
                return objectByName(document, w);
        },
        now);
}


// Fields the module derives: the value given can be ignored, and the program says when it was.
struct IgnoredValue {
    const char* field;
    bool (*ignored)(const ziruzUvod&);
    const char* why;
};
// Checked after a set, against the pipe as it now is: Length is reported only while Override is 0,
// and Diameter only when the diameter label holds a '?'.
const IgnoredValue kIgnoredValues[] = {
    {"Length", [](const ziruzUvod& p) { return p.getOverride() == kLengthFromGeometry; },
     "Length follows the end points while Override is 0; the value given is ignored (set Override 1 first)"},
    {"StrLength", [](const ziruzUvod&) { return true; }, "StrLength is made from Length; the text given is ignored"},
    {"StrCutLength", [](const ziruzUvod&) { return true; },
     "StrCutLength is made from CutLength; the text given is ignored"},
    {"HadXdata", [](const ziruzUvod&) { return true; }, "HadXdata keeps its value; the value given is ignored"},
    {"Diameter", [](const ziruzUvod& p) { return std::wstring(p.getStrDiam()).find(L'?') != std::wstring::npos; },
     "the size table has no row for this diameter; its label reads ?"},
};

}  // namespace

// The order matters: find the field, refuse one that cannot be written, read the current value to
// learn its kind, then parse. A word that cannot be read throws before the setter runs, and the
// setter's status is passed back unchanged.
Acad::ErrorStatus setPipeField(Document& document, ziruzUvod& pipe, const std::string& name, const std::string& value)
{
    const PipeField& f = field(name);
    if (!f.set)
        throw ScriptError(name + " is set with the twin command");
    return f.set(pipe, wordToValue(document, f, f.get(pipe), value));
}

// The output is the form wordToValue reads back: a point (1,2.5,0) gives "1,2.5,0", a null id
// gives "-", and any other id gives "#" followed by its handle.
std::string valueToWord(const PipeFieldValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, long>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, double>)
                return number(v);
            else if constexpr (std::is_same_v<T, AcGePoint3d> || std::is_same_v<T, AcGeVector3d>)
                return number(v.x) + "," + number(v.y) + "," + number(v.z);
            else if constexpr (std::is_same_v<T, std::wstring>)
                return cadhostToUtf8(v);
            else
                return v.isNull() ? "-" : "#" + cadhostToUtf8(v.handle().text());
        },
        value);
}

std::string getPipeField(const ziruzUvod& pipe, const std::string& name) { return valueToWord(field(name).get(pipe)); }

// Returns the reason from the first entry that names this field and whose test holds now, or an
// empty string when none does.
std::string ignoredPipeField(const ziruzUvod& pipe, const std::string& name)
{
    for (const IgnoredValue& v : kIgnoredValues)
        if (name == v.field && v.ignored(pipe))
            return v.why;
    return {};
}

std::vector<PipeFieldInfo> pipeFields()
{
    // Copies only the names and texts, in table order, for callers that need no accessors.
    std::vector<PipeFieldInfo> all;
    for (const PipeField& f : pipeFieldTable())
        all.push_back({f.name, f.type, f.meaning});
    return all;
}
