/*
 * Runs the drawing audit over saved drawing files, DXF text and bytes in memory, and checks the
 * report it returns: the format it found, whether the drawing loaded, counts of entities, damaged
 * records, dangling links and proxies, and one finding per problem with its kind, handle and text.
 * Damage is made by changing bytes of a saved file, by saving a link to an erased object or an
 * object whose class is then unloaded, or by writing DXF by hand.
 */
#include <cmath>
#include <set>

#include "filer_fixture.h"
#include "host/db/block_table.h"
#include "host/db/line.h"
#include "host/db/open_object.h"
#include "host/filer/audit.h"
#include "host/filer/drawing_file.h"
#include "host/filer/drawing_file_format.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"

namespace {
class AuditTest : public FilerTest {};
}  // namespace

TEST_F(AuditTest, ASoundDrawingHasNoFindings)
{
    auto db = makeSampleDrawing();
    std::string file = path("sound.cadb");
    ASSERT_EQ(cadhostSaveDrawing(db.get(), file), Acad::eOk);
    auto before = readFile(file);
    AuditReport report = cadhostAuditDrawing(file);
    // The report's text is the failure message, so a failing run shows every finding.
    EXPECT_TRUE(report.clean()) << report.text();
    EXPECT_TRUE(report.loaded);
    EXPECT_EQ(report.entities, 3u);
    EXPECT_EQ(report.format, "drawing file");
    // The audit reads the file without writing it: the bytes match those read before the audit.
    EXPECT_EQ(readFile(file), before) << "an audit changes nothing";

    std::string dxf = path("sound.dxf");
    ASSERT_EQ(cadhostWriteDxf(db.get(), dxf), Acad::eOk);
    AuditReport dxfReport = cadhostAuditDrawing(dxf);
    EXPECT_TRUE(dxfReport.clean()) << dxfReport.text();
    EXPECT_EQ(dxfReport.format, "DXF");
    EXPECT_EQ(dxfReport.entities, 3u);
}

TEST_F(AuditTest, EveryDamagedRecordIsListedByNumberAndHandle)
{
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::Layout layout;
    cadb::Damage first;
    ASSERT_EQ(cadb::scan(bytes.data(), bytes.size(), layout, &first), Acad::eOk);
    // records[3] and records[9] are the fourth and tenth records, and the report numbers them 4
    // and 10, counting from 1.
    const cadb::RecordView a = layout.records[3], b = layout.records[9];
    // One change hits the first byte of a record's data and the other the last byte of another
    // record's data, so damage at either edge of a record is caught.
    bytes[static_cast<size_t>(a.data - bytes.data())] ^= 0x55;
    bytes[static_cast<size_t>(b.data - bytes.data()) + b.size - 1] ^= 0x55;
    AuditReport report = cadhostAuditDrawingInMemory(bytes.data(), bytes.size(), "x.cadb");
    ASSERT_EQ(report.damaged, 2u) << report.text();
    EXPECT_EQ(report.findings[0].handle, a.handle);
    EXPECT_EQ(report.findings[0].text.rfind("record 4 (handle " + cadb::handleText(a.handle) + "): CRC-32 mismatch", 0), 0u);
    EXPECT_EQ(report.findings[1].text.rfind("record 10 (handle " + cadb::handleText(b.handle) + ")", 0), 0u);
    // With damaged records the drawing does not load, yet every damaged record is still listed.
    EXPECT_FALSE(report.loaded);
}

TEST_F(AuditTest, DanglingReferencesAndProxiesAreReported)
{
    // GhostEntity is loaded only while the drawing is made and saved, so the audit later finds
    // that object with no class to read it.
    GhostEntity::load();
    std::vector<uint8_t> bytes;
    {
        auto db = makeSampleDrawing();
        // A link to an object that is then erased points to nothing once saved.
        auto* target = new FilerTestEntity;
        AcDbObjectId targetId = addToModelSpace(db.get(), target);
        auto* linking = new FilerTestEntity;
        linking->link = targetId;
        addToModelSpace(db.get(), linking);
        {
            ScopedOpen<AcDbEntity> e(targetId, AcDb::kForWrite);
            e->erase();
        }
        // Erased objects are not saved, so the saved link points at a handle that no record holds.
        ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    }
    GhostEntity::unload();
    AuditReport report = cadhostAuditDrawingInMemory(bytes.data(), bytes.size(), "d.cadb");
    EXPECT_EQ(report.dangling, 1u) << report.text();
    EXPECT_EQ(report.proxies, 1u) << report.text();
    bool sawProxy = false, sawDangling = false;
    for (const AuditFinding& f : report.findings) {
        sawProxy |= f.kind == AuditFinding::Kind::kProxy && f.text.find("proxy of GhostEntity") != std::string::npos;
        sawDangling |= f.kind == AuditFinding::Kind::kDangling && f.text.find("which is in no object") != std::string::npos;
    }
    EXPECT_TRUE(sawProxy) << report.text();
    EXPECT_TRUE(sawDangling) << report.text();
    EXPECT_NE(report.text().find("1 proxies"), std::string::npos);
}

