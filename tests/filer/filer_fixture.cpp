/*
 * Supplies the shared fixture and helpers for the filer tests. Each test gets its own temporary
 * folder, which is deleted when the test passes and kept when it fails. makeSampleDrawing builds a
 * database holding a custom linetype, layers, a text style, two linked test entities with xdata, a
 * line, a ghost entity when its class is registered, a nested dictionary and an erased line, and
 * returns it marked unmodified. compareDrawings matches two databases object by object by handle
 * and compares each pair's class, owner and the bytes written by dwgOutFields. It then checks the
 * handle seed, four header variables, the root and standard ids and the model space order, and
 * returns readable lines that are empty when nothing differs.
 */
#include "filer_fixture.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/line.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/db/stub.h"
#include "host/db/text_style_table.h"
#include "host/filer/memory_dwg_filer.h"
#include "host/ut/resbuf.h"
#include "host/ut/wide_format.h"

void FilerTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder per process and test: builds may run the same tests side by side.
    dir = std::filesystem::temp_directory_path() / "cadhost-filer-tests" /
          (std::to_string(::getpid()) + "." + info->test_suite_name() + "." + info->name());
    // A folder already there with the same process id and test name is cleared first, so nothing
    // stale is read.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void FilerTest::TearDown()
{
    // The next test starts with no working database.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // A failing test keeps its folder so the files it wrote can be examined.
    if (!HasFailure())
        std::filesystem::remove_all(dir);
}

