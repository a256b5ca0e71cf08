#include "app/pipe_fields.h"

#include <cstdio>
#include <functional>

#include "app/document.h"
#include "app/entity_words.h"
#include "app/script_words.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"

namespace {
using Setter = std::function<Acad::ErrorStatus(Document&, ziruzUvod&, const std::string&)>;
using Getter = std::function<std::string(const ziruzUvod&)>;

struct FieldAccess {
    const char* name;
    const char* type;
    const char* meaning;
    Setter set;
    Getter get;
};

std::string number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}
std::string point(const AcGePoint3d& p) { return number(p.x) + "," + number(p.y) + "," + number(p.z); }
std::string vector(const AcGeVector3d& v) { return number(v.x) + "," + number(v.y) + "," + number(v.z); }
std::string text(const wchar_t* t) { return cadhostToUtf8(t ? t : L""); }

AcDbObjectId objectByName(Document& s, const std::string& word)
{
    if (word == "-")
        return AcDbObjectId();
    AcDbObjectId id = s.lookup(word);
    if (id.isNull())
        throw ScriptError("no object named \"" + word + "\"");
    return id;
}

AcDbObjectId textStyleByName(Document& s, const std::string& word)
{
    if (word == "-")
        return AcDbObjectId();
    ScopedOpen<AcDbTextStyleTable> table(s.db()->textStyleTableId(), AcDb::kForRead);
    AcDbObjectId id;
    if (!table || table->getAt(wordToText(word).c_str(), id) != Acad::eOk)
        throw ScriptError("no text style named \"" + word + "\"");
    return id;
}

bool toBool(const std::string& w)
{
    if (w == "true" || w == "1")
        return true;
    if (w == "false" || w == "0")
        return false;
    throw ScriptError("bad switch \"" + w + "\" (write true or false)");
}

// Enumerations are filed as 16-bit values, so a value outside that range would not survive a save.
#define F_POINT(Name, Meaning) {#Name, "point x,y,z", Meaning, [](Document&, ziruzUvod& p, const std::string& w) { return p.set##Name(wordToPoint(w, #Name)); }, [](const ziruzUvod& p) { return point(p.get##Name()); }}
#define F_VECTOR(Name, Meaning) {#Name, "vector x,y,z", Meaning, [](Document&, ziruzUvod& p, const std::string& w) { return p.set##Name(wordToVector(w, #Name)); }, [](const ziruzUvod& p) { return vector(p.get##Name()); }}
#define F_DOUBLE(Name, Meaning) {#Name, "number", Meaning, [](Document&, ziruzUvod& p, const std::string& w) { return p.set##Name(wordToNumber(w, #Name)); }, [](const ziruzUvod& p) { return number(p.get##Name()); }}
#define F_SHORT(Name, Meaning) {#Name, "whole number -32768 to 32767", Meaning, [](Document&, ziruzUvod& p, const std::string& w) { return p.set##Name(wordToIntegerOf<short>(w, #Name)); }, [](const ziruzUvod& p) { return std::to_string(p.get##Name()); }}
#define F_ENUM(Name, Type, Meaning) {#Name, "code -32768 to 32767", Meaning, [](Document&, ziruzUvod& p, const std::string& w) { return p.set##Name(static_cast<Type>(wordToIntegerOf<int16_t>(w, #Name))); }, [](const ziruzUvod& p) { return std::to_string(static_cast<int>(p.get##Name())); }}
#define F_TEXT(Name, Meaning) {#Name, "text", Meaning, [](Document&, ziruzUvod& p, const std::string& w) { return p.set##Name(wordToText(w).c_str()); }, [](const ziruzUvod& p) { return text(p.get##Name()); }}
#define F_BOOL(Name, Meaning) {#Name, "true or false", Meaning, [](Document&, ziruzUvod& p, const std::string& w) { return p.set##Name(toBool(w)); }, [](const ziruzUvod& p) { return std::string(p.get##Name() ? "true" : "false"); }}
#define F_ID(Name, Meaning) {#Name, "object: name, #handle or -", Meaning, [](Document& s, ziruzUvod& p, const std::string& w) { return p.set##Name(objectByName(s, w)); }, [](const ziruzUvod& p) { return handleWord(p.get##Name()); }}