TEST_F(AuditTest, AnUnreadableFileIsOneFinding)
{
    // A file that cannot be read at all gives exactly one finding, of kind kUnreadable.
    AuditReport missing = cadhostAuditDrawing(path("missing.cadb"));
    ASSERT_EQ(missing.findings.size(), 1u);
    EXPECT_EQ(missing.findings[0].kind, AuditFinding::Kind::kUnreadable);
    std::string junk = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\nabc\n"
                       "  0\nENDSEC\n  0\nEOF\n";
    AuditReport bad = cadhostAuditDrawingInMemory(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), "j.dxf");
    ASSERT_EQ(bad.findings.size(), 1u) << bad.text();
    // Lines are counted from 1: "abc", the value of group 10, is the fourteenth line of the text.
    EXPECT_NE(bad.findings[0].text.find("line 14: group 10: \"abc\" is not a number"), std::string::npos) << bad.text();
}

// A coordinate that is infinite or not a number (which no edit makes, but a file may hold) is
// reported by the handle of its object.
TEST_F(AuditTest, NumbersThatAreNotFiniteAreReportedByHandle)
{
    auto db = makeSampleDrawing();
    // The NaN x of the start and the infinite z of the end are both saved, and they make one
    // finding that counts 2 numbers.
    AcDbObjectId bad = addToModelSpace(db.get(), new AcDbLine(AcGePoint3d(std::nan(""), 0, 0), AcGePoint3d(1, 2, HUGE_VAL)));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    AuditReport report = cadhostAuditDrawingInMemory(bytes.data(), bytes.size(), "x.cadb");
    ASSERT_EQ(report.findings.size(), 1u) << report.text();
    const AuditFinding& finding = report.findings[0];
    EXPECT_EQ(finding.kind, AuditFinding::Kind::kNonFinite);
    EXPECT_EQ(finding.handle, bad.handle().value());
    EXPECT_EQ(finding.text, "handle " + cadb::handleText(bad.handle().value()) +
                                " (AcDbLine): 2 numbers are infinite or not a number");
    EXPECT_FALSE(report.clean());
}

TEST_F(AuditTest, ABlockThatContainsItselfIsKeptAndNamedByHandle)
{
    // Another program's file: block A holds a reference to itself, and model space one to
    // model space.
    std::string dxf = "  0\nSECTION\n  2\nBLOCKS\n"
                      "  0\nBLOCK\n  5\n20\n  8\n0\n  2\nA\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nA\n"
                      "  0\nINSERT\n  5\n21\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nA\n 10\n1\n 20\n2\n 30\n0\n"
                      "  0\nENDBLK\n  5\n22\n  8\n0\n"
                      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                      "  0\nINSERT\n  5\n40\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n*Model_Space\n 10\n0\n 20\n0\n 30\n0\n"
                      "  0\nENDSEC\n  0\nEOF\n";
    std::string error;
    Acad::ErrorStatus es = Acad::eOk;
    // The DXF reader accepts the cycle and loads the drawing; the error text is shown only if it
    // does not.
    auto db = cadhostReadDxfFromMemory(dxf.data(), dxf.size(), "c.dxf", &es, &error);
    ASSERT_TRUE(db) << error;
    AcDbObjectId blockA;
    {
        ScopedOpen<AcDbBlockTable> table(db->blockTableId(), AcDb::kForRead);
        ASSERT_EQ(table->getAt(L"A", blockA), Acad::eOk);
    }

    AuditReport report = cadhostAuditDrawingInMemory(reinterpret_cast<const uint8_t*>(dxf.data()), dxf.size(), "c.dxf");
    ASSERT_TRUE(report.loaded) << report.text();
    std::set<uint64_t> cycles;
    for (const AuditFinding& f : report.findings)
        if (f.kind == AuditFinding::Kind::kSelfReference)
            cycles.insert(f.handle);
    // Both block records that contain themselves, model space and A, are reported by handle.
    EXPECT_EQ(cycles, (std::set<uint64_t>{db->modelSpaceId().handle().value(), blockA.handle().value()}))
        << report.text();
    EXPECT_NE(report.text().find("(AcDbBlockTableRecord): the block contains itself"), std::string::npos)
        << report.text();
    // The count of 1 matches the one insert in the entities section; the insert inside block A
    // does not add to it.
    EXPECT_EQ(report.entities, 1u) << "the drawing is kept as the file gave it";

    // Written out again, the cycle is kept rather than repaired behind the user's back, and
    // writing it does not recurse.
    std::string out = path("cycle.dxf");
    // Writing out a drawing whose blocks contain themselves still returns eOk.
    EXPECT_EQ(cadhostWriteDxf(db.get(), out), Acad::eOk);
}
