#pragma once
#include "host/db/entity.h"

// An insertion of a block definition at a position, turned about +Z and scaled; it draws its
// block's entities (host/entities/block_drawing.h).
class AcDbBlockReference : public AcDbEntity {
    CADHOST_RX_DECLARE(AcDbBlockReference)
public:
    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
        : m_position(position), m_blockTableRecord(blockTableRecord)
    {
    }

    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);
    AcDbObjectId blockTableRecord() const;
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    // X, Y and Z scale; a mirror makes X negative.
    AcGeVector3d scaleFactors() const;
    Acad::ErrorStatus setScaleFactors(const AcGeVector3d& scale);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // Transforms that keep shapes and +Z (moves, turns about +Z, uniform scales, mirrors in
    // vertical planes); any other answers eNotApplicable and nothing changes.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    bool subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d m_position;
    AcDbObjectId m_blockTableRecord;
    double m_rotation = 0.0;
    AcGeVector3d m_scale{1, 1, 1};
};
