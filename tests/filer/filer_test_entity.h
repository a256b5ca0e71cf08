#pragma once
#include <string>

#include "host/db/entity.h"
#include "host/db/object.h"
#include "host/filer/dwg_filer.h"
#include "host/filer/dxf_filer.h"

// A small entity for the filer tests: a few fields of each filed kind, in DWG and DXF, with a
// record version so that a record newer than the class knows can be simulated.
class FilerTestEntity : public AcDbEntity {
    CADHOST_RX_DECLARE(FilerTestEntity)
public:
    static constexpr int16_t kVersion = 2;
    // The newest record version this class reads; tests lower it to meet a "newer" record.
    static int16_t s_readableVersion;

    double diameter = 0;
    std::wstring label;
    AcGePoint3d start, end;
    int16_t kind = 0;
    bool visible = true;
    AcDbObjectId link;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
};

// A plain object for dictionaries: a name and a number, in DWG and DXF.
class FilerTestObject : public AcDbObject {
    CADHOST_RX_DECLARE(FilerTestObject)
public:
    std::wstring name;
    int32_t count = 0;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
};

// An entity whose class the tests load and unload at will, as a module would: registered with
// newAcRxClass and removed with deleteAcRxClass.
class GhostEntity : public AcDbEntity {
public:
    static AcRxClass* s_class;
    static void load();
    static void unload();
    AcRxClass* isA() const override { return s_class; }

    double weight = 0;
    std::wstring note;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
};
