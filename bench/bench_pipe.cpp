/*
 * Defines a benchmark entity whose twenty fields are listed once in a tuple of (group code, member
 * pointer) pairs. Each member is filed through an overload chosen by its type. forEachField visits
 * the tuple in declaration order, so the DWG writer and reader see the same sequence, and
 * reordering the tuple changes the binary record. The DXF writer adds a subclass marker and group
 * codes. The DXF reader matches incoming groups by code and stops at the first unknown one. Texts
 * are heap buffers owned by the entity and freed in its destructor.
 */
#include "bench_pipe.h"

#include <string>
#include <tuple>

#include "host/filer/dwg_filer.h"
#include "host/filer/dxf_filer.h"
#include "host/ut/strings.h"

CADHOST_RX_DEFINE(BenchPipe, AcDbEntity, L"CADHOST_BENCHPIPE", []() -> AcRxObject* { return new BenchPipe; })

namespace {
// T selects the dwgOut, dwgIn, dxfOut or dxfIn overload for the member.
template <class T>
struct Field {
    int code;
    T BenchPipe::*member;
};

// The one declaration of the fields: DXF group code and member, in filing order.
constexpr std::tuple fields{
    Field<AcGePoint3d>{10, &BenchPipe::start},     Field<AcGePoint3d>{11, &BenchPipe::end},
    Field<AcGePoint3d>{13, &BenchPipe::textAt},    Field<AcGePoint3d>{14, &BenchPipe::lengthAt},
    Field<AcGePoint3d>{15, &BenchPipe::diameterAt}, Field<double>{40, &BenchPipe::diameter},
    Field<double>{41, &BenchPipe::length},         Field<double>{42, &BenchPipe::cutLength},
    Field<double>{43, &BenchPipe::textHeight},     Field<double>{44, &BenchPipe::textWidth},
    Field<double>{50, &BenchPipe::rotation},       Field<double>{38, &BenchPipe::elevation},
    Field<wchar_t*>{1, &BenchPipe::diameterText}, Field<wchar_t*>{3, &BenchPipe::lengthText},
    Field<wchar_t*>{4, &BenchPipe::note},      Field<int16_t>{72, &BenchPipe::textColor},
    Field<int16_t>{75, &BenchPipe::kind},          Field<int32_t>{90, &BenchPipe::section},
    Field<int32_t>{91, &BenchPipe::flags},         Field<bool>{290, &BenchPipe::visible},
};

template <class Visit>
void forEachField(Visit visit)
{
    // The comma fold calls visit on each field from left to right, which is the declaration order.
    std::apply([&](const auto&... f) { (visit(f), ...); }, fields);
}

void dwgOut(AcDbDwgFiler* f, const AcGePoint3d& v) { f->writePoint3d(v); }
void dwgOut(AcDbDwgFiler* f, double v) { f->writeDouble(v); }
// A null text is written as an empty string, so writing never dereferences null.
void dwgOut(AcDbDwgFiler* f, const wchar_t* v) { f->writeString(v ? v : L""); }
void dwgOut(AcDbDwgFiler* f, int16_t v) { f->writeInt16(v); }
void dwgOut(AcDbDwgFiler* f, int32_t v) { f->writeInt32(v); }
void dwgOut(AcDbDwgFiler* f, bool v) { f->writeBool(v); }
void dwgIn(AcDbDwgFiler* f, AcGePoint3d& v) { f->readPoint3d(&v); }
void dwgIn(AcDbDwgFiler* f, double& v) { f->readDouble(&v); }
// The new text is read into a fresh buffer before the old one is freed and replaced, so the member
// never holds a freed pointer and the old value does not leak.
void dwgIn(AcDbDwgFiler* f, wchar_t*& v)
{
    wchar_t* text = nullptr;
    f->readString(&text);
    acutDelBuffer(v);
    v = text;
}
void dwgIn(AcDbDwgFiler* f, int16_t& v) { f->readInt16(&v); }
void dwgIn(AcDbDwgFiler* f, int32_t& v) { f->readInt32(&v); }
void dwgIn(AcDbDwgFiler* f, bool& v) { f->readBool(&v); }
void dxfOut(AcDbDxfFiler* f, int c, const AcGePoint3d& v) { f->writePoint3d(c, v); }
void dxfOut(AcDbDxfFiler* f, int c, double v) { f->writeDouble(c, v); }
void dxfOut(AcDbDxfFiler* f, int c, const wchar_t* v) { f->writeString(c, v ? v : L""); }
void dxfOut(AcDbDxfFiler* f, int c, int16_t v) { f->writeInt16(c, v); }
void dxfOut(AcDbDxfFiler* f, int c, int32_t v) { f->writeInt32(c, v); }
void dxfOut(AcDbDxfFiler* f, int c, bool v) { f->writeBool(c, v); }
// Each overload reads the union member that fits the type: points from rpoint, int16 and bool from
// rint, and int32 from rlong.
void dxfIn(const resbuf& rb, AcGePoint3d& v) { v.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); }
void dxfIn(const resbuf& rb, double& v) { v = rb.resval.rreal; }
void dxfIn(const resbuf& rb, wchar_t*& v) { acutUpdString(rb.resval.rstring, v); }
void dxfIn(const resbuf& rb, int16_t& v) { v = rb.resval.rint; }
void dxfIn(const resbuf& rb, int32_t& v) { v = rb.resval.rlong; }
void dxfIn(const resbuf& rb, bool& v) { v = rb.resval.rint != 0; }
}  // namespace

