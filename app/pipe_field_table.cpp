/*
 * Builds one table that maps each pipe field's name to a getter and a setter on the pipe, and
 * finds entries in it by name. A macro for each kind of value makes an entry. The entry's getter
 * wraps the pipe's getX result in a PipeFieldValue. The entry's setter first checks that the value
 * holds the right alternative, and for whole numbers that it lies in range, then calls setX;
 * otherwise it returns eInvalidInput without touching the pipe. The table is built once, on the
 * first call, and every lookup or listing walks it in the order the entries are written.
 */
#include "app/pipe_field_table.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "host/ut/strings.h"
#include "pipe/pipe.h"

namespace {
// The 16-bit range, held as long, serves both as an entry's low/high and as the setter's check, so
// a value is refused rather than wrapped by the cast to short or to an enumeration: 32767 passes,
// 32768 gives eInvalidInput.
constexpr long kShortLow = std::numeric_limits<int16_t>::min(), kShortHigh = std::numeric_limits<int16_t>::max();
// Bounds PipeNumber to the 32-bit range; where long is wider than 32 bits this refuses larger
// values, and where it is 32 bits every long passes.
constexpr long kLongLow = std::numeric_limits<int32_t>::min(), kLongHigh = std::numeric_limits<int32_t>::max();

// The value as the setter's type, or null when it is of another kind. A whole number serves
// where a number is wanted.
template <class T>
const T* as(const PipeFieldValue& v)
{
    // std::get_if returns a pointer into v itself, so the result is only good while v lives.
    return std::get_if<T>(&v);
}
// Accepts a double as it is and widens a long, so a whole number 3 gives 3.0; a bool, point, text
// or id gives nullopt.
std::optional<double> asNumber(const PipeFieldValue& v)
{
    if (const double* d = as<double>(v))
        return *d;
    if (const long* l = as<long>(v))
        return static_cast<double>(*l);
    return std::nullopt;
}
// Only the long alternative counts, so a double 5.0 is refused even though it is whole; both
// bounds are inclusive, so with the 16-bit bounds -32768 passes and -32769 does not.
std::optional<long> asWhole(const PipeFieldValue& v, long low, long high)
{
    const long* l = as<long>(v);
    if (!l || *l < low || *l > high)
        return std::nullopt;
    return *l;
}
// A getter that returns a null pointer yields an empty string, so no std::wstring is ever built
// from null.
std::wstring text(const wchar_t* t) { return t ? t : L""; }

// #Name turns the field's stem into its table name, so F_POINT(StartPoint, ...) makes the entry
// "StartPoint" that calls getStartPoint and setStartPoint; low and high stay 0 because they apply
// only to whole numbers.
#define F_POINT(Name, Meaning)                                                                                 \
    {#Name, "point x,y,z", Meaning, 0, 0, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); }, \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         const AcGePoint3d* x = as<AcGePoint3d>(v);                                                            \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                     \
     }}
// The same as F_POINT, but it takes only an AcGeVector3d, so a point given for a direction is
// refused.
#define F_VECTOR(Name, Meaning)                                                                                 \
    {#Name, "vector x,y,z", Meaning, 0, 0, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); }, \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                               \
         const AcGeVector3d* x = as<AcGeVector3d>(v);                                                           \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                      \
     }}
// It goes through asNumber, so a long in the variant is also accepted and widened before the
// double setter runs.
#define F_DOUBLE(Name, Meaning)                                                                            \
    {#Name, "number", Meaning, 0, 0, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); }, \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                          \
         std::optional<double> x = asNumber(v);                                                            \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                 \
     }}
// Shorts and enumerations alike: a whole number the 16 filed bits keep.
#define F_WHOLE16(Name, Type, TypeText, Meaning)                                                   \
    {#Name, TypeText, Meaning, kShortLow, kShortHigh,                                              \
     [](const ziruzUvod& p) -> PipeFieldValue { return static_cast<long>(p.get##Name()); },      \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                  \
         std::optional<long> x = asWhole(v, kShortLow, kShortHigh);                                \
         return x ? p.set##Name(static_cast<Type>(*x)) : Acad::eInvalidInput;                      \
     }}
// The getter widens a short to long, so shorts and enumerations share the variant's long
// alternative; the setter narrows it back to the field's type only after asWhole has checked the
// 16-bit range.
#define F_SHORT(Name, Meaning) F_WHOLE16(Name, short, "whole number -32768 to 32767", Meaning)
// An enumeration takes any code in the 16-bit range, not just its named values; for example, -1 is
// cast to the enumeration and passed to the setter, which alone decides whether to accept it.
#define F_ENUM(Name, Type, Meaning) F_WHOLE16(Name, Type, "code -32768 to 32767", Meaning)
// The setter passes c_str() of the text held in the variant, so that pointer is only good for the
// length of the call.
#define F_TEXT(Name, Meaning)                                                                                 \
    {#Name, "text", Meaning, 0, 0, [](const ziruzUvod& p) -> PipeFieldValue { return text(p.get##Name()); }, \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                             \
         const std::wstring* x = as<std::wstring>(v);                                                         \
         return x ? p.set##Name(x->c_str()) : Acad::eInvalidInput;                                            \
     }}
