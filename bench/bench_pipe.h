#pragma once
#include "host/db/entity.h"

// A pipe-like entity of twenty fields for the benchmarks. Its fields are declared once, as data
// (group code, member), and one loop per direction files them in DWG and DXF. Like the pipe, it
// owns its texts as heap copies and takes the filer's copy when it reads one.
class BenchPipe : public AcDbEntity {
    CADHOST_RX_DECLARE(BenchPipe)
public:
    BenchPipe() = default;
    BenchPipe(const BenchPipe&) = delete;
    BenchPipe& operator=(const BenchPipe&) = delete;
    ~BenchPipe() override;

    AcGePoint3d start, end, textAt, lengthAt, diameterAt;
    double diameter = 0, length = 0, cutLength = 0, textHeight = 0, textWidth = 0, rotation = 0, elevation = 0;
    wchar_t* diameterText = nullptr;
    wchar_t* lengthText = nullptr;
    wchar_t* note = nullptr;
    int16_t textColor = 0, kind = 0;
    int32_t section = 0, flags = 0;
    bool visible = true;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

    // A pipe with every field set from its number.
    static BenchPipe* make(int i);
};
