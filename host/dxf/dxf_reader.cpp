/*
 * Reads a DXF document, text or binary, into a new database. readDocumentBytes turns a binary
 * document into text and older texts into UTF-8, then DocumentReader walks it object by object:
 * nextObject cuts the stream into a type and its groups, readDocument hands each SECTION to its
 * reader, and those build tables, records, entities and dictionaries through the host's classes,
 * falling back to proxies that keep every group. An AC1009 document is first brought to the later
 * form, with made handles above every handle in the file. ensureStructure makes the standard
 * tables and records before blocks, entities or objects are read. finish fills the root
 * dictionary, removes what this host's own writer added, and sets the handle seed and header
 * values.
 */
#include "host/dxf/dxf_reader.h"

#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entity.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/db/proxy_object.h"
#include "host/db/stub.h"
#include "host/db/text_style_table.h"
#include "host/filer/drawing_proxies.h"
#include "host/filer/mapped_file.h"
#include "host/dxf/dxf_binary.h"
#include "host/dxf/dxf_code_page.h"
#include "host/dxf/dxf_input_filer.h"
#include "host/dxf/dxf_r12.h"
#include "host/dxf/dxf_text.h"
#include "host/dxf/dxf_types.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/filer/safe_file.h"
#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/resbuf.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"

namespace {

// kModel for the ENTITIES section and kBlock for BLOCKS; readEntity uses it for the default owner
// and to decide whether an R12 group 67 may move the entity to paper space.
enum class Space { kModel, kBlock, kObjects };

// Turns a text of the document, which is UTF-8 by the time the reader runs, into a wide string
// through decodeText.
std::wstring wide(std::string_view text)
{
    std::wstring out;
    dxf::decodeText(text, out);
    return out;
}

// One reader per document. The tokenizer, the current object (m_type and m_groups) and the ids of
// the tables made so far are shared by every section reader, and each reader moves on only by
// calling nextObject, so they run strictly in file order.
class DocumentReader {
public:
    // file, when given, is where data lie: the pages of objects already read are let go.
    DocumentReader(const char* data, size_t size, MappedFile* file)
        : m_tokens(data, size), m_data(data), m_size(size), m_file(file)
    {
    }
    // The root dictionary's extended data are held until finish frees them; a read that stops
    // early frees them here.
    ~DocumentReader() { acutRelRb(m_rootXData); }
    DocumentReader(const DocumentReader&) = delete;
    DocumentReader& operator=(const DocumentReader&) = delete;

    std::unique_ptr<AcDbDatabase> run(std::string& problem)
    {
        // The database is handed out only when every section and finish succeed; otherwise the
        // unique_ptr frees it and problem gets the first error recorded.
        auto db = std::make_unique<AcDbDatabase>(false, true);
        m_db = db.get();
        // No room is reserved in the index of handles from the file's size: it grows by doubling
        // as objects come, where a guess would hold slots for many times the objects of a
        // drawing of large entities (a pipe takes about 5 KB of text).
        buildClassMap();
        if (!readDocument() || !finish()) {
            problem = m_problem;
            return nullptr;
        }
        return db;
    }

private:
    // ----- Groups and objects.

    bool error(uint32_t line, const std::string& cause)
    {
        // Only the first error is kept, so a later failure while unwinding cannot replace the
        // cause. It always returns false, letting callers write return error(...).
        if (m_problem.empty())
            m_problem = "line " + std::to_string(line) + ": " + cause;
        return false;
    }

    // The next object: its type (group 0) and every group up to the next group 0.
    bool nextObject()
    {
        // The group 0 that ended the previous object is held in m_pending, and reading resumes
        // from it rather than from the tokenizer.
        if (!m_havePending) {
            if (!m_tokens.next(m_pending)) {
                if (m_tokens.failed())
                    return error(m_tokens.line(), m_tokens.error().substr(m_tokens.error().find(": ") + 2));
                return error(m_tokens.line(), "the file ends before its EOF: it is truncated");
            }
        }
        m_havePending = false;
        // Passes the address of this object's type text to the mapped file, so everything before
        // it counts as read.
        if (m_file)
            m_file->passed(m_pending.value.data());
        // Comments may stand between objects and are skipped before the type is checked.
        while (m_pending.code == dxf::kComment)
            if (!m_tokens.next(m_pending))
                return m_tokens.failed() ? error(m_tokens.line(), m_tokens.error().substr(m_tokens.error().find(": ") + 2))
                                         : error(m_tokens.line(), "the file ends before its EOF: it is truncated");
        // At the start of the file, or after comments, the first group must be a group 0; anything
        // else ends the read.
        if (m_pending.code != 0)
            return error(m_pending.line, "group " + std::to_string(m_pending.code) + " where an object (group 0) should start");
        m_type = dxf::trim(m_pending.value);
        m_typeLine = m_pending.line;
        m_groups.clear();
        dxf::Group g;
        // Groups are gathered up to the next group 0, which is held as pending for the next call.
        // The end of input without a tokenizer failure still ends this object normally, and the
        // next call then reports the missing EOF.
        while (m_tokens.next(g)) {
            if (g.code == 0) {
                m_pending = g;
                m_havePending = true;
                return true;
            }
            if (g.code != dxf::kComment)
                m_groups.push_back(g);
        }
        if (m_tokens.failed())
            return error(m_tokens.line(), m_tokens.error().substr(m_tokens.error().find(": ") + 2));
        return true;
    }

    // The first group with this code, or an empty view when there is none; later groups with the
    // same code are not seen.
    std::string_view value(int code) const
    {
        for (const dxf::Group& g : m_groups)
            if (g.code == code)
                return g.value;
        return {};
    }

    // The document is a run of SECTION objects closed by EOF. Any other object at top level ends
    // the read with up to 40 characters of its type.
    bool readDocument()
    {
        for (;;) {
            if (!nextObject())
                return false;
            if (m_type == "EOF")
                return true;
            if (m_type != "SECTION")
                return error(m_typeLine, "\"" + std::string(m_type.substr(0, 40)) + "\" where a SECTION should start");
            std::string_view name = dxf::trim(value(2));
            // The header variables are groups of the SECTION object itself, as no group 0 stands
            // between them, so readHeader reads m_groups before readSection skips on to ENDSEC.
            // The R12 prescan then needs the $ACADVER and $HANDSEED just read.
            bool ok;
            // BLOCKS, ENTITIES and OBJECTS each call ensureStructure first, so the tables and
            // standard records exist before anything is placed in them, even with no TABLES
            // section.
            if (name == "HEADER")
                ok = readHeader() && readSection([] { return true; }) && prescanR12Handles();
            else if (name == "CLASSES")
                ok = readSection([this] { return readClass(); });
            else if (name == "TABLES")
                ok = readTables();
            else if (name == "BLOCKS")
                ok = ensureStructure() && readSection([this] { return readBlockItem(); });
            else if (name == "ENTITIES")
                ok = ensureStructure() && readSection([this] { return readEntity(Space::kModel); });
            else if (name == "OBJECTS")
                ok = ensureStructure() && readSection([this] { return readObjectsItem(); });
            else
                ok = readSection([] { return true; });  // sections the host has no place for
            if (!ok)
                return false;
        }
    }

    // Calls item once per object until ENDSEC. An EOF or a new SECTION before it is an error, so
    // every section must be closed.
    template <class Item>
    bool readSection(Item item)
    {
        for (;;) {
            if (!nextObject())
                return false;
            if (m_type == "ENDSEC")
                return true;
            if (m_type == "EOF" || m_type == "SECTION")
                return error(m_typeLine, "a section ends without ENDSEC");
            if (!item())
                return false;
        }
    }

    // ----- Numbers with their line on failure.

    bool number(const dxf::Group& g, double& v)
    {
        // On failure the message names line g.line + 1 and up to 40 characters of the text; error
        // returns false, so the expression is false too.
        return dxf::parseDouble(g.value, v) ||
               error(g.line + 1, "group " + std::to_string(g.code) + ": \"" + std::string(g.value.substr(0, 40)) + "\" is not a number");
    }
    bool integer(const dxf::Group& g, int64_t& v)
    {
        return dxf::parseInt(g.value, v) ||
               error(g.line + 1, "group " + std::to_string(g.code) + ": \"" + std::string(g.value.substr(0, 40)) + "\" is not an integer");
    }
    bool handle(const dxf::Group& g, uint64_t& v)
    {
        return dxf::parseHandle(g.value, v) ||
               error(g.line + 1, "group " + std::to_string(g.code) + ": \"" + std::string(g.value.substr(0, 40)) + "\" is not a handle (hexadecimal, below 4000000000000000)");
    }

