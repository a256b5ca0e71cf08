/*
 * Audits a drawing file or a DXF, held in memory or mapped from a path, and gathers its findings
 * and counts into an AuditReport. A drawing file is first scanned for damaged records and is
 * opened only when none turn up; anything else is read as DXF. For a loaded database,
 * auditDatabase files each live object through two collecting filers, one for the ids it refers to
 * and one for numbers that are not finite. It then checks the handles kept in raw DXF groups, the
 * blocks that contain themselves and the model space entities. A set of (object, handle) pairs,
 * shared by these passes, keeps each dangling reference to one finding.
 */
#include "host/filer/audit.h"
#include "host/filer/mapped_file.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <unordered_set>

#include "host/db/block_nesting.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/proxy_object.h"
#include "host/db/stub.h"
#include "host/filer/drawing_file.h"
#include "host/filer/drawing_file_format.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_text.h"
#include "host/dxf/dxf_types.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/filer/safe_file.h"
#include "host/rx/rx_class.h"
#include "host/ut/wide_format.h"

namespace {

// Collects every id an object files, through the same dwgOutFields that saves it.
class ReferenceCollector : public MemoryDwgFiler {
public:
    // The id filer kind lets dwgOutFields run for its references alone; no bytes are kept for
    // later use.
    explicit ReferenceCollector(AcDbDatabase* db) : MemoryDwgFiler(AcDb::kIdFiler, db) {}
    std::vector<AcDbObjectId> ids;

    // All four id kinds go to one note, so ownership and pointer references are checked alike.
    Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override { return note(id); }
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override { return note(id); }
    Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override { return note(id); }
    Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override { return note(id); }

private:
    // Null ids are left out here, and auditDatabase skips them again, so only non-null ids can
    // become findings.
    Acad::ErrorStatus note(const AcDbObjectId& id)
    {
        if (!id.isNull())
            ids.push_back(id);
        return Acad::eOk;
    }
};

// Notes each number an object files that is infinite or not a number.
class NonFiniteCollector : public MemoryDwgFiler {
public:
    explicit NonFiniteCollector(AcDbDatabase* db) : MemoryDwgFiler(AcDb::kIdFiler, db) {}
    size_t count = 0;

    // Points and vectors count each of their three coordinates, so one point with a NaN x and an
    // infinite z adds 2 to count.
    Acad::ErrorStatus writeDouble(double v) override { return note({v}); }
    Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) override { return note({p.x, p.y, p.z}); }
    Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) override { return note({v.x, v.y, v.z}); }

private:
    Acad::ErrorStatus note(std::initializer_list<double> values)
    {
        for (double v : values)
            count += !std::isfinite(v);
        return Acad::eOk;
    }
};

std::string hex(uint64_t h) { return cadb::handleText(h); }

// A coordinate or number that is infinite or not a number, by handle: no edit makes one, but a
// file may hold one.
void reportNonFinite(AcDbObject* o, AcDbDatabase* db, AuditReport& report)
{
    NonFiniteCollector collector(db);
    // Only an object this call opened is closed again; an object that is already open for read
    // stays open for its holder.
    bool opened = !o->isReadEnabled() && o->cadhostOpen(AcDb::kForRead) == Acad::eOk;
    o->dwgOutFields(&collector);
    if (opened)
        o->close();
    // One finding per object, however many numbers are bad; for example, 3 bad coordinates give
    // one line ending in "3 numbers are infinite or not a number".
    if (collector.count)
        report.findings.push_back({AuditFinding::Kind::kNonFinite, o->getDbHandle().value(),
                                   "handle " + hex(o->getDbHandle().value()) + " (" + cadhostToUtf8(o->isA()->name()) +
                                       "): " + std::to_string(collector.count) +
                                       " numbers are infinite or not a number"});
}

std::string describe(const AcDbObject* o)
{
    return "handle " + hex(o->getDbHandle().value()) + " (" + cadhostToUtf8(o->isA()->name()) + ")";
}

