/*
 * Saves an AcDbDatabase to the .cadb drawing format and loads it back. Writing orders the live
 * objects with objectsInFileOrder, gives each a class index through ClassTable, then emits a
 * header, the class table, the kept DXF bytes, one RecordWriter record per object and an end tag
 * with the object count, each section followed by its own CRC32. The bytes go into one buffer or,
 * for files, to a flush callback in pieces. Reading has cadb::scan split the bytes into a Layout,
 * and DrawingLoader turns that into a database: stubs first, then objects or proxies, block lists,
 * roots, table checks and header variables.
 */
#include "host/filer/drawing_file.h"

#include <cstring>
#include <span>
#include <unordered_map>

#include "host/db/read_access.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/db/proxy_object.h"
#include "host/db/stub.h"
#include "host/db/text_style_table.h"
#include "host/filer/custom_entity_graphics.h"
#include "host/filer/drawing_file_format.h"
#include "host/filer/drawing_proxies.h"
#include "host/filer/mapped_file.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/filer/safe_file.h"
#include "host/gi/proxy_graphics_tables.h"
#include "host/rx/rx_class.h"
#include "host/ut/crc32.h"
#include "host/ut/wide_format.h"

using cadb::handleText;

namespace {

// A null error means the caller wants no text; the status alone reports the failure.
void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// Appends the value's raw bytes in host byte order; memcpy makes the unaligned position in the
// buffer harmless.
template <class T>
void put(std::vector<uint8_t>& out, T value)
{
    size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// Closes a section: the CRC32 covers every byte from the given offset to the current end, so the
// header's CRC, taken from offset 0, covers the magic through the root handles.
void putCrc(std::vector<uint8_t>& out, size_t from)
{
    put(out, cadhostCrc32(out.data() + from, out.size() - from));
}

// An object whose class answers null is shown as "?" in messages.
std::string classText(const AcDbObject* object)
{
    const AcRxClass* cls = object->isA();
    return cls ? cadhostToUtf8(cls->name()) : std::string("?");
}


// What the writer needs to know of an object's class, worked out once per class.
struct ClassFacts {
    bool proxy = false;          // its objects are proxies, each naming its original class
    bool storesGraphics = false;  // its entities carry their save-as graphics
    uint32_t index = 0;          // its entry in the class table (not for proxies)
};

// The class table being built: one entry per class name, in first-use order.
class ClassTable {
public:
    // Facts are worked out once per class; the last class is cached so a run of objects of one
    // class does no map lookup. Entries are made in first-use order, so class indices follow the
    // order objects are first asked about.
    const ClassFacts& factsOf(const AcRxClass* cls)
    {
        if (cls == m_lastClass)
            return *m_lastFacts;
        auto [it, added] = m_byClass.try_emplace(cls);
        if (added) {
            ClassFacts& facts = it->second;
            // A proxy class gets no entry of its own: each proxy object names its original class,
            // so its index is looked up per object in indexOf.
            facts.proxy = cls->isDerivedFrom(AcDbProxyEntity::desc()) || cls->isDerivedFrom(AcDbProxyObject::desc());
            facts.storesGraphics = cadhostClassStoresSaveAsGraphics(cls);
            if (!facts.proxy)
                facts.index = indexOfRecord(recordOf(cls));
        }
        m_lastClass = cls;
        m_lastFacts = &it->second;
        return it->second;
    }

    // Gives the class-table index to write in an object's record: the class's own entry for a
    // loaded class, the entry of the proxy's original class record for a proxy.
    uint32_t indexOf(const AcDbObject* object)
    {
        const ClassFacts& facts = factsOf(object->isA());
        if (!facts.proxy)
            return facts.index;
        // Taking the stored record lets a proxy keep its original class on the next save, and it
        // shares an entry with that class when the class is loaded.
        const AcDbProxyData* proxy = cadhostProxyDataOf(object);
        return indexOfRecord(proxy->classRecord);
    }

    const std::vector<AcDbProxyClassRecord>& entries() const { return m_entries; }

private:
    // The parent name comes from the loaded parent class where there is one, otherwise from the
    // name the class keeps.
    static AcDbProxyClassRecord recordOf(const AcRxClass* cls)
    {
        AcDbProxyClassRecord record;
        record.className = cls->name();
        record.dxfName = cls->dxfName();
        record.parentName = cls->myParent() ? cls->myParent()->name() : cls->parentName();
        record.appName = cls->appName();
        record.proxyFlags = static_cast<uint32_t>(cls->proxyFlags());
        record.dwgVersion = cls->dwgVersion();
        record.maintenanceVersion = cls->maintenanceVersion();
        record.isEntity = cls->isDerivedFrom(AcDbEntity::desc());
        return record;
    }

    // The first record seen for a key is kept; later records of the same key only get its index. A
    // DXF-only record with dxfName FOO is keyed "\x01FOO", so it never merges with a class named
    // FOO.
    uint32_t indexOfRecord(const AcDbProxyClassRecord& record)
    {
        // A proxy's class and a loaded class of the same name share one entry. A record from
        // DXF may know only the DXF name.
        std::wstring key = record.className.empty() ? L"\x01" + record.dxfName : record.className;
        // The new index is the entry count before the push: the first class gets 0, the second 1.
        auto [it, added] = m_byName.emplace(key, static_cast<uint32_t>(m_entries.size()));
        if (added)
            m_entries.push_back(record);
        return it->second;
    }

    // Node-based: the facts keep their place while more classes come in.
    std::unordered_map<const AcRxClass*, ClassFacts> m_byClass;
    std::unordered_map<std::wstring, uint32_t> m_byName;
    std::vector<AcDbProxyClassRecord> m_entries;
    const AcRxClass* m_lastClass = nullptr;
    const ClassFacts* m_lastFacts = nullptr;
};

// Whether objects are of a class, asked of long runs of objects of one class: the answer is
// worked out again only when the class changes.
class KindTest {
public:
    explicit KindTest(const AcRxClass* of) : m_of(of) {}
    // The cache starts with a null class and false, so an object whose class is null answers false
    // without a class test.
    bool operator()(const AcDbObject* object)
    {
        const AcRxClass* cls = object->isA();
        if (cls != m_lastClass) {
            m_lastClass = cls;
            m_lastAnswer = cls && cls->isDerivedFrom(m_of);
        }
        return m_lastAnswer;
    }

private:
    const AcRxClass* m_of;
    const AcRxClass* m_lastClass = nullptr;
    bool m_lastAnswer = false;
};

// The objects to save, in file order: every live object in the order the database holds them,
// except that entities of a block come after the rest in the block's own order, so that reading
// rebuilds each block's entity list exactly.
std::vector<AcDbObject*> objectsInFileOrder(AcDbDatabase* db)
{
    // Three testers, each with its own one-class cache: isBlock and isOwnerBlock ask the same
    // question of different objects (the object and its owner), and one shared cache would be
    // refilled at every step.
    KindTest isEntity(AcDbEntity::desc());
    KindTest isBlock(AcDbBlockTableRecord::desc());
    KindTest isOwnerBlock(AcDbBlockTableRecord::desc());
    std::vector<AcDbObject*> order;
    std::vector<AcDbBlockTableRecord*> blocks;
    // Order is filled twice at most, never above the database's object count.
    order.reserve(db->objectCount());
    size_t blockEntities = 0;
    // First pass: collects every block and counts the entities owned by a block; all other live
    // objects go straight into the order.
    db->forEachStub([&](const AcDbStub& s) {
        if (!s.object || s.erased)
            return;
        if (isBlock(s.object))
            blocks.push_back(static_cast<AcDbBlockTableRecord*>(s.object));
        // Only entities are placed by owner; a non-entity owned by a block stays in database
        // order.
        AcDbStub* owner = isEntity(s.object) ? s.object->ownerId().stub() : nullptr;
        if (owner && owner->object && isOwnerBlock(owner->object))
            ++blockEntities;
        else
            order.push_back(s.object);
    });
    // Second pass: appends each block's entity list in its own order, skipping entries that are
    // erased, gone or owned by another block.
    size_t listed = 0;
    for (AcDbBlockTableRecord* block : blocks) {
        AcDbObjectId blockId = block->objectId();
        for (const AcDbObjectId& id : block->entityIds()) {
            AcDbStub* s = id.stub();
            if (s && s->object && !s->erased && s->object->ownerId() == blockId) {
                order.push_back(s->object);
                ++listed;
            }
        }
    }
    // The list built this way is used when the listed count matches the block-owned count of the
    // first pass.
    if (listed == blockEntities)
        return order;
    // The lists and the owners disagree (an entity listed twice, or owned but not listed):
    // plain database order loses nothing.
    order.clear();
    // Fallback: every live object once, in database order.
    db->forEachStub([&](const AcDbStub& s) {
        if (s.object && !s.erased)
            order.push_back(s.object);
    });
    return order;
}

void putText(MemoryDwgFiler& filer, const std::wstring& text) { filer.writeString(text.c_str()); }

// Names an object in messages by handle and class.
std::string objectText(const AcDbObject* object)
{
    return "object " + handleText(object->getDbHandle().value()) + " (" + classText(object) + ")";
}

// Writes one record per object after the header and the class table.
class RecordWriter {
public:
    // One filer serves every record and is cleared for each; the graphics tables are built once
    // for the drawing.
    RecordWriter(AcDbDatabase* db, std::vector<uint8_t>& out)
        : m_out(out), m_filer(AcDb::kFileFiler, db), m_graphicsTables(ProxyGraphicsTables::of(db))
    {
    }

    // Appends a record: tag, class index, handle, owner handle, flags and data size, then the
    // filed data, then a size and the graphics when the graphics flag is set, then a CRC32 of all
    // of these. On failure nothing is appended and error names the object.
    Acad::ErrorStatus write(AcDbObject* object, uint32_t classIndex, const ClassFacts& facts, std::string* error)
    {
        // Clearing keeps the filer's bytes to this object alone.
        m_filer.clear();
        Acad::ErrorStatus es;
        std::vector<uint8_t> drawn;
        {
            ReadAccess access(object);
            es = object->dwgOutFields(&m_filer);
            // A custom entity carries its save-as graphics, which it shows as a proxy where its
            // class is not loaded.
            if (es == Acad::eOk && facts.storesGraphics)
                drawn = cadhostDrawSaveAsGraphics(static_cast<AcDbEntity*>(object), m_graphicsTables);
        }
        // dwgOutFields may answer eOk while the filer has recorded a failure, so both are checked.
        if (es == Acad::eOk)
            es = m_filer.filerStatus();
        if (es != Acad::eOk) {
            setError(error, objectText(object) + ": writing its fields answered " + Acad::statusName(es));
            return es;
        }
        std::span<const uint8_t> data = m_filer.bytes();
        // The size field is 32 bits; data above half its range are refused with eOutOfMemory.
        if (data.size() > UINT32_MAX / 2) {
            setError(error, objectText(object) + ": its data are too large for a record");
            return Acad::eOutOfMemory;
        }
        // A proxy writes back the graphics it was loaded with; a loaded custom entity writes what
        // it just drew; other objects write none.
        const AcDbProxyData* proxy = facts.proxy ? cadhostProxyDataOf(object) : nullptr;
        const AcDbProxyEntity* proxyEntity = facts.proxy ? AcDbProxyEntity::cast(object) : nullptr;
        std::span<const uint8_t> graphics = proxyEntity ? std::span<const uint8_t>(proxyEntity->graphicsData()) : drawn;
        uint8_t flags = 0;
        // The DXF flag makes the reader revive the proxy from DXF groups instead of reading filed
        // data.
        if (proxy && proxy->format == AcDbProxyData::Format::kDxf)
            flags |= cadb::kFlagDxfData;
        if (!graphics.empty())
            flags |= cadb::kFlagGraphics;

        uint8_t prefix[cadb::kRecordPrefixSize];
        uint8_t* p = prefix;
        *p++ = cadb::kRecordTag;
        p = store<uint32_t>(p, classIndex);
        p = store<uint64_t>(p, object->getDbHandle().value());
        p = store<uint64_t>(p, object->ownerId().handle().value());
        *p++ = flags;
        store<uint32_t>(p, static_cast<uint32_t>(data.size()));
        // The record's start, so its CRC covers the prefix, data and graphics.
        const size_t from = m_out.size();
        append(prefix);
        append(data);
        if (flags & cadb::kFlagGraphics) {
            uint8_t size[4];
            store<uint32_t>(size, static_cast<uint32_t>(graphics.size()));
            append(size);
            append(graphics);
        }
        uint8_t crc[4];
        store<uint32_t>(crc, cadhostCrc32(m_out.data() + from, m_out.size() - from));
        append(crc);
        return Acad::eOk;
    }

private:
    // Writes the value at p without alignment and returns the position after it.
    template <class T>
    static uint8_t* store(uint8_t* p, T value)
    {
        std::memcpy(p, &value, sizeof value);
        return p + sizeof value;
    }

    void append(std::span<const uint8_t> bytes) { m_out.insert(m_out.end(), bytes.begin(), bytes.end()); }

    std::vector<uint8_t>& m_out;
    MemoryDwgFiler m_filer;
    const ProxyGraphicsTables m_graphicsTables;
};

}  // namespace

// Only the magic is compared; a true answer does not mean the rest will scan.
bool cadhostLooksLikeDrawingFile(const uint8_t* data, size_t size)
{
    return size >= sizeof cadb::kMagic && std::memcmp(data, cadb::kMagic, sizeof cadb::kMagic) == 0;
}

namespace {

// Pieces of this size go to the file as they fill, from a buffer that stays in the cache instead
// of a copy of the whole drawing.
constexpr size_t kFlushAt = 512 * 1024;

// Writes the drawing into out, or in pieces through flush when it is given.
Acad::ErrorStatus writeDrawing(AcDbDatabase* db, std::vector<uint8_t>& out, const TakePiece* flush,
                               std::string* error)
{
    // In flush mode out is only the pending piece; otherwise it ends holding the whole drawing,
    // and it is left empty on any error.
    out.clear();
    if (!db) {
        setError(error, "no drawing to save");
        return Acad::eNoDatabase;
    }
    // Every class index is found before anything is written, because the class table, which must
    // be complete, comes before the records.
    std::vector<AcDbObject*> objects = objectsInFileOrder(db);
    ClassTable classes;
    std::vector<uint32_t> classIndex(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        classIndex[i] = classes.indexOf(objects[i]);

    // Header.
    out.reserve(flush ? kFlushAt + kFlushAt / 4 : objects.size() * 256 + 4096);
    // Header: magic, format version, a fixed 32-bit value, handle seed, USERR1, USERR2, LUNITS,
    // LUPREC and the handles of the five root objects, then its CRC.
    out.insert(out.end(), std::begin(cadb::kMagic), std::end(cadb::kMagic));
    put<uint32_t>(out, cadb::kFormatVersion);
    put<uint32_t>(out, 68);
    put<uint64_t>(out, db->handseed().value());
    put<double>(out, db->userr1());
    put<double>(out, db->userr2());
    put<int16_t>(out, db->lunits());
    put<int16_t>(out, db->luprec());
    for (AcDbObjectId root : {db->blockTableId(), db->layerTableId(), db->linetypeTableId(), db->textStyleTableId(),
                              db->namedObjectsDictionaryId()})
        put<uint64_t>(out, root.handle().value());
    putCrc(out, 0);

    // Class table.
    {
        // Class table: a count, then per entry four strings and the flags, versions and entity
        // flag; the entry's position is the index the records use.
        MemoryDwgFiler filer(AcDb::kFileFiler, db);
        filer.writeUInt32(static_cast<uint32_t>(classes.entries().size()));
        for (const AcDbProxyClassRecord& c : classes.entries()) {
            putText(filer, c.className);
            putText(filer, c.dxfName);
            putText(filer, c.parentName);
            putText(filer, c.appName);
            filer.writeUInt32(c.proxyFlags);
            filer.writeInt32(c.dwgVersion);
            filer.writeInt32(c.maintenanceVersion);
            filer.writeInt8(c.isEntity ? 1 : 0);
        }
        size_t from = out.size();
        out.insert(out.end(), filer.bytes().begin(), filer.bytes().end());
        putCrc(out, from);
    }

    // What the drawing kept from a DXF document.
    {
        // Kept DXF section: a 32-bit length, the bytes and a CRC; a drawing that kept nothing
        // writes a length of 0.
        std::vector<uint8_t> kept = db->cadhostKeptDxf().fileBytes();
        size_t from = out.size();
        put<uint32_t>(out, static_cast<uint32_t>(kept.size()));
        out.insert(out.end(), kept.begin(), kept.end());
        putCrc(out, from);
    }

    // One record per object.
    RecordWriter records(db, out);
    const size_t recordsFrom = out.size();
    // After 64 records the buffer is reserved at their average size for all objects plus an
    // eighth: 64 records of 12800 bytes give 200 a record, and 10000 objects reserve 200 × 10000 ×
    // 9/8 = 2,250,000 bytes past the records' start, plus 4096.
    for (size_t i = 0; i < objects.size(); ++i) {
        // factsOf hits its one-class cache in runs of objects of one class.
        Acad::ErrorStatus es = records.write(objects[i], classIndex[i], classes.factsOf(objects[i]->isA()), error);
        if (es != Acad::eOk) {
            out.clear();
            return es;
        }
        // A piece goes out once it reaches kFlushAt; clear keeps the capacity, so one buffer of
        // that size is reused for every piece.
        if (flush && out.size() >= kFlushAt) {
            es = (*flush)(out.data(), out.size());
            out.clear();
            if (es != Acad::eOk)
                return es;
        }
        // Room for the rest at the size records have had so far, so that the buffer is not
        // copied as it grows.
        if (!flush && i == 63)
            out.reserve(recordsFrom + (out.size() - recordsFrom) / 64 * objects.size() * 9 / 8 + 4096);
    }

    // End section: tag and object count with a CRC, flushed as the last piece in flush mode
    // whatever its size.
    size_t from = out.size();
    out.push_back(cadb::kEndTag);
    put<uint64_t>(out, objects.size());
    putCrc(out, from);
    if (flush) {
        Acad::ErrorStatus es = (*flush)(out.data(), out.size());
        out.clear();
        return es;
    }
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus cadhostSaveDrawingToMemory(AcDbDatabase* db, std::vector<uint8_t>& out, std::string* error)
{
    return writeDrawing(db, out, nullptr, error);
}

// The lambda fills its own piece buffer and hands pieces to take as writeDrawing fills them; its
// failure text goes into cause.
Acad::ErrorStatus cadhostSaveDrawing(AcDbDatabase* db, const std::string& path, std::string* error, bool sync)
{
    return cadhostReplaceFileInPieces(path, sync, error, [db](const TakePiece& take, std::string& cause) {
        std::vector<uint8_t> piece;
        return writeDrawing(db, piece, &take, &cause);
    });
}

// ---------------------------------------------------------------------------------------------
// Reading.

namespace {

// Which class a class-table entry resolves to at load time, or the reason objects of it become
// proxies.
struct LoadedClass {
    AcRxClass* cls = nullptr;  // usable: loaded, with a pseudo-constructor
    std::string why;           // why not, for proxies
};

class DrawingLoader {
public:
    // The layout is held by reference and must outlive the loader; file is null for drawings read
    // from memory.
    DrawingLoader(const cadb::Layout& layout, const std::string& name, MappedFile* file)
        : m_layout(layout), m_name(name), m_file(file)
    {
    }

    // Loads in an order each step relies on: stubs, objects, block lists, roots, table checks,
    // standard records, deferred DXF proxies, kept DXF, header variables. Any failure returns null
    // with eCorruptRecord and the problem text.
    std::unique_ptr<AcDbDatabase> load(Acad::ErrorStatus* status, std::string* error)
    {
        auto db = std::make_unique<AcDbDatabase>(false, true);
        m_db = db.get();
        resolveClasses();
        m_db->cadhostReserve(m_layout.records.size());
        // Every object's stub in file order before any reference makes one: the database then
        // holds objects in file order, and the next save writes them in the same order.
        for (const cadb::RecordView& r : m_layout.records) {
            AcDbObjectId id;
            m_db->getAcDbObjectId(id, true, AcDbHandle(r.handle));
        }
        m_entities.reserve(m_layout.records.size());
        for (const cadb::RecordView& r : m_layout.records) {
            if (!loadRecord(r))
                return fail(status, error);
            if (m_file)
                m_file->passed(r.data);
        }
        // Rebuilt after every record is in, so each entity's owner exists.
        cadhostRebuildBlockLists(m_entities);
        // setRoots comes first: checkTables reads the table ids it sets.
        if (!setRoots() || !checkTables())
            return fail(status, error);
        m_db->cadhostResolveStandardRecords();
        if (m_db->modelSpaceId().isNull() || m_db->layerZero().isNull()) {
            m_problem = m_db->modelSpaceId().isNull() ? "the drawing has no *Model_Space block"
                                                      : "the drawing has no layer \"0\"";
            return fail(status, error);
        }
        // These DXF proxies read their entity parts only now, with every layer and linetype in the
        // database.
        for (const AcDbObjectId& id : m_dxfProxies) {
            ScopedOpen<AcDbObject> proxy(id, AcDb::kForWrite);
            if (proxy)
                cadhostReadProxyParts(proxy.get(), m_db);
        }
        // The kept DXF bytes are decoded only when the file has any.
        if (m_layout.keptSize && !m_db->cadhostKeptDxf().setFileBytes(m_layout.kept, m_layout.keptSize)) {
            m_problem = "kept DXF data: they do not decode: they are damaged";
            return fail(status, error);
        }
        const cadb::HeaderVariables& h = m_layout.header;
        if (m_db->setHandseed(AcDbHandle(h.handseed)) != Acad::eOk) {
            m_problem = "header: the handle seed " + cadb::handleText(h.handseed) + " is above " +
                        AcDbHandle::kLimitText + ", where usable handles end";
            return fail(status, error);
        }
        m_db->setUserr1(h.userr1);
        m_db->setUserr2(h.userr2);
        if (m_db->setLunits(h.lunits) != Acad::eOk || m_db->setLuprec(h.luprec) != Acad::eOk) {
            m_problem = "header: LUNITS " + std::to_string(h.lunits) + " or LUPREC " + std::to_string(h.luprec) +
                        " is out of range";
            return fail(status, error);
        }
        // Building the database marked it modified; a freshly opened drawing is not.
        m_db->setModified(false);
        m_db->setFileName(cadhostFromUtf8(m_name));
        if (status)
            *status = Acad::eOk;
        return db;
    }

private:
    // Every loader failure answers eCorruptRecord, with m_problem naming the record or header
    // value.
    std::unique_ptr<AcDbDatabase> fail(Acad::ErrorStatus* status, std::string* error)
    {
        if (status)
            *status = Acad::eCorruptRecord;
        setError(error, m_name + ": " + m_problem);
        return nullptr;
    }

    // An entry resolves only to a class found by name that can make objects and is not itself a
    // proxy class; a record known only by DXF name never resolves, so its objects become proxies
    // unless they carry DXF data.
    void resolveClasses()
    {
        m_classes.resize(m_layout.classes.size());
        for (size_t i = 0; i < m_layout.classes.size(); ++i) {
            const AcDbProxyClassRecord& record = m_layout.classes[i];
            AcRxClass* cls = record.className.empty() ? nullptr : acrxFindAcRxClass(record.className.c_str());
            if (!cls)
                m_classes[i].why = "class " + cadhostToUtf8(record.className.empty() ? record.dxfName : record.className) +
                                   " is not loaded";
            else if (!cls->pseudoConstructor())
                m_classes[i].why = "class " + cadhostToUtf8(record.className) + " cannot make objects";
            else if (cls == AcDbProxyEntity::desc() || cls == AcDbProxyObject::desc())
                m_classes[i].why = "the record names a proxy class";
            else
                m_classes[i].cls = cls;
        }
    }

    std::string recordText(const cadb::RecordView& r) const
    {
        return "record " + std::to_string(r.number) + " (handle " + handleText(r.handle) + "): ";
    }

    // Objects with DXF data are revived from it, objects of a resolved class are read from filed
    // data, and the rest become proxies; a failed revival or read also falls back to a proxy
    // carrying the reason. Only a proxy that cannot be made fails the load.
    bool loadRecord(const cadb::RecordView& r)
    {
        const AcDbProxyClassRecord& record = m_layout.classes[r.classIndex];
        const LoadedClass& loaded = m_classes[r.classIndex];
        const bool dxfData = r.flags & cadb::kFlagDxfData;
        std::string why;
        AcDbObject* object = nullptr;
        if (dxfData)
            object = cadhostReviveDxfProxy(m_db, record, r.data, r.size, why);
        else if (loaded.cls)
            object = cadhostReadDwgObject(m_db, loaded.cls, r.data, r.size, why);
        else
            why = loaded.why;
        bool proxy = object == nullptr;
        if (proxy) {
            object = cadhostMakeProxy(record, dxfData ? AcDbProxyData::Format::kDxf : AcDbProxyData::Format::kDwg,
                                      r.data, r.size, why);
            if (!object) {
                m_problem = recordText(r) + "its DXF data are damaged";
                return false;
            }
            // Stored graphics are attached only to proxy entities; an object of a loaded class
            // draws itself.
            if (r.graphics)
                if (auto* entity = AcDbProxyEntity::cast(object))
                    entity->cadhostSetGraphicsData(std::vector<uint8_t>(r.graphics, r.graphics + r.graphicsSize));
        }
        // The owner's id is made when missing, so a record may name an owner handle that has no
        // record.
        AcDbObjectId owner;
        if (r.owner)
            m_db->getAcDbObjectId(owner, true, AcDbHandle(r.owner));
        AcDbObjectId id;
        // The database does not take an object it refused, so it is deleted here; a duplicate
        // handle gets its own message.
        Acad::ErrorStatus es = m_db->addAcDbObjectWithHandle(id, object, AcDbHandle(r.handle), owner);
        if (es != Acad::eOk) {
            delete object;
            m_problem = recordText(r) + (es == Acad::eHandleInUse ? std::string("a second object with this handle")
                                                                  : std::string("cannot be added: ") + Acad::statusName(es));
            return false;
        }
        // DXF groups name their layer and linetype, which the tables read later may hold: those
        // wait for the whole drawing.
        if (proxy && dxfData)
            m_dxfProxies.push_back(id);
        else if (proxy)
            cadhostReadProxyParts(object, m_db);
        // Proxies of entities are listed too, by the record's entity flag, so block lists include
        // them.
        object->close();
        if (record.isEntity || object->isKindOf(AcDbEntity::desc()))
            m_entities.push_back(id);
        return true;
    }

    // A root must be a handle other than 0, have a record (the look-up creates no stub) and be of
    // kind T.
    template <class T>
    bool root(uint64_t handle, const char* what, AcDbObjectId& id)
    {
        id = AcDbObjectId();
        if (handle == 0 || m_db->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk || !id.isValid()) {
            m_problem = std::string("header: the ") + what + " (handle " + handleText(handle) + ") is not in the file";
            return false;
        }
        if (!id.stub()->object->isKindOf(T::desc())) {
            m_problem = std::string("header: the ") + what + " (handle " + handleText(handle) + ") is a " +
                        classText(id.stub()->object);
            return false;
        }
        return true;
    }

    bool setRoots()
    {
        const cadb::HeaderVariables& h = m_layout.header;
        AcDbObjectId blocks, layers, linetypes, styles, named;
        if (!root<AcDbBlockTable>(h.blockTable, "block table", blocks) ||
            !root<AcDbLayerTable>(h.layerTable, "layer table", layers) ||
            !root<AcDbLinetypeTable>(h.linetypeTable, "linetype table", linetypes) ||
            !root<AcDbTextStyleTable>(h.textStyleTable, "text style table", styles) ||
            !root<AcDbDictionary>(h.namedObjects, "named-object dictionary", named))
            return false;
        m_db->cadhostSetRoots(blocks, layers, linetypes, styles, named);
        return true;
    }

    // A table may list only records of its own kind: the host looks records up by name and
    // reads them as such.
    template <class Table, class Record>
    bool checkTable(AcDbObjectId tableId, const char* what)
    {
        // setRoots has already checked that this object is of kind Table.
        auto* table = static_cast<Table*>(tableId.stub()->object);
        for (const AcDbObjectId& id : table->recordIds()) {
            if (!id.isValid())
                continue;  // a dangling entry: the auditor reports it, look-ups skip it
            if (!id.stub()->object->isKindOf(Record::desc())) {
                m_problem = std::string("the ") + what + " lists handle " + handleText(id.handle().value()) +
                            ", which is a " + classText(id.stub()->object) + ", not one of its records";
                return false;
            }
        }
        return true;
    }

    // The named-object dictionary is not checked here; only the four tables.
    bool checkTables()
    {
        return checkTable<AcDbBlockTable, AcDbBlockTableRecord>(m_db->blockTableId(), "block table") &&
               checkTable<AcDbLayerTable, AcDbLayerTableRecord>(m_db->layerTableId(), "layer table") &&
               checkTable<AcDbLinetypeTable, AcDbLinetypeTableRecord>(m_db->linetypeTableId(), "linetype table") &&
               checkTable<AcDbTextStyleTable, AcDbTextStyleTableRecord>(m_db->textStyleTableId(), "text style table");
    }

    const cadb::Layout& m_layout;
    std::string m_name;
    MappedFile* m_file;
    AcDbDatabase* m_db = nullptr;
    std::vector<LoadedClass> m_classes;
    std::vector<AcDbObjectId> m_entities;
    // Reading their parts waits for the whole drawing, see load.
    std::vector<AcDbObjectId> m_dxfProxies;  // kept from DXF: their entity parts read last
    std::string m_problem;
};

}  // namespace

namespace {
// The drawing from its bytes; file, when given, is where they lie.
std::unique_ptr<AcDbDatabase> openBytes(const uint8_t* data, size_t size, const std::string& name, MappedFile* file,
                                        Acad::ErrorStatus* status, std::string* error, const DrawingReadOptions& options)
{
    // A scan failure returns null with scan's status and the damage text; the loader runs only on
    // a layout scan accepted.
    cadb::Layout layout;
    cadb::Damage damage;
    Acad::ErrorStatus es = cadb::scan(data, size, layout, &damage, nullptr, options.checkCrc, file);
    if (es != Acad::eOk) {
        if (status)
            *status = es;
        setError(error, name + ": " + damage.text());
        return nullptr;
    }
    DrawingLoader loader(layout, name, file);
    return loader.load(status, error);
}
}  // namespace

// No mapped file here: nothing is reported to one as records are read.
std::unique_ptr<AcDbDatabase> cadhostOpenDrawingFromMemory(const uint8_t* data, size_t size, const std::string& name,
                                                           Acad::ErrorStatus* status, std::string* error,
                                                           const DrawingReadOptions& options)
{
    return openBytes(data, size, name, nullptr, status, error, options);
}

// Opening failure text is written by the mapped file itself.
std::unique_ptr<AcDbDatabase> cadhostOpenDrawing(const std::string& path, Acad::ErrorStatus* status, std::string* error)
{
    MappedFile file;
    Acad::ErrorStatus es = file.open(path, error);
    if (es != Acad::eOk) {
        if (status)
            *status = es;
        return nullptr;
    }
    return cadhostOpenDrawing(file, path, status, error);
}

std::unique_ptr<AcDbDatabase> cadhostOpenDrawing(MappedFile& file, const std::string& name, Acad::ErrorStatus* status,
                                                 std::string* error)
{
    // Default read options; a loaded drawing is discarded when the mapped file reports lost pages
    // afterwards.
    auto db = openBytes(file.data(), file.size(), name, &file, status, error, {});
    // Whatever the reader made of the zeros that stand for lost pages is not the drawing.
    if (Acad::ErrorStatus es = file.cutShortError(name, error); es != Acad::eOk) {
        if (status)
            *status = es;
        return nullptr;
    }
    return db;
}
