/*
 * Implements the properties every entity shares (layer, linetype, colour index, true colour,
 * lineweight, linetype scale, visibility) with their range checks, and the filing of them to
 * binary and DXF streams. Setters check the range first, then that the entity is open for write,
 * and only then write the field. Layer and linetype are held as ids, while DXF carries them as
 * names resolved through the symbol tables of the filer's or the entity's database. The grip,
 * stretch, snap, transform and extents defaults do nothing or return eNotApplicable, for classes
 * to override.
 */
#include "host/db/entity.h"
#include "host/db/entity_listing.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/filer/dwg_filer.h"
#include "host/filer/dxf_filer.h"
#include "host/ut/command_line.h"
#include "host/ut/strings.h"

CADHOST_RX_DEFINE(AcDbEntity, AcDbObject, nullptr, nullptr)

namespace {
// An entity not yet in a database borrows the working database, so names can still be looked up
// before it is added.
AcDbDatabase* databaseFor(const AcDbEntity* entity)
{
    AcDbDatabase* db = entity->database();
    return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// Returns an empty name when the record cannot be opened.
std::wstring recordName(AcDbObjectId id)
{
    ScopedOpen<AcDbSymbolTableRecord> record(id, AcDb::kForRead, true);
    return record ? std::wstring(record->name()) : std::wstring();
}
}  // namespace

AcDbObjectId AcDbEntity::layerId() const
{
    assertReadEnabled();
    return m_layerId;
}

// A null layer id is reported as "0". The returned string is a new buffer the caller frees with
// acutDelBuffer, as cadhostListEntityHeader does.
wchar_t* AcDbEntity::layer() const
{
    assertReadEnabled();
    std::wstring name = m_layerId.isNull() ? L"0" : recordName(m_layerId);
    wchar_t* copy = nullptr;
    acutNewString(name.c_str(), copy);
    return copy;
}

// The layer table closes at the end of the inner block, before the id overload runs, and an
// unknown name returns the table's error unchanged.
Acad::ErrorStatus AcDbEntity::setLayer(const wchar_t* layerName, bool doSubents, bool allowHiddenLayer)
{
    AcDbDatabase* db = databaseFor(this);
    if (!db)
        return Acad::eNoDatabase;
    AcDbObjectId id;
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        if (!table)
            return table.status();
        Acad::ErrorStatus es = table->getAt(layerName, id);
        if (es != Acad::eOk)
            return es;
    }
    return setLayer(id, doSubents, allowHiddenLayer);
}

// The target must be a layer record: a null id gives eNullObjectId, while an invalid id or another
// class gives eNotThatKindOfClass. The two flags are not used.
Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId, bool, bool)
{
    if (layerId.isNull())
        return Acad::eNullObjectId;
    if (!layerId.isValid() || !layerId.stub()->object->isKindOf(AcDbLayerTableRecord::desc()))
        return Acad::eNotThatKindOfClass;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_layerId = layerId;
    return Acad::eOk;
}

uint16_t AcDbEntity::colorIndex() const
{
    assertReadEnabled();
    return m_colorIndex;
}

AcCmColor AcDbEntity::color() const { return AcCmColor::fromIndex(colorIndex()); }

// Indices 0 to 257 are accepted. Setting an index also clears the true colour to -1, so an index
// set after a true colour wins.
Acad::ErrorStatus AcDbEntity::setColorIndex(uint16_t index, bool)
{
    if (index > 257)
        return Acad::eInvalidInput;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_colorIndex = index;
    m_trueColor = -1;
    return Acad::eOk;
}

int32_t AcDbEntity::trueColor() const
{
    assertReadEnabled();
    return m_trueColor;
}

// -1 means no true colour; otherwise any value from 0 to 0xFFFFFF is accepted.
Acad::ErrorStatus AcDbEntity::setTrueColor(int32_t rgb)
{
    if (rgb < -1 || rgb > 0xFFFFFF)
        return Acad::eInvalidInput;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_trueColor = rgb;
    return Acad::eOk;
}

int16_t AcDbEntity::lineWeight() const
{
    assertReadEnabled();
    return m_lineWeight;
}

// Accepts -3 to 211; DXF output omits the value -1.
Acad::ErrorStatus AcDbEntity::setLineWeight(int16_t lineWeight)
{
    if (lineWeight < -3 || lineWeight > 211)
        return Acad::eInvalidInput;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_lineWeight = lineWeight;
    return Acad::eOk;
}

