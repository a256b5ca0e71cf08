/*
 * Saves sample drawings to the binary drawing file, in memory or on disk, opens them again and
 * checks that they come back field by field and byte for byte. Damaged copies are made by
 * flipping, cutting or patching bytes. patchWithCrc recomputes a record's CRC so that a bad value
 * passes the check, and scan() with RecordView locates records, classes and the kept block. Each
 * refused open must give a status other than eOk and a one-line message naming the record and
 * handle. Other tests cover the backup and flushes of replacing a file, proxies for unloaded or
 * too-new classes, format version 1, and handles near AcDbHandle::kLimit.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "filer_fixture.h"
#include "host/db/block_table.h"
#include "host/db/layer_table.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/db/stub.h"
#include "host/dxf/dxf_writer.h"
#include "host/filer/drawing_file.h"
#include "host/filer/drawing_file_format.h"
#include "host/filer/safe_file.h"
#include "host/ut/crc32.h"
#include "host/ut/strings.h"

namespace {
class DrawingFileTest : public FilerTest {};

// es starts as eNotImplemented, so an open that never sets the status fails the check; any failure
// is reported with the error text.
std::unique_ptr<AcDbDatabase> openOk(const std::string& path)
{
    Acad::ErrorStatus es = Acad::eNotImplemented;
    std::string error;
    auto db = cadhostOpenDrawing(path, &es, &error);
    EXPECT_EQ(es, Acad::eOk) << error;
    EXPECT_TRUE(db) << error;
    return db;
}

// Opens bytes that must be refused, checks that the status is not eOk and that the message is one
// line, and returns the message. The status is handed back only when a pointer is passed.
std::string openError(const std::vector<uint8_t>& bytes, Acad::ErrorStatus* status = nullptr)
{
    Acad::ErrorStatus es = Acad::eOk;
    std::string error;
    auto db = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "test.cadb", &es, &error);
    EXPECT_FALSE(db) << "a damaged file was loaded";
    EXPECT_NE(es, Acad::eOk);
    EXPECT_EQ(error.find('\n'), std::string::npos) << "the message is one line: " << error;
    if (status)
        *status = es;
    return error;
}

// Returns the object a handle names, or null when the database has no id for it; it reads the
// stub's pointer without opening the object.
AcDbObject* objectOf(AcDbDatabase* db, AcDbHandle handle)
{
    AcDbObjectId id;
    if (db->getAcDbObjectId(id, false, handle) != Acad::eOk)
        return nullptr;
    return id.stub()->object;
}

// The first record whose class is FilerTestEntity: its number and where its data start.
cadb::RecordView firstRecordOf(const std::vector<uint8_t>& bytes, const wchar_t* className)
{
    cadb::Layout layout;
    cadb::Damage damage;
    EXPECT_EQ(cadb::scan(bytes.data(), bytes.size(), layout, &damage), Acad::eOk) << damage.text();
    for (const cadb::RecordView& r : layout.records)
        if (layout.classes[r.classIndex].className == className)
            return r;
    ADD_FAILURE() << "no record of that class";
    return {};
}
// Writes a value at an offset and makes the CRC that covers [from, crcAt) right again, as a
// hostile file whose checks all pass would.
template <class T>
void patchWithCrc(std::vector<uint8_t>& bytes, size_t at, T value, size_t from, size_t crcAt)
{
    // The value is copied in the host's byte order, and only then is the CRC over [from, crcAt)
    // computed, so the CRC covers the new bytes.
    std::memcpy(bytes.data() + at, &value, sizeof value);
    uint32_t crc = cadhostCrc32(bytes.data() + from, crcAt - from);
    std::memcpy(bytes.data() + crcAt, &crc, sizeof crc);
}

// Where a record's CRC is.
size_t crcOffsetOf(const std::vector<uint8_t>& bytes, const cadb::RecordView& r)
{
    // The CRC follows the record's graphics when it has any, and its data otherwise.
    const uint8_t* end = r.graphics ? r.graphics + r.graphicsSize : r.data + r.size;
    return static_cast<size_t>(end - bytes.data());
}
}  // namespace

TEST_F(DrawingFileTest, ADrawingComesBackFieldByField)
{
    auto db = makeSampleDrawing();
    std::string file = path("sample.cadb");
    std::string error;
    ASSERT_EQ(cadhostSaveDrawing(db.get(), file, &error), Acad::eOk) << error;
    auto back = openOk(file);
    ASSERT_TRUE(back);
    // compareDrawings returns an empty string when every field matches.
    EXPECT_EQ(compareDrawings(db.get(), back.get()), "");
    // A drawing that has just been opened is not marked as modified.
    EXPECT_FALSE(back->isModified());

    // Readable through the ordinary interfaces, not only byte-equal.
    auto entities = modelSpaceEntities(back.get());
    ASSERT_EQ(entities.size(), 3u);
    ScopedOpen<FilerTestEntity> second(entities[1], AcDb::kForRead);
    ASSERT_TRUE(second);
    // 0.1 + 0.2 is not exactly 0.3 as a double, so exact equality shows the value goes through the
    // file bit for bit.
    EXPECT_EQ(second->diameter, 0.1 + 0.2);
    EXPECT_EQ(second->label, L"branch");
    EXPECT_EQ(second->link, entities[0]);
    EXPECT_EQ(second->visibility(), AcDb::kInvisible);
    wchar_t* layer = second->layer();
    EXPECT_STREQ(layer, L"Hidden \u00e4\u00f6");
    // The layer name and the xdata returned here belong to the caller, who frees them with
    // acutDelBuffer and acutRelRb.
    acutDelBuffer(layer);
    resbuf* xdata = second->xData(L"CADHOST_TEST");
    ASSERT_NE(xdata, nullptr);
    // The string is the second resbuf of the xdata chain, after the one that names the
    // application.
    EXPECT_STREQ(xdata->rbnext->resval.rstring, L"riser \u2192 top");
    acutRelRb(xdata);
    EXPECT_EQ(back->userr2(), -0.125);
    EXPECT_EQ(back->lunits(), 4);
}

TEST_F(DrawingFileTest, SavingTwiceGivesTheSameBytes)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> first, second;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), first), Acad::eOk);
    auto back = cadhostOpenDrawingFromMemory(first.data(), first.size(), "x", nullptr, nullptr);
    ASSERT_TRUE(back);
    ASSERT_EQ(cadhostSaveDrawingToMemory(back.get(), second), Acad::eOk);
    // Saving a drawing that was loaded from the first save reproduces that save byte for byte.
    EXPECT_EQ(first, second);
}

TEST_F(DrawingFileTest, ErasedObjectsStayOut)
{
    auto db = makeSampleDrawing();
    size_t live = 0;
    // Counts the stubs that hold an object and are not erased; each of these, and nothing else,
    // must become one record.
    db->forEachStub([&](const AcDbStub& s) { live += s.object && !s.erased; });
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::Layout layout;
    cadb::Damage damage;
    ASSERT_EQ(cadb::scan(bytes.data(), bytes.size(), layout, &damage), Acad::eOk);
    EXPECT_EQ(layout.records.size(), live);
}

TEST_F(DrawingFileTest, AFlippedByteNamesTheDamagedRecord)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::RecordView r = firstRecordOf(bytes, L"FilerTestEntity");
    size_t at = static_cast<size_t>(r.data - bytes.data()) + r.size / 2;
    // One bit in the middle of the record's data is changed, which that record's CRC catches.
    bytes[at] ^= 0x10;
    Acad::ErrorStatus es;
    std::string error = openError(bytes, &es);
    EXPECT_EQ(es, Acad::eCorruptRecord);
    std::string expected = "test.cadb: record " + std::to_string(r.number) + " (handle " + cadb::handleText(r.handle) +
                           "): CRC-32 mismatch";
    // rfind at position 0 checks that the message starts with the file name and the record's
    // number and handle.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    EXPECT_NE(error.find("the record is damaged"), std::string::npos) << error;
}

TEST_F(DrawingFileTest, EveryDamagedByteIsCaught)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<uint8_t> damaged = bytes;
        // Every byte of the file is covered by some check: flipping its lowest bit makes the open
        // fail with a message.
        damaged[i] ^= 0x01;
        std::string error = openError(damaged);
        ASSERT_FALSE(error.empty()) << "byte " << i;
    }
}

TEST_F(DrawingFileTest, ATruncatedFileIsRefusedAtEveryLength)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        std::string error = openError(cut);
        // Below 8 bytes the file is not recognized as a drawing at all, and from 8 bytes on every
        // shorter copy is reported as truncated.
        ASSERT_NE(error.find(length < 8 ? "not a drawing file" : "truncated"), std::string::npos)
            << "at " << length << ": " << error;
    }
    std::vector<uint8_t> longer = bytes;
    // One extra byte after the end marker is refused too.
    longer.push_back(0);
    EXPECT_NE(openError(longer).find("follow the end marker"), std::string::npos);
}

TEST_F(DrawingFileTest, MissingAndForeignFilesGiveOneLine)
{
    Acad::ErrorStatus es;
    std::string error;
    EXPECT_FALSE(cadhostOpenDrawing(path("none.cadb"), &es, &error));
    EXPECT_EQ(es, Acad::eFileNotFound);
    EXPECT_NE(error.find("none.cadb"), std::string::npos);
    // Text that starts like a DXF file is not taken for a drawing file.
    std::vector<uint8_t> text = {'0', '\n', 'S', 'E', 'C', 'T', 'I', 'O', 'N', '\n'};
    EXPECT_NE(openError(text).find("not a drawing file"), std::string::npos);
}

TEST_F(DrawingFileTest, ASaveThatDiesHalfWayLeavesTheOldFileWhole)
{
    std::string file = path("plan.cadb");
    auto db = makeSampleDrawing();
    ASSERT_EQ(cadhostSaveDrawing(db.get(), file), Acad::eOk);
    std::vector<uint8_t> old = readFile(file);
    EXPECT_FALSE(std::filesystem::exists(file + ".bak")) << "a first save has nothing to keep";

    db->setUserr1(99.0);
    std::vector<uint8_t> changed;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), changed), Acad::eOk);
    // Replacing the file is made to fail after half of the new bytes. The failure is switched off
    // again with SIZE_MAX before any check can stop the test, so later saves are not affected.
    cadhostSetReplaceFileFailureAfter(changed.size() / 2);
    std::string error;
    Acad::ErrorStatus es = cadhostSaveDrawing(db.get(), file, &error);
    cadhostSetReplaceFileFailureAfter(SIZE_MAX);
    EXPECT_EQ(es, Acad::eFileAccessError);
    EXPECT_NE(error.find("plan.cadb"), std::string::npos) << error;
    // The message names the file and says it was left unchanged.
    EXPECT_NE(error.find("unchanged"), std::string::npos) << error;
    EXPECT_EQ(readFile(file), old) << "the old drawing is whole";
    // No temporary file is left in the test folder after the failed save.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";

    // A save that completes keeps the previous drawing as the backup.
    ASSERT_EQ(cadhostSaveDrawing(db.get(), file), Acad::eOk);
    // The completed save keeps the old bytes in the .bak file and writes the new ones to the
    // drawing.
    EXPECT_EQ(readFile(file + ".bak"), old);
    EXPECT_EQ(readFile(file), changed);
    auto back = openOk(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->userr1(), 99.0);
}

TEST_F(DrawingFileTest, ASyncedSaveFlushesTheFileAndItsFolderAndAnUnsyncedOneNeither)
{
    auto db = makeSampleDrawing();
    std::string file = path("plan.cadb");
    struct Case {
        bool sync;
        size_t files, folders;
    } cases[] = {{true, 1, 1}, {false, 0, 0}, {true, 1, 1}};
    for (const Case& c : cases) {
        // The counters are cumulative, so each case compares only the difference across its own
        // save.
        ReplaceFileFlushes before = cadhostReplaceFileFlushes();
        std::string error;
        ASSERT_EQ(cadhostSaveDrawing(db.get(), file, &error, c.sync), Acad::eOk) << error;
        ReplaceFileFlushes after = cadhostReplaceFileFlushes();
        EXPECT_EQ(after.files - before.files, c.files) << "sync " << c.sync;
        EXPECT_EQ(after.folders - before.folders, c.folders) << "sync " << c.sync;
    }
}

TEST_F(DrawingFileTest, WhereNoHardLinkCanBeMadeTheBackupIsAnExactCopy)
{
    std::string file = path("plan.cadb");
    std::vector<uint8_t> old(200000);  // past the first read buffer, and every byte value
    // Since 7 and 256 share no factor, i * 7 % 256 runs through all 256 byte values.
    for (size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<uint8_t>(i * 7 % 256);
    writeFile(file, old);
    // The stale backup must be replaced by the old drawing.
    writeFile(file + ".bak", {'s', 't', 'a', 'l', 'e'});
    const std::vector<uint8_t> replacement = {'n', 'e', 'w', 0, '\r', '\n'};

    // With hard links made to fail, the backup has to be written as a copy of the old file.
    cadhostSetReplaceFileLinkFails(true);
    ReplaceFileFlushes before = cadhostReplaceFileFlushes();
    std::string error;
    Acad::ErrorStatus es = cadhostReplaceFile(file, replacement, &error);
    ReplaceFileFlushes after = cadhostReplaceFileFlushes();
    cadhostSetReplaceFileLinkFails(false);

    ASSERT_EQ(es, Acad::eOk) << error;
    EXPECT_EQ(readFile(file + ".bak"), old);
    EXPECT_EQ(readFile(file), replacement);
    struct stat backup {};
    ASSERT_EQ(::stat((file + ".bak").c_str(), &backup), 0);
    // A link count of 1 means the backup is a file of its own, not another name for the old
    // drawing.
    EXPECT_EQ(backup.st_nlink, 1u) << "a file of its own, not a second name";
    EXPECT_EQ(after.files - before.files, 2u) << "the copy is flushed as well as the new file";
    EXPECT_EQ(after.folders - before.folders, 1u);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";
}

TEST_F(DrawingFileTest, AFailedSaveIntoAMissingFolderReportsIt)
{
    auto db = makeSampleDrawing();
    std::string error;
    // A folder that does not exist cannot be saved into, and the message names the file.
    EXPECT_EQ(cadhostSaveDrawing(db.get(), path("no/such/folder/x.cadb"), &error), Acad::eFileAccessError);
    EXPECT_NE(error.find("x.cadb"), std::string::npos) << error;
}

TEST_F(DrawingFileTest, AnUnloadedClassComesBackAsAProxyAndIsWrittenBackByteForByte)
{
    GhostEntity::load();
    std::vector<uint8_t> original;
    AcDbHandle ghostHandle;
    {
        auto db = makeSampleDrawing();
        // While its class is loaded, the last entity in the sample's model space is the
        // GhostEntity object that later becomes the proxy.
        ghostHandle = modelSpaceEntities(db.get()).back().handle();
        ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), original), Acad::eOk);
    }
    // From here on the class is unknown, so opening these bytes can only make a proxy of that
    // record.
    GhostEntity::unload();

    auto db = cadhostOpenDrawingFromMemory(original.data(), original.size(), "ghost.cadb", nullptr, nullptr);
    ASSERT_TRUE(db);
    auto* proxy = AcDbProxyEntity::cast(objectOf(db.get(), ghostHandle));
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->originalClassName(), L"GhostEntity");
    EXPECT_STREQ(proxy->originalDxfName(), L"CADHOST_GHOST");
    EXPECT_STREQ(proxy->applicationDescription(), L"GhostApplication");
    EXPECT_EQ(proxy->proxyFlags(), 0x3FF);
    EXPECT_NE(proxy->proxyData().reason.find("not loaded"), std::string::npos);
    {
        ScopedOpen<AcDbEntity> e(proxy->objectId(), AcDb::kForRead);
        wchar_t* layer = e->layer();
        // The entity part of the record, such as its layer and color, is read into the proxy even
        // though the class data is not.
        EXPECT_STREQ(layer, L"SPRINKLER-PIPE") << "the entity part of a proxy is readable";
        acutDelBuffer(layer);
        EXPECT_EQ(e->colorIndex(), 5);
    }
    EXPECT_EQ(modelSpaceEntities(db.get()).back(), proxy->objectId()) << "a proxy keeps its place";

    std::vector<uint8_t> again;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), again), Acad::eOk);
    // The proxy's class and data are written out unchanged, so the second save equals the first.
    EXPECT_EQ(again, original) << "the proxy's class and data go back unchanged";

    // With the class loaded again the object is itself once more.
    GhostEntity::load();
    auto revived = cadhostOpenDrawingFromMemory(again.data(), again.size(), "ghost.cadb", nullptr, nullptr);
    ASSERT_TRUE(revived);
    AcDbObject* object = objectOf(revived.get(), ghostHandle);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->isA(), GhostEntity::s_class);
    EXPECT_EQ(static_cast<GhostEntity*>(object)->note, L"from another module");
    // The revived database is destroyed before the class is unloaded, so its GhostEntity object
    // goes while its class is still there.
    revived.reset();
    GhostEntity::unload();
}

TEST_F(DrawingFileTest, ARecordNewerThanItsClassBecomesAProxy)
{
    std::vector<uint8_t> original;
    AcDbHandle handle;
    {
        auto db = makeSampleDrawing();
        handle = modelSpaceEntities(db.get()).front().handle();
        ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), original), Acad::eOk);
    }
    // Lowering the readable version makes the saved records too new for this build. It is restored
    // right after the open, before any assertion can end the test.
    FilerTestEntity::s_readableVersion = 1;  // this build knows only version 1 records
    Acad::ErrorStatus es;
    std::string error;
    auto db = cadhostOpenDrawingFromMemory(original.data(), original.size(), "new.cadb", &es, &error);
    FilerTestEntity::s_readableVersion = FilerTestEntity::kVersion;
    ASSERT_TRUE(db) << error;
    auto* proxy = AcDbProxyEntity::cast(objectOf(db.get(), handle));
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->originalClassName(), L"FilerTestEntity");
    // The reason names eMakeMeProxy, the status that turned the record into a proxy.
    EXPECT_NE(proxy->proxyData().reason.find("eMakeMeProxy"), std::string::npos) << proxy->proxyData().reason;
    std::vector<uint8_t> again;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), again), Acad::eOk);
    // The proxy keeps the newer record's bytes, so the save reproduces the original file.
    EXPECT_EQ(again, original);
}

TEST_F(DrawingFileTest, ADamagedRecordThatStillPassesItsCrcIsRefusedOrKept)
{
    // With CRC checks off (the fuzzing seam), damage inside records must still never crash:
    // each single-byte change either loads or gives one line.
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    DrawingReadOptions noCrc;
    // With checkCrc off, damage reaches the record readers instead of being stopped at the CRC.
    noCrc.checkCrc = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each byte is tried as 0x00, as 0xFF and with its top bit flipped, which means three
        // opens per byte of the file.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(bytes[i] ^ 0x80)}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[i] = value;
            Acad::ErrorStatus es;
            std::string error;
            auto loaded = cadhostOpenDrawingFromMemory(damaged.data(), damaged.size(), "x", &es, &error, noCrc);
            // A load that succeeds is allowed; a refusal must come with a message.
            if (!loaded) {
                ASSERT_FALSE(error.empty()) << "byte " << i;
            }
        }
    }
}

// Files of format version 1, written before drawings kept what a DXF document held, still open.
TEST_F(DrawingFileTest, AVersionOneFileStillOpens)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::Layout layout;
    cadb::Damage damage;
    ASSERT_EQ(cadb::scan(bytes.data(), bytes.size(), layout, &damage), Acad::eOk) << damage.text();
    // The file is written at format version 2, and the version 1 file is made from it.
    ASSERT_EQ(layout.formatVersion, 2u);
    // Version 1: no kept block after the class table, the header's CRC made anew.
    size_t kept = static_cast<size_t>(layout.kept - bytes.data()) - 4;
    bytes.erase(bytes.begin() + static_cast<long>(kept), bytes.begin() + static_cast<long>(kept + 8 + layout.keptSize));
    uint32_t one = 1;
    // The value 1 is written at offset 8 as the format version.
    std::memcpy(bytes.data() + 8, &one, 4);
    // The header CRC covers the first 84 bytes and is stored right after them.
    uint32_t crc = cadhostCrc32(bytes.data(), 84);
    std::memcpy(bytes.data() + 84, &crc, 4);
    std::string error;
    auto old = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "v1.cadb", nullptr, &error);
    ASSERT_TRUE(old) << error;
    // The version 1 file gives the same drawing as the one that was saved.
    EXPECT_EQ(compareDrawings(db.get(), old.get()), "");
}

TEST_F(DrawingFileTest, HandlesAtTheTopOfTheRangeAreRefusedWithOneLine)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::RecordView r = firstRecordOf(bytes, L"FilerTestEntity");
    const size_t crcAt = crcOffsetOf(bytes, r);
    // The 8 bytes that start 5 past the record's offset hold its handle, as the expected message
    // shows. The values tried are the two largest 64-bit numbers and kLimit itself.
    for (uint64_t handle : {~uint64_t(0), ~uint64_t(0) - 1, AcDbHandle::kLimit}) {
        std::vector<uint8_t> hostile = bytes;
        patchWithCrc(hostile, r.offset + 5, handle, r.offset, crcAt);
        std::string error = openError(hostile);
        EXPECT_NE(error.find("record " + std::to_string(r.number) + " (handle " + cadb::handleText(handle) + ")"),
                  std::string::npos) << error;
        EXPECT_NE(error.find("usable handles end"), std::string::npos) << error;
    }
    // The seed in the header, which a save would count on from.
    std::vector<uint8_t> hostile = bytes;
    // The header variables start after the magic and two 4-byte fields. The second field is their
    // size, and the CRC of everything from the file's start sits right after them.
    size_t vars = sizeof cadb::kMagic + 8;
    uint32_t varSize;
    std::memcpy(&varSize, bytes.data() + sizeof cadb::kMagic + 4, sizeof varSize);
    patchWithCrc(hostile, vars, ~uint64_t(0), 0, vars + varSize);
    std::string error = openError(hostile);
    // A seed at the top of the range is named in hex in the message.
    EXPECT_NE(error.find("handle seed FFFFFFFFFFFFFFFF"), std::string::npos) << error;
}

TEST_F(DrawingFileTest, AHandleJustBelowTheLimitLoadsAndSavesInBothFormatsWithoutWrapping)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::RecordView r = firstRecordOf(bytes, L"FilerTestEntity");
    // kLimit - 1 is accepted, one below kLimit, where the refused values start.
    patchWithCrc(bytes, r.offset + 5, AcDbHandle::kLimit - 1, r.offset, crcOffsetOf(bytes, r));
    Acad::ErrorStatus es;
    std::string error;
    auto loaded = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "top.cadb", &es, &error);
    ASSERT_TRUE(loaded) << error;
    // The seed becomes one past the highest handle in the file, kLimit.
    EXPECT_EQ(loaded->handseed().value(), AcDbHandle::kLimit);
    std::vector<uint8_t> again;
    EXPECT_EQ(cadhostSaveDrawingToMemory(loaded.get(), again), Acad::eOk);
    EXPECT_TRUE(cadhostOpenDrawingFromMemory(again.data(), again.size(), "again.cadb", &es, &error)) << error;
    std::string text;
    ASSERT_EQ(cadhostWriteDxfToMemory(loaded.get(), text), Acad::eOk);
    // The patched handle appears in hex in the DXF text.
    EXPECT_NE(text.find("\n3FFFFFFFFFFFFFFF\n"), std::string::npos);
    // The document's own objects take the handles above, and no handle wraps to the bottom.
    EXPECT_NE(text.find("$HANDSEED\n  5\n40000000000000"), std::string::npos);
    // Nothing more may be added: every usable handle is given out.
    AcDbObjectId id;
    auto* extra = new AcDbLayerTableRecord;
    // With the seed at kLimit no handle is left, so adding fails with eOutOfMemory and the record
    // stays the caller's to delete.
    EXPECT_EQ(loaded->addAcDbObject(id, extra, loaded->layerTableId()), Acad::eOutOfMemory);
    delete extra;
}

TEST_F(DrawingFileTest, ADamagedTagOrSizeIsNamedDamagedWithItsRecordAndHandle)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::RecordView r = firstRecordOf(bytes, L"FilerTestEntity");
    std::string named = "record " + std::to_string(r.number) + " (handle " + cadb::handleText(r.handle) + ")";

    std::vector<uint8_t> tag = bytes;
    // One bit of the record's first byte is changed, and the message calls the tag damaged.
    tag[r.offset] ^= 0x40;
    std::string error = openError(tag);
    EXPECT_NE(error.find(named), std::string::npos) << error;
    EXPECT_NE(error.find("tag is damaged"), std::string::npos) << error;

    std::vector<uint8_t> size = bytes;
    uint32_t huge = 0x7FFFFFF0;
    // 0x7FFFFFF0 written 22 bytes into the record is reported as damage to that record, named by
    // its number and handle.
    std::memcpy(size.data() + r.offset + 22, &huge, sizeof huge);
    error = openError(size);
    EXPECT_NE(error.find(named), std::string::npos) << error;
    EXPECT_NE(error.find("the record is damaged"), std::string::npos) << error;
    EXPECT_EQ(error.find("truncated"), std::string::npos) << "the file goes on to its end marker: " << error;
}

// A link inside an object's data that points at or above the usable handles names nothing a
// drawing can hold: the object is kept as a proxy with its bytes, and written back unchanged.
TEST_F(DrawingFileTest, ALinkBeyondTheUsableHandlesKeepsItsObjectAsAProxy)
{
    std::vector<uint8_t> bytes;
    AcDbHandle linked, first;
    {
        auto db = makeSampleDrawing();
        std::vector<AcDbObjectId> entities = modelSpaceEntities(db.get());
        first = entities[0].handle();
        // In the sample drawing the second entity links to the first.
        linked = entities[1].handle();
        ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    }
    cadb::Layout layout;
    cadb::Damage damage;
    ASSERT_EQ(cadb::scan(bytes.data(), bytes.size(), layout, &damage), Acad::eOk);
    const cadb::RecordView* record = nullptr;
    for (const cadb::RecordView& r : layout.records)
        if (r.handle == linked.value())
            record = &r;
    ASSERT_NE(record, nullptr);
    // The link is the one place in the record's data that holds the first entity's handle.
    uint64_t target = first.value();
    // The handle is searched for as the 8 bytes it has in memory, so the file must hold it in the
    // same byte order.
    const uint8_t* found = std::search(record->data, record->data + record->size, reinterpret_cast<const uint8_t*>(&target),
                                       reinterpret_cast<const uint8_t*>(&target) + sizeof target);
    ASSERT_NE(found, record->data + record->size);
    size_t at = static_cast<size_t>(found - bytes.data());
    size_t crcAt = crcOffsetOf(bytes, *record);
    // The link is set 5 past kLimit and the record's CRC recomputed, so the value itself is the
    // only thing wrong.
    patchWithCrc(bytes, at, AcDbHandle::kLimit + 5, record->offset, crcAt);

    Acad::ErrorStatus es;
    std::string error;
    auto db = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "link.cadb", &es, &error);
    ASSERT_TRUE(db) << error;
    auto* proxy = AcDbProxyEntity::cast(objectOf(db.get(), linked));
    ASSERT_NE(proxy, nullptr);
    // The reader's eInvalidInput is kept as the reason for the proxy.
    EXPECT_NE(proxy->proxyData().reason.find("eInvalidInput"), std::string::npos) << proxy->proxyData().reason;
    std::vector<uint8_t> again;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), again), Acad::eOk);
    // The saved file equals the patched bytes, bad link included.
    EXPECT_EQ(again, bytes) << "the object's bytes go back unchanged";
}
