/*
 * Writes a drawing as DXF text. collect sorts every live object into blocks, sub-entities, stray
 * entities and plain objects, and counts classes and extended-data applications. planHandles then
 * gives handles above the drawing's handseed to everything the document makes. The sections follow
 * in order, ending with EOF. Where the drawing kept groups from a DXF it was read from,
 * dxf::mergeKept lays the host's values over them. Each object goes out as native fields, as its
 * kept groups verbatim, or as a proxy of its drawing-file bytes. A plain export replaces custom
 * entities with the standard entities they draw in a view.
 */
#include "host/dxf/dxf_writer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/db/read_access.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entity.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/db/proxy_object.h"
#include "host/db/stub.h"
#include "host/db/symbol_table.h"
#include "host/db/text_style_table.h"
#include "host/filer/custom_entity_graphics.h"
#include "host/dxf/dxf_output_filer.h"
#include "host/dxf/dxf_plain_entities.h"
#include "host/dxf/dxf_standard_types.h"
#include "host/dxf/dxf_text.h"
#include "host/dxf/dxf_types.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/filer/safe_file.h"
#include "host/gi/proxy_graphics_tables.h"
#include "host/gi/regen.h"
#include "host/gi/view.h"
#include "host/rx/rx_class.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"

namespace {

std::string utf8(const std::wstring& text) { return cadhostToUtf8(text); }


// One CLASSES record. instances counts the objects collect saw of this class. wasProxy is set once
// any of them was a proxy.
struct ClassEntry {
    AcDbProxyClassRecord record;
    uint32_t instances = 0;
    bool wasProxy = false;
};

// How one object goes into the document.
enum class Form : uint8_t {
    kNative,     // its class's DXF name and its dxfOutFields
    kHostProxy,  // ACAD_PROXY_ENTITY/OBJECT carrying its drawing-file bytes
    kVerbatim,   // a proxy read from DXF: its type and every group as they came
};

// The dictionaries of the root that readers expect, with the standard objects some hold.
struct StandardDictionary {
    const wchar_t* name;
    // Readers need it: made whenever the drawing lacks it. The others are made only for a
    // drawing that kept nothing from a DXF document (whose own set is kept as it was).
    bool required;
    // The DXF type of the objects a dictionary made here holds, or null for an empty dictionary.
    const char* contentType;
    // How many of contents are used; at most 3, since contents is sized 3.
    size_t contentCount;
    const wchar_t* contents[3];
};
// Positions matter. kLayoutIndex and kPlotStyleIndex index into this array and its parallel
// vectors. writeClasses checks entries 3 and 4 for ACAD_MATERIAL and ACAD_MLEADERSTYLE.
constexpr StandardDictionary kStandardDictionaries[] = {
    {L"ACAD_COLOR", false, nullptr, 0, {}},
    {L"ACAD_GROUP", false, nullptr, 0, {}},
    {L"ACAD_LAYOUT", true, "LAYOUT", 2, {L"Model", L"Layout1"}},
    {L"ACAD_MATERIAL", false, "MATERIAL", 3, {L"ByBlock", L"ByLayer", L"Global"}},
    {L"ACAD_MLEADERSTYLE", false, "MLEADERSTYLE", 1, {L"Standard"}},
    {L"ACAD_MLINESTYLE", false, "MLINESTYLE", 1, {L"Standard"}},
    {L"ACAD_PLOTSETTINGS", false, nullptr, 0, {}},
    {L"ACAD_PLOTSTYLENAME", true, "ACDBPLACEHOLDER", 1, {L"Normal"}},
    {L"ACAD_SCALELIST", false, nullptr, 0, {}},
    {L"ACAD_TABLESTYLE", false, nullptr, 0, {}},
    {L"ACAD_VISUALSTYLE", false, nullptr, 0, {}},
};
// Both must match the positions of ACAD_LAYOUT and ACAD_PLOTSTYLENAME in kStandardDictionaries.
constexpr size_t kLayoutIndex = 2;
constexpr size_t kPlotStyleIndex = 7;

// Each list ends with a group whose code is -1, the only place the loop in writeStandardObject
// stops.
struct StandardGroup {
    int code;
    const char* value;  // "$NAME": the object's name; "$STYLE": the standard text style's handle
};
// Written in this order after the reactor and owner groups; repeated codes are written as they
// stand.
constexpr StandardGroup kMaterialGroups[] = {
    {100, "AcDbMaterial"}, {1, "$NAME"}, {2, ""}, {70, "0"}, {40, "1.0"}, {71, "1"}, {41, "1.0"}, {91, "-1023410177"},
    {42, "1.0"}, {72, "1"}, {3, ""}, {73, "1"}, {74, "1"}, {75, "1"}, {44, "0.5"}, {73, "0"}, {45, "1.0"}, {46, "1.0"},
    {77, "1"}, {4, ""}, {78, "1"}, {79, "1"}, {170, "1"}, {48, "1.0"}, {171, "1"}, {6, ""}, {172, "1"}, {173, "1"},
    {174, "1"}, {140, "1.0"}, {141, "1.0"}, {175, "1"}, {7, ""}, {176, "1"}, {177, "1"}, {178, "1"}, {143, "1.0"},
    {179, "1"}, {8, ""}, {270, "1"}, {271, "1"}, {272, "1"}, {145, "1.0"}, {146, "1.0"}, {273, "1"}, {9, ""},
    {274, "1"}, {275, "1"}, {276, "1"}, {42, "1.0"}, {72, "1"}, {3, ""}, {73, "1"}, {74, "1"}, {75, "1"}, {94, "63"},
    {-1, nullptr}};
constexpr StandardGroup kMlineStyleGroups[] = {
    {100, "AcDbMlineStyle"}, {2, "$NAME"}, {70, "0"}, {3, ""}, {62, "256"}, {51, "90.0"}, {52, "90.0"}, {71, "2"},
    {49, "0.5"}, {62, "256"}, {6, "BYLAYER"}, {49, "-0.5"}, {62, "256"}, {6, "BYLAYER"}, {-1, nullptr}};
constexpr StandardGroup kMleaderStyleGroups[] = {
    {100, "AcDbMLeaderStyle"}, {179, "2"}, {170, "2"}, {171, "1"}, {172, "0"}, {90, "2"}, {40, "0.0"}, {41, "0.0"},
    {173, "1"}, {91, "-1056964608"}, {92, "-2"}, {290, "1"}, {42, "2.0"}, {291, "1"}, {43, "8.0"}, {3, "$NAME"},
    {44, "4.0"}, {300, ""}, {342, "$STYLE"}, {174, "1"}, {175, "1"}, {176, "0"}, {178, "1"}, {93, "-1056964608"},
    {45, "4.0"}, {292, "0"}, {297, "0"}, {46, "4.0"}, {94, "-1056964608"}, {47, "1.0"}, {49, "1.0"}, {140, "1.0"},
    {294, "1"}, {141, "0.0"}, {177, "0"}, {142, "1.0"}, {295, "0"}, {296, "0"}, {143, "3.75"}, {271, "0"},
    {272, "9"}, {273, "9"}, {-1, nullptr}};

// The custom header property that marks a plain document; its value names the view.
constexpr const char* kPlainExportTag = "CADHOST_EXPORT";

// The view the plain export draws in, and its name. The name goes into the 999 comment and the
// header's custom property.
struct PlainExport {
    ViewSpec view;
    std::string viewName;
};

// Only MATERIAL, MLINESTYLE and MLEADERSTYLE reach this, because writeObjects handles layouts and
// the placeholder itself. Any other type gets the mleader list.
const StandardGroup* standardGroupsOf(const char* type)
{
    if (std::strcmp(type, "MATERIAL") == 0)
        return kMaterialGroups;
    if (std::strcmp(type, "MLINESTYLE") == 0)
        return kMlineStyleGroups;
    return kMleaderStyleGroups;
}

// Writes one document per instance and one run. Fields filled by collect and planHandles are read
// by every write step after them.
class DocumentWriter {
    // kBytesPerObject only sizes the reservation made in run. kFlushAt is the buffer size at which
    // flushIfFull hands the text on.
    static constexpr size_t kBytesPerObject = 512;
    static constexpr size_t kFlushAt = 512 * 1024;

public:
    // With flush, the text goes out in pieces between objects and out keeps the last piece.
    DocumentWriter(AcDbDatabase* db, std::string& out, const TakePiece* flush = nullptr,
                   const PlainExport* plain = nullptr)
        : m_db(db), m_out(out), m_filer(db, out), m_scratch(db, m_scratchText), m_flush(flush), m_plain(plain)
    {
    }