const std::vector<FieldAccess>& fields()
{
    static const std::vector<FieldAccess> table = {
        F_POINT(StartPoint, "start of the pipe (the Sp end); length, midpoint and texts follow"),
        F_POINT(EndPoint, "end of the pipe (the Ep end); length, midpoint and texts follow"),
        F_POINT(MidPoint, "midpoint of the two ends; kept by the point setters"),
        F_POINT(TextLoc, "place of the pipe's general label"),
        F_POINT(StrLengthLoc, "place of the length label"),
        F_POINT(StrDiamLoc, "place of the diameter label"),
        F_POINT(RNTextLoc, "place of a riser's text"),
        F_VECTOR(SpVect, "direction at the start (stored only)"),
        F_VECTOR(EpVect, "direction at the end (stored only)"),
        F_DOUBLE(Diameter, "nominal diameter in decimal inches, the size table's key; the label follows"),
        F_DOUBLE(Length, "length in drawing units; follows the ends while Override is 0"),
        F_DOUBLE(CutLength, "cut length: Length less both take-outs, never below 0; a value set stays until they change"),
        F_DOUBLE(StrDiamHeight, "text height of the diameter label"),
        F_DOUBLE(StrDiamWidth, "width factor of the diameter label"),
        F_DOUBLE(StrLenHeight, "text height of the length label"),
        F_DOUBLE(StrLenWidth, "width factor of the length label"),
        F_DOUBLE(SpCutBack, "cut-back at the start (drawn; not in the cut length)"),
        F_DOUBLE(EpCutBack, "cut-back at the end (drawn; not in the cut length)"),
        F_DOUBLE(SpTakeOut, "fitting take-out at the start; the cut length follows"),
        F_DOUBLE(EpTakeOut, "fitting take-out at the end; the cut length follows"),
        F_DOUBLE(IPValue, "IP value (stored only)"),
        F_DOUBLE(Rise, "rise (stored only)"),
        F_DOUBLE(Run, "run (stored only)"),
        F_DOUBLE(RNTextRot, "rotation of a riser's text, degrees"),
        F_DOUBLE(RNSymbolRot, "rotation of a riser's symbol, radians"),
        F_DOUBLE(SwapEnds, "swap-ends value (stored only)"),
        F_DOUBLE(GolfScore, "score value (stored only)"),
        F_SHORT(C_Factor, "C factor of the flow calculation (stored only)"),
        F_SHORT(HeadsFed, "number of heads fed (stored only)"),
        F_SHORT(ReadyToElevate, "ready-to-elevate flag (stored only)"),
        F_SHORT(RNSymbol, "riser symbol 0 to 3 (circles and arcs); any other draws the red pair of an invalid symbol"),
        F_SHORT(IsCompGEN, "generated component: non-zero adds a ring to a riser"),
        F_SHORT(ShowDispInfo, "non-zero shows DisplayInfo in place of the length label in info mode"),
        F_SHORT(ShowACR, "show AdditionalCalcReference (stored only)"),
        F_SHORT(ShowALR, "show AdditionalListReference (stored only)"),
        F_SHORT(Version, "format version of the record, 7 when made"),
        F_ENUM(Line_Main, Line_MainE, "kind: 1 main, 2 branch line, 3, 5, 6 other kinds; picks colour and layer"),
        F_ENUM(TextColor, textColorE, "text colour index 0 to 256; the setter refuses more"),
        F_ENUM(SpIsTBM, istbmE, "start-end flag of a riser (0 or 1)"),
        F_ENUM(EpIsTBM, istbmE, "end-end flag of a riser (0 or 1)"),
        F_ENUM(DiamVisible, visibleE, "diameter label: 1 shown, 2 as the drawing's setting says, other hidden"),
        F_ENUM(LenVisible, visibleE, "length label: 1 shown, 2 as the drawing's setting says, other hidden"),
        F_ENUM(IsRN, isrnE, "riser kind: 0 plain pipe, 1 RN, 2 DN, 3 UP, 7 TWIN_RN, 8 TWIN_DN, 9 TWIN_UP"),
        F_ENUM(ElevationDetMethod, elDetMethE, "method of elevation (stored only)"),
        F_ENUM(Override, overrideE, "0: Length follows the ends; other: Length is the user's"),
        F_TEXT(StrDiam, "diameter label text (a blank is put in front)"),
        F_TEXT(StrLength, "length label text, made from Length (a text given is ignored)"),
        F_TEXT(StrCutLength, "cut-length label text, made from CutLength (a text given is ignored)"),
        F_TEXT(PipeType, "pipe type name"),
        F_TEXT(SectionId, "section identifier"),
        F_TEXT(DisplayInfo, "display information text (info mode)"),
        F_TEXT(AdditionalCalcReference, "extra properties NAME;value; (see prop)"),
        F_TEXT(AdditionalListReference, "additional list reference (stored only)"),
        F_TEXT(SpEndPrep, "end preparation at the start"),
        F_TEXT(EpEndPrep, "end preparation at the end"),
        F_BOOL(AllowSlope, "the pipe may slope (not filed)"),
        F_BOOL(IsCoupling, "the pipe is a coupling (not filed)"),
        F_BOOL(IsNonFlowing, "the pipe carries no flow (not filed)"),
        F_BOOL(HadXdata, "had-extended-data flag; keeps false (a value given is ignored)"),
        F_ID(SpFit, "fitting at the start"),
        F_ID(EpFit, "fitting at the end"),
        F_ID(HydErr, "error marker of the flow calculation; set means the pipe has an error"),
        F_ID(DefLineId, "definition line"),
        {"hColor", "whole number -32768 to 32767", "colour number (stored only)",
         [](Document&, ziruzUvod& p, const std::string& w) { return p.sethColor(wordToIntegerOf<int16_t>(w, "hColor")); },
         [](const ziruzUvod& p) { return std::to_string(p.gethColor()); }},
        {"PipeNumber", "whole number -2147483648 to 2147483647", "pipe number (not filed)",
         [](Document&, ziruzUvod& p, const std::string& w) { return p.setPipeNumber(wordToIntegerOf<int32_t>(w, "PipeNumber")); },
         [](const ziruzUvod& p) { return std::to_string(p.getPipeNumber()); }},
        {"PipeColor", "text", "pipe colour name (not filed)",
         [](Document&, ziruzUvod& p, const std::string& w) { return p.setPipeColor(CString(wordToText(w).c_str())); },
         [](const ziruzUvod& p) { return text(p.getPipeColor()); }},
        {"TextStyle", "text style name or -", "text style of the labels",
         [](Document& s, ziruzUvod& p, const std::string& w) { return p.setTextStyle(textStyleByName(s, w)); },
         [](const ziruzUvod& p) { return handleWord(const_cast<ziruzUvod&>(p).getTextStyle()); }},
        {"TwinID", "object (read only)", "twin riser; set with the twin command",
         [](Document&, ziruzUvod&, const std::string&) -> Acad::ErrorStatus { throw ScriptError("TwinID is set with the twin command"); },
         [](const ziruzUvod& p) { return handleWord(p.getTwinID()); }},
        {"Color", "colour index 0 to 256", "the entity's colour (256 by layer)",
         [](Document&, ziruzUvod& p, const std::string& w) { return p.setColorIndex(static_cast<uint16_t>(wordToInteger(w, "Color", 0, 256))); },
         [](const ziruzUvod& p) { return std::to_string(p.colorIndex()); }},
        {"Layer", "layer name", "the entity's layer; the layer must exist",
         [](Document&, ziruzUvod& p, const std::string& w) { return p.setLayer(wordToText(w).c_str()); },
         [](const ziruzUvod& p) { return layerNameOf(p); }},
    };
    return table;
}

// Fields the module derives: the value given can be ignored, and the program says when it was.
struct IgnoredValue {
    const char* field;
    bool (*ignored)(const ziruzUvod&);
    const char* why;
};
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

const FieldAccess& field(const std::string& name)
{
    for (const FieldAccess& f : fields())
        if (name == f.name)
            return f;
    throw ScriptError("no pipe field named \"" + name + "\" (the fields command lists them)");
}
}  // namespace

Acad::ErrorStatus setPipeField(Document& document, ziruzUvod& pipe, const std::string& name, const std::string& value)
{
    return field(name).set(document, pipe, value);
}

std::string getPipeField(const ziruzUvod& pipe, const std::string& name) { return field(name).get(pipe); }

std::string ignoredPipeField(const ziruzUvod& pipe, const std::string& name)
{
    for (const IgnoredValue& v : kIgnoredValues)
        if (name == v.field && v.ignored(pipe))
            return v.why;
    return {};
}

std::vector<PipeFieldInfo> pipeFields()
{
    std::vector<PipeFieldInfo> all;
    for (const FieldAccess& f : fields())
        all.push_back({f.name, f.type, f.meaning});
    return all;
}
