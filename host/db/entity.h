#pragma once
#include "host/db/color.h"
#include "host/db/extents.h"
#include "host/db/object.h"
#include "host/ge/matrix3d.h"
#include "host/ut/array.h"

// A drawable object with layer, colour and linetype, and the editing protocol the host calls:
// each public operation forwards to its protected sub-operation, which classes override.
class AcDbEntity : public AcDbObject {
    CADHOST_RX_DECLARE(AcDbEntity)
public:
    AcDbEntity() = default;

    // Layer: the record id, or the name looked up in the entity's database (else the working one).
    AcDbObjectId layerId() const;
    // The layer name as a new buffer the caller releases with acutDelBuffer.
    wchar_t* layer() const;
    Acad::ErrorStatus setLayer(const wchar_t* layerName, bool doSubents = true, bool allowHiddenLayer = false);
    Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);

    uint16_t colorIndex() const;
    AcCmColor color() const;
    Acad::ErrorStatus setColorIndex(uint16_t index, bool doSubents = true);
    Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    // A colour of its own (0xRRGGBB) drawn instead of the colour index, -1 for none. Setting a
    // colour index drops it.
    int32_t trueColor() const;
    Acad::ErrorStatus setTrueColor(int32_t rgb);
    // Hundredths of a millimetre on paper (0 to 211); -1 by layer, -2 by block, -3 the default.
    int16_t lineWeight() const;
    Acad::ErrorStatus setLineWeight(int16_t lineWeight);

    AcDbObjectId linetypeId() const;
    Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
    double linetypeScale() const;
    Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
    AcDb::Visibility visibility() const;
    Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);
    // Layer "0", linetype ByLayer and colour by layer where nothing was set, from the database.
    void setDatabaseDefaults(AcDbDatabase* db);

    void list() const { subList(); }
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const
    {
        return subGetGripPoints(gripPoints, osnapModes, geomIds);
    }
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
    {
        return subMoveGripPointsAt(indices, offset);
    }
    Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const { return subGetStretchPoints(stretchPoints); }
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
    {
        return subMoveStretchPointsAt(indices, offset);
    }
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
                                     const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                     AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const
    {
        return subGetOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
    }
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) { return subTransformBy(xform); }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const { return subGetGeomExtents(extents); }
    // Save-as graphics: what the entity stores for readers without its class.
    virtual void saveAs(AcGiWorldDraw* mode, AcDb::SaveType saveType);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // The host's general lines: class, layer, space and handle.
    virtual void subList() const;
    virtual Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                               AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const;
    virtual Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform);
    virtual Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const;
    uint32_t subSetAttributes(AcGiDrawableTraits* traits) override;

private:
    AcDbObjectId m_layerId;
    AcDbObjectId m_linetypeId;
    double m_linetypeScale = 1.0;
    uint16_t m_colorIndex = 256;
    int32_t m_trueColor = -1;
    int16_t m_lineWeight = -1;
    uint8_t m_visibility = AcDb::kVisible;
};