    // collect must come first, since planHandles needs the kept tables, the applications and the
    // plain handle count. planHandles must precede writeHeader, which writes $HANDSEED from
    // m_handseed.
    Acad::ErrorStatus run(std::string* error)
    {
        if (!collect()) {
            if (error)
                *error = m_problem;
            return Acad::eInvalidInput;
        }
        planHandles();
        m_graphicsTables = ProxyGraphicsTables::of(m_db);
        // Room for more than most objects take, so that the text is rarely moved while it grows:
        // a large reservation costs only the pages actually written.
        m_out.reserve(m_flush ? kFlushAt + kFlushAt / 4 : m_objectCount * kBytesPerObject + 16384);
        if (m_plain)
            m_filer.writeRaw(999, "Plain export by cadhost: custom entities are the standard entities they draw in view " +
                                      m_plain->viewName);
        writeHeader();
        writeClasses();
        writeTables();
        writeBlocks();
        writeEntities();
        writeObjects();
        m_filer.writeRaw(0, "EOF");
        // The handles planned in collect ran out or were left over. writePlain pushes m_plainNext
        // past m_plainEnd on running out so that this fires.
        if (m_problem.empty() && m_plainNext != m_plainEnd)
            m_problem = "the custom entities drew differently while they were written";
        // The error text prefers the first recorded problem. The status prefers the filer's own
        // failure and falls back to eInvalidInput.
        if (!m_problem.empty() || m_filer.filerStatus() != Acad::eOk) {
            if (error)
                *error = m_problem.empty() ? m_filer.error() : m_problem;
            return m_filer.filerStatus() != Acad::eOk ? m_filer.filerStatus() : Acad::eInvalidInput;
        }
        return Acad::eOk;
    }

    // Hands the text made so far on to the file; the writer then goes on in the same buffer.
    Acad::ErrorStatus flushText()
    {
        // Only valid when a flush callback was given. Hands over the whole buffer; flushIfFull
        // clears it afterwards.
        return (*m_flush)(reinterpret_cast<const uint8_t*>(m_out.data()), m_out.size());
    }

private:
    // ----- What goes where.

    bool collect()
    {
        if (!m_db) {
            m_problem = "no drawing to write";
            return false;
        }
        // live yields null for a missing, erased or wrongly typed object, so any missing table or
        // dictionary fails the run.
        m_blockTable = live<AcDbBlockTable>(m_db->blockTableId());
        m_layerTable = live<AcDbLayerTable>(m_db->layerTableId());
        m_linetypeTable = live<AcDbLinetypeTable>(m_db->linetypeTableId());
        m_styleTable = live<AcDbTextStyleTable>(m_db->textStyleTableId());
        m_named = live<AcDbDictionary>(m_db->namedObjectsDictionaryId());
        if (!m_blockTable || !m_layerTable || !m_linetypeTable || !m_styleTable || !m_named) {
            m_problem = "the drawing lacks one of its tables or its named-object dictionary";
            return false;
        }
        // Block table order fixes the order of BLOCK_RECORD and BLOCKS, and the indexes into
        // m_blockBegin and m_blockEnd.
        for (const AcDbObjectId& id : m_blockTable->recordIds())
            if (auto* block = live<AcDbBlockTableRecord>(id))
                m_blocks.push_back(block);
        m_modelSpace = live<AcDbBlockTableRecord>(m_db->modelSpaceId());
        // Matched by exact name; if several blocks match, the last one wins.
        for (AcDbBlockTableRecord* block : m_blocks)
            if (std::wcscmp(block->name(), ACDB_PAPER_SPACE) == 0)
                m_paperSpace = block;
        if (!m_modelSpace) {
            m_problem = "the drawing has no *Model_Space block";
            return false;
        }

        m_kept = &m_db->cadhostKeptDxf();
        // Only unmodelled kept tables are recorded. Their head and record handles keep those
        // objects out of OBJECTS, because writeKeptTable writes them in TABLES.
        for (const KeptDxf::Table& t : m_kept->tables) {
            if (const dxf::TableFacts* facts = dxf::tableFacts(t.name); facts && facts->modelled)
                continue;
            m_keptTables.emplace(t.name, &t);
            m_keptTableParts.insert(t.head);
            m_keptTableParts.insert(t.records.begin(), t.records.end());
        }
        const AcRxClass* entityClass = AcDbEntity::desc();
        const AcRxClass* tableClass = AcDbSymbolTable::desc();
        const AcRxClass* recordClass = AcDbSymbolTableRecord::desc();
        std::unordered_set<const AcDbStub*> blockStubs;
        for (AcDbBlockTableRecord* block : m_blocks)
            blockStubs.insert(block->objectId().stub());
        // Entities of a block are written from the block's list; the others ("strays") after
        // model space, so that nothing is left out.
        size_t inBlocks = 0;
        // Kind cache for the current run of one class, reset whenever the class changes.
        const AcRxClass* kindClass = nullptr;
        bool isEntity = false, isTablePart = false;
        m_db->forEachStub([&](const AcDbStub& s) {
            AcDbObject* o = s.object;
            if (!o || s.erased)
                return;
            // Counts every live object for the reservation, including those written as tables or
            // records.
            ++m_objectCount;
            // A replaced entity is drawn here only to count the handles its standard entities will
            // need. It gets no class entry and adds no applications, since it goes out as standard
            // entities.
            if (isPlainReplaced(o)) {
                m_plainHandles += drawPlain(o).handleCount();
            } else {
                noteClass(o);
                noteApps(o->xDataChain());
            }
            // Objects come in runs of one class: its kind is asked once per run.
            if (o->isA() != kindClass) {
                kindClass = o->isA();
                isEntity = o->isKindOf(entityClass);
                isTablePart = o->isKindOf(tableClass) || o->isKindOf(recordClass);
            }
            // An entity owned by a block is written from that block's list. One owned by a live
            // entity is written right after its owner. Any other entity is a stray. Non-entities
            // other than tables, records, the root dictionary and kept table parts go to OBJECTS.
            if (isEntity) {
                AcDbStub* owner = o->ownerId().stub();
                if (blockStubs.count(owner))
                    ++inBlocks;
                else if (owner && owner->object && !owner->erased && owner->object->isKindOf(entityClass))
                    m_subEntities[owner].push_back(o);  // a vertex, attribute or end of sequence
                else
                    m_strayEntities.push_back(o);
            } else if (!isTablePart && o != m_named &&
                       (m_keptTableParts.empty() || !m_keptTableParts.count(s.handle.value()))) {
                m_plainObjects.push_back(o);
            }
        });
        // Counting first lets the slower search for unlisted entities run only when the counts
        // differ.
        size_t listed = 0;
        for (AcDbBlockTableRecord* block : m_blocks)
            for (const AcDbObjectId& id : block->entityIds())
                if (AcDbObject* e = liveObject(id); e && e->ownerId() == block->objectId())
                    ++listed;
        if (listed != inBlocks)
            findUnlistedEntities(blockStubs);
        return true;
    }

    // Owned by a block but missing from its list: written with the strays.
    void findUnlistedEntities(const std::unordered_set<const AcDbStub*>& blockStubs)
    {
        std::unordered_set<const AcDbObject*> listed;
        for (AcDbBlockTableRecord* block : m_blocks)
            for (const AcDbObjectId& id : block->entityIds())
                if (AcDbObject* e = liveObject(id); e && e->ownerId() == block->objectId())
                    listed.insert(e);
        const AcRxClass* entityClass = AcDbEntity::desc();
        m_db->forEachStub([&](const AcDbStub& s) {
            if (s.object && !s.erased && s.object->isKindOf(entityClass) &&
                blockStubs.count(s.object->ownerId().stub()) && !listed.count(s.object))
                m_strayEntities.push_back(s.object);
        });
    }

    template <class T>
    static T* live(AcDbObjectId id)
    {
        AcDbObject* o = liveObject(id);
        return o && o->isKindOf(T::desc()) ? static_cast<T*>(o) : nullptr;
    }

    static AcDbObject* liveObject(AcDbObjectId id)
    {
        AcDbStub* s = id.stub();
        return s && s->object && !s->erased ? s->object : nullptr;
    }

    // The cached class skips the proxy lookup for each further object of a class already found
    // native. A DXF proxy is verbatim, any other proxy is a host proxy, and a class without a DXF
    // name also becomes a host proxy.
    Form formOf(const AcDbObject* o)
    {
        // A class of a native object answers the same for the next object of the class.
        const AcRxClass* cls = o->isA();
        if (cls && cls == m_lastNativeClass)
            return Form::kNative;
        if (const AcDbProxyData* proxy = cadhostProxyDataOf(o))
            return proxy->format == AcDbProxyData::Format::kDxf ? Form::kVerbatim : Form::kHostProxy;
        if (!cls || !*cls->dxfName())
            return Form::kHostProxy;
        m_lastNativeClass = cls;
        return Form::kNative;
    }