// Only the colour index is carried over, so this also clears any true colour.
Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool doSubents)
{
    return setColorIndex(color.colorIndex(), doSubents);
}

AcDbObjectId AcDbEntity::linetypeId() const
{
    assertReadEnabled();
    return m_linetypeId;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool)
{
    if (id.isNull())
        return Acad::eNullObjectId;
    if (!id.isValid() || !id.stub()->object->isKindOf(AcDbLinetypeTableRecord::desc()))
        return Acad::eNotThatKindOfClass;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_linetypeId = id;
    return Acad::eOk;
}

double AcDbEntity::linetypeScale() const
{
    assertReadEnabled();
    return m_linetypeScale;
}

// The negated test also rejects NaN, which fails every comparison; zero and negative scales give
// eInvalidInput.
Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool)
{
    if (!(scale > 0))
        return Acad::eInvalidInput;
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_linetypeScale = scale;
    return Acad::eOk;
}

AcDb::Visibility AcDbEntity::visibility() const
{
    assertReadEnabled();
    return static_cast<AcDb::Visibility>(m_visibility);
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool)
{
    if (!isWriteEnabled())
        return Acad::eWasNotOpenForWrite;
    assertWriteEnabled();
    m_visibility = static_cast<uint8_t>(visibility);
    return Acad::eOk;
}

// Fills only ids that are still null, so a layer or linetype already set is kept; a null database
// is ignored.
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db)
{
    if (!db)
        return;
    if (m_layerId.isNull())
        m_layerId = db->layerZero();
    if (m_linetypeId.isNull())
        m_linetypeId = db->byLayerLinetype();
}

void AcDbEntity::saveAs(AcGiWorldDraw* mode, AcDb::SaveType)
{
    worldDraw(mode);
}

// The type shown is the class's DXF name, or its class name when the DXF name is empty, or ? when
// there is no class.
void AcDbEntity::subList() const
{
    assertReadEnabled();
    const AcRxClass* cls = isA();
    std::wstring typeName = cls && *cls->dxfName() ? cls->dxfName() : (cls ? cls->name() : L"?");
    cadhostListEntityHeader(this, typeName.c_str());
}

void cadhostListEntityHeader(const AcDbEntity* entity, const wchar_t* typeName)
{
    wchar_t* layerName = entity->layer();
    acutPrintf(L"\n%18s%-16s Layer: \"%s\"\n", L"", typeName, layerName);
    acutDelBuffer(layerName);
    acutPrintf(L"%28sSpace: Model space\n", L"");
    acutPrintf(L"%19sHandle = %s\n", L"", entity->getDbHandle().text().c_str());
}

Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const
{
    assertReadEnabled();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&)
{
    assertWriteEnabled();
    return Acad::eOk;
}

// Stretch points are the grip points, so a class that overrides only the grip methods gets
// stretching too.
Acad::ErrorStatus AcDbEntity::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const
{
    AcDbIntArray modes, ids;
    return getGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDbEntity::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    return moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbEntity::subGetOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                                const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray&,
                                                AcDbIntArray&) const
{
    assertReadEnabled();
    return Acad::eOk;
}

// Transform and extents fail by default, unlike the grip and snap defaults, which succeed with
// nothing added.
Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::subGetGeomExtents(AcDbExtents&) const { return Acad::eNotApplicable; }

uint32_t AcDbEntity::subSetAttributes(AcGiDrawableTraits* traits)
{
    return AcDbObject::subSetAttributes(traits) | kDrawableIsAnEntity;
}

