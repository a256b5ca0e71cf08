/*
 * Turns an object id into its open object through the id's stub, and refuses null ids, stubs not
 * yet read, erased objects and wrong classes before it opens anything.
 */
#include "host/db/open_object.h"

#include "host/db/stub.h"

Acad::ErrorStatus cadhostOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                                    const AcRxClass* requiredClass)
{
    obj = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    AcDbStub* stub = id.stub();
    if (!stub->object)
        return Acad::eUnknownHandle;
    if (stub->erased && !openErased)
        return Acad::eWasErased;
    if (requiredClass && !stub->object->isKindOf(requiredClass))
        return Acad::eNotThatKindOfClass;
    // The object's own open decides the final status, and obj is set only when that open succeeds.
    Acad::ErrorStatus es = stub->object->cadhostOpen(mode);
    if (es == Acad::eOk)
        obj = stub->object;
    return es;
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    return cadhostOpenObject(obj, id, mode, openErased, nullptr);
}
