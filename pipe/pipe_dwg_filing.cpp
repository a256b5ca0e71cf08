// The pipe's binary record: the entity part, a version number, then the fields in one fixed
// order. The writer always writes version 7; the reader takes versions 1 to 7, each with the
// items it had.
#include "host/filer/dwg_filer.h"
#include "host/ut/strings.h"
#include "pipe/pipe.h"
#include "pipe/pipe_fields.h"

namespace {
// dwgOutFields writes this each time and dwgInFields turns anything newer into a proxy; a new
// version's items go at the end of kDwgItems with the new number, since reading keeps table order
// and gates items only by firstVersion.
constexpr int16_t kCurrentVersion = 7;

// An item is read only when the record's version is at least firstVersion: a version 4 record
// carries DefLineId but not hColor, GolfScore or AllowSlope, which keep their prior values.
struct DwgItem {
    PipeFieldRef field;
    int16_t firstVersion;
};

// Filing order after the version item; the version that first had each item.
constexpr DwgItem kDwgItems[] = {
    {&PipeRecord::StartPoint, 1},
    {&PipeRecord::EndPoint, 1},
    {&PipeRecord::MidPoint, 1},
    {&PipeRecord::TextLoc, 1},
    {&PipeRecord::StrLengthLoc, 1},
    {&PipeRecord::StrDiamLoc, 1},
    {&PipeRecord::RNTextLoc, 1},
    {&PipeRecord::Diameter, 1},
    {&PipeRecord::Length, 1},
    {&PipeRecord::CutLength, 1},
    {&PipeRecord::Line_Main, 1},
    {&PipeRecord::StrDiam, 1},
    {&PipeRecord::StrLength, 1},
    {&PipeRecord::StrCutLength, 1},
    {&PipeRecord::StrDiamHeight, 1},
    {&PipeRecord::StrDiamWidth, 1},
    {&PipeRecord::StrLenHeight, 1},
    {&PipeRecord::StrLenWidth, 1},
    {&PipeRecord::TextStyle, 1},
    {&PipeRecord::TextColor, 1},
    {&PipeRecord::SpIsTBM, 1},
    {&PipeRecord::EpIsTBM, 1},
    {&PipeRecord::DiamVisible, 1},
    {&PipeRecord::LenVisible, 1},
    {&PipeRecord::IsRN, 1},
    {&PipeRecord::ElevationDetMethod, 1},
    {&PipeRecord::PipeType, 1},
    {&PipeRecord::Override, 1},
    {&PipeRecord::SpCutBack, 1},
    {&PipeRecord::EpCutBack, 1},
    {&PipeRecord::SpTakeOut, 1},
    {&PipeRecord::EpTakeOut, 1},
    {&PipeRecord::C_Factor, 1},
    {&PipeRecord::IPValue, 1},
    {&PipeRecord::HeadsFed, 1},
    {&PipeRecord::SpFit, 1},
    {&PipeRecord::EpFit, 1},
    {&PipeRecord::Rise, 1},
    {&PipeRecord::Run, 1},
    {&PipeRecord::SpVect, 1},
    {&PipeRecord::EpVect, 1},
    {&PipeRecord::ReadyToElevate, 1},
    {&PipeRecord::SectionId, 1},
    {&PipeRecord::RNTextRot, 1},
    {&PipeRecord::RNSymbol, 1},
    {&PipeRecord::RNSymbolRot, 1},
    {&PipeRecord::HydErr, 1},
    {&PipeRecord::IsCompGEN, 1},
    {&PipeRecord::DisplayInfo, 1},
    {&PipeRecord::ShowDispInfo, 1},
    {&PipeRecord::AdditionalCalcReference, 1},
    {&PipeRecord::ShowACR, 1},
    {&PipeRecord::AdditionalListReference, 1},
    {&PipeRecord::ShowALR, 1},
    {&PipeRecord::SpEndPrep, 2},
    {&PipeRecord::EpEndPrep, 2},
    {&PipeRecord::TwinID, 2},
    {&PipeRecord::SwapEnds, 3},
    {&PipeRecord::DefLineId, 4},
    {&PipeRecord::hColor, 5},
    {&PipeRecord::GolfScore, 5},
    {&PipeRecord::AllowSlope, 6},
};

// Each field type picks its filer call; int32_t fields go out as 16 bits, so only their low 16
// bits are filed.
void writeItem(AcDbDwgFiler* filer, const PipeRecord& r, const PipeFieldRef& field)
{
    std::visit(FieldVisitor{
                   [&](int16_t PipeRecord::*f) { filer->writeInt16(r.*f); },
                   [&](int32_t PipeRecord::*f) { filer->writeInt16(static_cast<int16_t>(r.*f)); },
                   [&](double PipeRecord::*f) { filer->writeDouble(r.*f); },
                   [&](bool PipeRecord::*f) { filer->writeBool(r.*f); },
                   [&](AcGePoint3d PipeRecord::*f) { filer->writePoint3d(r.*f); },
                   [&](AcGeVector3d PipeRecord::*f) { filer->writeVector3d(r.*f); },
                   [&](wchar_t* PipeRecord::*f) { filer->writeString(r.*f ? r.*f : L""); },
                   [&](AcDbHardPointerId PipeRecord::*f) { filer->writeHardPointerId(r.*f); },
                   [&](AcDbSoftPointerId PipeRecord::*f) { filer->writeSoftPointerId(r.*f); },
               },
               field);
}

// Must mirror writeItem type for type; items are read back purely in sequence, so one mismatch
// shifts every later item.
void readItem(AcDbDwgFiler* filer, PipeRecord& r, const PipeFieldRef& field)
{
    std::visit(FieldVisitor{
                   [&](int16_t PipeRecord::*f) { filer->readInt16(&(r.*f)); },
                   [&](int32_t PipeRecord::*f) {
                       // Reads through a 16-bit temporary because the file holds 16 bits while the
                       // field is 32.
                       int16_t value = 0;
                       filer->readInt16(&value);
                       r.*f = value;  // sign-extended into the 32-bit enumeration
                   },
                   [&](double PipeRecord::*f) { filer->readDouble(&(r.*f)); },
                   [&](bool PipeRecord::*f) { filer->readBool(&(r.*f)); },
                   [&](AcGePoint3d PipeRecord::*f) { filer->readPoint3d(&(r.*f)); },
                   [&](AcGeVector3d PipeRecord::*f) { filer->readVector3d(&(r.*f)); },
                   [&](wchar_t* PipeRecord::*f) {
                       // The filer supplies the new buffer; the old one is released before the
                       // swap so the record keeps one buffer per text field.
                       wchar_t* text = nullptr;
                       filer->readString(&text);
                       acutDelBuffer(r.*f);
                       r.*f = text;
                   },
                   [&](AcDbHardPointerId PipeRecord::*f) { filer->readHardPointerId(&(r.*f)); },
                   [&](AcDbSoftPointerId PipeRecord::*f) { filer->readSoftPointerId(&(r.*f)); },
               },
               field);
}
}  // namespace

Acad::ErrorStatus ziruzUvod::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    // Base curve data comes first; if it fails, nothing of the pipe is written.
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The version precedes the items so the reader knows which of them follow.
    filer->writeInt16(kCurrentVersion);
    for (const DwgItem& item : kDwgItems)
        writeItem(filer, m, item.field);
    return filer->filerStatus();
}

Acad::ErrorStatus ziruzUvod::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    // Base data is read first, matching the order dwgOutFields wrote it in.
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // The number stays in m.Version, so getVersion reports the version the record was read at.
    filer->readInt16(&m.Version);
    if (m.Version > kCurrentVersion)
        return Acad::eMakeMeProxy;  // a newer record: the host keeps its bytes untouched
    // A version below 1 reads no items and leaves every field as it was.
    if (m.Version < 1)
        return filer->filerStatus();
    // Table order as in writing, skipping items newer than the record; version 2 reads the 54
    // version-1 items plus SpEndPrep, EpEndPrep and TwinID, and versions 6 and 7 read the same 62.
    for (const DwgItem& item : kDwgItems)
        if (m.Version >= item.firstVersion)
            readItem(filer, m, item.field);
    return filer->filerStatus();
}