    void noteClass(const AcDbObject* o)
    {
        // The class counted last passed every test below.
        if (m_lastClass && o->isA() == m_lastClass) {
            ++m_classes[m_lastClassIndex].instances;
            return;
        }
        // Tables, records and plain dictionaries are written as standard types and need no CLASSES
        // record. Subclasses of the dictionary still get one.
        if (o->isKindOf(AcDbSymbolTable::desc()) || o->isKindOf(AcDbSymbolTableRecord::desc()) ||
            o->isA() == AcDbDictionary::desc())
            return;
        AcDbProxyClassRecord record;
        bool wasProxy = false;
        // A proxy carries the class record it was read with.
        if (const AcDbProxyData* proxy = cadhostProxyDataOf(o)) {
            record = proxy->classRecord;
            wasProxy = true;
            if (proxy->format == AcDbProxyData::Format::kDxf && record.className.empty())
                return;  // a standard type this host does not read: no class entry, as it came
        } else {
            const AcRxClass* cls = o->isA();
            record.className = cls->name();
            record.dxfName = cls->dxfName();
            record.appName = cls->appName();
            record.parentName = cls->myParent() ? cls->myParent()->name() : cls->parentName();
            record.proxyFlags = static_cast<uint32_t>(cls->proxyFlags());
            record.isEntity = cls->isDerivedFrom(AcDbEntity::desc());
            // A standard DXF type needs no class record. The cache is cleared so that the next
            // object of this class is tested again.
            if (*cls->dxfName() && cadhostIsStandardDxfType(cls->dxfName())) {
                m_lastClass = nullptr;
                return;
            }
        }
        // Keyed by class name, or by DXF name when the class name is empty. The index assigned
        // here becomes the class id: the third class added gets dxf::kFirstClassId + 2.
        auto [it, added] = m_classIndex.emplace(record.className.empty() ? record.dxfName : record.className,
                                                static_cast<uint32_t>(m_classes.size()));
        if (added)
            m_classes.push_back(ClassEntry{record, 0, wasProxy});
        ClassEntry& entry = m_classes[it->second];
        ++entry.instances;
        entry.wasProxy = entry.wasProxy || wasProxy;
        // Only native classes are cached, since a proxy's record comes from its data and not from
        // isA.
        if (!wasProxy) {
            m_lastClass = o->isA();
            m_lastClassIndex = it->second;
        }
    }

    // 1001 groups name the applications. Names are deduplicated by symbol key, empty names are
    // skipped, and the first spelling seen is the one kept.
    void noteApps(const resbuf* chain)
    {
        for (const resbuf* rb = chain; rb; rb = rb->rbnext)
            if (rb->restype == 1001 && rb->resval.rstring && *rb->resval.rstring)
                if (m_appKeys.insert(cadhostSymbolKey(rb->resval.rstring)).second)
                    m_apps.emplace_back(rb->resval.rstring);
    }

    // Returns 0 when the class has no record, for example a standard type.
    int32_t classId(const AcDbObject* o) const
    {
        std::wstring key;
        if (const AcDbProxyData* proxy = cadhostProxyDataOf(o))
            key = proxy->classRecord.className.empty() ? proxy->classRecord.dxfName : proxy->classRecord.className;
        else
            key = o->isA()->name();
        auto it = m_classIndex.find(key);
        return it == m_classIndex.end() ? 0 : dxf::kFirstClassId + static_cast<int32_t>(it->second);
    }

    // Handles for what the document needs and the drawing does not hold, above every handle in use.
    void planHandles()
    {
        uint64_t next = m_db->handseed().value();
        auto take = [&next]() { return next++; };
        // Tables the drawing kept from a DXF document go out as they came.
        if (!m_keptTables.count("VPORT")) {
            m_vportTable = take();
            m_vportActive = take();
        }
        if (!m_keptTables.count("VIEW"))
            m_viewTable = take();
        if (!m_keptTables.count("UCS"))
            m_ucsTable = take();
        // Applications the kept table already names are dropped from m_apps before handles are
        // given. Each remaining one then gets exactly one handle.
        if (auto it = m_keptTables.find("APPID"); it != m_keptTables.end()) {
            // Applications of extended data that the kept table lacks join it.
            std::unordered_set<std::wstring> known;
            for (uint64_t h : it->second->records)
                known.insert(cadhostSymbolKey(recordNameOf(h).c_str()));
            std::erase_if(m_apps, [&known](const std::wstring& app) { return known.count(cadhostSymbolKey(app.c_str())) != 0; });
        } else {
            m_appidTable = take();
            m_appAcad = take();
        }
        for (size_t i = 0; i < m_apps.size(); ++i)
            m_appHandles.push_back(take());
        if (!m_keptTables.count("DIMSTYLE")) {
            m_dimstyleTable = take();
            m_dimstyleStandard = take();
        }
        // A BLOCK or ENDBLK the drawing kept keeps its file handle. Only the others take new ones.
        for (AcDbBlockTableRecord* block : m_blocks) {
            uint64_t h = block->getDbHandle().value();
            m_blockBegin.push_back(keptHandle(m_kept->blockBegin, h, take));
            m_blockEnd.push_back(keptHandle(m_kept->blockEnd, h, take));
        }
        // The dictionaries readers expect in the root: the drawing's own where it has one,
        // else an empty or standard one made here.
        for (const StandardDictionary& d : kStandardDictionaries) {
            bool own = false;
            for (const auto& [name, id] : m_named->entries())
                own = own || (liveObject(id) && cadhostSymbolKey(name.c_str()) == cadhostSymbolKey(d.name));
            uint64_t h = own || (!d.required && !m_kept->empty()) ? 0 : take();
            m_standardHandles.push_back(h);
            std::vector<uint64_t> contents;
            if (h)
                for (size_t i = 0; i < d.contentCount; ++i)
                    contents.push_back(take());
            m_standardContents.push_back(std::move(contents));
        }
        m_hasDefpoints = false;
        for (const AcDbObjectId& id : m_layerTable->recordIds())
            if (auto* layer = live<AcDbLayerTableRecord>(id))
                m_hasDefpoints = m_hasDefpoints || cadhostSymbolKey(layer->name()) == L"DEFPOINTS";
        // Defpoints is made only when no layer has that key and nothing was kept.
        m_defpoints = m_hasDefpoints || !m_kept->empty() ? 0 : take();
        m_layoutDictionary = m_standardHandles[kLayoutIndex];
        m_plotStyleDictionary = m_standardHandles[kPlotStyleIndex];
        // Layouts are made only together with ACAD_LAYOUT. Otherwise m_modelLayout and
        // m_paperLayout stay 0 and no 340 goes into block records.
        if (m_layoutDictionary) {
            m_modelLayout = m_standardContents[kLayoutIndex][0];
            m_paperLayout = m_standardContents[kLayoutIndex][1];
        }
        if (m_plotStyleDictionary)
            m_plotStyleNormal = m_standardContents[kPlotStyleIndex][0];
        // The plain export's entities get the last range, so $HANDSEED lies above every handle the
        // document uses.
        m_plainNext = next;
        next += m_plainHandles;
        m_plainEnd = next;
        m_handseed = next;
    }

    // The handle a kept BLOCK or ENDBLK had, or a new one.
    template <class Take>
    static uint64_t keptHandle(const std::unordered_map<uint64_t, DxfGroupList>& kept, uint64_t block, Take take)
    {
        uint64_t h = 0;
        if (auto it = kept.find(block); it != kept.end())
            for (const DxfGroup& g : it->second)
                if (g.code == 5 && dxf::parseHandle(g.value, h) && h)
                    return h;
        return take();
    }

    // Group 2 of a kept table record.
    std::wstring recordNameOf(uint64_t handle)
    {
        AcDbObjectId id;
        if (m_db->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk)
            return {};
        if (const AcDbProxyData* proxy = liveObject(id) ? cadhostProxyDataOf(liveObject(id)) : nullptr)
            for (const DxfGroup& g : proxy->groups)
                if (g.code == 2)
                    return cadhostFromUtf8(g.value);
        return {};
    }

    // ----- Sections.

    void beginSection(const char* name)
    {
        m_filer.writeRaw(0, "SECTION");
        m_filer.writeRaw(2, name);
    }
    void endSection() { m_filer.writeRaw(0, "ENDSEC"); }

    void headerVariable(const char* name) { m_filer.writeRaw(9, name); }

    // The header variables the host writes itself, in the order of a document that kept none.
    // Kept variables go out in their order with the host's values for these; $INSUNITS the
    // host only fills in where the drawing kept none.
    static constexpr const char* kHostVariables[] = {"$ACADVER", "$ACADMAINTVER", "$DWGCODEPAGE", "$HANDSEED",
                                                     "$INSUNITS", "$USERR1", "$USERR2", "$LUNITS", "$LUPREC"};
    static constexpr size_t kInsUnits = 4;

    // $HANDSEED needs planHandles to have run.
    void writeHostVariable(size_t index)
    {
        headerVariable(kHostVariables[index]);
        switch (index) {
        case 0: m_filer.writeRaw(1, "AC1032"); break;
        case 1: m_filer.writeInt(90, 4); break;
        case 2: m_filer.writeRaw(3, "ANSI_1252"); break;
        case 3: m_filer.writeHandle(5, m_handseed); break;
        // Engineering and architectural units are feet and inches: the drawing unit is the inch.
        case 4: m_filer.writeInt(70, m_db->lunits() == 3 || m_db->lunits() == 4 ? 1 : 0); break;
        case 5: m_filer.writeDouble(40, m_db->userr1()); break;
        case 6: m_filer.writeDouble(40, m_db->userr2()); break;
        case 7: m_filer.writeInt(70, m_db->lunits()); break;
        default: m_filer.writeInt(70, m_db->luprec()); break;
        }
    }