    // ----- HEADER and CLASSES.

    bool readHeader()
    {
        // A group 9 starts a variable, and every following group up to the next 9 belongs to it.
        // Each variable and its groups are kept in the database's kept header in file order; only
        // a few are also parsed into members here.
        std::string_view variable;
        auto& kept = m_db->cadhostKeptDxf().header;
        for (const dxf::Group& g : m_groups) {
            if (g.code == 9) {
                variable = dxf::trim(g.value);
                kept.push_back({std::string(variable), {}});
                continue;
            }
            if (!kept.empty())
                kept.back().groups.push_back(DxfGroup{static_cast<int16_t>(g.code), std::string(g.value)});
            if (variable == "$ACADVER" && g.code == 1) {
                std::string_view version = dxf::trim(g.value);
                // $ACADVER marks R12 when it has six characters, starts with AC and compares at or
                // below AC1009 as text: AC1006 and AC1009 do, AC1012 does not.
                m_r12 = version.size() == 6 && version.rfind("AC", 0) == 0 && version <= "AC1009";
            }
            int64_t i = 0;
            if (variable == "$HANDSEED" && g.code == 5) {
                // $HANDSEED is only a starting seed; prescanR12Handles, upgradeR12 and finish
                // raise it above the handles the file holds and the reader makes.
                if (!handle(g, m_headerSeed))
                    return false;
            } else if (variable == "$USERR1" && g.code == 40) {
                if (!number(g, m_userr1))
                    return false;
            } else if (variable == "$USERR2" && g.code == 40) {
                if (!number(g, m_userr2))
                    return false;
            } else if (variable == "$LUNITS" && g.code == 70) {
                if (!integer(g, i))
                    return false;
                m_lunits = i;
            } else if (variable == "$LUPREC" && g.code == 70) {
                if (!integer(g, i))
                    return false;
                m_luprec = i;
            }
        }
        return true;
    }

    // Objects an R12 document lacks are made as it is read: their handles go above every
    // handle the file holds.
    bool prescanR12Handles()
    {
        // A second pass over the whole document with its own tokenizer, so m_tokens keeps its
        // place. Every group 5 or 105 counts, even in sections not read yet: with handles 1F and
        // 2A in the file the seed becomes at least 2B.
        if (!m_r12)
            return true;
        dxf::Tokenizer tokens(m_data, m_size);
        uint64_t highest = 0;
        for (dxf::Group g; tokens.next(g);)
            if (uint64_t h = 0; (g.code == 5 || g.code == 105) && dxf::parseHandle(g.value, h))
                highest = std::max(highest, h);
        m_headerSeed = std::max(m_headerSeed, highest + 1);
        return true;
    }

    // The groups of an R12 entity or record in the later form (handle, owner, subclass markers).
    void upgradeR12(AcDbObjectId owner, bool record)
    {
        // An object that had no handle takes m_headerSeed. The scan that follows moves the seed
        // past any handle now in the groups: with seed 2B, a made handle 2B lifts it to 2C, while
        // a file's handle 10 leaves it.
        m_groups = dxf::upgradeR12(m_type, m_groups, m_headerSeed, owner.handle().value(), record, m_madeTexts);
        for (const dxf::Group& g : m_groups)
            if (uint64_t h = 0; (g.code == 5 || g.code == 105) && dxf::parseHandle(g.value, h) && h >= m_headerSeed)
                m_headerSeed = h + 1;
    }

    // An R12 table head in the later form: its name, handle, owner, marker and count.
    void upgradeR12Head(const std::string& name)
    {
        // Of an R12 TABLE's groups only its handle and count survive; every other group is
        // replaced. A missing handle takes the next seed, a missing count becomes 0, and the owner
        // group holds 0.
        std::string_view handle = value(5), count = value(70);
        std::vector<dxf::Group> head;
        uint32_t line = m_typeLine;
        head.push_back({2, m_madeTexts.emplace_back(name), line});
        head.push_back({5, handle.empty() ? m_madeTexts.emplace_back(dxf::handleText(m_headerSeed++)) : handle, line});
        head.push_back({330, "0", line});
        head.push_back({100, "AcDbSymbolTable", line});
        head.push_back({70, count.empty() ? std::string_view("0") : count, line});
        m_groups = std::move(head);
    }

    // Each CLASS becomes a proxy class record, kept both in file order (m_classList, which host
    // proxies index by class id) and by DXF name (for proxies of types the host cannot read).
    // Other objects in the section are passed over. A later class with a DXF name already held
    // does not replace the first, as emplace leaves an existing key.
    bool readClass()
    {
        if (m_type != "CLASS")
            return true;
        AcDbProxyClassRecord record;
        for (const dxf::Group& g : m_groups) {
            int64_t i = 0;
            switch (g.code) {
            case 1: record.dxfName = wide(dxf::trim(g.value)); break;
            case 2: record.className = wide(dxf::trim(g.value)); break;
            case 3: record.appName = wide(g.value); break;
            case 90:
                if (!integer(g, i))
                    return false;
                record.proxyFlags = static_cast<uint32_t>(i);
                break;
            case 281:
                if (!integer(g, i))
                    return false;
                record.isEntity = i != 0;
                break;
            default: break;
            }
        }
        m_classList.push_back(record);
        m_fileClasses.emplace(cadhostToUtf8(record.dxfName), record);
        return true;
    }

    // The host's classes by DXF name, looked up once per read.
    void buildClassMap()
    {
        // Only classes with a DXF name and a pseudo-constructor, other than the two proxy classes,
        // can be read by type. When two classes share a DXF name, emplace keeps the first one met.
        AcRxDictionary* classes = acrxClassDictionary();
        for (const std::wstring& key : classes->keys()) {
            auto* cls = static_cast<AcRxClass*>(classes->at(key.c_str()));
            if (cls && *cls->dxfName() && cls->pseudoConstructor() && cls != AcDbProxyEntity::desc() &&
                cls != AcDbProxyObject::desc())
                m_classByDxf.emplace(cadhostToUtf8(cls->dxfName()), cls);
        }
    }

    // Remembers the last type and its class, so a run of one type skips the map lookup.
    AcRxClass* classFor(std::string_view type)
    {
        if (type == m_lastType)
            return m_lastClass;
        m_lastType.assign(type);
        auto it = m_classByDxf.find(m_lastType);
        m_lastClass = it == m_classByDxf.end() ? nullptr : it->second;
        return m_lastClass;
    }

    // ----- TABLES.

    bool readTables()
    {
        // Only TABLE objects may stand in TABLES; anything else ends the read.
        return readSection([this] {
            if (m_type != "TABLE")
                return error(m_typeLine, "\"" + std::string(m_type.substr(0, 40)) + "\" where a TABLE should start");
            return readTable();
        });
    }

