/*
 * Checks that ziruzUvod pipes survive a save to the host's drawing file and to DXF, field for
 * field. SetUp builds three pipes and a named-objects-dictionary entry carrying xdata in the
 * fixture's database, and works in a temporary folder that TearDown removes. pipesOf lists the
 * pipes of a database in model-space order, and every test pairs the i-th pipe before with the
 * i-th pipe after by that order. Pipes are compared either as fileRecord bytes or as dxfGroups
 * lines. Tests that read a database back point the host's working database at the fixture's
 * drawing again afterwards.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/db/dictionary.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_round_trip.h"
#include "host/dxf/dxf_writer.h"
#include "host/filer/memory_dwg_filer.h"
#include "pipe_fixture.h"
#include "recording_dxf_filer.h"

namespace fs = std::filesystem;

namespace {
// Fixture whose drawing holds a 120-unit horizontal pipe, a vertical riser set away from its
// defaults, and a 96.5-unit pipe, so every test expects exactly three pipes.
class FileRoundTripTest : public PipeTest {
protected:
    void SetUp() override
    {
        PipeTest::SetUp();
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's files.
        folder = fs::temp_directory_path() / ("cadhost-pipes-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Kept only as an id: the riser stores it as its error marker, so the saved riser must
        // carry a reference to another object.
        AcDbObjectId marker = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0, kLineKind1);
        // Runs 14 units down along z, so it is vertical.
        AcDbObjectId riser = addPipe(AcGePoint3d(60, 0, 0), AcGePoint3d(60, 0, -14), 1.25);
        {
            // Closed at the end of this block, before the next pipe is added and before the
            // dictionary is opened for write.
            ScopedOpen<ziruzUvod> p(riser, AcDb::kForWrite);
            p->setIsRN(kTwinUpNipple);
            p->setRNSymbol(3);
            p->setRNTextRot(30);
            p->setHydErr(marker);
            // The non-ASCII character checks that wide text survives both the binary and the DXF
            // encoding.
            p->setDisplayInfo(L"Q = 25 gpm \u00bd");
            p->addItemToXtraPropStringAtName(L"Permanent", L"1");
            p->setTextColor(static_cast<textColorE>(3));
            p->setSpCutBack(1.5);
        }
        addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(0, -96.5, 0), 0.75, kLineKind3);
        ScopedOpen<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForWrite);
        auto* entry = new AcDbDictionary;
        AcDbObjectId id;
        // setAt leaves the new dictionary open, so it is closed explicitly below.
        nod->setAt(L"ZiruzUvodDictionary", entry, id);
        // The xdata chain is an application name group (1001) followed by two string groups
        // (1000).
        resbuf* chain = cadhostRbString(1001, L"ZIRUZUVOD");
        chain->rbnext = cadhostRbString(1000, L"True");
        chain->rbnext->rbnext = cadhostRbString(1000, L"False");
        entry->setXData(chain);
        // The chain is released by the test once it has been handed to setXData.
        acutRelRb(chain);
        entry->close();
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        PipeTest::TearDown();
    }

    // Keeps only the entities that open as ziruzUvod, in the order model space lists them; the
    // tests' index pairing assumes a save keeps that order.
    static std::vector<AcDbObjectId> pipesOf(AcDbDatabase* d)
    {
        std::vector<AcDbObjectId> ids;
        ScopedOpen<AcDbBlockTableRecord> space(d->modelSpaceId(), AcDb::kForRead);
        for (const AcDbObjectId& id : space->entityIds()) {
            ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
            if (p)
                ids.push_back(id);
        }
        return ids;
    }
    // The pipe as a drawing file carries it (ids as handles).
    static std::vector<uint8_t> fileRecord(AcDbObjectId id)
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        MemoryDwgFiler filer(AcDb::kFileFiler, id.database());
        // The file filer writes object references as handles, so records from two databases can be
        // compared byte for byte.
        p->dwgOutFields(&filer);
        return filer.takeBytes();
    }
    // The pipe's own DXF groups.
    static std::vector<std::wstring> dxfGroups(AcDbObjectId id)
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        RecordingDxfFiler filer;
        p->dxfOutFields(&filer);
        std::vector<std::wstring> out;
        // Only the groups after the ziruzUvod subclass marker are kept, so base-class groups that
        // may legitimately differ do not enter the comparison.
        for (const RecordedGroup& g : filer.groupsAfter(L"ziruzUvod")) {
            wchar_t text[200];
            // %.17g prints enough digits that two different doubles never give the same text, so a
            // rounding loss in a real or a point shows up as a mismatch.
            std::swprintf(text, 200, L"%d|%ls|%.17g|%.17g,%.17g,%.17g|%lld", g.code, g.text.c_str(), g.real, g.point[0],
                          g.point[1], g.point[2], static_cast<long long>(g.integer));
            out.push_back(text);
        }
        return out;
    }

    fs::path folder;
};
}  // namespace

TEST_F(FileRoundTripTest, PipesComeBackFromTheDrawingFileFieldForField)
{
    std::string path = (folder / "pipes.cadb").string();
    std::string error;
    // The error text is streamed only when the assertion fails.
    ASSERT_EQ(cadhostSaveDrawing(db.get(), path, &error), Acad::eOk) << error;
    Acad::ErrorStatus status;
    std::unique_ptr<AcDbDatabase> back = cadhostOpenDrawing(path, &status, &error);
    ASSERT_TRUE(back) << error;
    // Both lists must hold three pipes before they are compared pairwise; a lost or extra pipe
    // would shift every pair.
    std::vector<AcDbObjectId> before = pipesOf(db.get()), after = pipesOf(back.get());
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(fileRecord(before[i]), fileRecord(after[i])) << "pipe " << i;
    ScopedOpen<AcDbDictionary> nod(back->namedObjectsDictionaryId(), AcDb::kForRead);
    // The dictionary entry is checked on the reopened database, showing that the named-objects
    // dictionary is saved too.
    EXPECT_TRUE(nod->has(L"ZiruzUvodDictionary"));
}

TEST_F(FileRoundTripTest, PipesComeBackFromDxfWithEveryGroupAndIndependentReadersAgree)
{
    std::string ours = (folder / "pipes.dxf").string();
    std::string theirs = (folder / "resaved.dxf").string();
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), ours, &error), Acad::eOk) << error;
    // The script gets our DXF and a path to write; its standard output goes to ezdxf.out in the
    // test folder.
    std::string command = "/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/pipe/ezdxf_resave.py '" + ours + "' '" + theirs +
                          "' > '" + (folder / "ezdxf.out").string() + "'";
    // A non-zero exit status from the script fails the test.
    ASSERT_EQ(std::system(command.c_str()), 0) << "ezdxf needed repairs";
    std::ifstream kept(folder / "ezdxf.out");
    int pipesKept = 0;
    // The first number the script writes is read as the count of pipes it kept; 0 remains if
    // nothing can be read.
    kept >> pipesKept;
    EXPECT_EQ(pipesKept, 3);

    // The same group comparison runs on our file and on the resaved one, so both must read back
    // into identical pipes.
    for (const std::string& file : {ours, theirs}) {
        Acad::ErrorStatus status;
        std::unique_ptr<AcDbDatabase> back = cadhostReadDxf(file, &status, &error);
        ASSERT_TRUE(back) << error;
        std::vector<AcDbObjectId> before = pipesOf(db.get()), after = pipesOf(back.get());
        ASSERT_EQ(after.size(), before.size()) << file;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(dxfGroups(before[i]), dxfGroups(after[i])) << file << " pipe " << i;
        // Restores the fixture's database as the working one before the next file is read and
        // before pipesOf is called again.
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
}

TEST_F(FileRoundTripTest, ADxfRoundTripOfOnePipeGivesWhatTheWholeDocumentGivesBack)
{
    std::string text, error;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text, &error), Acad::eOk) << error;
    Acad::ErrorStatus status;
    // The name passed with the buffer is only a label for the reader.
    std::unique_ptr<AcDbDatabase> back = cadhostReadDxfFromMemory(text.data(), text.size(), "pipes.dxf", &status, &error);
    // Set before the assertion below, so the working database is restored even when the read fails
    // and the test stops.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_TRUE(back) << error;
    std::vector<AcDbObjectId> before = pipesOf(db.get()), after = pipesOf(back.get());
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        ScopedOpen<ziruzUvod> pipe(before[i], AcDb::kForRead);
        std::string why;
        // Round-trips a single pipe through DXF on its own; its binary record must equal that of
        // the same pipe read back from the whole document.
        std::unique_ptr<AcDbObject> copy = cadhostDxfRoundTrip(pipe.get(), &why);
        ASSERT_TRUE(copy && ziruzUvod::cast(copy.get())) << why;
        MemoryDwgFiler filer(AcDb::kFileFiler, db.get());
        copy->dwgOutFields(&filer);
        EXPECT_EQ(filer.takeBytes(), fileRecord(after[i])) << "pipe " << i;
        // Counts the pipes whose binary record differs after the whole-document DXF round trip.
        changed += fileRecord(before[i]) != fileRecord(after[i]) ? 1 : 0;
    }
    // The riser carries fields DXF does not: the comparison above sees what a document loses.
    EXPECT_GE(changed, 1u);
}

// Checks that a pipe's stored graphics in group code 310 are skipped rather than parsed when a DXF
// file is read.
TEST_F(FileRoundTripTest, APipeReadFromDxfPassesOverItsSaveAsGraphicsUndecoded)
{
    std::string text, error;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text, &error), Acad::eOk) << error;
    // Every chunk of graphics made unreadable: a class that draws itself never looks at them.
    size_t spoiled = 0;
    // at points at the newline before "310", so at + 5 is the first character of the group's value
    // line; searching again from at + 1 finds the next group.
    for (size_t at = text.find("\n310\n"); at != std::string::npos; at = text.find("\n310\n", at + 1)) {
        // Z is not a hex digit, so the spoiled chunk would fail if it were decoded.
        text[at + 5] = 'Z';
        ++spoiled;
    }
    // Guards against a DXF with no 310 groups, where the test would pass without spoiling
    // anything.
    ASSERT_GE(spoiled, 3u);
    Acad::ErrorStatus status;
    std::unique_ptr<AcDbDatabase> back = cadhostReadDxfFromMemory(text.data(), text.size(), "pipes.dxf", &status, &error);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_TRUE(back) << error;
    std::vector<AcDbObjectId> before = pipesOf(db.get()), after = pipesOf(back.get());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(dxfGroups(before[i]), dxfGroups(after[i])) << "pipe " << i;
}
