#include "app/pipe_field_table.h"

#include <limits>
#include <optional>

#include "host/ut/strings.h"
#include "pipe/pipe.h"

namespace {
// The value as the setter's type, or null when it is of another kind. A whole number serves
// where a number is wanted.
template <class T>
const T* as(const PipeFieldValue& v)
{
    return std::get_if<T>(&v);
}
std::optional<double> asNumber(const PipeFieldValue& v)
{
    if (const double* d = as<double>(v))
        return *d;
    if (const long* l = as<long>(v))
        return static_cast<double>(*l);
    return std::nullopt;
}
std::optional<short> asShort(const PipeFieldValue& v)
{
    const long* l = as<long>(v);
    if (!l || *l < std::numeric_limits<short>::min() || *l > std::numeric_limits<short>::max())
        return std::nullopt;
    return static_cast<short>(*l);
}
std::wstring text(const wchar_t* t) { return t ? t : L""; }

#define F_POINT(Name)                                                                                          \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); },                              \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         const AcGePoint3d* x = as<AcGePoint3d>(v);                                                            \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                     \
     }}
#define F_VECTOR(Name)                                                                                         \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); },                              \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         const AcGeVector3d* x = as<AcGeVector3d>(v);                                                          \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                     \
     }}
#define F_DOUBLE(Name)                                                                                         \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); },                              \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         std::optional<double> x = asNumber(v);                                                                \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                     \
     }}
#define F_SHORT(Name)                                                                                          \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return static_cast<long>(p.get##Name()); },           \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         std::optional<short> x = asShort(v);                                                                  \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                     \
     }}
#define F_ENUM(Name, Type)                                                                                     \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return static_cast<long>(p.get##Name()); },           \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         const long* x = as<long>(v);                                                                          \
         return x ? p.set##Name(static_cast<Type>(*x)) : Acad::eInvalidInput;                                  \
     }}
#define F_TEXT(Name)                                                                                           \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return text(p.get##Name()); },                        \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         const std::wstring* x = as<std::wstring>(v);                                                          \
         return x ? p.set##Name(x->c_str()) : Acad::eInvalidInput;                                             \
     }}
#define F_BOOL(Name)                                                                                           \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return p.get##Name(); },                              \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         const bool* x = as<bool>(v);                                                                          \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                     \
     }}
#define F_ID(Name)                                                                                             \
    {#Name, [](const ziruzUvod& p) -> PipeFieldValue { return AcDbObjectId(p.get##Name()); },                \
     [](ziruzUvod& p, const PipeFieldValue& v) {                                                              \
         const AcDbObjectId* x = as<AcDbObjectId>(v);                                                          \
         return x ? p.set##Name(*x) : Acad::eInvalidInput;                                                     \
     }}

}  // namespace

const std::vector<PipeField>& pipeFieldTable()
{
    static const std::vector<PipeField> table = {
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
    {"hColor", [](const ziruzUvod& p) -> PipeFieldValue { return static_cast<long>(p.gethColor()); },
     [](ziruzUvod& p, const PipeFieldValue& v) {
         const long* x = as<long>(v);
         return x ? p.sethColor(static_cast<int>(*x)) : Acad::eInvalidInput;
     }},
    {"PipeNumber", [](const ziruzUvod& p) -> PipeFieldValue { return p.getPipeNumber(); },
     [](ziruzUvod& p, const PipeFieldValue& v) {
         const long* x = as<long>(v);
         return x ? p.setPipeNumber(*x) : Acad::eInvalidInput;
     }},
    {"PipeColor", [](const ziruzUvod& p) -> PipeFieldValue { return text(p.getPipeColor()); },
     [](ziruzUvod& p, const PipeFieldValue& v) {
         const std::wstring* x = as<std::wstring>(v);
         return x ? p.setPipeColor(CString(*x)) : Acad::eInvalidInput;
     }},
    {"TextStyle", [](const ziruzUvod& p) -> PipeFieldValue { return const_cast<ziruzUvod&>(p).getTextStyle(); },
     [](ziruzUvod& p, const PipeFieldValue& v) {
         const AcDbObjectId* x = as<AcDbObjectId>(v);
         return x ? p.setTextStyle(*x) : Acad::eInvalidInput;
     }},
    // TwinID changes with the twin link alone.
    {"TwinID", [](const ziruzUvod& p) -> PipeFieldValue { return AcDbObjectId(p.getTwinID()); }, nullptr},
    {"Color", [](const ziruzUvod& p) -> PipeFieldValue { return static_cast<long>(p.colorIndex()); },
     [](ziruzUvod& p, const PipeFieldValue& v) {
         const long* x = as<long>(v);
         if (!x || *x < 0 || *x > std::numeric_limits<uint16_t>::max())
             return Acad::eInvalidInput;
         return p.setColorIndex(static_cast<uint16_t>(*x));
     }},
    {"Layer",
     [](const ziruzUvod& p) -> PipeFieldValue {
         wchar_t* name = p.layer();
         std::wstring out = text(name);
         acutDelBuffer(name);
         return out;
     },
     [](ziruzUvod& p, const PipeFieldValue& v) {
         const std::wstring* x = as<std::wstring>(v);
         return x ? p.setLayer(x->c_str()) : Acad::eInvalidInput;
     }},
    };
    return table;
}

const PipeField* findPipeField(std::string_view name)
{
    for (const PipeField& f : pipeFieldTable())
        if (name == f.name)
            return &f;
    return nullptr;
}
