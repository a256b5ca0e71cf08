/*
 * The pipe entity's construction, teardown and field access. Fields live in the record m. Text
 * fields are heap buffers that the pipe owns; they are replaced through replaceText and freed in
 * the destructor. Macro-made getters check read access and setters check write access before
 * touching m. Each pipe makes its own transient reactor, makes it the current one and attaches it.
 * The destructor detaches and deletes it, clearing the current reactor if it was this one.
 */
#include "pipe/pipe.h"

#include "host/ut/command_line.h"
#include "host/ut/strings.h"
#include "reactor/pipe_reactor.h"

namespace {
// The one static empty text that text getters hand out for a null field. It is never freed, and
// callers must not write through it.
const wchar_t kSharedEmpty[] = L"";
}

// The text setters run first so that every text field owns a buffer before the pipe is used.
ziruzUvod::ziruzUvod()
{
    // The text setters give every text its first copy (a null text reads as empty until then).
    setStrDiam(L"?");
    setStrLength(L"");
    setStrCutLength(L"");
    setSectionId(L"");
    setPipeType(L"");
    setDisplayInfo(L"");
    setAdditionalCalcReference(L"");
    setAdditionalListReference(L"");
    setSpEndPrep(L"");
    setEpEndPrep(L"");
    assertWriteEnabled();
    // Both points are already the ends, so nothing moves and MidPoint stays at the origin.
    extend(true, AcGePoint3d(0, 0, 0));
    extend(false, AcGePoint3d(0, 100, 0));

    // The reactor is owned by this pipe through m_reactor and is deleted only in the destructor.
    m_reactor = new PipeTransientObjReactor;
    PipeTransientObjReactor::setCurrent(m_reactor);
    m_reactor->attachTo(this);
}

ziruzUvod::~ziruzUvod()
{
    // Every text listed in kPipeTexts is released and its pointer nulled.
    for (wchar_t* PipeRecord::*text : kPipeTexts)
        acutDelBuffer(m.*text);
    // The current reactor is detached as it always was; this pipe's own reactor goes with it, so
    // that no reactor outlives the pipe it watches.
    if (PipeTransientObjReactor* current = PipeTransientObjReactor::current())
        current->detachFrom(this);
    // The own reactor first forgets this pipe. If it is still the current one, current is cleared,
    // so it never points at a deleted reactor.
    if (m_reactor) {
        m_reactor->forget(this);
        if (PipeTransientObjReactor::current() == m_reactor)
            PipeTransientObjReactor::setCurrent(nullptr);
        delete m_reactor;
    }
}

// A null text leaves the field unchanged. Otherwise the field receives a fresh heap copy and its
// old buffer is released after the copy succeeds. The result is eOk in every case.
Acad::ErrorStatus ziruzUvod::replaceText(wchar_t* PipeRecord::*field, const wchar_t* text)
{
    if (!text)
        return Acad::eOk;
    acutUpdString(text, m.*field);
    return Acad::eOk;
}

// Indexes 0, 1 and 2 give x, y and z. Any other index, for example 3 or -1, prints a message and
// answers x.
double ziruzUvod::indexedCoordinate(const AcGePoint3d& p, short index) const
{
    if (index >= 0 && index <= 2)
        return p[static_cast<unsigned>(index)];
    acutPrintf(L"Attempt to get a fourth dimention on a point is futile.\n");
    return p.x;
}

// Plain getters and setters: one line per field. Each getter checks read access and each
// setter write access (with undo recording and the modified mark).
#define PIPE_GETTER(Type, Name)                  \
    Type ziruzUvod::get##Name() const            \
    {                                            \
        assertReadEnabled();                     \
        return static_cast<Type>(m.Name);        \
    }
// The stored value is replaced without any range check, and the result is always eOk.
#define PIPE_SETTER(Type, Name)                  \
    Acad::ErrorStatus ziruzUvod::set##Name(Type v) \
    {                                            \
        assertWriteEnabled();                    \
        m.Name = v;                              \
        return Acad::eOk;                        \
    }
#define PIPE_ACCESSORS(Type, Name) PIPE_GETTER(Type, Name) PIPE_SETTER(Type, Name)

