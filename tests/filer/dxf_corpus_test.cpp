#include <cstdlib>
#include <sstream>

#include "filer_fixture.h"
#include "host/filer/audit.h"
#include "host/filer/drawing_file.h"
#include "host/filer/drawing_file_format.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

namespace {
class DxfCorpusTest : public FilerTest {};

// Runs the corpus script; what it prints goes to output.
int corpus(const std::string& arguments, std::string& output)
{
    std::string log = arguments.substr(arguments.rfind(' ') + 1) + ".log";
    std::string line = "/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/filer/dxf_corpus.py " + arguments + " > " + log + " 2>&1";
    int rc = std::system(line.c_str());
    output = FilerTest::readText(log);
    return rc;
}

// DXF -> drawing file -> DXF, as `cadhost convert` goes both ways.
void throughDrawingFile(const std::string& from, const std::string& to)
{
    Acad::ErrorStatus es = Acad::eNotImplemented;
    std::string error;
    auto db = cadhostReadDxf(from, &es, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_FALSE(db->isModified()) << from;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes, &error), Acad::eOk) << error;
    auto reopened = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "corpus.cadb", &es, &error);
    ASSERT_TRUE(reopened) << error;
    ASSERT_EQ(cadhostWriteDxf(reopened.get(), to, &error), Acad::eOk) << error;
}
}  // namespace

// Header variables, table records, objects and entities of every version come back with their
// groups and handles: ezdxf compares each with the original and finds nothing created, dangling
// or to repair.
TEST_F(DxfCorpusTest, EveryVersionComesBackWholeThroughTheDrawingFile)
{
    std::string listing;
    ASSERT_EQ(corpus("make " + dir.string(), listing), 0) << listing;
    std::istringstream files(listing);
    int count = 0;
    for (std::string file; std::getline(files, file);) {
        if (file.empty() || file[0] != '/')
            continue;
        ++count;
        std::string back = file.substr(0, file.size() - 4) + "-back.dxf";
        throughDrawingFile(file, back);
        std::string problems;
        EXPECT_EQ(corpus("compare " + file + " " + back, problems), 0) << file << ":\n" << problems;

        // dxflib, whose lines hold at most 1024 bytes, reads it to the end.
        struct Last : DL_CreationAdapter {
            std::string last;
            void processCodeValuePair(unsigned int code, const std::string& value) override
            {
                last = std::to_string(code) + " " + value;
            }
        } reader;
        DL_Dxf dxf;
        EXPECT_TRUE(dxf.in(back, &reader)) << back;
        EXPECT_EQ(reader.last, "0 EOF") << back;
    }
    EXPECT_GE(count, 4) << listing;
}

// Comments stand anywhere, even before the first section; older files' texts in their code page
// and escapes come out as UTF-8.
TEST_F(DxfCorpusTest, CommentsAndCodePagesAreRead)
{
    std::string listing;
    ASSERT_EQ(corpus("make " + dir.string(), listing), 0) << listing;
    std::string text = readText(path("r2000.dxf"));
    ASSERT_NE(text.find("$DWGCODEPAGE\n  3\nANSI_1252"), std::string::npos);
    ASSERT_NE(text.find("1\xBD\""), std::string::npos) << "the R2000 file holds code-page bytes";
    size_t plain = text.find("\n  1\nplain\n");
    ASSERT_NE(plain, std::string::npos);
    text.replace(plain, 11, "\n999\na comment\n  1\n\\U+00B0 \\M+18140 \\U+zz\n");
    text = "999\nmade for a test\n" + text;

    Acad::ErrorStatus es = Acad::eNotImplemented;
    std::string error;
    auto db = cadhostReadDxfFromMemory(text.data(), text.size(), "old.dxf", &es, &error);
    ASSERT_TRUE(db) << error;
    std::string out;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), out, &error), Acad::eOk) << error;
    EXPECT_NE(out.find("\n  1\npipe 1\xC2\xBD\" at 90\xC2\xB0\n"), std::string::npos);
    EXPECT_NE(out.find("\n  1\n\xC2\xB0 \xE3\x80\x80 \\U+zz\n"), std::string::npos) << "escapes decoded, a bad one kept";
    EXPECT_EQ(out.find("a comment"), std::string::npos);
    EXPECT_NE(out.find("$ACADVER\n  1\nAC1032\n"), std::string::npos);
}

