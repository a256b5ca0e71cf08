#include "app/pipe_fields.h"

#include <cstdio>
#include <functional>

#include "app/script_words.h"
#include "app/document.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"

namespace {
struct FieldAccess {
    const char* name;
    std::function<void(Document&, ziruzUvod&, const std::string&)> set;
    std::function<std::string(const ziruzUvod&)> get;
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
std::string handle(const AcDbObjectId& id)
{
    if (id.isNull())
        return "-";
    std::string text = "#";
    return text.append(cadhostToUtf8(id.handle().text()));
}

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

#define F_POINT(Name) {#Name, [](Document&, ziruzUvod& p, const std::string& w) { p.set##Name(wordToPoint(w, #Name)); }, [](const ziruzUvod& p) { return point(p.get##Name()); }}
#define F_VECTOR(Name) {#Name, [](Document&, ziruzUvod& p, const std::string& w) { p.set##Name(wordToVector(w, #Name)); }, [](const ziruzUvod& p) { return vector(p.get##Name()); }}
#define F_DOUBLE(Name) {#Name, [](Document&, ziruzUvod& p, const std::string& w) { p.set##Name(wordToNumber(w, #Name)); }, [](const ziruzUvod& p) { return number(p.get##Name()); }}
#define F_SHORT(Name) {#Name, [](Document&, ziruzUvod& p, const std::string& w) { p.set##Name(static_cast<short>(wordToInteger(w, #Name))); }, [](const ziruzUvod& p) { return std::to_string(p.get##Name()); }}
#define F_ENUM(Name, Type) {#Name, [](Document&, ziruzUvod& p, const std::string& w) { p.set##Name(static_cast<Type>(wordToInteger(w, #Name))); }, [](const ziruzUvod& p) { return std::to_string(static_cast<int>(p.get##Name())); }}
#define F_TEXT(Name) {#Name, [](Document&, ziruzUvod& p, const std::string& w) { p.set##Name(wordToText(w).c_str()); }, [](const ziruzUvod& p) { return text(p.get##Name()); }}
#define F_BOOL(Name) {#Name, [](Document&, ziruzUvod& p, const std::string& w) { p.set##Name(toBool(w)); }, [](const ziruzUvod& p) { return std::string(p.get##Name() ? "true" : "false"); }}
#define F_ID(Name) {#Name, [](Document& s, ziruzUvod& p, const std::string& w) { p.set##Name(objectByName(s, w)); }, [](const ziruzUvod& p) { return handle(p.get##Name()); }}

const std::vector<FieldAccess>& fields()
{
    static const std::vector<FieldAccess> table = {
        F_POINT(StartPoint), F_POINT(EndPoint), F_POINT(MidPoint), F_POINT(TextLoc), F_POINT(StrLengthLoc),
        F_POINT(StrDiamLoc), F_POINT(RNTextLoc), F_VECTOR(SpVect), F_VECTOR(EpVect),
        F_DOUBLE(Diameter), F_DOUBLE(Length), F_DOUBLE(CutLength), F_DOUBLE(StrDiamHeight), F_DOUBLE(StrDiamWidth),
        F_DOUBLE(StrLenHeight), F_DOUBLE(StrLenWidth), F_DOUBLE(SpCutBack), F_DOUBLE(EpCutBack), F_DOUBLE(SpTakeOut),
        F_DOUBLE(EpTakeOut), F_DOUBLE(IPValue), F_DOUBLE(Rise), F_DOUBLE(Run), F_DOUBLE(RNTextRot),
        F_DOUBLE(RNSymbolRot), F_DOUBLE(SwapEnds), F_DOUBLE(GolfScore),
        F_SHORT(C_Factor), F_SHORT(HeadsFed), F_SHORT(ReadyToElevate), F_SHORT(RNSymbol), F_SHORT(IsCompGEN),
        F_SHORT(ShowDispInfo), F_SHORT(ShowACR), F_SHORT(ShowALR), F_SHORT(Version),
        F_ENUM(Line_Main, Line_MainE), F_ENUM(TextColor, textColorE), F_ENUM(SpIsTBM, istbmE), F_ENUM(EpIsTBM, istbmE),
        F_ENUM(DiamVisible, visibleE), F_ENUM(LenVisible, visibleE), F_ENUM(IsRN, isrnE),
        F_ENUM(ElevationDetMethod, elDetMethE), F_ENUM(Override, overrideE),
        F_TEXT(StrDiam), F_TEXT(StrLength), F_TEXT(StrCutLength), F_TEXT(PipeType), F_TEXT(SectionId),
        F_TEXT(DisplayInfo), F_TEXT(AdditionalCalcReference), F_TEXT(AdditionalListReference), F_TEXT(SpEndPrep),
        F_TEXT(EpEndPrep),
        F_BOOL(AllowSlope), F_BOOL(IsCoupling), F_BOOL(IsNonFlowing), F_BOOL(HadXdata),
        F_ID(SpFit), F_ID(EpFit), F_ID(HydErr), F_ID(DefLineId),
        {"hColor", [](Document&, ziruzUvod& p, const std::string& w) { p.sethColor(static_cast<int>(wordToInteger(w, "hColor"))); },
         [](const ziruzUvod& p) { return std::to_string(p.gethColor()); }},
        {"PipeNumber", [](Document&, ziruzUvod& p, const std::string& w) { p.setPipeNumber(wordToInteger(w, "PipeNumber")); },
         [](const ziruzUvod& p) { return std::to_string(p.getPipeNumber()); }},
        {"PipeColor", [](Document&, ziruzUvod& p, const std::string& w) { p.setPipeColor(CString(wordToText(w).c_str())); },
         [](const ziruzUvod& p) { return text(p.getPipeColor()); }},
        {"TextStyle", [](Document& s, ziruzUvod& p, const std::string& w) { p.setTextStyle(textStyleByName(s, w)); },
         [](const ziruzUvod& p) { return handle(const_cast<ziruzUvod&>(p).getTextStyle()); }},
        {"TwinID", [](Document&, ziruzUvod&, const std::string&) { throw ScriptError("TwinID is set with the twin command"); },
         [](const ziruzUvod& p) { return handle(p.getTwinID()); }},
        {"Color", [](Document&, ziruzUvod& p, const std::string& w) {
             if (p.setColorIndex(static_cast<uint16_t>(wordToInteger(w, "Color"))) != Acad::eOk)
                 throw ScriptError("bad colour index \"" + w + "\"");
         },
         [](const ziruzUvod& p) { return std::to_string(p.colorIndex()); }},
        {"Layer", [](Document&, ziruzUvod& p, const std::string& w) {
             if (p.setLayer(wordToText(w).c_str()) != Acad::eOk)
                 throw ScriptError("no layer named \"" + w + "\"");
         },
         [](const ziruzUvod& p) {
             wchar_t* name = p.layer();
             std::string out = text(name);
             acutDelBuffer(name);
             return out;
         }},
    };
    return table;
}

const FieldAccess& field(const std::string& name)
{
    for (const FieldAccess& f : fields())
        if (name == f.name)
            return f;
    throw ScriptError("no pipe field named \"" + name + "\"");
}
}  // namespace

void setPipeField(Document& document, ziruzUvod& pipe, const std::string& name, const std::string& value)
{
    field(name).set(document, pipe, value);
}

std::string getPipeField(const ziruzUvod& pipe, const std::string& name) { return field(name).get(pipe); }

std::vector<std::string> pipeFieldNames()
{
    std::vector<std::string> names;
    for (const FieldAccess& f : fields())
        names.push_back(f.name);
    return names;
}
