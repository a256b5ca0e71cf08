/*
 * Converts between pipe field values and Python objects. valueToPython maps each alternative of
 * the PipeFieldValue variant to a tuple, str, None or plain number. valueFromPython uses the
 * field's current value only for its alternative: it checks the Python object against that kind
 * and turns a mismatch into a TypeError naming both. Points and vectors share one parser, and
 * every number passes through finite.
 */
#include "python/pipe_values.h"

#include <cmath>
#include <string>

#include "host/db/database.h"
#include "host/ut/wide_format.h"
#include "python/host_error.h"
#include "python/entity_ref.h"

namespace py = pybind11;

namespace {
std::string kindName(const PipeFieldValue& kind)
{
    // Read by kind.index(), so entry n names the nth alternative; the entries must stay in the
    // order of PipeFieldValue's alternatives.
    static const char* const names[] = {"a bool", "an int", "a number", "a point (x, y, z)", "a vector (x, y, z)",
                                        "a str", "a handle text or None"};
    return names[kind.index()];
}

// Accepts None as the null id, an Entity or Pipe as its own id, or handle text looked up in db.
// Any other object fails in cast with cast_error, which valueFromPython reports as a TypeError.
AcDbObjectId objectFromPython(const py::handle& value, AcDbDatabase* db)
{
    if (value.is_none())
        return AcDbObjectId();
    if (py::isinstance<EntityRef>(value))
        return value.cast<const EntityRef&>().objectId();
    std::string text = value.cast<std::string>();
    AcDbObjectId id;
    check(db->getAcDbObjectId(id, false, AcDbHandle(cadhostFromUtf8(text).c_str())), "no object with handle " + text);
    // A null id after the lookup is refused as eUnknownHandle as well.
    if (id.isNull())
        throw HostError(Acad::eUnknownHandle, "no object with handle " + text);
    return id;
}
}  // namespace

double finite(double value, const char* what)
{
    if (!std::isfinite(value))
        throw py::value_error(std::string(what) + " must be finite");
    return value;
}

py::tuple pointToPython(const AcGePoint3d& p) { return py::make_tuple(p.x, p.y, p.z); }

AcGePoint3d pointFromPython(const py::handle& value, const char* what)
{
    // A str is a Python sequence too, so it is excluded by name; "ab" would otherwise pass the
    // length test.
    if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value))
        throw py::type_error(std::string(what) + " must be a sequence of two or three numbers");
    py::sequence s = py::reinterpret_borrow<py::sequence>(value);
    if (s.size() < 2 || s.size() > 3)
        throw py::type_error(std::string(what) + " must be a sequence of two or three numbers");
    // z starts at 0, so (1, 2) gives the point (1, 2, 0).
    double xyz[3] = {0, 0, 0};
    for (size_t i = 0; i < s.size(); ++i) {
        py::object c = s[i];
        if (!py::isinstance<py::int_>(c) && !py::isinstance<py::float_>(c))
            throw py::type_error(std::string(what) + " must be a sequence of two or three numbers");
        xyz[i] = finite(c.cast<double>(), what);
    }
    return AcGePoint3d(xyz[0], xyz[1], xyz[2]);
}

AcGeVector3d vectorFromPython(const py::handle& value, const char* what)
{
    return pointFromPython(value, what).asVector();
}

py::object valueToPython(const PipeFieldValue& value)
{
    return std::visit(
        [](const auto& v) -> py::object {
            using T = std::decay_t<decltype(v)>;
            // Points and vectors both become (x, y, z) tuples, so the two kinds look alike in
            // Python.
            if constexpr (std::is_same_v<T, AcGePoint3d> || std::is_same_v<T, AcGeVector3d>)
                return py::make_tuple(v.x, v.y, v.z);
            else if constexpr (std::is_same_v<T, std::wstring>)
                return py::str(cadhostToUtf8(v));
            else if constexpr (std::is_same_v<T, AcDbObjectId>)
                return v.isNull() ? py::none() : py::object(py::str(cadhostToUtf8(v.handle().text())));
            else
                return py::cast(v);
        },
        value);
}

PipeFieldValue valueFromPython(const py::handle& value, const PipeFieldValue& kind, AcDbDatabase* db)
{
    try {
        return std::visit(
            [&](const auto& now) -> PipeFieldValue {
                using T = std::decay_t<decltype(now)>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (!py::isinstance<py::bool_>(value))
                        throw py::cast_error();
                    return value.cast<bool>();
                } else if constexpr (std::is_same_v<T, long>) {
                    // bool is a subclass of int in Python, so True and False are excluded by name
                    // for integer fields.
                    if (!py::isinstance<py::int_>(value) || py::isinstance<py::bool_>(value))
                        throw py::cast_error();
                    return value.cast<long>();
                } else if constexpr (std::is_same_v<T, double>) {
                    if (!py::isinstance<py::int_>(value) && !py::isinstance<py::float_>(value))
                        throw py::cast_error();
                    return finite(value.cast<double>(), "a number");
                } else if constexpr (std::is_same_v<T, AcGePoint3d>) {
                    return pointFromPython(value, "a point");
                } else if constexpr (std::is_same_v<T, AcGeVector3d>) {
                    return vectorFromPython(value, "a vector");
                } else if constexpr (std::is_same_v<T, std::wstring>) {
                    if (!py::isinstance<py::str>(value))
                        throw py::cast_error();
                    return cadhostFromUtf8(value.cast<std::string>());
                } else {
                    return objectFromPython(value, db);
                }
            },
            kind);
    } catch (const py::cast_error&) {
        // For example, a str given to a bool field raises "expected a bool, got str". The
        // ValueError from finite, the TypeError from pointFromPython and a HostError from the
        // handle lookup are not cast_error, so they pass through unchanged.
        throw py::type_error("expected " + kindName(kind) + ", got " +
                             std::string(py::str(py::type::of(value).attr("__name__"))));
    }
}
