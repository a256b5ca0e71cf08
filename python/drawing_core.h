#pragma once
#include <memory>
#include <string>

#include "host/db/database.h"
#include "python/host_error.h"

// One open drawing, shared by its Python Drawing and every entity taken from it, so that an
// entity outliving the `with` block finds the drawing closed rather than freed.
class DrawingCore {
public:
    explicit DrawingCore(std::unique_ptr<AcDbDatabase> db);
    ~DrawingCore();
    DrawingCore(const DrawingCore&) = delete;
    DrawingCore& operator=(const DrawingCore&) = delete;

    // The drawing, made the working one first (the module loads its drawing-wide settings from
    // the working drawing); eNoDatabase once closed.
    AcDbDatabase* db();
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // One change as a host command: one undo group. When the change fails, whatever it did is
    // undone before its status is raised, so a refused operation leaves the drawing as it was.
    template <class Change>
    void command(const std::string& what, Change change)
    {
        AcDbDatabase* d = db();
        size_t before = d->undoHistory().groupCount();
        d->beginUndoGroup();
        Acad::ErrorStatus es;
        try {
            es = change(d);
        } catch (...) {
            d->endUndoGroup();
            rollBack(d, before);
            throw;
        }
        d->endUndoGroup();
        if (es != Acad::eOk) {
            rollBack(d, before);
            throw HostError(es, what);
        }
    }

private:
    static void rollBack(AcDbDatabase* d, size_t groupsBefore);
    std::unique_ptr<AcDbDatabase> m_db;
};