std::vector<uint8_t> FilerTest::readFile(const std::string& p)
{
    // Binary mode avoids line-end translation; a file that cannot be opened gives an empty vector.
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FilerTest::readText(const std::string& p)
{
    std::vector<uint8_t> bytes = readFile(p);
    return std::string(bytes.begin(), bytes.end());
}

void FilerTest::writeFile(const std::string& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The entity is closed once it has been appended, so callers reopen it through the returned id to
// change it further.
AcDbObjectId FilerTest::addToModelSpace(AcDbDatabase* db, AcDbEntity* entity)
{
    AcDbObjectId id;
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    return id;
}

std::unique_ptr<AcDbDatabase> FilerTest::makeSampleDrawing()
{
    auto db = std::make_unique<AcDbDatabase>();
    // Header values that compareDrawings checks.
    db->setUserr1(2.5);
    db->setUserr2(-0.125);
    db->setLunits(4);
    db->setLuprec(3);

    AcDbObjectId dashed;
    {
        ScopedOpen<AcDbLinetypeTable> table(db->linetypeTableId(), AcDb::kForWrite);
        auto* record = new AcDbLinetypeTableRecord;
        record->setName(L"DASHED");
        record->setComments(L"Dashed __ __ __");
        // Dash lengths including negative and zero entries.
        record->setDashes({0.5, -0.25, 0.0, -0.25});
        EXPECT_EQ(table->add(dashed, record), Acad::eOk);
        record->close();
    }
    AcDbObjectId pipes, hidden;
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        auto* record = new AcDbLayerTableRecord;
        record->setName(L"SPRINKLER-PIPE");
        record->setColor(AcCmColor::fromIndex(1));
        record->setLinetypeObjectId(dashed);
        EXPECT_EQ(table->add(pipes, record), Acad::eOk);
        record->close();
        auto* off = new AcDbLayerTableRecord;
        // A non-ASCII name, with the flags for off, locked and not plottable all set away from
        // their defaults.
        off->setName(L"Hidden \u00e4\u00f6");
        off->setColor(AcCmColor::fromIndex(42));
        off->setIsOff(true);
        off->setIsLocked(true);
        off->setIsPlottable(false);
        off->setLinetypeObjectId(db->continuousLinetype());
        EXPECT_EQ(table->add(hidden, off), Acad::eOk);
        off->close();
    }
    {
        ScopedOpen<AcDbTextStyleTable> table(db->textStyleTableId(), AcDb::kForWrite);
        auto* style = new AcDbTextStyleTableRecord;
        style->setName(L"LABELS");
        style->setFileName(L"romans.shx");
        style->setTextSize(0.125);
        style->setXScale(0.8);
        style->setObliquingAngle(0.1);
        table->add(style);
        style->close();
    }

    auto* first = new FilerTestEntity;
    first->diameter = 1.25;
    // A label holding ¼ and a double quote.
    first->label = L"1\u00bc\" main";
    first->start = AcGePoint3d(0, 0, 10.5);
    first->end = AcGePoint3d(120.0, 0.1, 10.5);
    first->kind = 3;
    AcDbObjectId firstId = addToModelSpace(db.get(), first);
    {
        // Reopened by id because addToModelSpace closed it.
        ScopedOpen<FilerTestEntity> e(firstId, AcDb::kForWrite);
        e->setLayer(pipes);
        e->setColorIndex(3);
        e->setLinetypeScale(2.0);
    }

    auto* second = new FilerTestEntity;
    // 0.1 + 0.2 is 0.30000000000000004.
    second->diameter = 0.1 + 0.2;  // a double whose shortest text has seventeen digits
    second->label = L"branch";
    second->start = AcGePoint3d(120.0, 0.1, 10.5);
    second->end = AcGePoint3d(120.0, 60.0, 10.5);
    second->visible = false;
    // Refers to the first entity by id, so the reference must survive a file.
    second->link = firstId;
    AcDbObjectId secondId = addToModelSpace(db.get(), second);
    {
        ScopedOpen<FilerTestEntity> e(secondId, AcDb::kForWrite);
        e->setLayer(hidden);
        e->setLinetype(dashed);
        e->setVisibility(AcDb::kInvisible);
        // An application name (1001) heads the chain, followed by a text, a 16-bit integer, a real
        // near the bottom of the double range, a point and a 32-bit integer; the chain is released
        // here once setXData has been called.
        resbuf* xdata = cadhostRbString(1001, L"CADHOST_TEST");
        xdata->rbnext = cadhostRbString(1000, L"riser \u2192 top");
        xdata->rbnext->rbnext = cadhostRbInt16(1070, -7);
        xdata->rbnext->rbnext->rbnext = cadhostRbReal(1040, 1e-300);
        xdata->rbnext->rbnext->rbnext->rbnext = cadhostRbPoint(1010, 1.5, -2.5, 3.0);
        xdata->rbnext->rbnext->rbnext->rbnext->rbnext = cadhostRbInt32(1071, 123456789);
        EXPECT_EQ(e->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
    }

    addToModelSpace(db.get(), new AcDbLine(AcGePoint3d(-1, -2, 0), AcGePoint3d(3.75, 4, 0)));
    // The ghost entity is added only when its class is registered.
    if (GhostEntity::s_class) {
        auto* ghost = new GhostEntity;
        ghost->weight = 7.5;
        ghost->note = L"from another module";
        AcDbObjectId ghostId = addToModelSpace(db.get(), ghost);
        ScopedOpen<AcDbEntity> e(ghostId, AcDb::kForWrite);
        e->setLayer(pipes);
        e->setColorIndex(5);
    }

    {
        // A dictionary under the named objects dictionary, with its own xdata and a custom object
        // inside, so nested ownership goes through the files.
        ScopedOpen<AcDbDictionary> named(db->namedObjectsDictionaryId(), AcDb::kForWrite);
        auto* settings = new AcDbDictionary;
        AcDbObjectId settingsId;
        EXPECT_EQ(named->setAt(L"CADHOST_SETTINGS", settings, settingsId), Acad::eOk);
        resbuf* xdata = cadhostRbString(1001, L"CADHOST_SETTINGS_APP");
        xdata->rbnext = cadhostRbString(1000, L"units=inch");
        xdata->rbnext->rbnext = cadhostRbInt16(1070, 12);
        EXPECT_EQ(settings->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        auto* entry = new FilerTestObject;
        entry->name = L"pipe schedule";
        entry->count = 40;
        AcDbObjectId entryId;
        EXPECT_EQ(settings->setAt(L"SCHEDULE", entry, entryId), Acad::eOk);
        // The entry and the new dictionary are closed here, and the named dictionary closes when
        // the scope ends.
        entry->close();
        settings->close();
    }
    // An erased entity stays out of every file.
    AcDbObjectId erased = addToModelSpace(db.get(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)));
    {
        ScopedOpen<AcDbEntity> e(erased, AcDb::kForWrite);
        e->erase();
    }
    // The drawing is returned marked unmodified.
    db->setModified(false);
    return db;
}

namespace {
// Uppercase hexadecimal with no prefix, as 26 gives "1A".
std::string hex(uint64_t v)
{
    std::ostringstream s;
    s << std::hex << std::uppercase << v;
    return s.str();
}

std::string className(const AcDbObject* o) { return cadhostToUtf8(o->isA()->name()); }

// Serialises the object through dwgOutFields into memory, so comparing the bytes compares every
// field it writes; an object not already open for read is opened for the call and closed
// afterwards.
std::vector<uint8_t> fields(AcDbObject* o)
{
    MemoryDwgFiler filer(AcDb::kFileFiler, o->database());
    bool opened = !o->isReadEnabled() && o->cadhostOpen(AcDb::kForRead) == Acad::eOk;
    o->dwgOutFields(&filer);
    if (opened)
        o->close();
    return filer.takeBytes();
}

// Objects that are loaded and not erased, keyed by handle value; the map keeps them ordered by
// handle.
std::map<uint64_t, AcDbObject*> liveObjects(AcDbDatabase* db)
{
    std::map<uint64_t, AcDbObject*> out;
    db->forEachStub([&](const AcDbStub& s) {
        if (s.object && !s.erased)
            out[s.handle.value()] = s.object;
    });
    return out;
}
}  // namespace

std::vector<AcDbObjectId> modelSpaceEntities(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> out;
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    if (!space)
        return out;
    for (AcDbObjectId id : space->entityIds())
        if (!id.isErased())
            out.push_back(id);
    return out;
}

// Each handle reports only the first of class, owner or fields that differs, and objects found
// only in b are listed after those of a.
std::string compareDrawings(AcDbDatabase* a, AcDbDatabase* b)
{
    std::ostringstream diff;
    auto left = liveObjects(a);
    auto right = liveObjects(b);
    for (const auto& [handle, object] : left) {
        auto it = right.find(handle);
        if (it == right.end()) {
            diff << "handle " << hex(handle) << " (" << className(object) << ") is missing\n";
            continue;
        }
        AcDbObject* other = it->second;
        if (className(object) != className(other))
            diff << "handle " << hex(handle) << ": class " << className(object) << " != " << className(other) << "\n";
        else if (object->ownerId().handle() != other->ownerId().handle())
            diff << "handle " << hex(handle) << ": owner differs\n";
        else if (fields(object) != fields(other))
            diff << "handle " << hex(handle) << " (" << className(object) << "): fields differ\n";
    }
    for (const auto& [handle, object] : right)
        if (!left.count(handle))
            diff << "handle " << hex(handle) << " (" << className(object) << ") is extra\n";
    if (a->handseed() != b->handseed())
        diff << "handle seed " << hex(a->handseed().value()) << " != " << hex(b->handseed().value()) << "\n";
    if (a->userr1() != b->userr1() || a->userr2() != b->userr2() || a->lunits() != b->lunits() ||
        a->luprec() != b->luprec())
        diff << "header variables differ\n";
    // The ids belong to different databases, so they are compared by handle.
    auto sameHandle = [](AcDbObjectId x, AcDbObjectId y) { return x.handle() == y.handle(); };
    if (!sameHandle(a->blockTableId(), b->blockTableId()) || !sameHandle(a->layerTableId(), b->layerTableId()) ||
        !sameHandle(a->linetypeTableId(), b->linetypeTableId()) ||
        !sameHandle(a->textStyleTableId(), b->textStyleTableId()) ||
        !sameHandle(a->namedObjectsDictionaryId(), b->namedObjectsDictionaryId()) ||
        !sameHandle(a->modelSpaceId(), b->modelSpaceId()) || !sameHandle(a->layerZero(), b->layerZero()) ||
        !sameHandle(a->byLayerLinetype(), b->byLayerLinetype()) || !sameHandle(a->continuousLinetype(), b->continuousLinetype()) ||
        !sameHandle(a->textstyle(), b->textstyle()))
        diff << "roots or standard records differ\n";
    // Erased entities are left out on both sides, and the order is compared by handle.
    auto ma = modelSpaceEntities(a), mb = modelSpaceEntities(b);
    bool sameOrder = ma.size() == mb.size();
    for (size_t i = 0; sameOrder && i < ma.size(); ++i)
        sameOrder = ma[i].handle() == mb[i].handle();
    if (!sameOrder)
        diff << "model space order differs\n";
    return diff.str();
}