// Fields go out in the order dwgInFields reads them; changing one side without the other misaligns
// every later field.
Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeHardPointerId(m_layerId);
    filer->writeHardPointerId(m_linetypeId);
    filer->writeUInt16(m_colorIndex);
    filer->writeDouble(m_linetypeScale);
    filer->writeInt8(static_cast<int8_t>(m_visibility));
    // Copies and undo carry the true colour and lineweight; the drawing file's entity part has
    // no place for them.
    if (filer->filerType() != AcDb::kFileFiler) {
        filer->writeInt32(m_trueColor);
        filer->writeInt16(m_lineWeight);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    AcDbHardPointerId layer, linetype;
    filer->readHardPointerId(&layer);
    filer->readHardPointerId(&linetype);
    m_layerId = layer;
    m_linetypeId = linetype;
    filer->readUInt16(&m_colorIndex);
    filer->readDouble(&m_linetypeScale);
    int8_t visibility = 0;
    filer->readInt8(&visibility);
    m_visibility = visibility ? AcDb::kInvisible : AcDb::kVisible;
    // The extra pair is read only from filers that wrote it, and out-of-range values fall back to
    // -1 rather than failing the read.
    if (filer->filerType() != AcDb::kFileFiler) {
        int32_t trueColor = -1;
        int16_t lineWeight = -1;
        filer->readInt32(&trueColor);
        filer->readInt16(&lineWeight);
        m_trueColor = trueColor >= -1 && trueColor <= 0xFFFFFF ? trueColor : -1;
        m_lineWeight = lineWeight >= -3 && lineWeight <= 211 ? lineWeight : -1;
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(100, L"AcDbEntity");
    // Layer and linetype go out as names, and the linetype is omitted when it is the database's
    // ByLayer record. The other groups are written only when they differ from their defaults:
    // colour 256, lineweight -1, no true colour, scale 1.0, visible.
    std::wstring layerName = m_layerId.isNull() ? L"0" : recordName(m_layerId);
    filer->writeString(8, layerName.c_str());
    AcDbDatabase* db = database();
    if (!m_linetypeId.isNull() && (!db || m_linetypeId != db->byLayerLinetype()))
        filer->writeString(6, recordName(m_linetypeId).c_str());
    if (m_colorIndex != 256)
        filer->writeInt16(62, static_cast<int16_t>(m_colorIndex));
    if (m_lineWeight != -1)
        filer->writeInt16(370, m_lineWeight);
    if (m_trueColor >= 0)
        filer->writeInt32(420, m_trueColor);
    if (m_linetypeScale != 1.0)
        filer->writeDouble(48, m_linetypeScale);
    if (m_visibility)
        filer->writeInt16(60, 1);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Data not under the AcDbEntity subclass marker leaves every field as it is.
    if (!filer->atSubclassData(L"AcDbEntity"))
        return filer->filerStatus();
    // The filer's database is used first, since an entity being read may not be in one yet.
    AcDbDatabase* db = filer->database() ? filer->database() : database();
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        switch (rb.restype) {
        case 8:
        case 6: {
            if (!db)
                break;
            AcDbObjectId tableId = rb.restype == 8 ? db->layerTableId() : db->linetypeTableId();
            ScopedOpen<AcDbSymbolTable> table(tableId, AcDb::kForRead);
            AcDbObjectId id;
            // A name that is not in the table leaves the current id unchanged, as does a missing
            // database.
            if (table && table->getAt(rb.resval.rstring, id) == Acad::eOk) {
                if (rb.restype == 8)
                    m_layerId = id;
                else
                    m_linetypeId = id;
            }
            break;
        }
        case 62:
            // For example 5 gives index 5, while -5 gives 256 through the assignment below.
            m_colorIndex = static_cast<uint16_t>(rb.resval.rint < 0 ? -rb.resval.rint : rb.resval.rint);
            if (rb.resval.rint < 0)
                m_colorIndex = 256;  // a negative colour marks a layer that is off, not an entity colour
            break;
        case 48:
            m_linetypeScale = rb.resval.rreal;
            break;
        case 60:
            m_visibility = rb.resval.rint ? AcDb::kInvisible : AcDb::kVisible;
            break;
        case 370:
            // An out-of-range lineweight becomes -1 instead of failing the read.
            m_lineWeight = rb.resval.rint >= -3 && rb.resval.rint <= 211 ? static_cast<int16_t>(rb.resval.rint) : -1;
            break;
        case 420:
            // Some writers keep the colour method in the top byte; the colour is the low 24 bits.
            m_trueColor = static_cast<int32_t>(rb.resval.rlong & 0xFFFFFF);
            break;
        case 67:
        case 347:
        case 390:
        case 410:
        case 430:
        case 440:
        case 284:
            break;  // space, material, plot style, layout, colour name, transparency: kept out
        case 92:
        case 160:
        case 310:
            break;  // proxy graphics: a loaded class draws itself, and they are made afresh on save
        default:
            // Any other group is handed back to the filer and reading stops, so the next
            // subclass's reader sees it first.
            filer->pushBackItem();
            return filer->filerStatus();
        }
    }
    return filer->filerStatus();
}
