/*
 * Gives Python its handles on drawing entities. Each EntityRef or PipeRef method opens the object
 * through Opened for the length of the call and lets the scope close it. Each change runs inside
 * DrawingCore::command, so it forms one undo group, and a host refusal is rolled back before it
 * reaches Python as HostError. Reads of type, layer, colour and pipe fields pass openErased, so
 * they still work on an erased entity, while listing, grips and the edits open only live ones.
 */
#include "python/entity_ref.h"

#include <cmath>

#include "host/db/entity.h"
#include "host/db/entity_copy.h"
#include "host/db/open_object.h"
#include "host/ge/matrix3d.h"
#include "host/rx/rx_class.h"
#include "host/ut/command_line.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"
#include "python/pipe_values.h"

namespace py = pybind11;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Turns a failed open into a HostError carrying the host status and the caller's text. Because it
// goes through objectId(), a closed drawing raises eNoDatabase before any open is tried.
template <class T>
class Opened {
public:
    Opened(const EntityRef& e, AcDb::OpenMode mode, const std::string& what, bool openErased = false)
        : m_open(e.objectId(), mode, openErased)
    {
        if (!m_open)
            throw HostError(m_open.status(), what);
    }
    T* operator->() const { return m_open.get(); }
    T& operator*() const { return *m_open.get(); }

private:
    ScopedOpen<T> m_open;
};

// An unknown name raises AttributeError, so Python sees it the same way as a missing attribute.
const PipeField& pipeField(const std::string& name)
{
    const PipeField* f = findPipeField(name);
    if (!f)
        throw py::attribute_error("a pipe has no field named '" + name + "'");
    return *f;
}
}  // namespace

// The handle text is taken once here, so handle() and every error message still name the entity
// after the drawing has closed.
EntityRef::EntityRef(std::shared_ptr<DrawingCore> drawing, AcDbObjectId id)
    : m_drawing(std::move(drawing)), m_id(id), m_handle(cadhostToUtf8(id.handle().text()))
{
}

AcDbObjectId EntityRef::objectId() const
{
    m_drawing->db();
    return m_id;
}

std::string EntityRef::about(const char* what) const { return std::string(what) + " " + m_handle; }

std::string EntityRef::type() const
{
    Opened<AcDbEntity> e(*this, AcDb::kForRead, about("cannot open"), true);
    return cadhostToUtf8(e->isA()->name());
}

std::string EntityRef::layer() const
{
    Opened<AcDbEntity> e(*this, AcDb::kForRead, about("cannot open"), true);
    // The name is a host buffer: it is converted, then freed with acutDelBuffer, and a null name
    // reads as empty.
    wchar_t* name = e->layer();
    std::string out = cadhostToUtf8(name ? name : L"");
    acutDelBuffer(name);
    return out;
}

int EntityRef::color() const
{
    Opened<AcDbEntity> e(*this, AcDb::kForRead, about("cannot open"), true);
    return e->colorIndex();
}

bool EntityRef::erased() const { return objectId().isErased(); }

std::string EntityRef::listing() const
{
    Opened<AcDbEntity> e(*this, AcDb::kForRead, about("cannot list"));
    // The capture lives while list() runs, and take() returns the text it gathered.
    CommandLineCapture capture;
    e->list();
    return cadhostToUtf8(capture.take());
}

std::vector<AcGePoint3d> EntityRef::grips() const
{
    Opened<AcDbEntity> e(*this, AcDb::kForRead, about("cannot open"));
    AcGePoint3dArray points;
    AcDbIntArray modes, ids;
    check(e->getGripPoints(points, modes, ids), about("has no grips:"));
    return std::vector<AcGePoint3d>(points.begin(), points.end());
}

EntityRef EntityRef::copy() const
{
    AcDbObjectId copied;
    // copied is written inside the command. When the copy fails, the command rolls back and
    // raises, so no ref to a missing object is returned.
    m_drawing->command(about("cannot copy"), [&](AcDbDatabase*) { return cadhostCopyEntity(objectId(), copied); });
    return EntityRef(m_drawing, copied);
}

void EntityRef::erase() const
{
    m_drawing->command(about("cannot erase"), [&](AcDbDatabase*) {
        // Opens without openErased, so an entity that is already erased fails to open and the
        // command raises.
        Opened<AcDbEntity> e(*this, AcDb::kForWrite, about("cannot open"));
        return e->erase(true);
    });
}

void EntityRef::unerase() const
{
    m_drawing->command(about("cannot bring back"), [&](AcDbDatabase*) {
        Opened<AcDbEntity> e(*this, AcDb::kForWrite, about("cannot open"), true);
        return e->erase(false);
    });
}