// Each line expands to member definitions. PIPE_ACCESSORS gives both a getter and a setter, so a
// field listed only with PIPE_GETTER or PIPE_SETTER has just that side made here.
PIPE_GETTER(AcGePoint3d, StartPoint)
PIPE_GETTER(AcGePoint3d, EndPoint)
PIPE_ACCESSORS(AcGePoint3d, MidPoint)
PIPE_ACCESSORS(AcGePoint3d, TextLoc)
PIPE_ACCESSORS(AcGePoint3d, StrLengthLoc)
PIPE_ACCESSORS(AcGePoint3d, StrDiamLoc)
PIPE_ACCESSORS(AcGePoint3d, RNTextLoc)
PIPE_ACCESSORS(AcGeVector3d, SpVect)
PIPE_ACCESSORS(AcGeVector3d, EpVect)
PIPE_ACCESSORS(AcDbSoftPointerId, SpFit)
PIPE_ACCESSORS(AcDbSoftPointerId, EpFit)
PIPE_ACCESSORS(AcDbSoftPointerId, HydErr)
PIPE_ACCESSORS(AcDbSoftPointerId, DefLineId)
PIPE_GETTER(AcDbSoftPointerId, TwinID)
PIPE_GETTER(CString, PipeColor)
PIPE_GETTER(long, PipeNumber)
PIPE_SETTER(long, PipeNumber)
PIPE_GETTER(short, Version)
PIPE_SETTER(short, Version)
PIPE_ACCESSORS(short, C_Factor)
PIPE_ACCESSORS(short, HeadsFed)
PIPE_ACCESSORS(short, ReadyToElevate)
PIPE_ACCESSORS(short, RNSymbol)
PIPE_ACCESSORS(short, IsCompGEN)
PIPE_ACCESSORS(short, ShowDispInfo)
PIPE_ACCESSORS(short, ShowACR)
PIPE_ACCESSORS(short, ShowALR)
PIPE_GETTER(double, Diameter)
PIPE_GETTER(double, Length)
PIPE_GETTER(double, CutLength)
PIPE_ACCESSORS(double, StrDiamHeight)
PIPE_ACCESSORS(double, StrDiamWidth)
PIPE_ACCESSORS(double, StrLenHeight)
PIPE_ACCESSORS(double, StrLenWidth)
PIPE_GETTER(double, SpCutBack)
PIPE_GETTER(double, EpCutBack)
PIPE_GETTER(double, SpTakeOut)
PIPE_GETTER(double, EpTakeOut)
PIPE_ACCESSORS(double, IPValue)
PIPE_ACCESSORS(double, Rise)
PIPE_ACCESSORS(double, Run)
PIPE_ACCESSORS(double, RNTextRot)
PIPE_ACCESSORS(double, RNSymbolRot)
PIPE_ACCESSORS(double, SwapEnds)
PIPE_ACCESSORS(double, GolfScore)
PIPE_ACCESSORS(bool, AllowSlope)
PIPE_ACCESSORS(bool, IsCoupling)
PIPE_ACCESSORS(bool, IsNonFlowing)
PIPE_GETTER(bool, HadXdata)
PIPE_GETTER(Line_MainE, Line_Main)
PIPE_GETTER(textColorE, TextColor)
PIPE_ACCESSORS(istbmE, SpIsTBM)
PIPE_ACCESSORS(istbmE, EpIsTBM)
PIPE_ACCESSORS(visibleE, DiamVisible)
PIPE_ACCESSORS(visibleE, LenVisible)
PIPE_ACCESSORS(isrnE, IsRN)
PIPE_ACCESSORS(elDetMethE, ElevationDetMethod)
PIPE_GETTER(overrideE, Override)

#undef PIPE_ACCESSORS
#undef PIPE_SETTER
#undef PIPE_GETTER

// Indexed point getters.
double ziruzUvod::getEndPoint(short index) const { return indexedCoordinate(getEndPoint(), index); }
// Each indexed getter reads the whole point through its checked getter, then picks one coordinate
// through indexedCoordinate.
double ziruzUvod::getMidPoint(short index) const { return indexedCoordinate(getMidPoint(), index); }
double ziruzUvod::getTextLoc(short index) const { return indexedCoordinate(getTextLoc(), index); }
double ziruzUvod::getStrLengthLoc(short index) const { return indexedCoordinate(getStrLengthLoc(), index); }
double ziruzUvod::getStrDiamLoc(short index) const { return indexedCoordinate(getStrDiamLoc(), index); }
double ziruzUvod::getRNTextLoc(short index) const { return indexedCoordinate(getRNTextLoc(), index); }

