/*
 * Implements cadhost.Drawing on top of a shared DrawingCore. Each method reaches the database
 * through m_core->db() and reads or opens objects with ScopedOpen. Changes go through
 * m_core->command as a lambda that returns an ErrorStatus. Short host calls sit in HostCall
 * scopes; opening, saving, regenerating and rendering sit in HostWork scopes. Failures become
 * HostError, or Python key and value errors. The pipe settings are stored as extended-data strings
 * on a dictionary held in the named-object dictionary.
 */
#include "python/drawing.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/drawing_io.h"
#include "app/pipe_schedule.h"
#include "app/schedule_formats.h"
#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/gi/counting_sink.h"
#include "host/gi/regen.h"
#include "host/gi/renderer.h"
#include "host/ut/command_line.h"
#include "host/ut/resbuf.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"
#include "python/entity_ref.h"
#include "python/host_access.h"
#include "settings/pipe_display_settings.h"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace {
// The drawing's pipe settings entry: a dictionary whose extended data the module reads.
constexpr const wchar_t* kSettingsEntry = L"ZiruzUvodDictionary";
// The application name under which the settings strings are stored as extended data on the
// settings entry; settings() reads it and setSettings() writes it.
constexpr const wchar_t* kSettingsApp = L"ZIRUZUVOD";
// USERR1 value for a metric drawing; units() reports metric for any USERR1 above 1, so 25.4 reads
// as metric and the default reads as imperial.
constexpr double kMetricFactor = 25.4;

// Returns the opened object, or throws HostError with the open's own status and the given text, so
// callers can chain straight onto the pointer.
template <class T>
T* opened(ScopedOpen<T>& open, const std::string& what)
{
    if (!open)
        throw HostError(open.status(), what);
    return open.get();
}

std::string upper(std::string name)
{
    // Each char goes through unsigned char before std::toupper, because passing a negative char to
    // it is undefined.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// A folder of our own for a picture on its way to bytes, removed on every path.
class ScratchFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in the buffer in place, so pattern holds the real
    // folder path afterwards; on failure nothing was made and the constructor throws.
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "cadhost-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw HostError(Acad::eFileAccessError, "no scratch folder for the picture");
        m_path = pattern;
    }
    // remove_all takes an error_code, so a folder that cannot be removed never makes the
    // destructor throw.
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};
}  // namespace

Drawing Drawing::create(const std::string& units)
{
    // Any other text is refused before the host is touched, so a bad units value makes no
    // database.
    if (units != "imperial" && units != "metric")
        throw py::value_error("units are \"imperial\" or \"metric\"");
    HostCall host;
    auto core = std::make_shared<DrawingCore>(std::make_unique<AcDbDatabase>());
    // Only metric changes the new database; an imperial drawing keeps the USERR1 the new database
    // starts with.
    if (units == "metric")
        check(core->db()->setUserr1(kMetricFactor), "cannot make the drawing metric");
    return Drawing(core);
}

Drawing Drawing::open(const std::string& path)
{
    // status starts as eOk and is filled in by openDrawing; a null db with the message and status
    // it left becomes the HostError.
    std::unique_ptr<AcDbDatabase> db;
    std::string error;
    Acad::ErrorStatus status = Acad::eOk;
    {
        HostWork work;
        db = openDrawing(path, &error, &status);
    }
    if (!db)
        throw HostError(status, error);
    // Wrapping the database in a DrawingCore happens in a HostCall scope, after the HostWork scope
    // for reading the file has ended.
    HostCall host;
    return Drawing(std::make_shared<DrawingCore>(std::move(db)));
}

void Drawing::save(const std::string& path)
{
    std::string error;
    Acad::ErrorStatus status = Acad::eOk;
    {
        HostWork work;
        // Only the status decides failure here: any status other than eOk raises HostError with
        // the text saveDrawing wrote.
        saveDrawing(m_core->db(), path, &error, nullptr, &status);
    }
    if (status != Acad::eOk)
        throw HostError(status, error);
}

std::string Drawing::fileName()
{
    HostCall host;
    return cadhostToUtf8(m_core->db()->fileName());
}