void EntityRef::transform(const AcGeMatrix3d& m, const char* what) const
{
    m_drawing->command(about(what), [&](AcDbDatabase*) {
        Opened<AcDbEntity> e(*this, AcDb::kForWrite, about("cannot open"));
        return e->transformBy(m);
    });
}

void EntityRef::move(const AcGeVector3d& offset) const { transform(AcGeMatrix3d::translation(offset), "cannot move"); }

void EntityRef::rotate(double degrees, const AcGePoint3d& centre) const
{
    // Degrees become radians about the world Z axis through centre: 90 gives 90 × π / 180 ≈
    // 1.5708.
    transform(AcGeMatrix3d::rotation(degrees * kPi / 180.0, AcGeVector3d(0, 0, 1), centre), "cannot rotate");
}

void EntityRef::scale(double factor, const AcGePoint3d& base) const
{
    // Zero and non-finite factors are refused before any undo group begins; negative factors pass
    // through.
    if (factor == 0.0 || !std::isfinite(factor))
        throw HostError(Acad::eInvalidInput, about("cannot scale by ") + std::to_string(factor));
    transform(AcGeMatrix3d::scaling(factor, base), "cannot scale");
}

void EntityRef::mirror(const AcGePoint3d& first, const AcGePoint3d& second) const
{
    // The plane is vertical, so the line must be a line in plan: a vertical one has no plane.
    AcGeVector3d normal = (second - first).crossProduct(AcGeVector3d(0, 0, 1));
    // For (0,0,0) to (1,0,0) the normal is (1,0,0) × (0,0,1) = (0,−1,0), giving the plane y = 0.
    // Two points that differ only in z give a zero-length normal.
    if (normal.isZeroLength())
        throw HostError(Acad::eInvalidInput, "a mirror line needs two points apart in plan");
    transform(AcGeMatrix3d::mirroring(first, normal), "cannot mirror");
}

void EntityRef::moveGrips(const std::vector<int>& indices, const AcGeVector3d& offset) const
{
    AcDbIntArray list;
    for (int i : indices)
        list.append(i);
    m_drawing->command(about("cannot move the grips of"), [&](AcDbDatabase*) {
        Opened<AcDbEntity> e(*this, AcDb::kForWrite, about("cannot open"));
        return e->moveGripPointsAt(list, offset);
    });
}

py::object PipeRef::field(const std::string& name) const
{
    // The name is checked before any open, so an unknown field raises AttributeError without
    // touching the drawing.
    const PipeField& f = pipeField(name);
    Opened<ziruzUvod> pipe(*this, AcDb::kForRead, about("cannot open the pipe"), true);
    return valueToPython(f.get(*pipe));
}

void PipeRef::setField(const std::string& name, const py::handle& value) const
{
    const PipeField& f = pipeField(name);
    if (!f.set)
        throw py::attribute_error(name + " is read only (it changes with the twin link)");
    PipeFieldValue wanted;
    {
        // The new value is converted inside a read-only open that closes before the command, with
        // the field's current value choosing the expected kind. A TypeError or an unknown handle
        // therefore raises before any undo group begins.
        Opened<ziruzUvod> pipe(*this, AcDb::kForRead, about("cannot open the pipe"));
        wanted = valueFromPython(value, f.get(*pipe), drawing().db());
    }
    drawing().command(name + " of " + handle() + " refused", [&](AcDbDatabase*) {
        Opened<ziruzUvod> pipe(*this, AcDb::kForWrite, about("cannot open the pipe"));
        return f.set(*pipe, wanted);
    });
}

std::string PipeRef::property(const std::string& name) const
{
    Opened<ziruzUvod> pipe(*this, AcDb::kForRead, about("cannot open the pipe"));
    // A name the pipe lacks comes back null and reads as empty; the buffer is freed either way.
    wchar_t* value = pipe->retrieveItemFromXtraPropStringByName(cadhostFromUtf8(name).c_str());
    std::string out = cadhostToUtf8(value ? value : L"");
    acutDelBuffer(value);
    return out;
}

void PipeRef::setProperty(const std::string& name, const std::string& value) const
{
    drawing().command(about("cannot set a property of"), [&](AcDbDatabase*) {
        Opened<ziruzUvod> pipe(*this, AcDb::kForWrite, about("cannot open the pipe"));
        return pipe->addItemToXtraPropStringAtName(cadhostFromUtf8(name).c_str(), cadhostFromUtf8(value).c_str());
    });
}

py::object entityToPython(std::shared_ptr<DrawingCore> drawing, AcDbObjectId id)
{
    // This open is the test for the class: an id that opens as a pipe, erased or not, becomes a
    // Pipe, and any failed open gives a plain Entity.
    ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead, true);
    if (pipe)
        return py::cast(PipeRef(std::move(drawing), id));
    return py::cast(EntityRef(std::move(drawing), id));
}