// Point setters from three doubles.
Acad::ErrorStatus ziruzUvod::setMidPoint(const double* p) { return setMidPoint(AcGePoint3d(p[0], p[1], p[2])); }
// p must point at three doubles, read as x, y and z.
Acad::ErrorStatus ziruzUvod::setTextLoc(const double* p) { return setTextLoc(AcGePoint3d(p[0], p[1], p[2])); }
Acad::ErrorStatus ziruzUvod::setStrLengthLoc(const double* p) { return setStrLengthLoc(AcGePoint3d(p[0], p[1], p[2])); }
Acad::ErrorStatus ziruzUvod::setStrDiamLoc(const double* p) { return setStrDiamLoc(AcGePoint3d(p[0], p[1], p[2])); }
Acad::ErrorStatus ziruzUvod::setRNTextLoc(const double* p) { return setRNTextLoc(AcGePoint3d(p[0], p[1], p[2])); }

// Texts: a null field reads as the shared empty text.
#define PIPE_TEXT_GETTER(Type, Name)             \
    Type ziruzUvod::get##Name() const            \
    {                                            \
        assertReadEnabled();                     \
        return m.Name ? m.Name : const_cast<wchar_t*>(kSharedEmpty); \
    }
// Getters declared to return wchar_t* hand out the stored buffer itself, so a change through it
// alters the pipe without a write check.
PIPE_TEXT_GETTER(const wchar_t*, StrDiam)
PIPE_TEXT_GETTER(const wchar_t*, StrLength)
PIPE_TEXT_GETTER(const wchar_t*, StrCutLength)
PIPE_TEXT_GETTER(const wchar_t*, PipeType)
PIPE_TEXT_GETTER(const wchar_t*, SectionId)
PIPE_TEXT_GETTER(const wchar_t*, DisplayInfo)
PIPE_TEXT_GETTER(const wchar_t*, AdditionalCalcReference)
PIPE_TEXT_GETTER(const wchar_t*, AdditionalListReference)
PIPE_TEXT_GETTER(wchar_t*, SpEndPrep)
PIPE_TEXT_GETTER(wchar_t*, EpEndPrep)
#undef PIPE_TEXT_GETTER

#define PIPE_TEXT_SETTER(Name)                                     \
    Acad::ErrorStatus ziruzUvod::set##Name(const wchar_t* text)    \
    {                                                              \
        assertWriteEnabled();                                      \
        return replaceText(&PipeRecord::Name, text);               \
    }
PIPE_TEXT_SETTER(SectionId)
PIPE_TEXT_SETTER(DisplayInfo)
PIPE_TEXT_SETTER(AdditionalCalcReference)
PIPE_TEXT_SETTER(AdditionalListReference)
PIPE_TEXT_SETTER(SpEndPrep)
PIPE_TEXT_SETTER(EpEndPrep)
#undef PIPE_TEXT_SETTER

// The pipe type is set without checking write access, as other modules have always done.
Acad::ErrorStatus ziruzUvod::setPipeType(const wchar_t* text) { return replaceText(&PipeRecord::PipeType, text); }

// A reference to the stored id is returned, not a copy.
AcDbObjectId& ziruzUvod::getTextStyle()
{
    assertReadEnabled();
    return m.TextStyle;
}

Acad::ErrorStatus ziruzUvod::setTextStyle(const AcDbObjectId& id)
{
    assertWriteEnabled();
    m.TextStyle = id;
    return Acad::eOk;
}

int ziruzUvod::gethColor() const
{
    assertReadEnabled();
    return m.hColor;
}

Acad::ErrorStatus ziruzUvod::sethColor(int v)
{
    assertWriteEnabled();
    // The value is narrowed to 16 bits, so only numbers in the int16_t range read back unchanged.
    m.hColor = static_cast<int16_t>(v);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setTextColor(textColorE v)
{
    assertWriteEnabled();
    // The check is unsigned, so 0..256 pass. Both 257 and any negative value, which becomes a
    // large unsigned number, give eInvalidColorIndex and leave the field unchanged.
    if (static_cast<uint32_t>(v) > 256)
        return Acad::eInvalidColorIndex;
    m.TextColor = v;
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setPipeColor(CString color)
{
    assertWriteEnabled();
    m.PipeColor = color;
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setTwinID(long)
{
    assertWriteEnabled();
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setHadXdata(bool)
{
    assertWriteEnabled();
    return Acad::eOk;
}

short ziruzUvod::hasAnError() const
{
    assertReadEnabled();
    // The result is 0 when no hydraulic error object is linked and 2 when HydErr holds any id.
    return m.HydErr.isNull() ? 0 : 2;
}
