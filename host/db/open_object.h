#pragma once
#include "host/db/object.h"

// Opens the object of an id. Null ids, unknown handles, erased objects (unless openErased),
// objects of another class and busy objects each give their own status; obj is then null.
Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
Acad::ErrorStatus cadhostOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                                    const AcRxClass* requiredClass);

template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false)
{
    AcDbObject* opened = nullptr;
    Acad::ErrorStatus es = cadhostOpenObject(opened, id, mode, openErased, T::desc());
    obj = static_cast<T*>(opened);
    return es;
}

// Holds an object open for the length of a scope and closes it on every path.
template <class T>
class ScopedOpen {
public:
    ScopedOpen(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false)
    {
        m_status = acdbOpenObject(m_object, id, mode, openErased);
    }
    ~ScopedOpen() { close(); }
    ScopedOpen(const ScopedOpen&) = delete;
    ScopedOpen& operator=(const ScopedOpen&) = delete;

    Acad::ErrorStatus status() const { return m_status; }
    explicit operator bool() const { return m_object != nullptr; }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    Acad::ErrorStatus close()
    {
        Acad::ErrorStatus es = Acad::eOk;
        if (m_object)
            es = m_object->close();
        m_object = nullptr;
        return es;
    }

private:
    T* m_object = nullptr;
    Acad::ErrorStatus m_status = Acad::eOk;
};