// Handles inside groups the host keeps as a file gave them (proxies of DXF groups, the kept
// groups of table parts, dictionaries, block ends and header variables) must name objects too.
void auditKeptGroups(AcDbDatabase* db, AuditReport& report, std::set<std::pair<uint64_t, uint64_t>>& reported)
{
    const KeptDxf& kept = db->cadhostKeptDxf();
    // Handles of the BLOCK and ENDBLK groups the host keeps raw, which have no object of their own
    // but are still valid targets.
    std::unordered_set<uint64_t> blockEnds;
    for (const auto* ends : {&kept.blockBegin, &kept.blockEnd})
        for (const auto& [block, groups] : *ends)
            for (const DxfGroup& g : groups)
                if (uint64_t h = 0; g.code == 5 && dxf::parseHandle(g.value, h))
                    blockEnds.insert(h);
    auto exists = [&](uint64_t h) {
        AcDbObjectId id;
        // A handle counts as existing only if its stub holds an object that is not erased;
        // otherwise it must be one of the kept block begin or end handles.
        if (db->getAcDbObjectId(id, false, AcDbHandle(h)) == Acad::eOk && id.stub()->object && !id.stub()->erased)
            return true;
        return blockEnds.count(h) != 0;
    };
    auto check = [&](const DxfGroupList& groups, uint64_t owner, const std::string& who) {
        for (const DxfGroup& g : groups) {
            uint64_t h = 0;
            // Groups are skipped unless their code is a reference code and their value parses to a
            // nonzero handle that names nothing; emplace fails for a pair already reported,
            // including pairs found by auditDatabase before this runs.
            if (!dxf::isReferenceCode(g.code) || !dxf::parseHandle(g.value, h) || h == 0 || exists(h) ||
                !reported.emplace(owner, h).second)
                continue;
            ++report.dangling;
            report.findings.push_back({AuditFinding::Kind::kDangling, owner,
                                       who + ": group " + std::to_string(g.code) + " points to handle " + hex(h) +
                                           ", which is in no object"});
        }
    };
    // Header variables belong to no object, so their findings carry owner 0.
    for (const KeptDxf::Variable& v : kept.header)
        check(v.groups, 0, "header variable " + v.name);
    db->forEachStub([&](const AcDbStub& s) {
        if (!s.object || s.erased)
            return;
        const AcDbProxyData* proxy = cadhostProxyDataOf(s.object);
        if (proxy && proxy->format == AcDbProxyData::Format::kDxf)
            check(proxy->groups, s.handle.value(),
                  "handle " + hex(s.handle.value()) + " (" + cadhostToUtf8(proxy->classRecord.dxfName) + ")");
        // Handles in extended data, which the object holds as texts.
        DxfGroupList xdataHandles;
        // Group 1005 holds a handle in extended data; it is turned into a DXF group so the same
        // check reads it.
        for (const resbuf* rb = s.object->xDataChain(); rb; rb = rb->rbnext)
            if (rb->restype == 1005 && rb->resval.rstring)
                xdataHandles.push_back(DxfGroup{1005, cadhostToUtf8(rb->resval.rstring)});
        check(xdataHandles, s.handle.value(), describe(s.object));
        if (const DxfGroupList* groups = kept.groupsOf(s.handle.value()))
            check(*groups, s.handle.value(), describe(s.object));
        // The kept BLOCK and ENDBLK groups of a block are looked up by the block's own handle and
        // are labelled by which of the two they are.
        for (const auto* ends : {&kept.blockBegin, &kept.blockEnd})
            if (auto it = ends->find(s.handle.value()); it != ends->end())
                check(it->second, s.handle.value(), describe(s.object) + (ends == &kept.blockBegin ? " BLOCK" : " ENDBLK"));
    });
}

void auditDatabase(AcDbDatabase* db, AuditReport& report)
{
    // Marks the database as read, so the summary does not end in "not readable".
    report.loaded = true;
    std::unordered_set<const AcDbStub*> reported;
    // Shared with auditKeptGroups so that a reference found in both the filed ids and the kept
    // groups is reported once.
    std::set<std::pair<uint64_t, uint64_t>> pairs;  // (object, handle it points to) reported
    std::map<std::string, size_t> proxyClasses;
    db->forEachStub([&](const AcDbStub& s) {
        AcDbObject* o = s.object;
        if (!o || s.erased)
            return;
        ++report.records;
        if (const AcDbProxyData* proxy = cadhostProxyDataOf(o)) {
            ++report.proxies;
            // The class name is used when present; the DXF name stands in when it is empty.
            std::string name = cadhostToUtf8(proxy->classRecord.className.empty() ? proxy->classRecord.dxfName
                                                                                  : proxy->classRecord.className);
            report.findings.push_back({AuditFinding::Kind::kProxy, s.handle.value(),
                                       describe(o) + ": kept as a proxy of " + name + " with its data unchanged (" +
                                           proxy->reason + ")"});
        }
        ReferenceCollector collector(db);
        bool opened = !o->isReadEnabled() && o->cadhostOpen(AcDb::kForRead) == Acad::eOk;
        o->dwgOutFields(&collector);
        if (opened)
            o->close();
        reportNonFinite(o, db, report);
        // The owner is checked like any filed reference, so an object whose owner is gone is
        // reported as dangling.
        collector.ids.push_back(o->ownerId());
        for (const AcDbObjectId& id : collector.ids) {
            // A valid id names a live object; only non-null ids that are not valid are dangling.
            if (id.isNull() || id.isValid())
                continue;
            if (!pairs.emplace(s.handle.value(), id.handle().value()).second)
                continue;
            ++report.dangling;
            // Remembers the stub so the second pass does not report the same handle again as
            // unowned.
            reported.insert(id.stub());
            report.findings.push_back({AuditFinding::Kind::kDangling, s.handle.value(),
                                       describe(o) + ": points to handle " + hex(id.handle().value()) +
                                           ", which is in no object"});
        }
    });
    // References from data the host cannot read (inside proxies) leave their handles too.
    db->forEachStub([&](const AcDbStub& s) {
        // A stub without an object that no filed id reached must come from data the host could not
        // read; it is reported once, with owner 0.
        if (s.object || reported.count(&s))
            return;
        ++report.dangling;
        report.findings.push_back({AuditFinding::Kind::kDangling, 0,
                                   "handle " + hex(s.handle.value()) + " is referred to but is in no object"});
    });
    // Runs after the first pass so that pairs already holds its findings.
    auditKeptGroups(db, report, pairs);
    for (const AcDbObjectId& block : cadhostSelfContainingBlocks(db)) {
        ScopedOpen<AcDbObject> o(block, AcDb::kForRead);
        if (o)
            report.findings.push_back({AuditFinding::Kind::kSelfReference, block.handle().value(),
                                       describe(o.get()) + ": the block contains itself through its references"});
    }
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    if (space)
        for (const AcDbObjectId& id : space->entityIds())
            report.entities += !id.isErased();
}

}  // namespace

