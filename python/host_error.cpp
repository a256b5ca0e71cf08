/*
 * Carries host statuses into Python. HostError keeps the status and a message ending in its name,
 * and check raises one for any status other than eOk. registerHostError creates cadhost.Error and
 * a translator that turns each HostError into it with its status attribute set.
 */
#include "python/host_error.h"

namespace py = pybind11;

HostError::HostError(Acad::ErrorStatus s, const std::string& what)
    : std::runtime_error(what + " (" + Acad::statusName(s) + ")"), status(s)
{
}

void check(Acad::ErrorStatus status, const std::string& what)
{
    if (status != Acad::eOk)
        throw HostError(status, what);
}

void registerHostError(py::module_& m)
{
    py::object error = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "cadhost.Error",
        "A refusal by the host or the pipe module. `status` is the host's status name, for example "
        "'eInvalidInput'; the drawing is as it was before the call.",
        PyExc_Exception, nullptr));
    // This is a class-level default, so status reads as an empty string on an Error raised by
    // Python code itself.
    error.attr("status") = "";
    m.attr("Error") = error;
    // The translator finds the class through the module, so no copy of it is kept here.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const HostError& e) {
            py::object type = py::module_::import("cadhost").attr("Error");
            py::object raised = type(e.what());
            raised.attr("status") = Acad::statusName(e.status);
            PyErr_SetObject(type.ptr(), raised.ptr());
        }
    });
}
