// The operations that keep a pipe's derived fields in step: midpoint and length from the end
// points, cut length from the length and the take-outs, and the texts from the numbers.
#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

#include "host/ge/linear_entities.h"
#include "host/ut/strings.h"
#include "pipe/pipe.h"
#include "sizes/diameter_texts.h"
#include "sizes/length_texts.h"
#include "sizes/outside_diameter.h"
#include "sizes/units_factor.h"

namespace {
// The angle factor of the riser text offset is this ten-digit pi, not the full-precision one.
constexpr double kTenDigitPi = 3.141592654;
constexpr double kMaximumDiameter = 30.0;
constexpr size_t kStrDiamBuffer = 30;    // the space, 28 characters, the terminator
constexpr size_t kLengthTextBuffer = 64;  // 63 characters and the terminator

int diameterTextField() { return getUnitsFactor() == 1.0 ? 13 : 7; }

AcGePoint3d midpointOf(const AcGePoint3d& a, const AcGePoint3d& b) { return AcGeLineSeg3d(a, b).midPoint(); }

// A length text, cut to what the pipe's 64-character buffer holds; valid until the next one.
std::wstring_view boundedLengthText(double value)
{
    const wchar_t* text = convertDoubleLengthToCString(value);
    std::wstring_view out = text ? text : L"";
    return out.substr(0, kLengthTextBuffer - 1);
}

// Every draw refreshes the length texts; most often they are what they were, and then the
// stored text is kept rather than copied anew.
void refreshLengthText(std::wstring_view text, wchar_t*& stored)
{
    if (!stored || text != stored)
        acutUpdString(std::wstring(text).c_str(), stored);
}
}  // namespace

Acad::ErrorStatus ziruzUvod::set(AcGePoint3d start, AcGePoint3d end, double diameter, Line_MainE lineKind,
                                 const wchar_t*)
{
    assertWriteEnabled();
    int field = diameterTextField();
    AcGeVector3d riserTextOffset(24.0, 0.0, 0.0);
    riserTextOffset.rotateBy(m.RNTextRot / 180.0 * kTenDigitPi, AcGeVector3d(0.0, 0.0, 1.0));
    if (diameter > kMaximumDiameter)
        return Acad::eInvalidInput;
    m.StartPoint = start;
    m.EndPoint = end;
    setRNTextLoc(start + riserTextOffset);
    m.MidPoint = midpointOf(start, end);
    m.Diameter = diameter;
    if (m.Override == kLengthFromGeometry)
        setLength(m.StartPoint.distanceTo(m.EndPoint));
    setStrLength(nullptr);
    setStrDiam(getAcSizeFlDiaString(field, m.Diameter));
    m.Line_Main = lineKind;
    AcDbObjectId layerId;
    Acad::ErrorStatus layerStatus = makeAndSetLayer(layerId);
    setLayer(layerId, true, false);
    setDefaultTextPos();
    setDefaultColor();
    return layerStatus;
}

Acad::ErrorStatus ziruzUvod::setStartPoint(AcGePoint3d p) { return moveEnd(&PipeRecord::StartPoint, p); }
Acad::ErrorStatus ziruzUvod::setEndPoint(AcGePoint3d p) { return moveEnd(&PipeRecord::EndPoint, p); }

// One end moves: the midpoint follows, and the length too unless the user overrode it.
Acad::ErrorStatus ziruzUvod::moveEnd(AcGePoint3d PipeRecord::*end, const AcGePoint3d& p)
{
    assertWriteEnabled();
    m.*end = p;
    m.MidPoint = midpointOf(m.StartPoint, m.EndPoint);
    if (m.Override == kLengthFromGeometry)
        setLength(m.StartPoint.distanceTo(m.EndPoint));
    setStrLength(nullptr);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setStartPoint(const double* p) { return setStartPoint(AcGePoint3d(p[0], p[1], p[2])); }
Acad::ErrorStatus ziruzUvod::setEndPoint(const double* p) { return setEndPoint(AcGePoint3d(p[0], p[1], p[2])); }

Acad::ErrorStatus ziruzUvod::setLength(double v)
{
    assertWriteEnabled();
    if (m.Override == kLengthFromGeometry)
        v = m.StartPoint.distanceTo(m.EndPoint);
    m.Length = v;
    setStrLength(nullptr);
    setCutLength();
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setOverride(overrideE v)
{
    assertWriteEnabled();
    if (v == kLengthFromGeometry)
        setLength(m.StartPoint.distanceTo(m.EndPoint));
    m.Override = v;
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setDiameter(double v)
{
    assertWriteEnabled();
    if (v == m.Diameter)
        return Acad::eOk;
    int field = diameterTextField();
    m.Diameter = v;
    setStrDiam(getAcSizeFlDiaString(field, v));
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setCutLength(double v)
{
    assertWriteEnabled();
    m.CutLength = v;
    setStrCutLength(nullptr);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setCutLength()
{
    double takeOuts = m.SpTakeOut + m.EpTakeOut;
    m.CutLength = m.Length > takeOuts ? m.Length - m.SpTakeOut - m.EpTakeOut : 0.0;
    setStrCutLength(nullptr);
    return Acad::eOk;
}

#define PIPE_CUT_LENGTH_INPUT(Name)                 \
    Acad::ErrorStatus ziruzUvod::set##Name(double v) \
    {                                               \
        assertWriteEnabled();                       \
        m.Name = v;                                 \
        return setCutLength();                      \
    }
PIPE_CUT_LENGTH_INPUT(SpTakeOut)
PIPE_CUT_LENGTH_INPUT(EpTakeOut)
PIPE_CUT_LENGTH_INPUT(SpCutBack)
PIPE_CUT_LENGTH_INPUT(EpCutBack)
#undef PIPE_CUT_LENGTH_INPUT

Acad::ErrorStatus ziruzUvod::setStrDiam(const wchar_t* text)
{
    if (!text)
        return Acad::eOk;
    std::wstring label = L" ";
    label.append(text, std::min(std::wcslen(text), kStrDiamBuffer - 2));
    acutUpdString(label.c_str(), m.StrDiam);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setStrLength(const wchar_t*)
{
    refreshLengthText(boundedLengthText(m.Length), m.StrLength);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setStrCutLength(const wchar_t*)
{
    refreshLengthText(boundedLengthText(m.CutLength), m.StrCutLength);
    return Acad::eOk;
}

Acad::ErrorStatus ziruzUvod::setLine_Main(Line_MainE v)
{
    assertWriteEnabled();
    m.Line_Main = v;
    setDefaultColor();
    return Acad::eOk;
}

double ziruzUvod::getOutsideDiameter() const
{
    assertReadEnabled();
    return getAcSizeFlOutsideDiameter(getStrDiam(), m.Diameter);
}