    // Makes the table (or, when the host has no class for it, a proxy kept whole), reads its
    // records up to ENDTAB, and only then gives a modelled table its list of records through
    // fillList, once every record has an id.
    bool readTable()
    {
        std::string name(dxf::trim(value(2)));
        if (m_r12)
            upgradeR12Head(name);
        // A table names itself before its handle.
        size_t skip = !m_groups.empty() && m_groups[0].code == 2 ? 1 : 0;
        // A TABLE's groups start with 2 and then 5, so layoutObject is given them from the handle
        // on and its indexes are shifted back to m_groups.
        dxf::ObjectLayout layout = dxf::layoutObject(m_groups.data() + skip, m_groups.size() - skip);
        layout.dataStart += skip;
        layout.xdataStart += skip;
        if (layout.badHandle)
            return error(layout.badLine + 1, "the table's handle is not a handle (hexadecimal, below 4000000000000000)");
        // Tables are kept in file order with their handles; an unmodelled table's entry also
        // collects its records' handles for the writer.
        m_db->cadhostKeptDxf().tables.push_back({name, layout.handle, {}});
        AcDbSymbolTable* table = nullptr;
        if (name == "LAYER")
            table = new AcDbLayerTable;
        else if (name == "LTYPE")
            table = new AcDbLinetypeTable;
        else if (name == "STYLE")
            table = new AcDbTextStyleTable;
        else if (name == "BLOCK_RECORD")
            table = new AcDbBlockTable;
        AcDbObjectId tableId;
        resbuf* tableXData = nullptr;
        if (table) {
            // The table's extended data are freed on either failure.
            if (!readXDataOf(layout, tableXData) || !add(table, layout, AcDbObjectId(), tableId)) {
                acutRelRb(tableXData);
                return false;
            }
            keepGroups(layout);
            // The table is closed empty here; its records are given to it after ENDTAB.
            table->close();
        } else {
            // A table the host does not model: kept whole, its records too.
            if (!keepWhole(layout, AcDbObjectId(), tableId, "TABLE", name))
                return false;
            m_db->cadhostKeptDxf().tables.back().head = tableId.handle().value();
            // The first VPORT table is remembered for writtenByThisHost.
            if (name == "VPORT" && m_vportHead.isNull())
                m_vportHead = tableId;
        }
        std::vector<AcDbObjectId> records;
        bool ok = readSectionPart("ENDTAB", [&] { return readRecord(name, tableId, records); });
        // Only LAYER, LTYPE, STYLE and BLOCK_RECORD give a modelled table, so the last else is
        // BLOCK_RECORD.
        if (ok && table) {
            ok = fillList(tableId, tableXData, records, nullptr);
            if (name == "LAYER")
                m_layerTable = tableId;
            else if (name == "LTYPE")
                m_linetypeTable = tableId;
            else if (name == "STYLE")
                m_styleTable = tableId;
            else
                m_blockTable = tableId;
        }
        acutRelRb(tableXData);
        return ok;
    }

    // Like readSection, but it ends at the given marker; meeting ENDSEC or EOF first is an error
    // naming that marker.
    template <class Item>
    bool readSectionPart(const char* end, Item item)
    {
        for (;;) {
            if (!nextObject())
                return false;
            if (m_type == end)
                return true;
            if (m_type == "ENDSEC" || m_type == "EOF")
                return error(m_typeLine, std::string("a table ends without ") + end);
            if (!item())
                return false;
        }
    }

    // A table's records or a dictionary's entries, given through the object's own filing.
    bool fillList(AcDbObjectId id, const resbuf* xdata, const std::vector<AcDbObjectId>& records,
                  const std::vector<std::pair<std::wstring, uint64_t>>* entryHandles)
    {
        // Writes, in this order, the extended data, a count, and then either the records or name
        // and id pairs as hard-owner ids into a memory filer. The filer is then rewound and the
        // object reads the list back through its own dwgInFields.
        MemoryDwgFiler filer(AcDb::kFileFiler, m_db);
        filer.writeResBufChain(xdata);
        if (entryHandles) {
            // A handle of 0 gives a null id; the entry is written anyway under its name.
            auto entries = entryIds(*entryHandles);
            filer.writeUInt32(static_cast<uint32_t>(entries.size()));
            for (const auto& [name, entry] : entries) {
                filer.writeString(name.c_str());
                filer.writeHardOwnershipId(entry);
            }
        } else {
            filer.writeUInt32(static_cast<uint32_t>(records.size()));
            for (AcDbObjectId record : records)
                filer.writeHardOwnershipId(record);
        }
        filer.rewind();
        AcDbObject* object = nullptr;
        // A failure to open is reported as internal, at the line of the current object.
        if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk)
            return error(m_typeLine, "internal: a table cannot be opened");
        object->dwgInFields(&filer);
        object->close();
        return true;
    }

    bool readXDataOf(const dxf::ObjectLayout& layout, resbuf*& xdata)
    {
        // Reads from layout.xdataStart on. When the filer fails, any chain it returned is left in
        // xdata for the caller to free; a chain not starting with 1001 is freed here.
        DxfInputFiler filer(m_db, m_groups.data() + layout.xdataStart, m_groups.size() - layout.xdataStart);
        xdata = filer.readXData();
        if (filer.filerStatus() != Acad::eOk)
            return error(filer.errorLine(), filer.error());
        if (xdata && xdata->restype != 1001) {
            acutRelRb(xdata);
            xdata = nullptr;
            return error(m_typeLine, "extended data do not start with an application name (group 1001)");
        }
        return true;
    }

    // Adds an object under its file handle (or a new one when the file gave none).
    bool add(AcDbObject* object, const dxf::ObjectLayout& layout, AcDbObjectId owner, AcDbObjectId& id,
             bool candidate = false)
    {
        // When the file names an owner and the caller passed none, the owner's id is found from
        // the file's handle.
        if (layout.hasOwner && owner.isNull() && layout.owner)
            m_db->getAcDbObjectId(owner, true, AcDbHandle(layout.owner));
        // A handle of 0, or none, lets the database choose the handle.
        Acad::ErrorStatus es = layout.hasHandle && layout.handle
                                   ? m_db->addAcDbObjectWithHandle(id, object, AcDbHandle(layout.handle), owner)
                                   : m_db->addAcDbObject(id, object, owner);
        // add owns object: on failure it is deleted here, so callers must not touch it after
        // false.
        if (es != Acad::eOk) {
            delete object;
            return error(m_typeLine, es == Acad::eHandleInUse
                                         ? "handle " + dxf::handleText(layout.handle) + " is used twice"
                                         : std::string("the object cannot be added: ") + Acad::statusName(es));
        }
        // m_maxAny counts every handle, while m_maxOwn skips candidates (objects a document may
        // have made for the drawing), so finish can tell the two apart.
        uint64_t h = id.handle().value();
        m_maxAny = std::max(m_maxAny, h);
        if (candidate)
            m_candidates.push_back(id);
        else
            m_maxOwn = std::max(m_maxOwn, h);
        return true;
    }

    // The groups of the object just read up to its extended data, kept for the writer.
    void keepGroups(const dxf::ObjectLayout& layout)
    {
        // An R12 document's table parts hold nothing beyond what the host writes for them.
        if (!layout.hasHandle || !layout.handle || m_r12)
            return;
        // The groups from the start to the extended data are stored by handle, replacing any
        // earlier list for that handle.
        DxfGroupList& kept = m_db->cadhostKeptDxf().groups[layout.handle];
        kept = keptList(0, layout.xdataStart);
    }

    // Copies groups [from, to) as codes and owned texts, so the list outlives the document's
    // bytes.
    DxfGroupList keptList(size_t from, size_t to) const
    {
        DxfGroupList list;
        list.reserve(to - from);
        for (size_t i = from; i < to; ++i)
            list.push_back(DxfGroup{static_cast<int16_t>(m_groups[i].code), std::string(m_groups[i].value)});
        return list;
    }

    // An object the host does not model, kept whole as a proxy of its groups under its handle.
    bool keepWhole(const dxf::ObjectLayout& layout, AcDbObjectId owner, AcDbObjectId& id, std::string_view type,
                   std::string_view factsType)
    {
        // The proxy takes its class record from CLASSES when the file declared the type, else only
        // the type as DXF name, and is always an object. factsType picks the facts that decide
        // whether it is a candidate: for a table, type is TABLE and factsType the table's name. A
        // file's owner group is used in preference to the given owner.
        if (layout.badHandle)
            return error(layout.badLine + 1, "the object's handle is not a handle");
        AcDbProxyClassRecord record;
        if (auto it = m_fileClasses.find(std::string(type)); it != m_fileClasses.end())
            record = it->second;
        else
            record.dxfName = wide(type);
        record.isEntity = false;
        AcDbObject* object = cadhostMakeProxy(record, keptList(0, m_groups.size()), "kept as the file gave it");
        const dxf::TypeFacts* facts = dxf::typeFacts(factsType);
        if (!add(object, layout, layout.hasOwner ? AcDbObjectId() : owner, id, facts && facts->madeByDocument))
            return false;
        cadhostReadProxyParts(object, m_db);
        object->close();
        return true;
    }

