#pragma once
#include "host/db/object.h"

// Makes an object readable for the length of a scope: a writer of files must not depend on the
// caller having closed everything, and an object open for write is readable already.
class ReadAccess {
public:
    explicit ReadAccess(AcDbObject* object) : m_object(object)
    {
        if (!object->isReadEnabled() && object->cadhostOpen(AcDb::kForRead) == Acad::eOk)
            m_opened = true;
    }
    ~ReadAccess()
    {
        if (m_opened)
            m_object->close();
    }
    ReadAccess(const ReadAccess&) = delete;
    ReadAccess& operator=(const ReadAccess&) = delete;

private:
    AcDbObject* m_object;
    bool m_opened = false;
};
