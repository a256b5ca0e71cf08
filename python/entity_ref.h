#pragma once
#include <memory>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "python/drawing_core.h"

class AcDbEntity;
class ziruzUvod;

// An entity of an open drawing, as Python holds it: the drawing and the object's id. Every call
// opens the object for its own length and closes it on every path.
class EntityRef {
public:
    EntityRef(std::shared_ptr<DrawingCore> drawing, AcDbObjectId id);
    virtual ~EntityRef() = default;

    // The id, once the drawing is known to be open (ids point into it).
    AcDbObjectId objectId() const;
    const std::string& handle() const { return m_handle; }
    std::string type() const;
    std::string layer() const;
    int color() const;
    bool erased() const;
    std::string listing() const;
    std::vector<AcGePoint3d> grips() const;

    EntityRef copy() const;
    void erase() const;
    void unerase() const;
    void move(const AcGeVector3d& offset) const;
    void rotate(double degrees, const AcGePoint3d& centre) const;
    void scale(double factor, const AcGePoint3d& base) const;
    void mirror(const AcGePoint3d& first, const AcGePoint3d& second) const;
    void moveGrips(const std::vector<int>& indices, const AcGeVector3d& offset) const;

    DrawingCore& drawing() const { return *m_drawing; }
    const std::shared_ptr<DrawingCore>& sharedDrawing() const { return m_drawing; }

protected:
    void transform(const AcGeMatrix3d& m, const char* what) const;
    std::string about(const char* what) const;

private:
    std::shared_ptr<DrawingCore> m_drawing;
    AcDbObjectId m_id;
    std::string m_handle;
};

// A pipe: its fields by their own names, and its extra properties.
class PipeRef : public EntityRef {
public:
    using EntityRef::EntityRef;
    pybind11::object field(const std::string& name) const;
    void setField(const std::string& name, const pybind11::handle& value) const;
    // An extra property; empty when the pipe has none of that name.
    std::string property(const std::string& name) const;
    void setProperty(const std::string& name, const std::string& value) const;
};

// The entity as Python sees it: a Pipe for pipes, an Entity otherwise.
pybind11::object entityToPython(std::shared_ptr<DrawingCore> drawing, AcDbObjectId id);
