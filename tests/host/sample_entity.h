/*
 * Declares a test entity with one double, one string, one point and one object link; every getter
 * asserts a read open and every setter asserts a write open, so tests can provoke access
 * violations. dwgOutFields and dwgInFields file the base entity first and then the four fields in
 * the same order, which is what copy and undo in the host tests depend on.
 */
#pragma once
#include <string>

#include "host/db/entity.h"
#include "host/filer/dwg_filer.h"
#include "host/ut/strings.h"

// A small entity with one field of each filed kind, for the host's own tests.
class SampleEntity : public AcDbEntity {
    // Declares the runtime class members that CADHOST_RX_DEFINE in sample_entity.cpp defines.
    CADHOST_RX_DECLARE(SampleEntity)
public:
    double value() const { assertReadEnabled(); return m_value; }
    void setValue(double v) { assertWriteEnabled(); m_value = v; }
    std::wstring label() const { assertReadEnabled(); return m_label; }
    void setLabel(const std::wstring& s) { assertWriteEnabled(); m_label = s; }
    AcGePoint3d point() const { assertReadEnabled(); return m_point; }
    void setPoint(const AcGePoint3d& p) { assertWriteEnabled(); m_point = p; }
    AcDbObjectId link() const { assertReadEnabled(); return m_link; }
    void setLink(AcDbObjectId id) { assertWriteEnabled(); m_link = id; }

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override
    {
        // The base fields are filed first, and a base failure stops before any of this class's own
        // fields are touched.
        Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
        if (es != Acad::eOk)
            return es;
        filer->writeDouble(m_value);
        filer->writeString(m_label.c_str());
        filer->writePoint3d(m_point);
        // The link is filed as a soft pointer id, so copies keep it as the same id.
        filer->writeSoftPointerId(m_link);
        return filer->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override
    {
        Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
        if (es != Acad::eOk)
            return es;
        // Reads must follow the order that dwgOutFields writes: double, string, point, then link.
        filer->readDouble(&m_value);
        wchar_t* text = nullptr;
        filer->readString(&text);
        m_label = text;
        // readString hands back a buffer that is copied into m_label and then freed with
        // acutDelBuffer.
        acutDelBuffer(text);
        filer->readPoint3d(&m_point);
        AcDbSoftPointerId link;
        filer->readSoftPointerId(&link);
        m_link = link;
        // Returns the filer's status after all reads, so a read that fails partway through still
        // shows here.
        return filer->filerStatus();
    }

private:
    // The default of 0 is the value a new SampleEntity has before any setter is called.
    double m_value = 0;
    std::wstring m_label;
    AcGePoint3d m_point;
    AcDbObjectId m_link;
};
