#pragma once
#include "host/db/object_id.h"
#include "host/rx/rx_object.h"

class AcDbObject;

// Transient observer of objects. Every notification does nothing by default; the object passed
// is open, and a reactor must leave it in the open state it found it in.
class AcDbObjectReactor : public AcRxObject {
    CADHOST_RX_DECLARE(AcDbObjectReactor)
public:
    virtual void cancelled(const AcDbObject*) {}
    virtual void copied(const AcDbObject*, const AcDbObject* newObj) { (void)newObj; }
    virtual void erased(const AcDbObject*, bool erasing = true) { (void)erasing; }
    virtual void goodbye(const AcDbObject*) {}
    virtual void openedForModify(const AcDbObject*) {}
    virtual void modified(const AcDbObject*) {}
    virtual void subObjModified(const AcDbObject*, const AcDbObject* subObj) { (void)subObj; }
    virtual void modifyUndone(const AcDbObject*) {}
    virtual void modifiedXData(const AcDbObject*) {}
    virtual void unappended(const AcDbObject*) {}
    virtual void reappended(const AcDbObject*) {}
    virtual void objectClosed(const AcDbObjectId) {}
};