    // Records of a table the host does not model, or has no facts for, are kept whole and listed
    // under the last kept table. A modelled record needs a table and a name (the first group 2 of
    // its data part); without either it is passed over with no error. Otherwise it is added under
    // the table, its fields are set, and its id is listed for fillList.
    bool readRecord(const std::string& table, AcDbObjectId tableId, std::vector<AcDbObjectId>& records)
    {
        if (m_r12)
            upgradeR12(tableId, true);
        dxf::ObjectLayout layout = dxf::layoutObject(m_groups.data(), m_groups.size());
        if (layout.badHandle)
            return error(layout.badLine + 1, "the record's handle is not a handle (hexadecimal, below 4000000000000000)");
        std::wstring name;
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i)
            if (m_groups[i].code == 2) {
                name = wide(m_groups[i].value);
                break;
            }
        if (!dxf::tableFacts(table) || !dxf::tableFacts(table)->modelled) {
            AcDbObjectId id;
            if (!keepWhole(layout, tableId, id, m_type, m_type))
                return false;
            // tables.back() is the entry readTable pushed for this table.
            m_db->cadhostKeptDxf().tables.back().records.push_back(id.handle().value());
            return true;
        }
        if (tableId.isNull() || name.empty())
            return true;  // a record without a name: nothing can name it
        // A DEFPOINTS layer holding only default values is a candidate, one the document may have
        // added.
        const bool candidate = table == "LAYER" && isDefaultDefpoints(name, layout);
        AcDbSymbolTableRecord* record = nullptr;
        if (table == "LAYER")
            record = new AcDbLayerTableRecord;
        else if (table == "LTYPE")
            record = new AcDbLinetypeTableRecord;
        else if (table == "STYLE")
            record = new AcDbTextStyleTableRecord;
        else
            record = new AcDbBlockTableRecord;
        resbuf* xdata = nullptr;
        AcDbObjectId id;
        if (!readXDataOf(layout, xdata) || !add(record, layout, tableId, id, candidate)) {
            acutRelRb(xdata);
            return false;
        }
        keepGroups(layout);
        record->setName(name.c_str());
        bool ok = fillRecord(table, record, layout);
        if (xdata)
            record->setXData(xdata);
        acutRelRb(xdata);
        record->close();
        // The id is listed even when fillRecord failed; the false still ends the read.
        records.push_back(id);
        return ok;
    }

    bool isDefaultDefpoints(const std::wstring& name, const dxf::ObjectLayout& layout) const
    {
        // The name is compared through cadhostSymbolKey, and any extended data make the layer the
        // drawing's own.
        if (cadhostSymbolKey(name.c_str()) != L"DEFPOINTS" || layout.xdataStart != m_groups.size())
            return false;
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i) {
            const dxf::Group& g = m_groups[i];
            std::string_view v = dxf::trim(g.value);
            // Allowed are flags 0, colour 7, linetype Continuous, plot flag 0, and codes 100, 2,
            // 370, 390, 347 and 348 whatever their values. A single other group, such as 62 of 1,
            // makes the layer the drawing's own.
            bool standard = (g.code == 70 && v == "0") || (g.code == 62 && v == "7") ||
                            (g.code == 6 && (v == "Continuous" || v == "CONTINUOUS")) || (g.code == 290 && v == "0") ||
                            g.code == 100 || g.code == 2 || g.code == 370 || g.code == 390 || g.code == 347 ||
                            g.code == 348;
            if (!standard)
                return false;
        }
        return true;
    }

    bool fillRecord(const std::string& table, AcDbSymbolTableRecord* record, const dxf::ObjectLayout& layout)
    {
        std::vector<double> dashes;
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i) {
            const dxf::Group& g = m_groups[i];
            int64_t n = 0;
            double d = 0;
            // Each record reads only the codes of its own table; a BLOCK_RECORD sets nothing
            // beyond its name.
            if (table == "LAYER") {
                auto* layer = static_cast<AcDbLayerTableRecord*>(record);
                if (g.code == 70) {
                    if (!integer(g, n))
                        return false;
                    // Bit 1 of the flags freezes and bit 4 locks; flags 5 do both.
                    layer->setIsFrozen(n & 1);
                    layer->setIsLocked(n & 4);
                } else if (g.code == 62) {
                    if (!integer(g, n))
                        return false;
                    // A negative colour means the layer is off and its absolute value is the
                    // colour: -5 gives colour 5, off.
                    layer->setIsOff(n < 0);
                    layer->setColor(AcCmColor::fromIndex(static_cast<uint16_t>(n < 0 ? -n : n)));
                } else if (g.code == 6) {
                    // The linetype table may not be filled yet, so the name waits in
                    // m_layerLinetypes for resolveLayerLinetypes.
                    m_layerLinetypes.emplace_back(record->objectId(), wide(g.value));
                } else if (g.code == 290) {
                    if (!integer(g, n))
                        return false;
                    layer->setIsPlottable(n != 0);
                }
            } else if (table == "LTYPE") {
                auto* linetype = static_cast<AcDbLinetypeTableRecord*>(record);
                if (g.code == 3) {
                    linetype->setComments(wide(g.value).c_str());
                } else if (g.code == 49) {
                    if (!number(g, d))
                        return false;
                    // The dash lengths are gathered in file order and set once, after the loop.
                    dashes.push_back(d);
                }
            } else if (table == "STYLE") {
                auto* style = static_cast<AcDbTextStyleTableRecord*>(record);
                if (g.code == 70) {
                    if (!integer(g, n))
                        return false;
                    style->setIsShapeFile(n & 1);
                } else if (g.code == 40 || g.code == 41 || g.code == 50) {
                    if (!number(g, d))
                        return false;
                    if (g.code == 40)
                        style->setTextSize(d);
                    else if (g.code == 41)
                        style->setXScale(d);
                    else
                        style->setObliquingAngle(d);
                } else if (g.code == 3) {
                    style->setFileName(wide(g.value).c_str());
                } else if (g.code == 4) {
                    style->setBigFontFileName(wide(g.value).c_str());
                }
            }
        }
        if (table == "LTYPE")
            static_cast<AcDbLinetypeTableRecord*>(record)->setDashes(dashes);
        return true;
    }

    // ----- The drawing's frame: tables, standard records and the named-object dictionary.

    template <class Table>
    AcDbObjectId ensureTable(AcDbObjectId& id)
    {
        if (id.isNull()) {
            raiseSeed();
            m_db->addAcDbObject(id, new Table);
            id.stub()->object->close();
        }
        return id;
    }

    template <class Record>
    AcDbObjectId ensureRecord(AcDbObjectId tableId, const wchar_t* name, Record* prototype = nullptr)
    {
        // Returns the existing record's id when the table already has the name, deleting the
        // unused prototype. Otherwise it adds the prototype, or a new record, under that name. A
        // table that cannot be opened gives a null id. The prototype belongs to this call from the
        // moment it is passed.
        AcDbObjectId id;
        ScopedOpen<AcDbSymbolTable> table(tableId, AcDb::kForWrite);
        if (!table || table->getAt(name, id) == Acad::eOk) {
            delete prototype;
            return id;
        }
        raiseSeed();
        Record* record = prototype ? prototype : new Record;
        record->setName(name);
        if (table->add(id, record) == Acad::eOk)
            record->close();
        else
            delete record;
        return id;
    }

    // New objects of the reader's own take handles above every handle the file gave.
    void raiseSeed() { m_db->setHandseed(AcDbHandle(m_headerSeed)); }

    // Runs before BLOCKS, ENTITIES and OBJECTS and again in finish, so every step only makes what
    // is missing. It resolves waiting layer linetypes, makes the four tables, registers them as
    // roots, adds ByBlock, ByLayer, Continuous, layer 0, Standard and both spaces, and notes paper
    // space for group 67.
    bool ensureStructure()
    {
        // Runs before the standard linetypes are added, against the linetype table as it stands.
        resolveLayerLinetypes();
        ensureTable<AcDbBlockTable>(m_blockTable);
        ensureTable<AcDbLayerTable>(m_layerTable);
        ensureTable<AcDbLinetypeTable>(m_linetypeTable);
        ensureTable<AcDbTextStyleTable>(m_styleTable);
        // m_named may still be null here; the roots are registered again once the root dictionary
        // exists.
        m_db->cadhostSetRoots(m_blockTable, m_layerTable, m_linetypeTable, m_styleTable, m_named);
        ensureRecord<AcDbLinetypeTableRecord>(m_linetypeTable, L"ByBlock");
        ensureRecord<AcDbLinetypeTableRecord>(m_linetypeTable, L"ByLayer");
        AcDbObjectId continuous = ensureRecord<AcDbLinetypeTableRecord>(m_linetypeTable, L"Continuous");
        AcDbObjectId zero;
        {
            ScopedOpen<AcDbSymbolTable> layers(m_layerTable, AcDb::kForRead);
            layers->getAt(L"0", zero);
        }
        // Layer 0 takes Continuous only when it is made here; a file's layer 0 keeps what
        // fillRecord gave it.
        if (zero.isNull()) {
            auto* layer = new AcDbLayerTableRecord;
            layer->setLinetypeObjectId(continuous);
            ensureRecord<AcDbLayerTableRecord>(m_layerTable, L"0", layer);
        }
        ensureRecord<AcDbTextStyleTableRecord>(m_styleTable, L"Standard");
        ensureRecord<AcDbBlockTableRecord>(m_blockTable, ACDB_MODEL_SPACE);
        ensureRecord<AcDbBlockTableRecord>(m_blockTable, ACDB_PAPER_SPACE);
        m_db->cadhostResolveStandardRecords();
        {
            ScopedOpen<AcDbSymbolTable> blocks(m_blockTable, AcDb::kForRead);
            blocks->getAt(ACDB_PAPER_SPACE, m_paperSpace);
        }
        return true;
    }

    void resolveLayerLinetypes()
    {
        // With no linetype table yet, the list waits for a later call. Once resolved, names the
        // table lacks leave their layer as it was, and the list is cleared either way.
        if (m_layerLinetypes.empty() || m_linetypeTable.isNull())
            return;
        ScopedOpen<AcDbSymbolTable> linetypes(m_linetypeTable, AcDb::kForRead);
        for (auto& [layerId, name] : m_layerLinetypes) {
            AcDbObjectId linetype;
            if (linetypes->getAt(name.c_str(), linetype) != Acad::eOk)
                continue;
            ScopedOpen<AcDbLayerTableRecord> layer(layerId, AcDb::kForWrite);
            if (layer)
                layer->setLinetypeObjectId(linetype);
        }
        m_layerLinetypes.clear();
    }

    // AutoCAD makes a layer that an entity names and the table lacks; so does the host, so that
    // no entity loses its layer.
    void ensureLayer(const dxf::ObjectLayout& layout)
    {
        // Only the first group 8 of the data part counts. The last name checked is remembered, so
        // a run of entities on one layer costs one comparison. An empty name, a name the table
        // has, or a table that cannot be opened adds nothing.
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i) {
            if (m_groups[i].code != 8)
                continue;
            std::string_view name = m_groups[i].value;
            if (name == m_lastLayer || name.empty())
                return;
            m_lastLayer.assign(name);
            std::wstring layerName = wide(name);
            AcDbObjectId id;
            {
                ScopedOpen<AcDbSymbolTable> layers(m_layerTable, AcDb::kForRead);
                if (!layers || layers->getAt(layerName.c_str(), id) == Acad::eOk)
                    return;
            }
            auto* layer = new AcDbLayerTableRecord;
            layer->setLinetypeObjectId(m_db->continuousLinetype());
            ensureRecord<AcDbLayerTableRecord>(m_layerTable, layerName.c_str(), layer);
            return;
        }
    }

    // ----- BLOCKS and ENTITIES.

    bool readBlockItem()
    {
        // BLOCK and ENDBLK frame the entities between them, which readEntity gives to
        // m_currentBlock.
        dxf::ObjectLayout layout = dxf::layoutObject(m_groups.data(), m_groups.size());
        if (m_type == "BLOCK") {
            noteBlockEnd(layout);
            m_currentBlock = AcDbObjectId();
            AcDbObjectId owner;
            // A BLOCK joins the record its owner handle names, when that is a block table record
            // already read; otherwise the record named by group 2, which is made when missing.
            if (layout.owner && m_db->getAcDbObjectId(owner, false, AcDbHandle(layout.owner)) == Acad::eOk &&
                owner.isValid() && owner.stub()->object->isKindOf(AcDbBlockTableRecord::desc()))
                m_currentBlock = owner;
            std::wstring name = wide(value(2));
            if (m_currentBlock.isNull() && !name.empty())
                m_currentBlock = ensureRecord<AcDbBlockTableRecord>(m_blockTable, name.c_str());
            // The origin comes from 10, 20 and 30 of the data part; a missing coordinate stays 0.
            AcGePoint3d origin;
            for (size_t i = layout.dataStart; i < layout.xdataStart; ++i) {
                const dxf::Group& g = m_groups[i];
                double d = 0;
                if (g.code == 10 || g.code == 20 || g.code == 30) {
                    if (!number(g, d))
                        return false;
                    (g.code == 10 ? origin.x : g.code == 20 ? origin.y : origin.z) = d;
                }
            }
            ScopedOpen<AcDbBlockTableRecord> block(m_currentBlock, AcDb::kForWrite);
            if (block)
                block->setOrigin(origin);
            // Only a later-form document's BLOCK and ENDBLK groups are kept, by their block
            // record's handle.
            if (!m_currentBlock.isNull() && !m_r12)
                m_db->cadhostKeptDxf().blockBegin[m_currentBlock.handle().value()] = keptList(0, m_groups.size());
            return true;
        }
        if (m_type == "ENDBLK") {
            noteBlockEnd(layout);
            if (!m_currentBlock.isNull() && !m_r12)
                m_db->cadhostKeptDxf().blockEnd[m_currentBlock.handle().value()] = keptList(0, m_groups.size());
            // Entities after ENDBLK and before the next BLOCK go to model space.
            m_currentBlock = AcDbObjectId();
            return true;
        }
        return readEntity(Space::kBlock);
    }

    // BLOCK and ENDBLK are kept with their block record; their handles stay taken.
    void noteBlockEnd(const dxf::ObjectLayout& layout)
    {
        // BLOCK and ENDBLK make no object, so their handles count only into m_maxAny, which lifts
        // finish's seed above them.
        if (layout.hasHandle)
            m_maxAny = std::max(m_maxAny, layout.handle);
    }

    bool readEntity(Space space)
    {
        // The default owner is the current block in BLOCKS, and model space otherwise.
        AcDbObjectId owner = space == Space::kBlock && !m_currentBlock.isNull() ? m_currentBlock : m_db->modelSpaceId();
        if (m_r12) {
            // For R12, a group 67 of 1 outside blocks moves the entity to paper space. A VERTEX or
            // SEQEND, or an ATTRIB inside a sequence, goes to the entity that opened the sequence,
            // and upgradeR12 writes that owner as group 330.
            for (const dxf::Group& g : m_groups)
                if (g.code == 67 && dxf::trim(g.value) == "1" && !m_paperSpace.isNull() && space != Space::kBlock)
                    owner = m_paperSpace;
            // Vertices, attributes and the end of a sequence belong to the entity before them.
            if (m_type == "VERTEX" || m_type == "SEQEND" || (m_type == "ATTRIB" && !m_sequenceOwner.isNull()))
                owner = m_sequenceOwner.isNull() ? owner : m_sequenceOwner;
            upgradeR12(owner, false);
        }
        dxf::ObjectLayout layout = dxf::layoutObject(m_groups.data(), m_groups.size());
        // A later-form entity without an owner group may still be moved to paper space by a group
        // 67 of 1.
        if (!layout.hasOwner)
            for (size_t i = layout.dataStart; i < layout.xdataStart; ++i)
                if (m_groups[i].code == 67 && dxf::trim(m_groups[i].value) == "1" && !m_paperSpace.isNull())
                    owner = m_paperSpace;
        // An entity the host reads names its layer by id: a layer the table lacks is made. One
        // kept as the file gave it keeps the name.
        if (classFor(m_type))
            ensureLayer(layout);
        // A polyline's vertices, an insert's attributes and the end of either sequence belong to
        // the entity they follow, whatever owner the file names (some writers name its space or
        // block).
        const bool inSequence = !m_r12 && !m_sequenceOwner.isNull() &&
                                (m_type == "VERTEX" || m_type == "ATTRIB" || m_type == "SEQEND");
        AcDbObjectId id;
        if (!readObject(layout, true, inSequence ? m_sequenceOwner : owner, id, inSequence))
            return false;
        // A dropped object leaves id null and changes neither the entity list nor the sequence.
        if (!id.isNull())
            m_entities.push_back(id);
        if (!id.isNull()) {
            // A POLYLINE always opens a sequence, and an INSERT opens one when group 66 is set, or
            // always for R12. SEQEND, or any type other than VERTEX and ATTRIB, closes it.
            if (m_type == "POLYLINE" || (m_type == "INSERT" && (m_r12 || attributesFollow(layout))))
                m_sequenceOwner = id;
            else if (m_type == "SEQEND" || (m_type != "VERTEX" && m_type != "ATTRIB"))
                m_sequenceOwner = AcDbObjectId();
        }
        return true;
    }

    // Group 66 set: attributes follow the insert.
    bool attributesFollow(const dxf::ObjectLayout& layout) const
    {
        // Only the first group 66 counts; a value that is not an integer counts as not set.
        int64_t flag = 0;
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i)
            if (m_groups[i].code == 66)
                return dxf::parseInt(m_groups[i].value, flag) && flag != 0;
        return false;
    }

    // One entity or object: through its class when one is loaded and reads it whole, else a
    // proxy holding every group. id stays null when the object is dropped.
    bool readObject(const dxf::ObjectLayout& layout, bool entity, AcDbObjectId owner, AcDbObjectId& id,
                    bool ownerGiven = false)
    {
        // Tried in order: a proxy this host wrote is read back from its stored bytes; otherwise a
        // loaded class of the right kind reads the groups (an entity's without its stored
        // graphics). When neither works, a proxy keeps every group, with the stored graphics for
        // an entity. A malformed object ends the whole read, while one the class cannot read
        // becomes a proxy with the reason.
        if (layout.badHandle)
            return error(layout.badLine + 1, "the object's handle is not a handle (hexadecimal, below 4000000000000000)");
        // ownerGiven keeps the caller's owner even when the file names one; otherwise a null owner
        // makes add use the file's.
        if (layout.hasOwner && !ownerGiven)
            owner = AcDbObjectId();  // the file's owner
        if ((m_type == "ACAD_PROXY_ENTITY" || m_type == "ACAD_PROXY_OBJECT") && hostProxyData(layout))
            return readHostProxy(layout, entity, owner, id);

        AcRxClass* cls = classFor(m_type);
        std::string why;
        AcDbObject* object = nullptr;
        if (cls) {
            // Entities need an entity class. Objects need one that is not an entity, a table, a
            // record or a dictionary, which are read elsewhere.
            bool kindFits = entity ? cls->isDerivedFrom(AcDbEntity::desc())
                                   : !cls->isDerivedFrom(AcDbEntity::desc()) &&
                                         !cls->isDerivedFrom(AcDbSymbolTable::desc()) &&
                                         !cls->isDerivedFrom(AcDbSymbolTableRecord::desc()) &&
                                         cls != AcDbDictionary::desc();
            if (kindFits) {
                std::string malformed;
                const std::vector<dxf::Group>& groups = entity ? withoutEntityGraphics() : m_groups;
                object = cadhostReadDxfObject(m_db, cls, groups.data(), groups.size(), why, &malformed);
                // A non-empty malformed text ends the read with that message, unless an earlier
                // error is already held.
                if (!malformed.empty()) {
                    if (m_problem.empty())
                        m_problem = malformed;
                    return false;
                }
            } else {
                why = std::string("a ") + (entity ? "non-entity class" : "class of another kind") + " in its place";
            }
        } else {
            why = "no class for " + std::string(m_type.substr(0, 80)) + " is loaded";
        }
        bool proxy = !object;
        if (proxy) {
            auto it = m_fileClasses.find(std::string(m_type));
            AcDbProxyClassRecord record;
            if (it != m_fileClasses.end())
                record = it->second;
            else
                record.dxfName = wide(m_type);
            // The proxy's kind follows the section, not the flag CLASSES gave.
            record.isEntity = entity;
            DxfGroupList groups;
            groups.reserve(m_groups.size());
            for (const dxf::Group& g : m_groups)
                groups.push_back(DxfGroup{static_cast<int16_t>(g.code), std::string(g.value)});
            object = cadhostMakeProxy(record, std::move(groups), why);
            // Only an entity proxy takes the stored graphics, which are empty when they are not
            // whole.
            if (auto* e = AcDbProxyEntity::cast(object))
                e->cadhostSetGraphicsData(storedGraphics());
        }
        // Only non-entities can be candidates, by their type's facts.
        const dxf::TypeFacts* facts = entity ? nullptr : dxf::typeFacts(m_type);
        if (!add(object, layout, owner, id, facts && facts->madeByDocument))
            return false;
        if (proxy)
            cadhostReadProxyParts(object, m_db);
        // As appending does: layer "0" and linetype ByLayer where the file named none.
        if (auto* e = AcDbEntity::cast(object))
            e->setDatabaseDefaults(m_db);
        object->close();
        return true;
    }

    // The groups an entity's loaded class reads: all but the save-as graphics of its entity
    // part (group 92 or 160 and the 310 chunks), which the class draws afresh on saving. They
    // are passed over, never decoded; a proxy keeps them all.
    const std::vector<dxf::Group>& withoutEntityGraphics()
    {
        // Drops 92, 160 and 310 only between an AcDbEntity marker and the next marker. Groups
        // before any marker, and these codes in other subclasses, pass. The result lives in
        // m_readable until the next call.
        m_readable.clear();
        bool entityPart = false;
        for (const dxf::Group& g : m_groups) {
            if (g.code == 100)
                entityPart = dxf::trim(g.value) == "AcDbEntity";
            else if (entityPart && (g.code == 92 || g.code == 160 || g.code == 310))
                continue;
            m_readable.push_back(g);
        }
        return m_readable;
    }

    // The graphics another writer stored with an entity of a class not loaded here, which draw it
    // in the class's stead: a size (group 92 or 160) in the entity part, or in a proxy entity's
    // own, then that many bytes in 310 chunks. None when they are not whole.
    std::vector<uint8_t> storedGraphics() const
    {
        std::vector<uint8_t> bytes;
        std::vector<unsigned char> chunk;
        std::string_view part;
        int64_t size = -1;
        // Only groups in AcDbEntity or AcDbProxyEntity parts count. The first size group sets the
        // length, and 310 chunks are appended while fewer bytes than that are held; chunks before
        // the size are passed over. With size 100, two chunks of 64 give 128 bytes, which do not
        // match, so nothing is returned.
        for (const dxf::Group& g : m_groups) {
            if (g.code == 100) {
                part = dxf::trim(g.value);
            } else if (part != "AcDbEntity" && part != "AcDbProxyEntity") {
                continue;
            } else if ((g.code == 92 || g.code == 160) && size < 0) {
                if (!dxf::parseInt(g.value, size) || size <= 0)
                    return {};
            } else if (g.code == 310 && size > 0 && bytes.size() < static_cast<size_t>(size)) {
                if (!cadhostDecodeDxfBinary(g.value, chunk))
                    return {};
                bytes.insert(bytes.end(), chunk.begin(), chunk.end());
            }
        }
        return size > 0 && bytes.size() == static_cast<size_t>(size) ? bytes : std::vector<uint8_t>{};
    }

    // ----- Proxies this host wrote: the drawing-file bytes of an object.

    struct HostProxy {
        int64_t classId = 0;
        std::vector<uint8_t> graphics, data;
    };

    bool hostProxyData(const dxf::ObjectLayout& layout)
    {
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i) {
            int64_t v = 0;
            if (m_groups[i].code == 95 && dxf::parseInt(m_groups[i].value, v) && v == dxf::kHostProxyDataFormat)
                return true;
        }
        return false;
    }

    bool parseHostProxy(const dxf::ObjectLayout& layout, HostProxy& proxy)
    {
        // Group 91 is the class id. 310 chunks before group 93 are graphics, those after it are
        // data.
        int64_t graphicsSize = -1, dataBits = -1;
        std::vector<unsigned char> chunk;
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i) {
            const dxf::Group& g = m_groups[i];
            if (g.code == 91 && !integer(g, proxy.classId))
                return false;
            if ((g.code == 92 || g.code == 160) && !integer(g, graphicsSize))
                return false;
            if (g.code == 93 && !integer(g, dataBits))
                return false;
            if (g.code == 310) {
                if (!cadhostDecodeDxfBinary(g.value, chunk))
                    return error(g.line + 1, "group 310: not hexadecimal binary data");
                // Graphics come first, up to their size; the data after the bit count.
                std::vector<uint8_t>& into = dataBits >= 0 ? proxy.data : proxy.graphics;
                into.insert(into.end(), chunk.begin(), chunk.end());
            }
        }
        if (graphicsSize >= 0 && static_cast<size_t>(graphicsSize) != proxy.graphics.size())
            return error(m_typeLine, "the proxy's graphics are not as long as their size group says");
        // Group 93 counts bits, which must equal eight times the data bytes: 96 needs 12 bytes. A
        // missing 93 is an error too, while the graphics' size group is checked only when present.
        if (dataBits < 0 || static_cast<size_t>(dataBits) != proxy.data.size() * 8)
            return error(m_typeLine, "the proxy's data are not as long as group 93 says");
        return true;
    }

    bool readHostProxy(const dxf::ObjectLayout& layout, bool entity, AcDbObjectId owner, AcDbObjectId& id)
    {
        HostProxy proxy;
        if (!parseHostProxy(layout, proxy))
            return false;
        // The id minus kFirstClassId indexes m_classList, so the first CLASS read has id
        // kFirstClassId.
        int64_t index = proxy.classId - dxf::kFirstClassId;
        if (index < 0 || index >= static_cast<int64_t>(m_classList.size()))
            return error(m_typeLine, "the proxy names class " + std::to_string(proxy.classId) +
                                         ", which the CLASSES section does not hold");
        AcDbProxyClassRecord record = m_classList[static_cast<size_t>(index)];
        record.isEntity = entity;
        AcRxClass* cls = record.className.empty() ? nullptr : acrxFindAcRxClass(record.className.c_str());
        std::string why = "class " + cadhostToUtf8(record.className) + " is not loaded";
        AcDbObject* object = nullptr;
        // The class is used only when it is loaded, constructible, not a proxy class, and of the
        // kind the section calls for; otherwise the bytes stay in a DWG-format proxy.
        if (cls && cls->pseudoConstructor() && cls != AcDbProxyEntity::desc() && cls != AcDbProxyObject::desc() &&
            cls->isDerivedFrom(AcDbEntity::desc()) == entity) {
            why.clear();
            object = cadhostReadDwgObject(m_db, cls, proxy.data.data(), proxy.data.size(), why);
        }
        bool isProxy = !object;
        if (isProxy) {
            object = cadhostMakeProxy(record, AcDbProxyData::Format::kDwg, proxy.data.data(), proxy.data.size(), why);
            if (auto* e = AcDbProxyEntity::cast(object))
                e->cadhostSetGraphicsData(std::move(proxy.graphics));
        }
        // A host proxy never counts as a candidate.
        if (!add(object, layout, owner, id))
            return false;
        if (isProxy)
            cadhostReadProxyParts(object, m_db);
        object->close();
        return true;
    }

    // ----- OBJECTS.

    bool readObjectsItem()
    {
        dxf::ObjectLayout layout = dxf::layoutObject(m_groups.data(), m_groups.size());
        if (layout.badHandle)
            return error(layout.badLine + 1, "the object's handle is not a handle (hexadecimal, below 4000000000000000)");
        // Dictionaries have their own reader. Every other object has no default owner, so its
        // owner comes from the file.
        if (m_type == "DICTIONARY")
            return readDictionary(layout);
        AcDbObjectId id;
        return readObject(layout, false, AcDbObjectId(), id);
    }

    // A dictionary becomes the host's, its entries as ids; what else it holds (reactors, its
    // cloning flags) is kept with it.
    bool readDictionary(const dxf::ObjectLayout& layout)
    {
        // Each 350 or 360 handle is paired with the last group 3 before it, so a handle with no
        // name of its own takes the previous one.
        std::vector<std::pair<std::wstring, uint64_t>> entries;
        std::wstring name;
        for (size_t i = layout.dataStart; i < layout.xdataStart; ++i) {
            const dxf::Group& g = m_groups[i];
            if (g.code == 3) {
                name = wide(g.value);
            } else if (g.code == 350 || g.code == 360) {
                uint64_t h = 0;
                if (!handle(g, h))
                    return false;
                entries.emplace_back(name, h);
            }
        }
        // The first dictionary with no owner, or owner 0, is the root. Its entries and extended
        // data wait for finish, when every object they name has been read; other dictionaries are
        // filled at once.
        const bool root = m_named.isNull() && (!layout.hasOwner || layout.owner == 0);
        resbuf* xdata = nullptr;
        if (!readXDataOf(layout, xdata))
            return false;
        AcDbObjectId id;
        // standardDictionary looks among the root's entries, so only a dictionary read after the
        // root can be a candidate.
        if (!add(new AcDbDictionary, layout, AcDbObjectId(), id, !root && standardDictionary(layout.handle))) {
            acutRelRb(xdata);
            return false;
        }
        keepGroups(layout);
        // The dictionary is closed empty; fillList opens it again for write.
        id.stub()->object->close();
        if (root) {
            m_named = id;
            m_rootEntries = std::move(entries);
            m_rootXData = xdata;
            m_db->cadhostSetRoots(m_blockTable, m_layerTable, m_linetypeTable, m_styleTable, m_named);
            return true;
        }
        bool ok = fillList(id, xdata, {}, &entries);
        acutRelRb(xdata);
        return ok;
    }

    // One of the root's standard ACAD_ dictionaries, which a document may have made for the
    // drawing; any other dictionary (an application's own) belongs to the drawing.
    bool standardDictionary(uint64_t h) const
    {
        // Matches the handle against root entries whose names begin with ACAD_.
        for (const auto& [name, entry] : m_rootEntries)
            if (entry == h && name.rfind(L"ACAD_", 0) == 0)
                return true;
        return false;
    }

    std::vector<std::pair<std::wstring, AcDbObjectId>> entryIds(const std::vector<std::pair<std::wstring, uint64_t>>& entries)
    {
        std::vector<std::pair<std::wstring, AcDbObjectId>> out;
        out.reserve(entries.size());
        for (const auto& [name, h] : entries) {
            AcDbObjectId id;
            if (h)
                m_db->getAcDbObjectId(id, true, AcDbHandle(h));
            out.emplace_back(name, id);
        }
        return out;
    }

    // ----- The end.

    bool finish()
    {
        // Runs after EOF and makes sure of the frame again. For a document this host's own writer
        // made, it removes that writer's additions (candidates above every other handle) and
        // clears the kept DXF data. It then fills or makes the root dictionary, rebuilds block
        // lists from the entities in read order, sets the seed and header values, and leaves the
        // database unmodified.
        if (!ensureStructure())
            return false;
        const bool ours = writtenByThisHost();
        // The seed is at least one above every handle taken, BLOCK and ENDBLK included: with
        // $HANDSEED 20 and a highest handle 3F it becomes 40.
        uint64_t seed = std::max(m_headerSeed, m_maxAny + 1);
        if (ours) {
            // What the document made for the drawing goes; the drawing is as it was saved.
            std::unordered_set<uint64_t> made;
            // Only candidates above m_maxOwn go; a candidate below it belongs to the drawing and
            // stays.
            for (AcDbObjectId id : m_candidates)
                if (id.handle().value() > m_maxOwn) {
                    made.insert(id.handle().value());
                    AcDbObject* object = id.stub()->object;
                    AcDbStub* owner = object->ownerId().stub();
                    // The record leaves its table's list before the object is dropped, so the
                    // table names no missing record.
                    if (owner && owner->object && owner->object->isKindOf(AcDbSymbolTable::desc()))
                        static_cast<AcDbSymbolTable*>(owner->object)->cadhostForgetRecord(id);
                    m_db->cadhostDrop(id);
                }
            // With removed handles 50, 51 and 52 the seed goes back to 50; with none, to one above
            // the drawing's highest handle.
            seed = made.empty() ? m_maxOwn + 1 : *std::min_element(made.begin(), made.end());
            // Root entries that name removed objects go before fillList gives the root its list.
            std::erase_if(m_rootEntries, [&made](const auto& e) { return made.count(e.second) != 0; });
            m_db->cadhostKeptDxf().clear();
        }
        if (m_named.isNull()) {
            raiseSeed();
            m_db->addAcDbObject(m_named, new AcDbDictionary);
            m_named.stub()->object->close();
            m_db->cadhostSetRoots(m_blockTable, m_layerTable, m_linetypeTable, m_styleTable, m_named);
        } else {
            fillList(m_named, m_rootXData, {}, &m_rootEntries);
        }
        acutRelRb(m_rootXData);
        m_rootXData = nullptr;
        cadhostRebuildBlockLists(m_entities);

        // Here the seed may lie below handles already given out (those of the removed objects), so
        // it goes through cadhostResetHandseed.
        if (ours)
            m_db->cadhostResetHandseed(AcDbHandle(seed));
        else
            m_db->setHandseed(AcDbHandle(seed));
        // A zero value leaves the database's own. Units are set only in 1 to 5 and precision only
        // in 0 to 8, so $LUNITS 7 is ignored.
        if (m_userr1)
            m_db->setUserr1(m_userr1);
        if (m_userr2)
            m_db->setUserr2(m_userr2);
        if (m_lunits >= 1 && m_lunits <= 5)
            m_db->setLunits(static_cast<int16_t>(m_lunits));
        if (m_luprec >= 0 && m_luprec <= 8)
            m_db->setLuprec(static_cast<int16_t>(m_luprec));
        m_db->setModified(false);
        return true;
    }

    // A document this host wrote for a drawing that kept nothing from DXF: the tables it makes
    // for every drawing (their first, VPORT, among them) lie above every handle of the drawing.
    bool writtenByThisHost() const
    {
        // All three must hold: a VPORT table was kept, its handle lies above every non-candidate
        // handle, and its type facts made it a candidate.
        return !m_vportHead.isNull() && m_vportHead.handle().value() > m_maxOwn &&
               std::find(m_candidates.begin(), m_candidates.end(), m_vportHead) != m_candidates.end();
    }

    dxf::Tokenizer m_tokens;
    const char* m_data;
    size_t m_size;
    MappedFile* m_file;
    // An AC1009 document, and the texts made for its objects' later form.
    bool m_r12 = false;
    std::deque<std::string> m_madeTexts;
    // The group 0 read past the end of the last object, used by the next nextObject while
    // m_havePending is set.
    dxf::Group m_pending;
    bool m_havePending = false;
    // Type and groups of the current object, replaced by every nextObject call.
    std::string_view m_type;
    uint32_t m_typeLine = 0;
    std::vector<dxf::Group> m_groups;
    std::vector<dxf::Group> m_readable;  // m_groups as a loaded class reads them
    std::string m_problem;

    AcDbDatabase* m_db = nullptr;
    std::unordered_map<std::string, AcRxClass*> m_classByDxf;
    // m_lastType and m_lastClass are classFor's one-entry cache.
    std::string m_lastType{"\x01"};
    AcRxClass* m_lastClass = nullptr;
    // Classes in CLASSES order, for host proxies' class ids; m_fileClasses holds the same records
    // by DXF name.
    std::vector<AcDbProxyClassRecord> m_classList;
    std::unordered_map<std::string, AcDbProxyClassRecord> m_fileClasses;

    AcDbObjectId m_blockTable, m_layerTable, m_linetypeTable, m_styleTable, m_named, m_paperSpace, m_currentBlock;
    AcDbObjectId m_sequenceOwner;  // the polyline or insert its vertices and attributes follow
    // Layer ids and their linetype names, waiting for the linetype table.
    std::vector<std::pair<AcDbObjectId, std::wstring>> m_layerLinetypes;
    // The last layer name ensureLayer checked.
    std::string m_lastLayer{"\x01"};
    // Every entity read, in file order, for cadhostRebuildBlockLists.
    std::vector<AcDbObjectId> m_entities;
    // The root dictionary's entries, held until finish.
    std::vector<std::pair<std::wstring, uint64_t>> m_rootEntries;
    resbuf* m_rootXData = nullptr;
    // Objects the document makes for a drawing that lacks them; m_maxOwn is the highest handle
    // of every other object, m_maxAny the highest of all.
    std::vector<AcDbObjectId> m_candidates;
    AcDbObjectId m_vportHead;
    // m_headerSeed starts at $HANDSEED and rises past each handle the reader makes and, for R12,
    // every handle the file holds.
    uint64_t m_maxOwn = 0, m_maxAny = 0, m_headerSeed = 0;
    double m_userr1 = 0, m_userr2 = 0;
    // Defaults kept when the header gives no value; finish sets only values in range.
    int64_t m_lunits = 2, m_luprec = 4;
};