// Only the bool alternative is taken; a long 1 is refused here, because turning words into a
// switch happens before this point.
#define F_BOOL(Name, Meaning)                                                                                     \
    {#Name, "true or false", Meaning, 0, 0, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); }, \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                                 \
         const bool* x = as<bool>(v);                                                                             \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                        \
     }}
// The getter wraps what the pipe returns in an AcDbObjectId, so every object field reads back as
// the id alternative; the null id stands for "-" in the type text.
#define F_ID(Name, Meaning)                                                                    \
    {#Name, "object: name, #handle or -", Meaning, 0, 0,                                      \
     [](const ziruzUvod& p) -> PipeFieldValue { return AcDbObjectId(p.get##Name()); },       \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                              \
         const AcDbObjectId* x = as<AcDbObjectId>(v);                                          \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                     \
     }}

}  // namespace

// A function-local static is built on the first call, and the language makes that first build run
// once even with concurrent callers; the references it returns stay good until the program ends.
const std::vector<PipeField>& pipeFieldTable()
{
    static const std::vector<PipeField> table = {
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
        F_WHOLE16(hColor, int, "whole number -32768 to 32767", "colour number (stored only)"),
        {"PipeNumber", "whole number -2147483648 to 2147483647", "pipe number (not filed)", kLongLow, kLongHigh,
         [](const ziruzUvod& p) -> PipeFieldValue { return p.getPipeNumber(); },
         [](ziruzUvod& p, const PipeFieldValue& v) {
             // Unlike the 16-bit fields, the checked long goes to setPipeNumber with no cast.
             std::optional<long> x = asWhole(v, kLongLow, kLongHigh);
             return x ? p.setPipeNumber(*x) : Acad::eInvalidInput;
         }},
        {"PipeColor", "text", "pipe colour name (not filed)", 0, 0,
         [](const ziruzUvod& p) -> PipeFieldValue { return text(p.getPipeColor()); },
         [](ziruzUvod& p, const PipeFieldValue& v) {
             const std::wstring* x = as<std::wstring>(v);
             // The text is turned into a CString before the call, because this setter takes a
             // CString rather than a wide pointer.
             return x ? p.setPipeColor(CString(*x)) : Acad::eInvalidInput;
         }},
        {"TextStyle", "text style name or -", "text style of the labels", 0, 0,
         [](const ziruzUvod& p) -> PipeFieldValue { return const_cast<ziruzUvod&>(p).getTextStyle(); },
         [](ziruzUvod& p, const PipeFieldValue& v) {
             // Only an object id is taken; turning a style name into an id happens before the
             // setter is called.
             const AcDbObjectId* x = as<AcDbObjectId>(v);
             return x ? p.setTextStyle(*x) : Acad::eInvalidInput;
         }},
        // TwinID changes with the twin link alone.
        {"TwinID", "object (read only)", "twin riser; set with the twin command", 0, 0,
         [](const ziruzUvod& p) -> PipeFieldValue { return AcDbObjectId(p.getTwinID()); }, nullptr},
        {"Color", "colour index 0 to 256", "the entity's colour (256 by layer)", 0, 256,
         [](const ziruzUvod& p) -> PipeFieldValue { return static_cast<long>(p.colorIndex()); },
         [](ziruzUvod& p, const PipeFieldValue& v) {
             // 0 to 256 inclusive: 256 passes (the meaning calls it by layer), and 257 is refused
             // before the uint16_t cast.
             std::optional<long> x = asWhole(v, 0, 256);
             return x ? p.setColorIndex(static_cast<uint16_t>(*x)) : Acad::eInvalidInput;
         }},
        {"Layer", "layer name", "the entity's layer; the layer must exist", 0, 0,
         [](const ziruzUvod& p) -> PipeFieldValue {
             // layer() hands back a buffer that this code releases with acutDelBuffer, so the name
             // is copied into a std::wstring first and the value returned does not point into
             // freed memory.
             wchar_t* name = p.layer();
             std::wstring out = text(name);
             acutDelBuffer(name);
             return out;
         },
         [](ziruzUvod& p, const PipeFieldValue& v) {
             const std::wstring* x = as<std::wstring>(v);
             // The setter's own status is passed back as it is, so a layer that does not exist
             // shows up as the setter's error, not as eInvalidInput.
             return x ? p.setLayer(x->c_str()) : Acad::eInvalidInput;
         }},
    };
    return table;
}

// Linear search with an exact, case-sensitive compare of contents (string_view against the C
// string); it returns the first entry that matches, or null when none does.
const PipeField* findPipeField(std::string_view name)
{
    for (const PipeField& f : pipeFieldTable())
        if (name == f.name)
            return &f;
    return nullptr;
}