// What a drawing kept from a DXF document is guarded in the drawing file as its records are: a
// flipped or missing byte gives one line and no drawing.
TEST_F(DxfCorpusTest, KeptDataAreGuardedInTheDrawingFile)
{
    std::string listing;
    ASSERT_EQ(corpus("make " + dir.string(), listing), 0) << listing;
    std::string error;
    auto db = cadhostReadDxf(path("r2018.dxf"), nullptr, &error);
    ASSERT_TRUE(db) << error;
    ASSERT_FALSE(db->cadhostKeptDxf().header.empty());
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    cadb::Layout layout;
    cadb::Damage damage;
    ASSERT_EQ(cadb::scan(bytes.data(), bytes.size(), layout, &damage), Acad::eOk) << damage.text();
    ASSERT_GT(layout.keptSize, 1000u);
    size_t kept = static_cast<size_t>(layout.kept - bytes.data());
    for (size_t at : {kept - 4, kept, kept + layout.keptSize / 2, kept + layout.keptSize + 3}) {
        std::vector<uint8_t> flipped = bytes;
        flipped[at] ^= 0x20;
        error.clear();
        EXPECT_FALSE(cadhostOpenDrawingFromMemory(flipped.data(), flipped.size(), "k.cadb", nullptr, &error));
        EXPECT_EQ(error.rfind("k.cadb: kept DXF data: ", 0), 0u) << at << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(kept + 10));
    error.clear();
    EXPECT_FALSE(cadhostOpenDrawingFromMemory(cut.data(), cut.size(), "k.cadb", nullptr, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

// A kept text that decoding an older file's code page makes longer than a DXF line is refused
// with one line naming the object, never written too long.
TEST_F(DxfCorpusTest, AKeptGroupTooLongForALineIsRefusedNamingTheObject)
{
    std::string listing;
    ASSERT_EQ(corpus("make " + dir.string(), listing), 0) << listing;
    std::string text = readText(path("r2000.dxf"));
    size_t plain = text.find("\n  1\nplain\n");
    ASSERT_NE(plain, std::string::npos);
    text.replace(plain + 5, 5, std::string(1000, '\xB0'));
    std::string error;
    auto db = cadhostReadDxfFromMemory(text.data(), text.size(), "long.dxf", nullptr, &error);
    ASSERT_TRUE(db) << error;
    std::string out;
    EXPECT_EQ(cadhostWriteDxfToMemory(db.get(), out, &error), Acad::eInvalidInput);
    EXPECT_NE(error.find("(TEXT): group 1: a value of 2000 bytes is longer than a DXF line may be (1021)"),
              std::string::npos) << error;
    EXPECT_EQ(error.rfind("object ", 0), 0u) << error;
}

// The audit follows handles inside kept groups too (a layer's plot style, a handle in extended
// data) and names each dangling one by the handle it points to.
TEST_F(DxfCorpusTest, AuditNamesEveryDanglingHandleInKeptGroups)
{
    std::string listing;
    ASSERT_EQ(corpus("make " + dir.string(), listing), 0) << listing;
    AuditReport sound = cadhostAuditDrawing(path("r2018.dxf"));
    EXPECT_TRUE(sound.loaded);
    EXPECT_EQ(sound.dangling, 0u) << sound.text();

    std::string text = readText(path("r2018.dxf"));
    size_t walls = text.find("\n  2\nWALLS\n");
    ASSERT_NE(walls, std::string::npos);
    size_t plotStyle = text.find("\n390\n", walls);
    ASSERT_NE(plotStyle, std::string::npos);
    text.replace(plotStyle + 5, text.find('\n', plotStyle + 5) - plotStyle - 5, "FFFFF");
    size_t xdataHandle = text.find("\n1005\n");
    ASSERT_NE(xdataHandle, std::string::npos);
    text.replace(xdataHandle + 6, text.find('\n', xdataHandle + 6) - xdataHandle - 6, "FFFFE");
    AuditReport report = cadhostAuditDrawingInMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "d.dxf");
    EXPECT_EQ(report.dangling, 2u) << report.text();
    EXPECT_NE(report.text().find("group 390 points to handle FFFFF, which is in no object"), std::string::npos)
        << report.text();
    EXPECT_NE(report.text().find("points to handle FFFFE"), std::string::npos) << report.text();
}

// A cut or flipped binary DXF gives one line, never a crash or a half-read drawing.
TEST_F(DxfCorpusTest, ADamagedBinaryFileGivesOneLine)
{
    std::string listing;
    ASSERT_EQ(corpus("make " + dir.string(), listing), 0) << listing;
    const std::string bytes = readText(path("r2018-binary.dxf"));
    ASSERT_EQ(bytes.rfind("AutoCAD Binary DXF\r\n\x1a", 0), 0u);
    size_t refused = 0;
    for (size_t length = 0; length < bytes.size(); length += 97) {
        std::string error;
        auto db = cadhostReadDxfFromMemory(bytes.data(), length, "cut.dxf", nullptr, &error);
        ASSERT_FALSE(db) << "cut at " << length;
        ASSERT_EQ(error.rfind("cut.dxf: ", 0), 0u) << error;
        ASSERT_EQ(error.find('\n'), std::string::npos) << error;
        refused += error.find("truncated") != std::string::npos;
    }
    EXPECT_GT(refused, 0u);
    for (size_t at = 22; at < bytes.size(); at += 89) {
        std::string flipped = bytes, error;
        flipped[at] ^= 0x41;
        auto db = cadhostReadDxfFromMemory(flipped.data(), flipped.size(), "flip.dxf", nullptr, &error);
        if (!db) {
            ASSERT_EQ(error.rfind("flip.dxf: ", 0), 0u) << error;
            ASSERT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

// An R12 drawing gets handles, owners and subclass markers as it is read: its line is a line,
// and every entity comes back under its handle with its attributes and extended data.
TEST_F(DxfCorpusTest, AnR12DrawingIsReadIntoTheLaterForm)
{
    std::string file = path("r12.dxf"), back = path("r12-back.dxf"), output;
    ASSERT_EQ(corpus("make-r12 " + file, output), 0) << output;
    ASSERT_NE(readText(file).find("$ACADVER\n  1\nAC1009"), std::string::npos);
    std::string error;
    auto db = cadhostReadDxf(file, nullptr, &error);
    ASSERT_TRUE(db) << error;
    auto entities = modelSpaceEntities(db.get());
    ASSERT_FALSE(entities.empty());
    EXPECT_STREQ(entities.front().stub()->object->isA()->name(), L"AcDbLine");
    throughDrawingFile(file, back);
    EXPECT_EQ(corpus("compare-r12 " + file + " " + back, output), 0) << output;
    std::string text = readText(back);
    size_t line = text.find("\n  0\nLINE\n");
    ASSERT_NE(line, std::string::npos);
    std::string head = text.substr(line, text.find("\n  0\n", line + 1) - line);
    EXPECT_NE(head.find("\n330\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\n100\nAcDbEntity\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\n100\nAcDbLine\n"), std::string::npos) << head;
}