// The document from its bytes; file, when given, is where they lie.
std::unique_ptr<AcDbDatabase> readDocumentBytes(const char* data, size_t size, const std::string& name, MappedFile* file,
                                                   Acad::ErrorStatus* status, std::string* error)
{
    // A binary document becomes the same document in text first.
    std::string text, problem;
    // A binary document is converted first, and the reader then reads from text, which must live
    // until it is done.
    if (dxf::looksBinary(data, size)) {
        if (!dxf::binaryToText(data, size, text, problem)) {
            if (status)
                *status = Acad::eBadFileHeader;
            if (error)
                *error = name + ": binary DXF: " + problem;
            return nullptr;
        }
        data = text.data();
        size = text.size();
    }
    // Texts of an older version in UTF-8 first: every later step reads UTF-8.
    std::string utf8;
    // When documentToUtf8 converts, the reader uses the UTF-8 copy. Any problem it reports stops
    // the read before the reader starts.
    if (dxf::documentToUtf8(std::string_view(data, size), utf8, problem)) {
        data = utf8.data();
        size = utf8.size();
    }
    std::unique_ptr<AcDbDatabase> db;
    if (problem.empty()) {
        DocumentReader reader(data, size, file);
        db = reader.run(problem);
    }
    if (!db) {
        if (status)
            *status = Acad::eBadDxfSequence;
        // The message says when a binary document failed after conversion, because its lines are
        // those of the text form.
        if (error)
            *error = name + (text.empty() ? ": " : ": binary DXF read as text, ") + problem;
        return nullptr;
    }
    db->setFileName(cadhostFromUtf8(name));
    if (status)
        *status = Acad::eOk;
    return db;
}

}  // namespace

