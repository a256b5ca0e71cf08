// The pipe's DXF part: a subclass marker and one group per carried value. The reader takes the
// groups in any order and stops at the first group it does not know.
#include <cwchar>
#include <string>

#include "host/filer/dxf_filer.h"
#include "host/ut/strings.h"
#include "pipe/pipe.h"
#include "pipe/pipe_fields.h"

namespace {
// The one code whose value is filed as a name rather than a number; the int32_t branches of both
// the writer and the reader test for it.
constexpr int kRiserNameGroup = 2;

struct DxfItem {
    int code;
    PipeFieldRef field;
};

// Writing order; the riser-nipple kind is written as a name in group 2 between 76 and 54.
constexpr DxfItem kDxfItems[] = {
    {10, &PipeRecord::StartPoint},   {11, &PipeRecord::EndPoint},      {13, &PipeRecord::TextLoc},
    {14, &PipeRecord::StrLengthLoc}, {15, &PipeRecord::StrDiamLoc},    {16, &PipeRecord::RNTextLoc},
    {40, &PipeRecord::Diameter},     {41, &PipeRecord::Length},        {42, &PipeRecord::CutLength},
    {1, &PipeRecord::StrDiam},       {3, &PipeRecord::StrLength},      {4, &PipeRecord::StrCutLength},
    {43, &PipeRecord::StrDiamHeight}, {44, &PipeRecord::StrDiamWidth}, {45, &PipeRecord::StrLenHeight},
    {46, &PipeRecord::StrLenWidth},  {72, &PipeRecord::TextColor},     {75, &PipeRecord::DiamVisible},
    {76, &PipeRecord::LenVisible},   {kRiserNameGroup, &PipeRecord::IsRN}, {54, &PipeRecord::RNTextRot},
};

// Linear search of the 21 distinct codes; null tells dxfInFields to stop reading.
const DxfItem* itemForCode(int code)
{
    for (const DxfItem& item : kDxfItems)
        if (item.code == code)
            return &item;
    return nullptr;
}

// "Ziruzuvod0" to "Ziruzuvod9" are written; "ZiruzUvod0" to "ZiruzUvod9" are read as well.
std::wstring riserName(int16_t kind) { return L"Ziruzuvod" + std::wstring(1, static_cast<wchar_t>(L'0' + kind)); }

// Accepts exactly ten characters, either nine-letter prefix then one digit, so "ZiruzUvod7" gives
// 7; on false, kind is left untouched.
bool riserKindFromName(const wchar_t* text, int32_t& kind)
{
    if (!text || std::wcslen(text) != 10)
        return false;
    if (std::wcsncmp(text, L"Ziruzuvod", 9) != 0 && std::wcsncmp(text, L"ZiruzUvod", 9) != 0)
        return false;
    if (text[9] < L'0' || text[9] > L'9')
        return false;
    kind = text[9] - L'0';
    return true;
}
}  // namespace

// Writes the base curve part first, then the marker and the 21 groups in table order; the midpoint
// and every field outside the table are not written.
Acad::ErrorStatus ziruzUvod::dxfOutFields(AcDbDxfFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // Group 100 opens this class's data; dxfInFields looks for the same class name through
    // atSubclassData.
    filer->writeString(100, className());
    for (const DxfItem& item : kDxfItems) {
        std::visit(FieldVisitor{
                       [&](int32_t PipeRecord::*f) {
                           // Narrowed to 16 bits before both the group write and the 0-to-9 check,
                           // so only the low 16 bits count.
                           int16_t low = static_cast<int16_t>(m.*f);
                           if (item.code != kRiserNameGroup)
                               filer->writeInt16(item.code, low);
                           else if (low >= 0 && low <= 9)  // no name exists for other kinds
                               filer->writeString(item.code, riserName(low).c_str());
                       },
                       [&](double PipeRecord::*f) { filer->writeDouble(item.code, m.*f); },
                       [&](AcGePoint3d PipeRecord::*f) { filer->writePoint3d(item.code, m.*f); },
                       [&](wchar_t* PipeRecord::*f) { filer->writeString(item.code, m.*f ? m.*f : L""); },
                       [&](auto) {},
                   },
                   item.field);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus ziruzUvod::dxfInFields(AcDbDxfFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Without this class's subclass marker the pipe part is skipped and eOk returned, leaving
    // every field as it was.
    if (!filer->atSubclassData(className()))
        return Acad::eOk;
    resbuf rb;
    // Groups may come in any order; a repeated group overwrites the value read before it.
    while (filer->readResBuf(&rb) == Acad::eOk) {
        const DxfItem* item = itemForCode(rb.restype);
        if (!item) {
            // Pushed back so whatever reads after this class sees the group it stops at.
            filer->pushBackItem();
            return filer->filerStatus();
        }
        std::visit(FieldVisitor{
                       [&](int32_t PipeRecord::*f) {
                           // Group 2 holds a riser name; other int32_t groups take the short value
                           // in rint.
                           if (item->code == kRiserNameGroup)
                               riserKindFromName(rb.resval.rstring, m.*f);  // other names leave it
                           else
                               m.*f = rb.resval.rint;
                       },
                       [&](double PipeRecord::*f) { m.*f = rb.resval.rreal; },
                       [&](AcGePoint3d PipeRecord::*f) {
                           (m.*f).set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                       },
                       [&](wchar_t* PipeRecord::*f) { acutUpdString(rb.resval.rstring ? rb.resval.rstring : L"", m.*f); },
                       [&](auto) {},
                   },
                   item->field);
    }
    // The loop also ends on any read result other than eOk; the filer's status then decides the
    // return.
    return filer->filerStatus();
}
