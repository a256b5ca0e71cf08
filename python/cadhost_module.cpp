// The Python module `cadhost`: drawings and pipes driven from Python through the host library and
// the pipe module's interface, as the program drives them.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "app/module_loader.h"
#include "app/pipe_field_table.h"
#include "host/filer/audit.h"
#include "python/drawing.h"
#include "python/entity_ref.h"
#include "python/host_access.h"
#include "python/pipe_values.h"

namespace py = pybind11;

// One recursive mutex for all host access, made once on first use. It is outside the anonymous
// namespace so that DrawingCore::close can lock it. Because it is recursive, a thread that already
// holds it can lock it again.
std::recursive_mutex& hostMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

namespace {
// "main" gives 1 and "line" gives 2; any other string raises ValueError. An int is passed through
// as it is, with no range check, and in Python True counts as an int, so it gives 1. Any other
// type raises TypeError.
int kindFromPython(const py::handle& kind)
{
    if (py::isinstance<py::str>(kind)) {
        std::string word = kind.cast<std::string>();
        if (word == "main")
            return 1;
        if (word == "line")
            return 2;
        throw py::value_error("a pipe kind is \"main\", \"line\" or a number");
    }
    if (!py::isinstance<py::int_>(kind))
        throw py::type_error("a pipe kind is \"main\", \"line\" or a number");
    return kind.cast<int>();
}

// A switch, not a table, so that a kind added to the audit without a name here does not build.
const char* kindName(AuditFinding::Kind kind)
{
    switch (kind) {
    case AuditFinding::Kind::kDamage: return "damage";
    case AuditFinding::Kind::kUnreadable: return "unreadable";
    case AuditFinding::Kind::kDangling: return "dangling";
    case AuditFinding::Kind::kProxy: return "proxy";
    case AuditFinding::Kind::kNonFinite: return "non-finite";
    case AuditFinding::Kind::kSelfReference: return "self-reference";
    }
    // Reached only for a value that matches none of the named kinds, such as one cast from a
    // number.
    return "unknown";
}

// Each finding becomes a dict of its kind name, handle and text. The report's counts become keys
// of one dict, with the findings list under "findings".
py::dict auditToPython(const AuditReport& report)
{
    py::list findings;
    for (const AuditFinding& f : report.findings)
        findings.append(py::dict(py::arg("kind") = kindName(f.kind), py::arg("handle") = f.handle,
                                 py::arg("text") = f.text));
    return py::dict(py::arg("file") = report.file, py::arg("format") = report.format,
                    py::arg("loaded") = report.loaded, py::arg("records") = report.records,
                    py::arg("entities") = report.entities, py::arg("proxies") = report.proxies,
                    py::arg("damaged") = report.damaged, py::arg("dangling") = report.dangling,
                    py::arg("findings") = findings);
}

// A pipe's extra properties as a mapping; an item the pipe does not carry reads as absent.
struct PipeProperties {
    // Held by value, so the mapping stays tied to its pipe after the Pipe object is gone.
    PipeRef pipe;
};

// Binds Entity and its subclass Pipe, and the PipeProperties mapping. Most host reads and edits
// run in a HostCall scope. The handle property is bound directly and runs without one.
void bindEntities(py::module_& m)
{
    py::class_<EntityRef>(m, "Entity", "An entity of a drawing's model space.")
        .def_property_readonly("handle", &EntityRef::handle, "The handle, as hexadecimal text ('2A').")
        .def_property_readonly("type", [](const EntityRef& e) { HostCall h; return e.type(); },
                               "The runtime class name, for example 'ziruzUvod' or 'AcDbLine'.")
        .def_property_readonly("layer", [](const EntityRef& e) { HostCall h; return e.layer(); }, "The layer's name.")
        .def_property_readonly("color", [](const EntityRef& e) { HostCall h; return e.color(); },
                               "The colour index (0 by block, 256 by layer).")
        .def_property_readonly("erased", [](const EntityRef& e) { HostCall h; return e.erased(); },
                               "Whether the entity is erased.")
        .def("listing", [](const EntityRef& e) { HostCall h; return e.listing(); },
             "The entity's listing, as the program's `list` prints it.")
        .def("grips",
             [](const EntityRef& e) {
                 HostCall h;
                 py::list out;
                 for (const AcGePoint3d& p : e.grips())
                     out.append(pointToPython(p));
                 return out;
             },
             "The grip points, as (x, y, z) tuples.")
        .def("move_grips",
             [](const EntityRef& e, const std::vector<int>& indices, const py::object& offset) {
                 // The offset is converted before the HostCall scope, so a bad offset raises
                 // without touching the host. rotate, scale and mirror check their arguments in
                 // the same order.
                 AcGeVector3d v = vectorFromPython(offset, "offset");
                 HostCall h;
                 e.moveGrips(indices, v);
             },
             py::arg("indices"), py::arg("offset"), "Moves the grips of these indices by the offset.")
        .def("copy", [](const EntityRef& e) { HostCall h; return entityToPython(e.sharedDrawing(), e.copy().objectId()); },
             "A copy in the same space, made by the host's copy command; returns the copy.")
        .def("erase", [](const EntityRef& e) { HostCall h; e.erase(); }, "Erases the entity (undo brings it back).")
        .def("unerase", [](const EntityRef& e) { HostCall h; e.unerase(); }, "Brings an erased entity back.")
        .def("move",
             [](const EntityRef& e, const py::object& offset) {
                 AcGeVector3d v = vectorFromPython(offset, "offset");
                 HostCall h;
                 e.move(v);
             },
             py::arg("offset"), "Moves the entity by (dx, dy, dz).")
        .def("rotate",
             [](const EntityRef& e, double degrees, const py::object& centre) {
                 // finite rejects a NaN or infinite angle before the host is called; scale does
                 // the same for the factor.
                 finite(degrees, "an angle");
                 AcGePoint3d c = pointFromPython(centre, "centre");
                 HostCall h;
                 e.rotate(degrees, c);
             },
             py::arg("degrees"), py::arg("centre") = py::make_tuple(0.0, 0.0, 0.0),
             "Rotates the entity about the Z axis through the centre.")
        .def("scale",
             [](const EntityRef& e, double factor, const py::object& base) {
                 finite(factor, "a scale factor");
                 AcGePoint3d b = pointFromPython(base, "base");
                 HostCall h;
                 e.scale(factor, b);
             },
             py::arg("factor"), py::arg("base") = py::make_tuple(0.0, 0.0, 0.0),
             "Scales the entity about the base point; a factor of 0 is refused.")
        .def("mirror",
             [](const EntityRef& e, const py::object& first, const py::object& second) {
                 AcGePoint3d a = pointFromPython(first, "first point"), b = pointFromPython(second, "second point");
                 HostCall h;
                 e.mirror(a, b);
             },
             py::arg("first"), py::arg("second"), "Mirrors the entity in the vertical plane through the two points.")
        .def("__eq__",
             [](const EntityRef& a, const py::object& b) {
                 // Two entities are equal only when they come from the same drawing object and
                 // have the same handle. Any non-Entity compares unequal rather than raising.
                 return py::isinstance<EntityRef>(b) && &a.drawing() == &b.cast<const EntityRef&>().drawing() &&
                        a.handle() == b.cast<const EntityRef&>().handle();
             })
        .def("__hash__", [](const EntityRef& e) { return py::hash(py::str(e.handle())); })
        .def("__repr__", [](const EntityRef& e) {
            HostCall h;
            // A closed drawing shows "entity" in place of the type, so repr still works after
            // close.
            return "<" + (e.drawing().isOpen() ? e.type() : std::string("entity")) + " " + e.handle() + ">";
        });

    // The field names are read once when the module is imported. They serve both __dir__, which
    // keeps its own copy, and PIPE_FIELDS.
    std::vector<std::string> names;
    for (const PipeField& f : pipeFieldTable())
        names.push_back(f.name);

    // Python calls __getattr__ only when normal lookup fails, so Entity members such as handle are
    // found first. Because __setattr__ is defined, every assignment on a Pipe, whatever the name,
    // goes to setField.
    py::class_<PipeRef, EntityRef>(m, "Pipe",
                                   "A pipe. Its fields are attributes under their own names (pipe.Diameter, "
                                   "pipe.StartPoint, ...), read and written through the pipe's own accessors, so "
                                   "derived fields follow. cadhost.PIPE_FIELDS names them all.")
        .def("__getattr__",
             [](const PipeRef& p, const std::string& name) {
                 HostCall h;
                 return p.field(name);
             })
        .def("__setattr__",
             [](const PipeRef& p, const std::string& name, const py::object& value) {
                 HostCall h;
                 p.setField(name, value);
             })
        .def("__dir__",
             [names](const py::object& self) {
                 // The usual attributes come from object.__dir__ and the pipe field names are
                 // added after them, so tab completion offers both.
                 py::list out = py::module_::import("builtins").attr("object").attr("__dir__")(self);
                 for (const std::string& n : names)
                     out.append(n);
                 return out;
             })
        .def("fields",
             [](const PipeRef& p) {
                 HostCall h;
                 py::dict out;
                 // Reads every field in table order, each through p.field, all under one HostCall
                 // scope.
                 for (const PipeField& f : pipeFieldTable())
                     out[f.name] = p.field(f.name);
                 return out;
             },
             "Every field and its value, as a dict.")
        .def_property_readonly("props", [](const PipeRef& p) { return PipeProperties{p}; },
                               "The extra properties (NAME;value; items) as a mapping of str to str.");
    // The same names as a tuple, so Python code cannot change them.
    m.attr("PIPE_FIELDS") = py::tuple(py::cast(names));

    // An empty value counts as absent: after props["X"] = "", "X" in props is False and props["X"]
    // raises KeyError.
    py::class_<PipeProperties>(m, "PipeProperties", "A pipe's extra properties, by name (names ignore case).")
        .def("__getitem__",
             [](const PipeProperties& p, const std::string& name) {
                 HostCall h;
                 std::string value = p.pipe.property(name);
                 if (value.empty())
                     throw py::key_error(name);
                 return value;
             })
        .def("get",
             [](const PipeProperties& p, const std::string& name, const py::object& otherwise) -> py::object {
                 HostCall h;
                 std::string value = p.pipe.property(name);
                 // The default comes back as it was given; a found value is returned as str.
                 return value.empty() ? otherwise : py::str(value);
             },
             py::arg("name"), py::arg("default") = py::none())
        .def("__contains__",
             [](const PipeProperties& p, const std::string& name) {
                 HostCall h;
                 return !p.pipe.property(name).empty();
             })
        .def("__setitem__", [](const PipeProperties& p, const std::string& name, const std::string& value) {
            HostCall h;
            p.pipe.setProperty(name, value);
        });
}

// Binds Drawing. Used in a with statement, __enter__ returns the same drawing by reference and
// __exit__ closes it. __exit__ returns None, so an exception raised inside the block still
// propagates.
void bindDrawing(py::module_& m)
{
    py::class_<Drawing>(m, "Drawing", "A drawing: open with cadhost.open(), make with cadhost.new().")
        .def("save", &Drawing::save, py::arg("path"),
             "Saves by ending (.cadb or .dxf); a failed save leaves the old file whole.")
        .def("close", &Drawing::close, "Closes the drawing; its entities can no longer be used.")
        .def_property_readonly("closed", [](const Drawing& d) { return !d.isOpen(); })
        .def_property_readonly("file_name", &Drawing::fileName, "The file the drawing was opened from, if any.")
        .def_property_readonly("units", &Drawing::units, "'imperial' or 'metric' (USERR1 above 1).")
        .def("__enter__", [](Drawing& d) -> Drawing& { return d; }, py::return_value_policy::reference)
        .def("__exit__", [](Drawing& d, const py::object&, const py::object&, const py::object&) { d.close(); })
        .def("entities", &Drawing::entities, py::arg("pipes_only") = false, py::arg("erased") = false,
             "The entities of model space in drawing order (Pipe for pipes).")
        .def("pipes", [](Drawing& d) { return d.entities(true, false); }, "The pipes of model space.")
        .def("__iter__", [](Drawing& d) { return py::iter(d.entities(false, false)); })
        .def("__len__", [](Drawing& d) { return py::len(d.entities(false, false)); })
        .def("get", &Drawing::lookup, py::arg("handle"), "The entity of this handle, or None.")
        .def("__getitem__",
             [](Drawing& d, const std::string& handle) {
                 // Same lookup as get, but a missing handle raises KeyError instead of returning
                 // None.
                 py::object e = d.lookup(handle);
                 if (e.is_none())
                     throw py::key_error(handle);
                 return e;
             })
        .def("add_pipe",
             [](Drawing& d, const py::object& start, const py::object& end, double diameter, const py::object& kind) {
                 // The points and diameter are converted and checked before Drawing::addPipe is
                 // called, and the kind goes through kindFromPython. The default 2 is the number
                 // "line" maps to.
                 return d.addPipe(pointFromPython(start, "start"), pointFromPython(end, "end"), finite(diameter, "diameter"),
                                  kindFromPython(kind));
             },
             py::arg("start"), py::arg("end"), py::arg("diameter"), py::arg("kind") = 2,
             "A new pipe set up from two points, a size and a kind ('main', 'line' or a number), as the "
             "script's `pipe` command makes it. A diameter above 30 is refused with eInvalidInput.")
        .def("add_layer",
             [](Drawing& d, const std::string& name, std::optional<int> color, std::optional<bool> off,
                std::optional<bool> plot) {
                 d.addLayer(name, color, off, plot);
             },
             py::arg("name"), py::arg("color") = py::none(), py::arg("off") = py::none(), py::arg("plot") = py::none(),
             "Makes the layer, or changes it: colour 1 to 255, off, plottable.")
        .def("add_linetype", &Drawing::addLinetype, py::arg("name"), py::arg("dashes"),
             "A linetype: positive lengths are dashes, negative ones gaps.")
        .def("undo", &Drawing::undo, py::arg("count") = 1, "Takes back the last operations, one each.")
        .def("listing", &Drawing::listing, "The listing of every entity, as `cadhost list` prints it.")
        .def("schedule", &Drawing::schedule,
             "The pipe schedule, as `cadhost schedule --format json` gives it: {'units': 'in' or 'mm', "
             "'pipes': one dict per pipe, 'totals': one dict per kind and size}.")
        .def("variable", &Drawing::variable, py::arg("name"), "USERR1, USERR2, LUNITS or LUPREC.")
        .def("set_variable", &Drawing::setVariable, py::arg("name"), py::arg("value"))
        .def_property("settings", &Drawing::settings, &Drawing::setSettings,
                      "The drawing's pipe settings entry, its values as texts in the order the module reads "
                      "them; setting it stores the entry and has the module read it again.")
        .def("regen", &Drawing::regen, py::arg("view") = "plan",
             "Draws every entity along the view, as a screen would; grips follow the last view drawn.")
        .def("render",
             [](Drawing& d, const std::optional<std::string>& path, const std::string& view, int width, int height) {
                 // Passing None for the path becomes the empty path, which makes Drawing::render
                 // return PNG bytes.
                 return d.render(path.value_or(""), view, width, height);
             },
             py::arg("path") = py::none(), py::arg("view") = "plan", py::arg("width") = 1600, py::arg("height") = 1200,
             "Draws model space along the view (plan, front, side, iso or 'x,y,z'): to a PNG, SVG or PDF file "
             "by its ending, or, without a path, returns PNG bytes.")
        .def("_repr_png_", [](Drawing& d) { return d.render("", "plan", 800, 600); });
}
}  // namespace

// The pipe module is loaded before anything is bound. If it fails, importing cadhost raises
// ImportError with the loader's message, and no class is registered. The host error type is
// registered before the classes that raise it.
PYBIND11_MODULE(cadhost, m)
{
    m.doc() = "Drawings and sprinkler pipes from Python, through the headless host and the pipe module.";
    std::string error;
    if (!loadPipeModule(&error))
        throw py::import_error(error);
    registerHostError(m);
    bindEntities(m);
    bindDrawing(m);
    m.def("new", &Drawing::create, py::arg("units") = "imperial",
          "A new drawing; 'metric' sets USERR1 to 25.4 so sizes and lengths read in millimetres.");
    m.def("open", &Drawing::open, py::arg("path"), "Opens a .cadb or .dxf drawing.");
    m.def("audit",
          [](const std::string& path) {
              AuditReport report;
              {
                  HostWork work;
                  report = cadhostAuditDrawing(path);
              }
              return auditToPython(report);
          },
          py::arg("path"), "Checks a drawing file without changing it; the findings and counts as a dict.");
}