    // Kept variables go out in their own order. A host variable replaces its kept groups, except
    // $INSUNITS, which keeps the file's groups. A second copy of any host variable is dropped.
    // Host variables the file lacked follow at the end.
    void writeHeader()
    {
        beginSection("HEADER");
        bool written[std::size(kHostVariables)] = {};
        bool skipProperty = false;
        for (const KeptDxf::Variable& v : m_kept->header) {
            // A plain document's mark is its own: the one a drawing came with is not repeated.
            const bool ownMark = m_plain && v.name == "$CUSTOMPROPERTYTAG" && !v.groups.empty() &&
                                 v.groups.front().value == kPlainExportTag;
            if (ownMark || (skipProperty && v.name == "$CUSTOMPROPERTY")) {
                skipProperty = ownMark;
                continue;
            }
            skipProperty = false;
            size_t index = std::size(kHostVariables);
            for (size_t i = 0; i < std::size(kHostVariables); ++i)
                if (v.name == kHostVariables[i])
                    index = i;
            if (index < std::size(kHostVariables) && written[index])
                continue;
            if (index < std::size(kHostVariables) && index != kInsUnits) {
                writeHostVariable(index);
                written[index] = true;
                continue;
            }
            // A kept $INSUNITS is marked written so that the host does not add its own.
            if (index == kInsUnits)
                written[index] = true;
            m_filer.writeRaw(9, v.name);
            for (const DxfGroup& g : v.groups)
                m_filer.writeRaw(g.code, g.value);
            // Records only the first failure; the variable's name is cut to 80 characters.
            if (m_problem.empty() && m_filer.filerStatus() != Acad::eOk)
                m_problem = "header variable " + v.name.substr(0, 80) + ": " + m_filer.error();
        }
        for (size_t i = 0; i < std::size(kHostVariables); ++i)
            if (!written[i])
                writeHostVariable(i);
        if (m_plain) {
            headerVariable("$CUSTOMPROPERTYTAG");
            m_filer.writeRaw(1, kPlainExportTag);
            headerVariable("$CUSTOMPROPERTY");
            m_filer.writeRaw(1, m_plain->viewName);
        }
        endSection();
    }

    // Skipped when the drawing's own objects already made a record under this class name, so no
    // class appears twice.
    void writeClass(const std::string& dxfName, const std::string& className, const std::string& app, int flags,
                    uint32_t count, bool wasProxy, bool isEntity)
    {
        if (m_classIndex.count(cadhostFromUtf8(className)))
            return;  // a class the drawing's own objects already named
        m_filer.writeRaw(0, "CLASS");
        m_filer.writeRaw(1, dxfName);
        m_filer.writeRaw(2, className);
        m_filer.writeRaw(3, app);
        m_filer.writeInt(90, flags);
        m_filer.writeInt(91, count);
        m_filer.writeInt(280, wasProxy ? 1 : 0);
        m_filer.writeInt(281, isEntity ? 1 : 0);
    }