std::string Drawing::units()
{
    HostCall host;
    return m_core->db()->userr1() > 1.0 ? "metric" : "imperial";
}

// Model-space ids are copied out and the space is closed before any entity is wrapped, so the
// space is not held open while each id becomes a Python object. With pipesOnly, an entity is kept
// only when entityToPython gave a PipeRef.
py::list Drawing::entities(bool pipesOnly, bool withErased)
{
    HostCall host;
    ScopedOpen<AcDbBlockTableRecord> space(m_core->db()->modelSpaceId(), AcDb::kForRead);
    std::vector<AcDbObjectId> ids = opened(space, "model space cannot be opened")->entityIds();
    space.close();
    py::list out;
    for (const AcDbObjectId& id : ids) {
        // Erased entities are skipped unless withErased is set.
        if (id.isErased() && !withErased)
            continue;
        py::object entity = entityToPython(m_core, id);
        if (!pipesOnly || py::isinstance<PipeRef>(entity))
            out.append(entity);
    }
    return out;
}

py::object Drawing::lookup(const std::string& handle)
{
    HostCall host;
    AcDbObjectId id;
    // The handle text is converted to wide text for AcDbHandle. The status of the lookup is not
    // checked: whether the handle is unknown or the entity cannot be opened, the caller gets None
    // rather than an error.
    m_core->db()->getAcDbObjectId(id, false, AcDbHandle(cadhostFromUtf8(handle).c_str()));
    ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead, true);
    if (!entity)
        return py::none();
    // Only a successful open is needed; the entity is closed again before it is wrapped.
    entity.close();
    return entityToPython(m_core, id);
}

py::object Drawing::addPipe(const AcGePoint3d& start, const AcGePoint3d& end, double diameter, int kind)
{
    HostCall host;
    AcDbObjectId id;
    // The pipe is owned by the unique_ptr until appendAcDbEntity succeeds. Any earlier failure
    // returns its status and the pipe is deleted. After success, ownership passes to the database
    // and the pipe is closed, and that close status becomes the command's result.
    m_core->command("the pipe cannot be set up", [&](AcDbDatabase* db) {
        auto pipe = std::make_unique<ziruzUvod>();
        // kind is cast straight to Line_MainE, so a number from Python reaches pipe->set
        // unchecked; set's status decides whether the pipe is made.
        if (Acad::ErrorStatus es = pipe->set(start, end, diameter, static_cast<Line_MainE>(kind), L""); es != Acad::eOk)
            return es;
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        if (!space)
            return space.status();
        if (Acad::ErrorStatus es = space->appendAcDbEntity(id, pipe.get()); es != Acad::eOk)
            return es;
        return pipe.release()->close();
    });
    return py::cast(PipeRef(m_core, id));
}

void Drawing::addLayer(const std::string& name, std::optional<int> color, std::optional<bool> off,
                       std::optional<bool> plot)
{
    // The colour range is checked before any host work, so colour 0 or 256 raises without touching
    // the layer table.
    if (color && (*color < 1 || *color > 255))
        throw HostError(Acad::eInvalidColorIndex, "a layer colour is 1 to 255");
    HostCall host;
    std::wstring wide = cadhostFromUtf8(name);
    m_core->command("layer " + name + " cannot be made", [&](AcDbDatabase* db) {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        if (!table)
            return table.status();
        AcDbObjectId id;
        // A missing layer is made first. An existing one is reused, so calling this again only
        // changes the given colour, off and plot settings.
        if (table->getAt(wide.c_str(), id) != Acad::eOk) {
            auto record = std::make_unique<AcDbLayerTableRecord>();
            record->setName(wide.c_str());
            if (Acad::ErrorStatus es = table->add(id, record.get()); es != Acad::eOk)
                return es;
            record.release()->close();
        }
        // The table is closed before the record is opened for write.
        table.close();
        ScopedOpen<AcDbLayerTableRecord> record(id, AcDb::kForWrite);
        if (!record)
            return record.status();
        if (color)
            record->setColor(AcCmColor::fromIndex(static_cast<uint16_t>(*color)));
        if (off)
            record->setIsOff(*off);
        // Only setIsPlottable's status is returned; the colour and off settings are applied
        // without their status being checked.
        if (plot)
            return record->setIsPlottable(*plot);
        return Acad::eOk;
    });
}