Acad::ErrorStatus BenchPipe::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    forEachField([&](const auto& f) { dwgOut(filer, this->*f.member); });
    // Single writes are not checked; the filer's status at the end reports any failure.
    return filer->filerStatus();
}

Acad::ErrorStatus BenchPipe::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    forEachField([&](const auto& f) { dwgIn(filer, this->*f.member); });
    return filer->filerStatus();
}

Acad::ErrorStatus BenchPipe::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The subclass marker is what dxfInFields looks for with atSubclassData before reading fields.
    filer->writeString(100, L"BenchPipe");
    forEachField([&](const auto& f) { dxfOut(filer, f.code, this->*f.member); });
    return filer->filerStatus();
}

Acad::ErrorStatus BenchPipe::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    // If the base read fails or the marker is absent, no field is read and the filer's status is
    // returned.
    if (es != Acad::eOk || !filer->atSubclassData(L"BenchPipe"))
        return filer->filerStatus();
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        bool known = false;
        // known stops the visit from reading a second field once one code has matched, so the
        // first field in the table with that code wins.
        forEachField([&](const auto& f) {
            if (!known && f.code == rb.restype) {
                dxfIn(rb, this->*f.member);
                known = true;
            }
        });
        if (!known) {
            // An unknown code belongs to whatever follows, so it is pushed back for the next
            // reader. Groups may come in any order, and a group that never arrives leaves its
            // member unchanged.
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}

BenchPipe::~BenchPipe()
{
    // Frees the three text buffers. Copying is deleted, so no two pipes own the same buffer.
    for (wchar_t* BenchPipe::*text : {&BenchPipe::diameterText, &BenchPipe::lengthText, &BenchPipe::note})
        acutDelBuffer(this->*text);
}

// Every value comes from i, so the same i always gives the same pipe. For i = 102: x is 153, y is
// 4.5, end x is 153+12+4 = 169, diameter is 1.5, length is 16, cutLength is 15.875, section is 1,
// flags is 102, and visible is false because 102 % 3 is 0.
BenchPipe* BenchPipe::make(int i)
{
    auto* p = new BenchPipe;
    double x = i * 1.5;
    // Pipes step along x by 1.5, and y repeats every hundred numbers in steps of 2.25.
    p->start = AcGePoint3d(x, i % 100 * 2.25, 10.5);
    p->end = AcGePoint3d(x + 12.0 + i % 7, i % 100 * 2.25, 10.5);
    p->textAt = AcGePoint3d(x + 6.0, i % 100 * 2.25 + 0.3, 10.5);
    p->lengthAt = AcGePoint3d(x + 6.0, i % 100 * 2.25 - 0.3, 10.5);
    p->diameterAt = AcGePoint3d(x + 3.0, i % 100 * 2.25 + 0.3, 10.5);
    p->diameter = 1.0 + (i % 5) * 0.25;
    p->length = 12.0 + i % 7;
    p->cutLength = p->length - 0.125;
    p->textHeight = 0.125;
    p->textWidth = 0.8;
    p->rotation = (i % 360) * 0.017453292519943295;
    p->elevation = 10.5;
    acutNewString(L" 1\u00bc\"", p->diameterText);
    // For i = 102 this gives 16'-0".
    acutNewString((std::to_wstring(12 + i % 7) + L"'-0\"").c_str(), p->lengthText);
    acutNewString((L"branch line " + std::to_wstring(i % 40)).c_str(), p->note);
    p->textColor = static_cast<int16_t>(i % 255 + 1);
    p->kind = static_cast<int16_t>(i % 10);
    p->section = i / 100;
    p->flags = i & 0xFF;
    p->visible = i % 3 != 0;
    return p;
}