    void writeClasses()
    {
        // classId counts from the first record written here, so these records must come before all
        // others and in m_classes order.
        beginSection("CLASSES");
        // Proxies name their class by its place here: the drawing's classes come first.
        for (const ClassEntry& c : m_classes) {
            // An empty DXF name falls back to the class name, and an empty application to a
            // default name.
            std::wstring dxfName = c.record.dxfName.empty() ? c.record.className : c.record.dxfName;
            std::wstring app = c.record.appName.empty() ? std::wstring(L"ObjectDBX Classes") : c.record.appName;
            m_filer.writeString(0, L"CLASS");
            m_filer.writeString(1, dxfName.c_str());
            m_filer.writeString(2, (c.record.className.empty() ? dxfName : c.record.className).c_str());
            m_filer.writeString(3, app.c_str());
            m_filer.writeInt(90, c.record.proxyFlags);
            m_filer.writeInt(91, c.instances);
            m_filer.writeInt(280, c.wasProxy ? 1 : 0);
            m_filer.writeInt(281, c.record.isEntity ? 1 : 0);
        }
        // Entries 3 and 4 are ACAD_MATERIAL and ACAD_MLEADERSTYLE; their class records are added
        // only when those dictionaries are made here.
        if (m_standardHandles[3])
            writeClass("MATERIAL", "AcDbMaterial", "ObjectDBX Classes", 1153, 3, false, false);
        if (m_standardHandles[4])
            writeClass("MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095, 1, false, false);
        writeClass("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, 1, false, false);
        writeClass("ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0, 1, false, false);
        writeClass("LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, 2, false, false);
        endSection();
    }

    // An object's groups after its type: as write makes them, or, where the drawing kept the
    // groups a file gave it, those with the host's values laid over them (dxf::mergeKept).
    template <class Write>
    void writeMerged(std::string_view type, const DxfGroupList* kept, Write write)
    {
        m_filer.writeRaw(0, type);
        if (!kept) {
            write(m_filer);
            return;
        }
        m_scratchText.clear();
        write(m_scratch);
        if (m_scratch.filerStatus() != Acad::eOk && m_problem.empty())
            m_problem = m_scratch.error();
        dxf::Tokenizer tokens(m_scratchText.data(), m_scratchText.size());
        std::vector<dxf::Group> native;
        for (dxf::Group g; tokens.next(g);)
            native.push_back(g);
        for (const dxf::OutGroup& g : dxf::mergeKept(native, *kept, dxf::typeFacts(type))) {
            if (g.isMerged)
                m_filer.writeInt(g.code, g.merged);
            else
                m_filer.writeRaw(g.code, g.value);
        }
    }

    // Null without any kept groups, which skips the lookup.
    const DxfGroupList* keptGroupsOf(const AcDbObject* o) const
    {
        return m_kept->groups.empty() ? nullptr : m_kept->groupsOf(o->getDbHandle().value());
    }

    // A table head has owner 0. DIMSTYLE heads carry an extra subclass marker.
    void writeTableHead(std::string_view name, uint64_t handle, size_t count, const DxfGroupList* kept)
    {
        writeMerged("TABLE", kept, [&](DxfOutputFiler& f) {
            f.writeRaw(2, name);
            f.writeHandle(5, handle);
            f.writeHandle(330, 0);
            f.writeRaw(100, "AcDbSymbolTable");
            f.writeInt(70, static_cast<int64_t>(count));
            if (name == "DIMSTYLE")
                f.writeRaw(100, "AcDbDimStyleTable");
        });
        if (m_problem.empty() && m_filer.filerStatus() != Acad::eOk)
            m_problem = "table " + std::string(name) + " (" + dxf::handleText(handle) + "): " + m_filer.error();
    }
    void beginTable(const char* name, uint64_t handle, size_t count) { writeTableHead(name, handle, count, nullptr); }
    void endTable() { m_filer.writeRaw(0, "ENDTAB"); }

    // handleCode lets a DIMSTYLE record put its handle under 105, as writeMadeDimensionStyles
    // does.
    void beginRecord(const char* type, uint64_t handle, uint64_t table, const char* subclass, int handleCode = 5)
    {
        m_filer.writeRaw(0, type);
        recordHead(m_filer, handle, table, subclass, handleCode);
    }
    static void recordHead(DxfOutputFiler& f, uint64_t handle, uint64_t table, const char* subclass, int handleCode = 5)
    {
        f.writeHandle(handleCode, handle);
        f.writeHandle(330, table);
        f.writeRaw(100, "AcDbSymbolTableRecord");
        f.writeRaw(100, subclass);
    }

    // Live records of the given class in the table's order; erased or other records are skipped.
    template <class Record>
    std::vector<Record*> recordsOf(const AcDbSymbolTable* table)
    {
        std::vector<Record*> out;
        for (const AcDbObjectId& id : table->recordIds())
            if (auto* r = live<Record>(id))
                out.push_back(r);
        return out;
    }

    // Empty when the id is not a live symbol-table record.
    std::wstring recordName(AcDbObjectId id)
    {
        auto* r = live<AcDbSymbolTableRecord>(id);
        return r ? std::wstring(r->name()) : std::wstring();
    }

    void writeXData(const AcDbObject* o)
    {
        if (o->xDataChain() && m_filer.writeXData(o->xDataChain()) != Acad::eOk)
            noteFailure(o);
    }

    // Records only the first failure, and only when the document filer has failed. Later objects
    // still write, but the run reports this one.
    void noteFailure(const AcDbObject* o)
    {
        if (m_problem.empty() && m_filer.filerStatus() != Acad::eOk) {
            // An object kept as a file gave it is named by its type there.
            const AcDbProxyData* proxy = cadhostProxyDataOf(o);
            std::wstring name = proxy && proxy->format == AcDbProxyData::Format::kDxf ? proxy->classRecord.dxfName
                                                                                     : std::wstring(o->isA()->name());
            m_problem = "object " + dxf::handleText(o->getDbHandle().value()) + " (" + utf8(name) + "): " + m_filer.error();
        }
    }

    void writeTables()
    {
        // Example: a drawing that kept LAYER and VPORT writes LAYER, VPORT, then LTYPE, STYLE,
        // VIEW, UCS, APPID, DIMSTYLE and BLOCK_RECORD.
        beginSection("TABLES");
        // In the order the drawing kept, then those it lacks in the usual order.
        std::vector<std::string_view> order;
        for (const KeptDxf::Table& t : m_kept->tables)
            if (std::find(order.begin(), order.end(), t.name) == order.end())
                order.push_back(t.name);
        for (const dxf::TableFacts& t : dxf::documentTables())
            if (std::find(order.begin(), order.end(), t.name) == order.end())
                order.push_back(t.name);
        for (std::string_view name : order)
            writeTable(name);
        endSection();
    }

    // Modelled tables are always written by the host. Among the others, a kept table wins over the
    // one the host would make.
    void writeTable(std::string_view name)
    {
        if (name == "LTYPE")
            writeLinetypes();
        else if (name == "LAYER")
            writeLayers();
        else if (name == "STYLE")
            writeStyles();
        else if (name == "BLOCK_RECORD")
            writeBlockRecords();
        else if (auto it = m_keptTables.find(name); it != m_keptTables.end())
            writeKeptTable(*it->second);
        else if (name == "VPORT")
            writeMadeViewports();
        else if (name == "VIEW" || name == "UCS")
            writeTableHead(name, name == "VIEW" ? m_viewTable : m_ucsTable, 0, nullptr), endTable();
        else if (name == "APPID")
            writeMadeApplications();
        else if (name == "DIMSTYLE")
            writeMadeDimensionStyles();
    }

    // A table the host does not model, as the drawing kept it; applications of extended data
    // that a kept APPID table lacks join it.
    void writeKeptTable(const KeptDxf::Table& table)
    {
        AcDbObject* head = liveHandle(table.head);
        std::vector<AcDbObject*> records;
        for (uint64_t h : table.records)
            if (AcDbObject* r = liveHandle(h))
                records.push_back(r);
        const bool apps = table.name == "APPID";
        const AcDbProxyData* proxy = head ? cadhostProxyDataOf(head) : nullptr;
        writeTableHead(table.name, table.head, records.size() + (apps ? m_apps.size() : 0), proxy ? &proxy->groups : nullptr);
        for (AcDbObject* r : records)
            writeObject(r);
        if (apps)
            writeApplications(table.head);
        endTable();
    }

    // Handle 0 or an unknown handle gives null.
    AcDbObject* liveHandle(uint64_t handle)
    {
        AcDbObjectId id;
        return handle && m_db->getAcDbObjectId(id, false, AcDbHandle(handle)) == Acad::eOk ? liveObject(id) : nullptr;
    }

    void writeMadeViewports()
    {
        beginTable("VPORT", m_vportTable, 1);
        writeActiveViewport();
        endTable();
    }

    // An application named ACAD is never written here; it still holds its planned handle.
    void writeApplications(uint64_t table)
    {
        for (size_t i = 0; i < m_apps.size(); ++i) {
            if (cadhostSymbolKey(m_apps[i].c_str()) == L"ACAD")
                continue;  // the table's first record
            beginRecord("APPID", m_appHandles[i], table, "AcDbRegAppTableRecord");
            m_filer.writeString(2, m_apps[i].c_str());
            m_filer.writeInt(70, 0);
        }
    }

    void writeMadeApplications()
    {
        beginTable("APPID", m_appidTable, 1 + m_apps.size());
        beginRecord("APPID", m_appAcad, m_appidTable, "AcDbRegAppTableRecord");
        m_filer.writeRaw(2, "ACAD");
        m_filer.writeInt(70, 0);
        writeApplications(m_appidTable);
        endTable();
    }

    // Group 340 is written only when the drawing has a current text style.
    void writeMadeDimensionStyles()
    {
        beginTable("DIMSTYLE", m_dimstyleTable, 1);
        beginRecord("DIMSTYLE", m_dimstyleStandard, m_dimstyleTable, "AcDbDimStyleTableRecord", 105);
        m_filer.writeRaw(2, "Standard");
        m_filer.writeInt(70, 0);
        if (!m_db->textstyle().isNull())
            m_filer.writeHandle(340, m_db->textstyle().handle().value());
        endTable();
    }

    // Flags are written as 0, and 40 and 74 as the host sees them; the linetype claims keep the
    // file's values where it gave any.
    void writeLinetypes()
    {
        auto linetypes = recordsOf<AcDbLinetypeTableRecord>(m_linetypeTable);
        writeTableHead("LTYPE", m_linetypeTable->getDbHandle().value(), linetypes.size(), keptGroupsOf(m_linetypeTable));
        for (AcDbLinetypeTableRecord* lt : linetypes) {
            ReadAccess access(lt);
            writeMerged("LTYPE", keptGroupsOf(lt), [&](DxfOutputFiler& f) {
                recordHead(f, lt->getDbHandle().value(), lt->ownerId().handle().value(), "AcDbLinetypeTableRecord");
                f.writeString(2, lt->name());
                f.writeInt(70, 0);
                f.writeString(3, lt->comments());
                f.writeInt(72, 65);
                f.writeInt(73, lt->numDashes());
                f.writeDouble(40, lt->patternLength());
                for (int i = 0; i < lt->numDashes(); ++i) {
                    f.writeDouble(49, lt->dashLengthAt(i));
                    f.writeInt(74, 0);
                }
            });
            writeXData(lt);
            noteFailure(lt);
        }
        endTable();
    }

    void writeLayers()
    {
        // The count includes the Defpoints layer when it is made.
        auto layers = recordsOf<AcDbLayerTableRecord>(m_layerTable);
        writeTableHead("LAYER", m_layerTable->getDbHandle().value(), layers.size() + (m_defpoints ? 1 : 0),
                       keptGroupsOf(m_layerTable));
        for (AcDbLayerTableRecord* layer : layers) {
            ReadAccess access(layer);
            writeMerged("LAYER", keptGroupsOf(layer), [&](DxfOutputFiler& f) {
                recordHead(f, layer->getDbHandle().value(), layer->ownerId().handle().value(), "AcDbLayerTableRecord");
                f.writeString(2, layer->name());
                f.writeInt(70, (layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0));
                // Example: index 3 on an off layer gives 62 -3. An index of 256 becomes 7, or -7
                // when off.
                int color = layer->color().colorIndex();
                if (color < 1 || color > 255)
                    color = 7;  // a layer's colour is a palette colour
                f.writeInt(62, layer->isOff() ? -color : color);
                std::wstring linetype = recordName(layer->linetypeObjectId());
                f.writeString(6, linetype.empty() ? L"Continuous" : linetype.c_str());
                // The host's own sheets draw layers that do not plot, and a plain document
                // prints as they do.
                if (!layer->isPlottable() && !m_plain)
                    f.writeInt(290, 0);
                f.writeInt(370, -3);
                // Only when the plot-style placeholder is made here.
                if (m_plotStyleNormal)
                    f.writeHandle(390, m_plotStyleNormal);
            });
            writeXData(layer);
            noteFailure(layer);
        }
        if (m_defpoints) {
            // Readers expect the layer of definition points; it never plots.
            beginRecord("LAYER", m_defpoints, m_layerTable->getDbHandle().value(), "AcDbLayerTableRecord");
            m_filer.writeRaw(2, "Defpoints");
            m_filer.writeInt(70, 0);
            m_filer.writeInt(62, 7);
            m_filer.writeRaw(6, "Continuous");
            m_filer.writeInt(290, 0);
            m_filer.writeInt(370, -3);
            if (m_plotStyleNormal)
                m_filer.writeHandle(390, m_plotStyleNormal);
        }
        endTable();
    }

    void writeStyles()
    {
        auto styles = recordsOf<AcDbTextStyleTableRecord>(m_styleTable);
        writeTableHead("STYLE", m_styleTable->getDbHandle().value(), styles.size(), keptGroupsOf(m_styleTable));
        for (AcDbTextStyleTableRecord* style : styles) {
            ReadAccess access(style);
            writeMerged("STYLE", keptGroupsOf(style), [&](DxfOutputFiler& f) {
                recordHead(f, style->getDbHandle().value(), style->ownerId().handle().value(), "AcDbTextStyleTableRecord");
                f.writeString(2, style->name());
                f.writeInt(70, style->isShapeFile() ? 1 : 0);
                f.writeDouble(40, style->textSize());
                f.writeDouble(41, style->xScale());
                f.writeDouble(50, style->obliquingAngle());
                f.writeInt(71, 0);
                // A zero text size is written as 2.5.
                f.writeDouble(42, style->textSize() > 0 ? style->textSize() : 2.5);
                // fileName and bigFontFileName allocate the buffer, which is freed after each use.
                wchar_t* font = nullptr;
                style->fileName(font);
                f.writeString(3, font);
                acutDelBuffer(font);
                style->bigFontFileName(font);
                f.writeString(4, font);
                acutDelBuffer(font);
            });
            writeXData(style);
            noteFailure(style);
        }
        endTable();
    }

    void writeBlockRecords()
    {
        writeTableHead("BLOCK_RECORD", m_blockTable->getDbHandle().value(), m_blocks.size(), keptGroupsOf(m_blockTable));
        for (AcDbBlockTableRecord* block : m_blocks) {
            ReadAccess access(block);
            writeMerged("BLOCK_RECORD", keptGroupsOf(block), [&](DxfOutputFiler& f) {
                recordHead(f, block->getDbHandle().value(), block->ownerId().handle().value(), "AcDbBlockTableRecord");
                f.writeString(2, block->name());
                // Layouts exist only when planHandles made ACAD_LAYOUT. A kept 340 otherwise
                // stays, since block-record claims mark it kDefault.
                if (block == m_modelSpace && m_modelLayout)
                    f.writeHandle(340, m_modelLayout);
                else if (block == m_paperSpace && m_paperLayout)
                    f.writeHandle(340, m_paperLayout);
                f.writeInt(70, 0);
                f.writeInt(280, 1);
                f.writeInt(281, 0);
            });
            writeXData(block);
            noteFailure(block);
        }
        endTable();
    }

    // Written only into a VPORT table made here; the group values are fixed.
    void writeActiveViewport()
    {
        m_filer.writeRaw(0, "VPORT");
        m_filer.writeHandle(5, m_vportActive);
        m_filer.writeHandle(330, m_vportTable);
        m_filer.writeRaw(100, "AcDbSymbolTableRecord");
        m_filer.writeRaw(100, "AcDbViewportTableRecord");
        m_filer.writeRaw(2, "*Active");
        m_filer.writeInt(70, 0);
        static const std::pair<int, const char*> groups[] = {
            {10, "0"},   {20, "0"},  {11, "1"},    {21, "1"},    {12, "0"},  {22, "0"},  {13, "0"},  {23, "0"},
            {14, "0.5"}, {24, "0.5"}, {15, "0.5"}, {25, "0.5"},  {16, "0"},  {26, "0"},  {36, "1"},  {17, "0"},
            {27, "0"},   {37, "0"},  {40, "1000"}, {41, "1.34"}, {42, "50"}, {43, "0"},  {44, "0"},  {50, "0"},
            {51, "0"},   {71, "0"},  {72, "1000"}, {73, "1"},    {74, "3"},  {75, "0"},  {76, "0"},  {77, "0"},
            {78, "0"},   {281, "0"}, {65, "0"},    {146, "0"}};
        for (const auto& [code, value] : groups)
            m_filer.writeRaw(code, value);
    }

    // Null when nothing was kept for the block.
    static const DxfGroupList* keptOf(const std::unordered_map<uint64_t, DxfGroupList>& kept, const AcDbObject* block)
    {
        auto it = kept.empty() ? kept.end() : kept.find(block->getDbHandle().value());
        return it == kept.end() ? nullptr : &it->second;
    }

    // index is the block's place in m_blocks, which selects the handle planned for its BLOCK.
    void writeBlockBegin(AcDbBlockTableRecord* block, size_t index)
    {
        ReadAccess access(block);
        writeMerged("BLOCK", keptOf(m_kept->blockBegin, block), [&](DxfOutputFiler& f) {
            f.writeHandle(5, m_blockBegin[index]);
            f.writeHandle(330, block->getDbHandle().value());
            f.writeRaw(100, "AcDbEntity");
            f.writeRaw(8, "0");
            f.writeRaw(100, "AcDbBlockBegin");
            f.writeString(2, block->name());
            f.writeInt(70, 0);
            f.writePoint3d(10, block->origin());
            f.writeString(3, block->name());
            f.writeRaw(1, "");
        });
    }

    void writeBlockEnd(AcDbBlockTableRecord* block, size_t index)
    {
        writeMerged("ENDBLK", keptOf(m_kept->blockEnd, block), [&](DxfOutputFiler& f) {
            f.writeHandle(5, m_blockEnd[index]);
            f.writeHandle(330, block->getDbHandle().value());
            f.writeRaw(100, "AcDbEntity");
            f.writeRaw(8, "0");
            f.writeRaw(100, "AcDbBlockEnd");
        });
    }

    void writeBlocks()
    {
        beginSection("BLOCKS");
        // BLOCK and ENDBLK are written for every block, model and paper space included.
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            AcDbBlockTableRecord* block = m_blocks[i];
            writeBlockBegin(block, i);
            noteFailure(block);
            // Model space and paper space keep their entities in ENTITIES.
            if (block != m_modelSpace && block != m_paperSpace)
                writeEntitiesOf(block);
            writeBlockEnd(block, i);
            noteFailure(block);
        }
        endSection();
    }

    // Only entities whose owner is this block. Unlisted ones were added to the strays in collect.
    void writeEntitiesOf(AcDbBlockTableRecord* block)
    {
        AcDbObjectId blockId = block->objectId();
        for (const AcDbObjectId& id : block->entityIds())
            if (AcDbObject* e = liveObject(id); e && e->ownerId() == blockId)
                writeObject(e);
    }

    void writeEntities()
    {
        beginSection("ENTITIES");
        writeEntitiesOf(m_modelSpace);
        if (m_paperSpace) {
            // Entities written while the flag is set are marked as paper space. It is cleared
            // before the strays go out.
            m_filer.setPaperSpace(true);
            writeEntitiesOf(m_paperSpace);
            m_filer.setPaperSpace(false);
        }
        for (AcDbObject* e : m_strayEntities)
            writeObject(e);
        endSection();
    }

    void writeDictionaryHead(uint64_t handle, uint64_t owner)
    {
        m_filer.writeRaw(0, "DICTIONARY");
        m_filer.writeHandle(5, handle);
        m_filer.writeHandle(330, owner);
        m_filer.writeRaw(100, "AcDbDictionary");
        m_filer.writeInt(281, 1);
    }

    void writeEntry(const wchar_t* name, uint64_t handle)
    {
        m_filer.writeString(3, name);
        m_filer.writeHandle(350, handle);
    }

    // The root first lists the standard dictionaries made here, then its own live entries. Erased
    // entries are skipped. Kept groups are merged under the DICTIONARY facts.
    void writeDictionary(AcDbDictionary* dictionary, bool root)
    {
        ReadAccess access(dictionary);
        writeMerged("DICTIONARY", keptGroupsOf(dictionary), [&](DxfOutputFiler& f) {
            f.writeHandle(5, dictionary->getDbHandle().value());
            f.writeHandle(330, dictionary->ownerId().handle().value());
            f.writeRaw(100, "AcDbDictionary");
            f.writeInt(281, 1);
            if (root)
                for (size_t i = 0; i < std::size(kStandardDictionaries); ++i)
                    if (m_standardHandles[i]) {
                        f.writeString(3, kStandardDictionaries[i].name);
                        f.writeHandle(350, m_standardHandles[i]);
                    }
            for (const auto& [name, id] : dictionary->entries()) {
                if (!liveObject(id))
                    continue;
                f.writeString(3, name.c_str());
                f.writeHandle(350, id.handle().value());
            }
        });
        writeXData(dictionary);
        noteFailure(dictionary);
    }

    // The first 330 is the layout dictionary as owner, the last the block it lays out. Layout1
    // gets block 0 when there is no paper space.
    void writeLayout(uint64_t handle, const char* name, int tabOrder, uint64_t block)
    {
        m_filer.writeRaw(0, "LAYOUT");
        m_filer.writeHandle(5, handle);
        m_filer.writeHandle(330, m_layoutDictionary);
        m_filer.writeRaw(100, "AcDbPlotSettings");
        static const std::pair<int, const char*> plot[] = {
            {1, ""},    {2, "none_device"}, {4, ""},    {6, ""},    {40, "0"},  {41, "0"},  {42, "0"},
            {43, "0"},  {44, "0"},          {45, "0"},  {46, "0"},  {47, "0"},  {48, "0"},  {49, "0"},
            {140, "0"}, {141, "0"},         {142, "1"}, {143, "1"}, {70, "688"}, {72, "0"}, {73, "0"},
            {74, "5"},  {7, ""},            {75, "16"}, {76, "0"},  {77, "2"},  {78, "300"}, {147, "1"},
            {148, "0"}, {149, "0"}};
        for (const auto& [code, value] : plot)
            m_filer.writeRaw(code, value);
        m_filer.writeRaw(100, "AcDbLayout");
        m_filer.writeRaw(1, name);
        m_filer.writeInt(70, 1);
        m_filer.writeInt(71, tabOrder);
        static const std::pair<int, const char*> layout[] = {
            {10, "0"},      {20, "0"},      {11, "420"},    {21, "297"},    {12, "0"},      {22, "0"},
            {32, "0"},      {14, "1e+20"},  {24, "1e+20"},  {34, "1e+20"},  {15, "-1e+20"}, {25, "-1e+20"},
            {35, "-1e+20"}, {146, "0"},     {13, "0"},      {23, "0"},      {33, "0"},      {16, "1"},
            {26, "0"},      {36, "0"},      {17, "0"},      {27, "1"},      {37, "0"},      {76, "1"}};
        for (const auto& [code, value] : layout)
            m_filer.writeRaw(code, value);
        m_filer.writeHandle(330, block);
    }

    void writeObjects()
    {
        // The root dictionary goes first, then each standard dictionary made here followed by its
        // objects, then the drawing's other objects.
        beginSection("OBJECTS");
        writeDictionary(m_named, true);
        uint64_t root = m_named->getDbHandle().value();
        for (size_t i = 0; i < std::size(kStandardDictionaries); ++i) {
            const StandardDictionary& d = kStandardDictionaries[i];
            uint64_t h = m_standardHandles[i];
            if (!h)
                continue;
            const std::vector<uint64_t>& contents = m_standardContents[i];
            // The plot-style dictionary is a dictionary with a default, followed directly by its
            // one placeholder. Normal is both its entry and its default.
            if (i == kPlotStyleIndex) {
                m_filer.writeRaw(0, "ACDBDICTIONARYWDFLT");
                m_filer.writeHandle(5, h);
                m_filer.writeHandle(330, root);
                m_filer.writeRaw(100, "AcDbDictionary");
                m_filer.writeInt(281, 1);
                writeEntry(L"Normal", m_plotStyleNormal);
                m_filer.writeRaw(100, "AcDbDictionaryWithDefault");
                m_filer.writeHandle(340, m_plotStyleNormal);
                m_filer.writeRaw(0, "ACDBPLACEHOLDER");
                m_filer.writeHandle(5, m_plotStyleNormal);
                m_filer.writeHandle(330, h);
                continue;
            }
            writeDictionaryHead(h, root);
            for (size_t k = 0; k < contents.size(); ++k)
                writeEntry(d.contents[k], contents[k]);
            if (i == kLayoutIndex) {
                writeLayout(m_modelLayout, "Model", 0, m_modelSpace->getDbHandle().value());
                writeLayout(m_paperLayout, "Layout1", 1, m_paperSpace ? m_paperSpace->getDbHandle().value() : 0);
                continue;
            }
            for (size_t k = 0; k < contents.size(); ++k)
                writeStandardObject(d.contentType, contents[k], h, d.contents[k]);
        }
        for (AcDbObject* o : m_plainObjects) {
            if (o->isA() == AcDbDictionary::desc())
                writeDictionary(static_cast<AcDbDictionary*>(o), false);
            else
                writeObject(o);
        }
        endSection();
    }

    // The reactor and the owner are both the dictionary holding the object.
    void writeStandardObject(const char* type, uint64_t handle, uint64_t owner, const wchar_t* name)
    {
        m_filer.writeRaw(0, type);
        m_filer.writeHandle(5, handle);
        m_filer.writeRaw(102, "{ACAD_REACTORS");
        m_filer.writeHandle(330, owner);
        m_filer.writeRaw(102, "}");
        m_filer.writeHandle(330, owner);
        std::string nameText = utf8(name);
        for (const StandardGroup* g = standardGroupsOf(type); g->code >= 0; ++g) {
            // "$NAME" becomes the dictionary entry's name; "$STYLE" becomes the handle of the
            // drawing's current text style.
            if (std::strcmp(g->value, "$NAME") == 0)
                m_filer.writeRaw(g->code, nameText);
            else if (std::strcmp(g->value, "$STYLE") == 0)
                m_filer.writeHandle(g->code, m_db->textstyle().handle().value());
            else
                m_filer.writeRaw(g->code, g->value);
        }
    }

    // ----- One entity or object.

    void flushIfFull()
    {
        // Flushes only between objects, with a callback, and while nothing has failed. After the
        // first problem the text stays in the buffer.
        if (!m_flush || m_out.size() < kFlushAt || !m_problem.empty() || m_filer.filerStatus() != Acad::eOk)
            return;
        if (flushText() != Acad::eOk)
            m_problem = "the file could not be written";
        // The buffer is cleared even when the callback fails; the run then reports the failure.
        m_out.clear();
    }

    // Sub-entities follow their owner, recursively, in the order collect found them.
    void writeObject(AcDbObject* o)
    {
        if (isPlainReplaced(o)) {
            writePlain(o);
            return;
        }
        writeOne(o);
        if (m_subEntities.empty())
            return;
        if (auto it = m_subEntities.find(o->objectId().stub()); it != m_subEntities.end())
            for (AcDbObject* sub : it->second)
                writeObject(sub);
    }

    void writeOne(AcDbObject* o)
    {
        // Flushing before each object keeps every piece's end on an object boundary.
        flushIfFull();
        ReadAccess access(o);
        switch (formOf(o)) {
        case Form::kVerbatim: {
            const AcDbProxyData* proxy = cadhostProxyDataOf(o);
            m_filer.writeString(0, proxy->classRecord.dxfName.c_str());
            // The handle is the object's own: a copy keeps the groups of what it was copied from.
            const std::string handle = dxf::handleText(o->getDbHandle().value());
            bool handleDone = false;
            // Only the first group 5 takes the object's handle; any later 5 goes out as kept.
            for (const DxfGroup& g : proxy->groups) {
                const bool own = g.code == 5 && !handleDone;
                handleDone = handleDone || g.code == 5;
                m_filer.writeRaw(g.code, own ? std::string_view(handle) : std::string_view(g.value));
            }
            noteFailure(o);
            return;
        }
        case Form::kHostProxy:
            writeHostProxy(o);
            return;
        case Form::kNative:
            break;
        }
        m_filer.writeString(0, o->isA()->dxfName());
        m_filer.writeHandle(5, o->getDbHandle().value());
        m_filer.writeHandle(330, o->ownerId().handle().value());
        // The graphics stream is set before dxfOutFields and flushed after it, so the fields can
        // place it where they write.
        m_filer.setEntityGraphics(cadhostSaveAsGraphicsStream(o, m_graphicsTables));
        Acad::ErrorStatus es = o->dxfOutFields(&m_filer);
        m_filer.flushEntityGraphics();
        noteFailure(o);
        if (es != Acad::eOk && m_problem.empty())
            m_problem = "object " + dxf::handleText(o->getDbHandle().value()) + " (" + utf8(o->isA()->name()) +
                        "): writing its DXF fields answered " + Acad::statusName(es);
        writeXData(o);
        noteFailure(o);
    }

    // An object whose class this host cannot write in DXF terms (a proxy of drawing-file data, or
    // a class without a DXF name): its drawing-file bytes as an AutoCAD proxy, which other
    // readers keep and this host reads back.
    void writeHostProxy(AcDbObject* o)
    {
        const bool entity = o->isKindOf(AcDbEntity::desc());
        std::vector<uint8_t> bytes;
        if (const AcDbProxyData* proxy = cadhostProxyDataOf(o)) {
            bytes = proxy->bytes;
        } else {
            MemoryDwgFiler filer(AcDb::kFileFiler, m_db);
            Acad::ErrorStatus es = o->dwgOutFields(&filer);
            if (es != Acad::eOk && m_problem.empty())
                m_problem = "object " + dxf::handleText(o->getDbHandle().value()) + " (" + utf8(o->isA()->name()) +
                            "): writing its fields answered " + Acad::statusName(es);
            bytes = filer.takeBytes();
        }
        m_filer.writeString(0, entity ? L"ACAD_PROXY_ENTITY" : L"ACAD_PROXY_OBJECT");
        m_filer.writeHandle(5, o->getDbHandle().value());
        m_filer.writeHandle(330, o->ownerId().handle().value());
        if (entity)
            static_cast<AcDbEntity*>(o)->AcDbEntity::dxfOutFields(&m_filer);
        m_filer.writeRaw(100, entity ? "AcDbProxyEntity" : "AcDbProxyObject");
        m_filer.writeInt(90, entity ? 498 : 499);
        m_filer.writeInt(91, classId(o));
        if (entity) {
            const auto* proxyEntity = AcDbProxyEntity::cast(o);
            // A proxy entity carries its stored graphics; any other entity's graphics are made
            // from it now. Group 160 gives their size, even when zero.
            const std::vector<uint8_t> graphics =
                proxyEntity ? proxyEntity->graphicsData() : cadhostSaveAsGraphicsStream(o, m_graphicsTables);
            m_filer.writeInt(160, static_cast<int64_t>(graphics.size()));
            if (!graphics.empty())
                m_filer.writeBinaryChunk(310, graphics.data(), graphics.size());
        }
        // Group 93 counts bits: 10 bytes give 80.
        m_filer.writeInt(93, static_cast<int64_t>(bytes.size()) * 8);
        if (!bytes.empty())
            m_filer.writeBinaryChunk(310, bytes.data(), bytes.size());
        m_filer.writeInt(94, 0);
        m_filer.writeInt(95, dxf::kHostProxyDataFormat);
        m_filer.writeInt(70, 0);
        writeXData(o);
        noteFailure(o);
    }

    // ----- A plain document.

    bool isPlainReplaced(const AcDbObject* o) const { return m_plain && cadhostStoresSaveAsGraphics(o); }

    // What the entity draws in the plain document's view, as standard entities.
    dxf::PlainEntitySink& drawPlain(AcDbObject* o)
    {
        m_plainSink.entities().clear();
        ReadAccess access(o);
        auto* entity = static_cast<AcDbEntity*>(o);
        cadhostDrawEntities(m_db, {entity}, m_plain->view, m_plainSink);
        return m_plainSink;
    }

    void writePlain(AcDbObject* o)
    {
        flushIfFull();
        const uint64_t owner = o->ownerId().handle().value();
        for (const dxf::PlainEntity& e : drawPlain(o).entities()) {
            // Running out stops this entity before any of its parts that lack room. m_plainNext is
            // pushed past the end so that run reports the mismatch.
            if (m_plainEnd - m_plainNext < e.handleCount()) {
                m_plainNext = m_plainEnd + 1;  // reported once the document is done
                return;
            }
            dxf::writePlainEntity(m_filer, e, m_plainNext, owner, plainNames(e));
            m_plainNext += e.handleCount();
        }
        noteFailure(o);
    }

    // A layer name is given only when found. A linetype is given unless null or ByLayer. A style
    // name is given only for TEXT.
    dxf::PlainNames plainNames(const dxf::PlainEntity& e)
    {
        dxf::PlainNames names;
        if (std::wstring layer = recordName(e.traits.layerId); !layer.empty())
            names.layer = std::move(layer);
        if (!e.traits.linetypeId.isNull() && e.traits.linetypeId != m_db->byLayerLinetype())
            names.linetype = recordName(e.traits.linetypeId);
        if (e.type && std::strcmp(e.type->dxfName, "TEXT") == 0)
            names.style = plainStyleName(e.fontFile);
        return names;
    }

    // The text style whose font a text was drawn with; the drawing's current style for a text
    // drawn without one (the standard style where that is missing).
    std::wstring plainStyleName(const std::wstring& fontFile)
    {
        if (!fontFile.empty())
            for (AcDbTextStyleTableRecord* style : recordsOf<AcDbTextStyleTableRecord>(m_styleTable)) {
                ReadAccess access(style);
                wchar_t* font = nullptr;
                style->fileName(font);
                const bool same = font && cadhostSymbolKey(font) == cadhostSymbolKey(fontFile.c_str());
                acutDelBuffer(font);
                if (same)
                    return style->name();
            }
        std::wstring current = recordName(m_db->textstyle());
        return current.empty() ? L"Standard" : current;
    }

    AcDbDatabase* m_db;
    std::string& m_out;
    // Writes into m_out.
    DxfOutputFiler m_filer;
    // Groups of an object whose kept groups they are merged with go here first.
    std::string m_scratchText;
    DxfOutputFiler m_scratch;
    // Null means the whole document stays in m_out.
    const TakePiece* m_flush = nullptr;
    const PlainExport* m_plain = nullptr;
    dxf::PlainEntitySink m_plainSink;
    // The handles planned for the standard entities of a plain document: next to give, and end.
    size_t m_plainHandles = 0;
    uint64_t m_plainNext = 0, m_plainEnd = 0;
    const KeptDxf* m_kept = nullptr;
    // Keyed by table name, with views into the kept data, which must outlive the writer.
    std::unordered_map<std::string_view, const KeptDxf::Table*> m_keptTables;  // those the host does not model
    // Handles of the heads and records of kept unmodelled tables.
    std::unordered_set<uint64_t> m_keptTableParts;
    // The first failure; empty while all goes well.
    std::string m_problem;

    AcDbBlockTable* m_blockTable = nullptr;
    AcDbLayerTable* m_layerTable = nullptr;
    AcDbLinetypeTable* m_linetypeTable = nullptr;
    AcDbTextStyleTable* m_styleTable = nullptr;
    AcDbDictionary* m_named = nullptr;
    AcDbBlockTableRecord* m_modelSpace = nullptr;
    AcDbBlockTableRecord* m_paperSpace = nullptr;
    std::vector<AcDbBlockTableRecord*> m_blocks;
    size_t m_objectCount = 0;
    std::vector<AcDbObject*> m_plainObjects, m_strayEntities;
    // Entities an entity owns, written right after it in the order the drawing holds them.
    std::unordered_map<const AcDbStub*, std::vector<AcDbObject*>> m_subEntities;

    // Position plus dxf::kFirstClassId is the id proxies name their class by.
    std::vector<ClassEntry> m_classes;
    std::unordered_map<std::wstring, uint32_t> m_classIndex;
    // The last native class counted, and its index, so that runs of one class skip the lookup.
    const AcRxClass* m_lastClass = nullptr;
    uint32_t m_lastClassIndex = 0;
    const AcRxClass* m_lastNativeClass = nullptr;
    // Applications in first-seen order; planHandles removes those a kept APPID table already
    // holds.
    std::vector<std::wstring> m_apps;
    std::unordered_set<std::wstring> m_appKeys;

    uint64_t m_vportTable = 0, m_vportActive = 0, m_viewTable = 0, m_ucsTable = 0, m_appidTable = 0, m_appAcad = 0;
    std::vector<uint64_t> m_appHandles;
    uint64_t m_dimstyleTable = 0, m_dimstyleStandard = 0;
    std::vector<uint64_t> m_blockBegin, m_blockEnd;
    // Parallel to kStandardDictionaries; 0 where the drawing has its own dictionary or none is
    // made.
    std::vector<uint64_t> m_standardHandles;
    std::vector<std::vector<uint64_t>> m_standardContents;
    bool m_hasDefpoints = false;
    uint64_t m_defpoints = 0;
    uint64_t m_layoutDictionary = 0, m_modelLayout = 0, m_paperLayout = 0;
    uint64_t m_plotStyleDictionary = 0, m_plotStyleNormal = 0;
    uint64_t m_handseed = 0;
    ProxyGraphicsTables m_graphicsTables;
};

}  // namespace

// Without a flush the whole document builds in text, which is emptied on failure.
Acad::ErrorStatus cadhostWriteDxfToMemory(AcDbDatabase* db, std::string& text, std::string* error)
{
    text.clear();
    DocumentWriter writer(db, text);
    Acad::ErrorStatus es = writer.run(error);
    if (es != Acad::eOk)
        text.clear();
    return es;
}

// Pieces go to the file while writing; after a successful run the last piece still in the buffer
// is flushed.
Acad::ErrorStatus cadhostWriteDxf(AcDbDatabase* db, const std::string& path, std::string* error)
{
    return cadhostReplaceFileInPieces(path, true, error, [db](const TakePiece& take, std::string& cause) {
        std::string text;
        DocumentWriter writer(db, text, &take);
        Acad::ErrorStatus es = writer.run(&cause);
        return es == Acad::eOk ? writer.flushText() : es;
    });
}

Acad::ErrorStatus cadhostWritePlainDxf(AcDbDatabase* db, const std::string& path, const ViewSpec& view,
                                       const std::string& viewName, std::string* error)
{
    // A view without a direction is rejected before anything is written.
    if (!view.isValid()) {
        if (error)
            *error = path + ": the view has no direction";
        return Acad::eInvalidInput;
    }
    // Drawables look their layers up in the working drawing: the one being written.
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    AcDbDatabase* working = services->workingDatabase();
    // The working drawing is switched only for a non-null db and restored after the write, whether
    // it succeeded or not.
    if (db)
        services->setWorkingDatabase(db);
    const PlainExport plain{view, viewName};
    Acad::ErrorStatus es = cadhostReplaceFileInPieces(path, true, error, [&](const TakePiece& take, std::string& cause) {
        std::string text;
        DocumentWriter writer(db, text, &take, &plain);
        Acad::ErrorStatus status = writer.run(&cause);
        return status == Acad::eOk ? writer.flushText() : status;
    });
    services->setWorkingDatabase(working);
    return es;
}

std::string cadhostPlainExportView(const AcDbDatabase* db)
{
    if (!db)
        return {};
    const std::vector<KeptDxf::Variable>& header = db->cadhostKeptDxf().header;
    // Only a tag holding the plain mark directly followed by a property counts. The property's
    // first value is the view name, and the result is empty otherwise.
    for (size_t i = 0; i + 1 < header.size(); ++i)
        if (header[i].name == "$CUSTOMPROPERTYTAG" && !header[i].groups.empty() &&
            header[i].groups.front().value == kPlainExportTag && header[i + 1].name == "$CUSTOMPROPERTY" &&
            !header[i + 1].groups.empty())
            return header[i + 1].groups.front().value;
    return {};
}