void Drawing::addLinetype(const std::string& name, const std::vector<double>& dashes)
{
    HostCall host;
    m_core->command("linetype " + name + " cannot be added", [&](AcDbDatabase* db) {
        ScopedOpen<AcDbLinetypeTable> table(db->linetypeTableId(), AcDb::kForWrite);
        if (!table)
            return table.status();
        auto record = std::make_unique<AcDbLinetypeTableRecord>();
        record->setName(cadhostFromUtf8(name).c_str());
        record->setDashes(dashes);
        // The new record is added whatever the name is. If table->add fails, the unique_ptr still
        // owns the record and deletes it.
        if (Acad::ErrorStatus es = table->add(record.get()); es != Acad::eOk)
            return es;
        return record.release()->close();
    });
}

void Drawing::undo(int count)
{
    HostCall host;
    AcDbDatabase* db = m_core->db();
    // Each step must succeed: a count of 3 with two steps left undoes two, then raises. A count of
    // 0 or less does nothing.
    for (int i = 0; i < count; ++i)
        check(db->undo(), "nothing more to undo");
}

std::string Drawing::listing()
{
    HostCall host;
    ScopedOpen<AcDbBlockTableRecord> space(m_core->db()->modelSpaceId(), AcDb::kForRead);
    CommandLineCapture capture;
    // Every live entity's list() output is gathered by the CommandLineCapture. An entity that will
    // not open raises with its handle in the message, and no partial listing is returned.
    for (const AcDbObjectId& id : opened(space, "model space cannot be opened")->entityIds()) {
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        opened(entity, "entity " + cadhostToUtf8(id.handle().text()) + " cannot be listed")->list();
    }
    return cadhostToUtf8(capture.take());
}

pybind11::object Drawing::schedule()
{
    std::string json;
    {
        // The schedule is built and turned into JSON in a HostCall scope; the JSON is parsed into
        // Python data after that scope ends.
        HostCall host;
        json = scheduleJson(makeSchedule(m_core->db()));
    }
    // The program's own JSON, read by Python's json module: one description of the schedule's
    // keys serves both.
    return pybind11::module_::import("json").attr("loads")(json);
}

double Drawing::variable(const std::string& name)
{
    HostCall host;
    AcDbDatabase* db = m_core->db();
    // Names ignore case, so "userr1" reads USERR1; an unknown name raises KeyError under the name
    // as given.
    std::string n = upper(name);
    if (n == "USERR1")
        return db->userr1();
    if (n == "USERR2")
        return db->userr2();
    if (n == "LUNITS")
        return db->lunits();
    if (n == "LUPREC")
        return db->luprec();
    throw py::key_error(name);
}

void Drawing::setVariable(const std::string& name, double value)
{
    HostCall host;
    AcDbDatabase* db = m_core->db();
    std::string n = upper(name);
    // The finiteness test comes before the name test, so a NaN value for an unknown name raises
    // ValueError, not KeyError.
    if (!std::isfinite(value))
        throw py::value_error(n + " must be finite");
    // LUNITS and LUPREC take a 16-bit whole number: 4.0 becomes 4, while 4.5 or 40000 raises with
    // eInvalidInput.
    auto whole = [&]() {
        if (value < INT16_MIN || value > INT16_MAX || value != std::trunc(value))
            throw HostError(Acad::eInvalidInput, n + " is a whole number from -32768 to 32767");
        return static_cast<int16_t>(value);
    };
    Acad::ErrorStatus es;
    if (n == "USERR1")
        es = db->setUserr1(value);
    else if (n == "USERR2")
        es = db->setUserr2(value);
    else if (n == "LUNITS")
        es = db->setLunits(whole());
    else if (n == "LUPREC")
        es = db->setLuprec(whole());
    else
        throw py::key_error(name);
    check(es, "bad value for " + n);
}

