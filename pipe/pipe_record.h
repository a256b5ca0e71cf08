#pragma once
#include <cstdint>

#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "pipe/pipe_enums.h"
#include "platform/cstring.h"

// Every field of a pipe with its type and its constructor default, in declaration order. Texts
// are heap copies the pipe owns (acutUpdString / acutDelBuffer); enumerations are 32-bit.
struct PipeRecord {
    int16_t Version = 7;
    AcGePoint3d StartPoint{0, 0, 0};
    AcGePoint3d EndPoint{0, 100, 0};
    AcGePoint3d MidPoint{0, 0, 0};
    AcGePoint3d TextLoc{0, 0, 0};
    AcGePoint3d StrLengthLoc{0, 0, 0};
    AcGePoint3d StrDiamLoc{0, 0, 0};
    AcGePoint3d RNTextLoc{0, 0, 0};
    double Diameter = 0.0;
    double Length = 0.0;
    double CutLength = 0.0;
    int32_t Line_Main = kLineKind2;
    wchar_t* StrDiam = nullptr;       // " ?" once constructed
    wchar_t* StrLength = nullptr;     // length text of Length
    wchar_t* StrCutLength = nullptr;  // length text of CutLength
    double StrDiamHeight = 8.0;
    double StrDiamWidth = 0.5;
    double StrLenHeight = 8.0;
    double StrLenWidth = 0.5;
    AcDbHardPointerId TextStyle;
    int32_t TextColor = kTextColorWhite;
    int32_t SpIsTBM = kTbm;
    int32_t EpIsTBM = kTbm;
    int32_t DiamVisible = kLabelFollowsDrawing;
    int32_t LenVisible = kLabelFollowsDrawing;
    int32_t IsRN = kPlainPipe;
    int32_t ElevationDetMethod = kElevationDefault;
    wchar_t* PipeType = nullptr;
    int32_t Override = kLengthFromGeometry;
    double SpCutBack = 0.0;
    double EpCutBack = 0.0;
    double SpTakeOut = 0.0;
    double EpTakeOut = 0.0;
    AcDbSoftPointerId SpFit;
    AcDbSoftPointerId EpFit;
    int16_t C_Factor = 0;
    double IPValue = 0.0;
    int16_t HeadsFed = 0;
    double Rise = 0.0;
    double Run = 0.0;
    AcGeVector3d SpVect{0, 0, 0};
    AcGeVector3d EpVect{0, 0, 0};
    int16_t ReadyToElevate = 0;
    wchar_t* SectionId = nullptr;
    double RNTextRot = 45.0;  // degrees
    int16_t RNSymbol = 0;
    double RNSymbolRot = 0.0;  // radians
    AcDbSoftPointerId HydErr;  // non-null: the flow calculation found an error
    int16_t IsCompGEN = 0;
    wchar_t* DisplayInfo = nullptr;
    int16_t ShowDispInfo = 0;
    wchar_t* AdditionalCalcReference = nullptr;  // also holds the extra-property string
    int16_t ShowACR = 0;
    wchar_t* AdditionalListReference = nullptr;
    int16_t ShowALR = 0;
    AcDbSoftPointerId TwinID;
    wchar_t* SpEndPrep = nullptr;
    wchar_t* EpEndPrep = nullptr;
    bool HadXdata = false;    // never filed
    int32_t PipeNumber = 99;  // never filed
    double SwapEnds = 0.0;
    CString PipeColor;  // never filed
    AcDbSoftPointerId DefLineId;
    int16_t hColor = 256;
    double GolfScore = 99.0;
    bool AllowSlope = true;
    bool IsCoupling = false;    // never filed
    bool IsNonFlowing = false;  // never filed
};

// The ten owned texts, for construction, destruction and filing.
inline constexpr wchar_t* PipeRecord::*kPipeTexts[] = {
    &PipeRecord::StrDiam,     &PipeRecord::StrLength,   &PipeRecord::StrCutLength,
    &PipeRecord::PipeType,    &PipeRecord::SectionId,   &PipeRecord::DisplayInfo,
    &PipeRecord::AdditionalCalcReference, &PipeRecord::AdditionalListReference,
    &PipeRecord::SpEndPrep,   &PipeRecord::EpEndPrep,
};
