/*
 * Defines the three classes the filer tests store: two registered under fixed DXF names by the
 * class macro, and one whose class record is made and removed at run time through load and unload.
 * Each class writes its base class's fields first and then its own. Its DWG reader must take the
 * same values in the same order, since the DWG stream carries no names. The DXF side writes a
 * subclass marker and then coded groups, and reads groups in any order until it meets a code it
 * does not know. The entity's readable version is a shared static that a test may lower so that a
 * saved record looks too new.
 */
#include "filer_test_entity.h"

#include "host/db/database.h"
#include "host/rx/rx_class.h"
#include "host/ut/strings.h"

CADHOST_RX_DEFINE(FilerTestEntity, AcDbEntity, L"CADHOST_TESTPIPE", []() -> AcRxObject* { return new FilerTestEntity; })
CADHOST_RX_DEFINE(FilerTestObject, AcDbObject, L"CADHOST_TESTOBJECT", []() -> AcRxObject* { return new FilerTestObject; })

int16_t FilerTestEntity::s_readableVersion = FilerTestEntity::kVersion;
AcRxClass* GhostEntity::s_class = nullptr;

namespace {
// Copies the filer's string into an owned wstring and then releases the buffer readString handed
// back; a null result becomes an empty string.
std::wstring readText(AcDbDwgFiler* filer)
{
    wchar_t* text = nullptr;
    filer->readString(&text);
    std::wstring out = text ? text : L"";
    acutDelBuffer(text);
    return out;
}

AcGePoint3d pointOf(const resbuf& rb) { return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); }
}  // namespace

Acad::ErrorStatus FilerTestEntity::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The record version goes first so that the reader can refuse a newer record before it reads
    // any field whose layout may have changed.
    filer->writeInt16(kVersion);
    filer->writeDouble(diameter);
    filer->writeString(label.c_str());
    filer->writePoint3d(start);
    filer->writePoint3d(end);
    filer->writeInt16(kind);
    filer->writeBool(visible);
    filer->writeSoftPointerId(link);
    return filer->filerStatus();
}

Acad::ErrorStatus FilerTestEntity::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    int16_t version = 0;
    filer->readInt16(&version);
    // A newer record returns eMakeMeProxy with the remaining fields left unread; for example, with
    // s_readableVersion lowered to 1, the version 2 written above takes this path.
    if (version > s_readableVersion)
        return Acad::eMakeMeProxy;
    filer->readDouble(&diameter);
    label = readText(filer);
    filer->readPoint3d(&start);
    filer->readPoint3d(&end);
    filer->readInt16(&kind);
    filer->readBool(&visible);
    // Read into a soft pointer id and then assigned, since readSoftPointerId takes that type while
    // the field is a plain id.
    AcDbSoftPointerId id;
    filer->readSoftPointerId(&id);
    link = id;
    return filer->filerStatus();
}

Acad::ErrorStatus FilerTestEntity::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(100, L"FilerTestEntity");
    filer->writePoint3d(10, start);
    filer->writePoint3d(11, end);
    filer->writeDouble(40, diameter);
    filer->writeString(1, label.c_str());
    filer->writeInt16(70, kind);
    filer->writeBool(290, visible);
    // A null link writes no 340 group, and the reader then leaves link at its default null id.
    if (!link.isNull())
        filer->writeObjectId(340, link);
    return filer->filerStatus();
}

Acad::ErrorStatus FilerTestEntity::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    // When the base read fails or this class's marker is not next, the filer's own status is
    // returned rather than es, and no field here is touched.
    if (es != Acad::eOk || !filer->atSubclassData(L"FilerTestEntity"))
        return filer->filerStatus();
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        switch (rb.restype) {
        case 10: start = pointOf(rb); break;
        case 11: end = pointOf(rb); break;
        case 40: diameter = rb.resval.rreal; break;
        case 1: label = rb.resval.rstring; break;
        case 70: kind = rb.resval.rint; break;
        case 290: visible = rb.resval.rint != 0; break;
        case 340: {
            AcDbDatabase* db = filer->database();
            // The 340 group carries the handle as text; the database maps it to an id, with the
            // flag set so that an id is made for a handle not yet seen, which lets a link point at
            // an object later in the file.
            AcDbHandle handle(rb.resval.rstring);
            if (db && !handle.isNull())
                db->getAcDbObjectId(link, true, handle);
            break;
        }
        default:
            // An unknown code ends this class's groups: it is pushed back so that the next reader
            // sees it, and the read stops.
            filer->pushBackItem();
            return filer->filerStatus();
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus FilerTestObject::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(name.c_str());
    filer->writeInt32(count);
    return filer->filerStatus();
}

Acad::ErrorStatus FilerTestObject::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    name = readText(filer);
    filer->readInt32(&count);
    return filer->filerStatus();
}

Acad::ErrorStatus FilerTestObject::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(100, L"FilerTestObject");
    filer->writeString(1, name.c_str());
    filer->writeInt32(90, count);
    return filer->filerStatus();
}

Acad::ErrorStatus FilerTestObject::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk || !filer->atSubclassData(L"FilerTestObject"))
        return filer->filerStatus();
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        if (rb.restype == 1)
            name = rb.resval.rstring;
        else if (rb.restype == 90)
            count = rb.resval.rlong;
        else {
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}

void GhostEntity::load()
{
    // Registers only once; a second load while registered keeps the existing class record.
    if (!s_class)
        s_class = newAcRxClass(L"GhostEntity", L"AcDbEntity", 27, 3, 0x3FF, []() -> AcRxObject* { return new GhostEntity; },
                               L"CADHOST_GHOST", L"GhostApplication");
}

void GhostEntity::unload()
{
    // Clearing the pointer lets a later load register the class again.
    deleteAcRxClass(s_class);
    s_class = nullptr;
}

Acad::ErrorStatus GhostEntity::dwgOutFields(AcDbDwgFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeDouble(weight);
    filer->writeString(note.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus GhostEntity::dwgInFields(AcDbDwgFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->readDouble(&weight);
    note = readText(filer);
    return filer->filerStatus();
}

Acad::ErrorStatus GhostEntity::dxfOutFields(AcDbDxfFiler* filer) const
{
    Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(100, L"GhostEntity");
    filer->writeDouble(40, weight);
    filer->writeString(1, note.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus GhostEntity::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    if (es != Acad::eOk || !filer->atSubclassData(L"GhostEntity"))
        return filer->filerStatus();
    resbuf rb;
    // Weight and note may come in either order; any other code is pushed back for the next reader.
    while (filer->readResBuf(&rb) == Acad::eOk) {
        if (rb.restype == 40)
            weight = rb.resval.rreal;
        else if (rb.restype == 1)
            note = rb.resval.rstring;
        else {
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}