std::vector<std::string> Drawing::settings()
{
    HostCall host;
    std::vector<std::string> values;
    ScopedOpen<AcDbDictionary> nod(m_core->db()->namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObjectId id;
    // A drawing without the settings entry gives an empty list, not an error.
    if (!opened(nod, "the named-object dictionary cannot be opened")->has(kSettingsEntry) ||
        nod->getAt(kSettingsEntry, id) != Acad::eOk)
        return values;
    ScopedOpen<AcDbObject> entry(id, AcDb::kForRead);
    resbuf* chain = opened(entry, "the settings entry cannot be opened")->xData(kSettingsApp);
    // Only strings of group 1000 are kept, in chain order; the 1001 group that names the
    // application is passed over.
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        if (rb->restype == 1000)
            values.push_back(cadhostToUtf8(rb->resval.rstring));
    acutRelRb(chain);
    return values;
}

void Drawing::setSettings(const std::vector<std::string>& values)
{
    HostCall host;
    m_core->command("the settings cannot be stored", [&](AcDbDatabase* db) {
        ScopedOpen<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForWrite);
        if (!nod)
            return nod.status();
        AcDbObjectId id;
        // The entry dictionary is made the first time settings are stored, and reused after that.
        if (nod->getAt(kSettingsEntry, id) != Acad::eOk) {
            auto entry = std::make_unique<AcDbDictionary>();
            if (Acad::ErrorStatus es = nod->setAt(kSettingsEntry, entry.get(), id); es != Acad::eOk)
                return es;
            entry.release()->close();
        }
        nod.close();
        ScopedOpen<AcDbObject> entry(id, AcDb::kForWrite);
        if (!entry)
            return entry.status();
        // The chain is the 1001 application name followed by one 1000 string per value, in the
        // given order. setXData replaces the entry's data for the application, and the chain is
        // freed here whether or not it succeeded.
        resbuf* chain = cadhostRbString(1001, kSettingsApp);
        resbuf* tail = chain;
        for (const std::string& value : values)
            tail = tail->rbnext = cadhostRbString(1000, cadhostFromUtf8(value).c_str());
        Acad::ErrorStatus es = entry->setXData(chain);
        acutRelRb(chain);
        return es;
    });
    // The module reads the entry again on its next look.
    resetWpipesDictionaryMemory();
}

namespace {
// Any view text that cadhostParseView does not accept raises HostError with eInvalidInput, before
// any drawing starts.
ViewSpec viewFromText(const std::string& view)
{
    ViewSpec spec;
    if (!cadhostParseView(view, spec))
        throw HostError(Acad::eInvalidInput, "unknown view \"" + view + "\" (plan, front, side, iso or x,y,z)");
    return spec;
}
}  // namespace

void Drawing::regen(const std::string& view)
{
    ViewSpec spec = viewFromText(view);
    Acad::ErrorStatus es;
    {
        HostWork work;
        CountingSink sink;
        // The regeneration goes into a CountingSink that only lives for this scope; only the
        // returned status is kept.
        es = cadhostRegen(m_core->db(), {spec}, sink);
    }
    check(es, "regeneration failed");
}

py::object Drawing::render(const std::string& path, const std::string& view, int width, int height)
{
    RenderOptions options;
    options.view = viewFromText(view);
    options.width = width;
    options.height = height;
    std::string error;
    // With a path, the picture goes straight to that file, which picks its format by the file's
    // ending, and None is returned.
    if (!path.empty()) {
        Acad::ErrorStatus es;
        {
            HostWork work;
            es = cadhostRender(m_core->db(), options, path, &error);
        }
        if (es != Acad::eOk)
            throw HostError(es, error);
        return py::none();
    }
    std::string bytes;
    Acad::ErrorStatus es;
    {
        HostWork work;
        // Without a path, the PNG is rendered into a private scratch folder and read back as
        // bytes. The folder is removed when this block ends, before any error is raised.
        ScratchFolder scratch;
        fs::path picture = scratch.path() / "picture.png";
        es = cadhostRender(m_core->db(), options, picture.string(), &error);
        if (es == Acad::eOk) {
            std::ifstream in(picture, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (es != Acad::eOk)
        throw HostError(es, error);
    return py::bytes(bytes);
}