std::string AuditReport::text() const
{
    std::string out;
    for (const AuditFinding& f : findings)
        out += file + ": " + f.text + "\n";
    // The summary line follows the findings and carries the file name too, so each line of the
    // text can be read alone.
    out += file + ": " + format + ", " + std::to_string(records) + " objects, " + std::to_string(entities) +
           " entities in model space, " + std::to_string(proxies) + " proxies, " + std::to_string(damaged) +
           " damaged records, " + std::to_string(dangling) + " dangling references" +
           (loaded ? "" : ", not readable") + "\n";
    return out;
}

AuditReport cadhostAuditDrawingInMemory(const uint8_t* data, size_t size, const std::string& name)
{
    AuditReport report;
    report.file = name;
    Acad::ErrorStatus es = Acad::eOk;
    std::string error;
    if (cadhostLooksLikeDrawingFile(data, size)) {
        report.format = "drawing file";
        cadb::Layout layout;
        std::vector<cadb::Damage> damage;
        // The scan gives the records it could read and the damage it met; both count as records
        // until the database is opened.
        cadb::scan(data, size, layout, nullptr, &damage);
        report.records = layout.records.size() + damage.size();
        for (const cadb::Damage& d : damage) {
            ++report.damaged;
            report.findings.push_back({AuditFinding::Kind::kDamage, d.handle, d.text()});
        }
        // A drawing with damaged records is not opened; the report keeps the scan's counts and
        // damage findings only.
        if (!damage.empty())
            return report;
        auto db = cadhostOpenDrawingFromMemory(data, size, name, &es, &error);
        if (!db) {
            // The reader's error text is kept without its prefix up to the first ": ".
            report.findings.push_back({AuditFinding::Kind::kUnreadable, 0, error.substr(error.find(": ") + 2)});
            return report;
        }
        // Reset because auditDatabase counts the live objects itself, in place of the scan's
        // layout count.
        report.records = 0;
        auditDatabase(db.get(), report);
        return report;
    }
    report.format = "DXF";
    auto db = cadhostReadDxfFromMemory(reinterpret_cast<const char*>(data), size, name, &es, &error);
    if (!db) {
        report.findings.push_back({AuditFinding::Kind::kUnreadable, 0, error.substr(error.find(": ") + 2)});
        return report;
    }
    auditDatabase(db.get(), report);
    return report;
}

AuditReport cadhostAuditDrawing(const std::string& path)
{
    // Mapped as the readers map it, so that auditing a large drawing holds no copy of it.
    MappedFile file;
    std::string error;
    Acad::ErrorStatus es = file.open(path, &error);
    AuditReport report;
    if (es == Acad::eOk) {
        report = cadhostAuditDrawingInMemory(file.data(), file.size(), path);
        // Asked after the audit has read the mapped data; when it fails, the audit's result is
        // discarded.
        es = file.cutShortError(path, &error);
    }
    if (es != Acad::eOk) {
        // A fresh report replaces any partial findings, so a failed open or a cut-short file
        // yields only the format "unknown" and one unreadable finding.
        report = AuditReport();
        report.file = path;
        report.format = "unknown";
        report.findings.push_back({AuditFinding::Kind::kUnreadable, 0, error.substr(error.find(": ") + 2)});
    }
    return report;
}