std::unique_ptr<AcDbDatabase> cadhostReadDxfFromMemory(const char* data, size_t size, const std::string& name,
                                                       Acad::ErrorStatus* status, std::string* error)
{
    // With no mapped file, no pages are let go while reading.
    return readDocumentBytes(data, size, name, nullptr, status, error);
}

std::unique_ptr<AcDbDatabase> cadhostReadDxf(const std::string& path, Acad::ErrorStatus* status, std::string* error)
{
    MappedFile file;
    // When opening fails, its status is returned and error holds what open wrote.
    Acad::ErrorStatus es = file.open(path, error);
    if (es != Acad::eOk) {
        if (status)
            *status = es;
        return nullptr;
    }
    return cadhostReadDxf(file, path, status, error);
}

std::unique_ptr<AcDbDatabase> cadhostReadDxf(MappedFile& file, const std::string& name, Acad::ErrorStatus* status,
                                             std::string* error)
{
    // The mapped file is passed so pages can be let go as objects are read; even a database read
    // in full is discarded when the file then reports lost pages.
    auto db = readDocumentBytes(reinterpret_cast<const char*>(file.data()), file.size(), name, &file, status, error);
    // Whatever the reader made of the zeros that stand for lost pages is not the drawing.
    if (Acad::ErrorStatus es = file.cutShortError(name, error); es != Acad::eOk) {
        if (status)
            *status = es;
        return nullptr;
    }
    return db;
}
