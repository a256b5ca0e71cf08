/*
 * Tests the DXF writer and reader against the host's drawing model. Sample drawings are written to
 * DXF text or files, read back and compared field by field, and the documents are also handed to
 * outside readers: an ezdxf script run through python3, and dxflib. Some tests go on through the
 * drawing file (save to memory, then reopen) to show that data a DXF brought in is stored there
 * too. The proxy tests must load GhostEntity while the sample is built, then release the drawing
 * before unloading the class, so that a reopened drawing holds the entity as a proxy.
 */
#include <cstdlib>
#include <sstream>

#include "filer_fixture.h"
#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/layer_table.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/db/stub.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/ut/strings.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

namespace {
// Adds nothing to FilerTest; the tests reach its helpers (path, readText, makeSampleDrawing,
// modelSpaceEntities) through it.
class DxfDocumentTest : public FilerTest {};

// Runs the ezdxf check script; its output (the problems it found) goes to *output.
int ezdxf(const std::string& command, const std::string& file, std::string* output = nullptr)
{
    // The log sits beside the checked file, so each file keeps its own record of what ezdxf
    // reported.
    std::string log = file + ".ezdxf.txt";
    // File and log are single-quoted for the shell, and stdout and stderr both go to the log.
    std::string line = "/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/filer/ezdxf_check.py " + command + " '" + file +
                       "' > '" + log + "' 2>&1";
    // The tests take an exit status of zero to mean the script found nothing wrong.
    int rc = std::system(line.c_str());
    // Without an output pointer the log stays on disk unread.
    if (output) {
        *output = FilerTest::readText(log);
    }
    return rc;
}

// The groups of the first object of a type, from its "0 TYPE" to the next group 0.
std::string objectText(const std::string& text, const std::string& type)
{
    // The leading newline in the pattern means a match is always a real group 0, not a value that
    // happens to read like one. The returned text starts with that newline.
    size_t at = text.find("\n  0\n" + type + "\n");
    if (at == std::string::npos)
        return {};
    // Searching from at + 1 skips the match's own group 0. With no later group 0, end is npos and
    // substr runs to the end of the text. For example, "\n  0\nCIRCLE\n  5\n2A\n  0\nTEXT" gives
    // "\n  0\nCIRCLE\n  5\n2A".
    size_t end = text.find("\n  0\n", at + 1);
    return text.substr(at, end - at);
}

// When errorOut is given the caller judges the failure itself. Otherwise a status other than eOk
// fails the test.
std::unique_ptr<AcDbDatabase> readDxfText(const std::string& text, std::string* errorOut = nullptr)
{
    // Starting at eNotImplemented shows up a reader that returns without setting the status.
    Acad::ErrorStatus es = Acad::eNotImplemented;
    std::string error;
    // "test.dxf" is the name every error message begins with, as the malformed-input test expects.
    auto db = cadhostReadDxfFromMemory(text.data(), text.size(), "test.dxf", &es, &error);
    if (errorOut)
        *errorOut = error;
    else
        EXPECT_EQ(es, Acad::eOk) << error;
    return db;
}
}  // namespace

TEST_F(DxfDocumentTest, ADrawingComesBackFieldByField)
{
    auto db = makeSampleDrawing();
    std::string text, error;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text, &error), Acad::eOk) << error;
    writeFile(path("sample.dxf"), std::vector<uint8_t>(text.begin(), text.end()));
    auto back = readDxfText(text);
    ASSERT_TRUE(back);
    // compareDrawings returns an empty string when no field differs.
    EXPECT_EQ(compareDrawings(db.get(), back.get()), "");
}


TEST_F(DxfDocumentTest, EzdxfLoadsOurDocumentWithNothingToRepair)
{
    // The class is loaded so the sample holds the ghost as a real entity. The drawing is reset
    // before unloading, so none of its objects outlives the class.
    GhostEntity::load();
    auto db = makeSampleDrawing();
    std::string file = path("native.dxf");
    std::string error, problems;
    ASSERT_EQ(cadhostWriteDxf(db.get(), file, &error), Acad::eOk) << error;
    EXPECT_EQ(ezdxf("audit", file, &problems), 0) << problems;
    db.reset();
    GhostEntity::unload();

    // The same drawing with the ghost entity as a proxy: an ACAD_PROXY_ENTITY for other readers.
    std::vector<uint8_t> bytes;
    {
        // Saved with the class loaded, then reopened after it is unloaded, the drawing holds the
        // ghost as a proxy, which the DXF writes as ACAD_PROXY_ENTITY.
        GhostEntity::load();
        auto withGhost = makeSampleDrawing();
        ASSERT_EQ(cadhostSaveDrawingToMemory(withGhost.get(), bytes), Acad::eOk);
        withGhost.reset();
        GhostEntity::unload();
    }
    auto proxied = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "p.cadb", nullptr, nullptr);
    ASSERT_TRUE(proxied);
    std::string proxyFile = path("proxy.dxf");
    ASSERT_EQ(cadhostWriteDxf(proxied.get(), proxyFile, &error), Acad::eOk) << error;
    EXPECT_NE(readText(proxyFile).find("ACAD_PROXY_ENTITY"), std::string::npos);
    EXPECT_EQ(ezdxf("audit", proxyFile, &problems), 0) << problems;
}

TEST_F(DxfDocumentTest, EveryLineFitsAndEveryXDataApplicationIsRegistered)
{
    auto db = makeSampleDrawing();
    std::string text;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text), Acad::eOk);
    std::istringstream lines(text);
    std::string line;
    size_t count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // getline drops the newline, so this is the value's own length. 1021 is the same limit the
        // writer names when it refuses a group.
        ASSERT_LE(line.size(), 1021u) << "line " << count;
    }
    // "  0\nEOF\n" is 8 bytes, so this holds only if the document ends with EOF and nothing
    // follows it.
    EXPECT_EQ(text.rfind("  0\nEOF\n"), text.size() - 8);
    // Takes the text from the APPID table's name up to the DIMSTYLE table's name, so both
    // applications must be registered as APPID records.
    std::string appids = text.substr(text.find("  2\nAPPID\n"), text.find("  2\nDIMSTYLE\n") - text.find("  2\nAPPID\n"));
    EXPECT_NE(appids.find("\n  2\nCADHOST_TEST\n"), std::string::npos) << appids;
    EXPECT_NE(appids.find("\n  2\nCADHOST_SETTINGS_APP\n"), std::string::npos) << appids;
    // A CLASSES record lists the DXF name in group 1, followed by the class name in group 2.
    EXPECT_NE(text.find("CADHOST_TESTPIPE\n  2\nFilerTestEntity\n"), std::string::npos) << "the custom class is in CLASSES";
}

TEST_F(DxfDocumentTest, DoublesAreWrittenShortestAndReadBackExactly)
{
    auto db = makeSampleDrawing();
    std::string text;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text), Acad::eOk);
    // 0.30000000000000004 is the double just above 0.3, and its shortest exact form needs 17
    // digits. 1.25 is written without padding, and 1e-300 in exponent form.
    EXPECT_NE(text.find("\n 40\n0.30000000000000004\n"), std::string::npos);
    EXPECT_NE(text.find("\n 40\n1.25\n"), std::string::npos);
    EXPECT_NE(text.find("\n1040\n1e-300\n"), std::string::npos);
}

TEST_F(DxfDocumentTest, DxflibParsesOurDocumentToTheEnd)
{
    // last keeps the final pair, so the test sees that dxflib reached EOF rather than stopping
    // early.
    struct Counter : DL_CreationAdapter {
        int layers = 0, lines = 0;
        std::string last;
        void addLayer(const DL_LayerData&) override { ++layers; }
        void addLine(const DL_LineData&) override { ++lines; }
        void processCodeValuePair(unsigned int code, const std::string& value) override
        {
            last = std::to_string(code) + " " + value;
        }
    } counter;
    auto db = makeSampleDrawing();
    std::string file = path("dxflib.dxf");
    ASSERT_EQ(cadhostWriteDxf(db.get(), file), Acad::eOk);
    DL_Dxf dxf;
    ASSERT_TRUE(dxf.in(file, &counter));
    EXPECT_EQ(counter.layers, 4);  // "0", two of the drawing's and Defpoints
    EXPECT_EQ(counter.lines, 1);
    EXPECT_EQ(counter.last, "0 EOF");
}

TEST_F(DxfDocumentTest, AnUnknownEntitySurvivesCadbDxfCadb)
{
    GhostEntity::load();
    std::vector<uint8_t> original;
    {
        auto db = makeSampleDrawing();
        ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), original), Acad::eOk);
    }
    GhostEntity::unload();
    auto first = cadhostOpenDrawingFromMemory(original.data(), original.size(), "a.cadb", nullptr, nullptr);
    ASSERT_TRUE(first);
    // The ghost is the last entity in model space. A non-null cast shows it came back as a proxy.
    ASSERT_NE(AcDbProxyEntity::cast(modelSpaceEntities(first.get()).back().stub()->object), nullptr);

    std::string text, error;
    ASSERT_EQ(cadhostWriteDxfToMemory(first.get(), text, &error), Acad::eOk) << error;
    // DXF to drawing to drawing file and back. Comparing with first shows the proxy's data
    // survived the DXF leg.
    auto middle = readDxfText(text);
    ASSERT_TRUE(middle);
    std::vector<uint8_t> again;
    ASSERT_EQ(cadhostSaveDrawingToMemory(middle.get(), again), Acad::eOk);
    auto last = cadhostOpenDrawingFromMemory(again.data(), again.size(), "b.cadb", nullptr, nullptr);
    ASSERT_TRUE(last);
    EXPECT_EQ(compareDrawings(first.get(), last.get()), "");
    auto* proxy = AcDbProxyEntity::cast(modelSpaceEntities(last.get()).back().stub()->object);
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->originalClassName(), L"GhostEntity");
    EXPECT_STREQ(proxy->applicationDescription(), L"GhostApplication");

    // With its class loaded the entity comes back from the DXF's proxy as itself.
    GhostEntity::load();
    // The same DXF text, read now that the class is loaded, turns the proxy back into a
    // GhostEntity with its note.
    auto revived = readDxfText(text);
    ASSERT_TRUE(revived);
    AcDbObject* ghost = modelSpaceEntities(revived.get()).back().stub()->object;
    ASSERT_EQ(ghost->isA(), GhostEntity::s_class);
    EXPECT_EQ(static_cast<GhostEntity*>(ghost)->note, L"from another module");
    revived.reset();
    GhostEntity::unload();
}

// A kept entity's layer and colour come back from the drawing file even when its layer was made
// after it (a higher handle, so a later record).
TEST_F(DxfDocumentTest, AKeptEntityKeepsItsLayerThroughTheDrawingFile)
{
    const std::string dxf = path("late-layer.dxf");
    ASSERT_EQ(ezdxf("late-layer", dxf), 0);
    Acad::ErrorStatus es = Acad::eOk;
    std::string error;
    auto read = cadhostReadDxf(dxf, &es, &error);
    ASSERT_TRUE(read) << error;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(read.get(), bytes, &error), Acad::eOk) << error;
    auto reopened = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "late.cadb", &es, &error);
    ASSERT_TRUE(reopened) << error;
    // Both drawings get the same checks, so a failure only on the reopened one points at the
    // drawing file.
    for (AcDbDatabase* db : {read.get(), reopened.get()}) {
        std::vector<AcDbObjectId> entities = modelSpaceEntities(db);
        ASSERT_EQ(entities.size(), 1u);
        ScopedOpen<AcDbEntity> circle(entities[0], AcDb::kForRead);
        ASSERT_TRUE(circle);
        // layer() hands back a buffer the caller frees with acutDelBuffer.
        wchar_t* layer = circle->layer();
        EXPECT_STREQ(layer, L"LATE");
        acutDelBuffer(layer);
        EXPECT_EQ(circle->colorIndex(), 5);
    }
}

TEST_F(DxfDocumentTest, EzdxfsOwnDocumentIsReadAndWrittenBack)
{
    std::string file = path("ezdxf.dxf");
    ASSERT_EQ(ezdxf("new", file), 0);
    std::string text = readText(file);
    auto db = readDxfText(text);
    ASSERT_TRUE(db);
    {
        ScopedOpen<AcDbLayerTable> layers(db->layerTableId(), AcDb::kForRead);
        EXPECT_TRUE(layers->has(L"0"));
        EXPECT_TRUE(layers->has(L"PIPES"));
    }
    auto entities = modelSpaceEntities(db.get());
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_STREQ(entities[0].stub()->object->isA()->name(), L"AcDbLine");
    auto* circle = AcDbProxyEntity::cast(entities[1].stub()->object);
    ASSERT_NE(circle, nullptr) << "no class reads CIRCLE: kept as a proxy";
    EXPECT_STREQ(circle->originalDxfName(), L"CIRCLE");
    {
        ScopedOpen<AcDbEntity> line(entities[0], AcDb::kForRead);
        EXPECT_EQ(line->colorIndex(), 1);
        wchar_t* layer = line->layer();
        EXPECT_STREQ(layer, L"PIPES");
        acutDelBuffer(layer);
    }

    // Written back: the unknown entities' groups as they came, and nothing for ezdxf to repair.
    std::string out = path("ezdxf-back.dxf");
    std::string error, problems;
    ASSERT_EQ(cadhostWriteDxf(db.get(), out, &error), Acad::eOk) << error;
    std::string back = readText(out);
    // objectText compares the first CIRCLE and the first TEXT byte for byte. The emptiness check
    // below keeps two missing objects from passing as equal.
    EXPECT_EQ(objectText(back, "CIRCLE"), objectText(text, "CIRCLE"));
    EXPECT_EQ(objectText(back, "TEXT"), objectText(text, "TEXT"));
    EXPECT_FALSE(objectText(back, "TEXT").empty());
    EXPECT_EQ(ezdxf("audit", out, &problems), 0) << problems;
    // The "count" command's output replaces the audit's, listing one of each entity type.
    EXPECT_EQ(ezdxf("count", out, &problems), 0);
    EXPECT_EQ(problems, "CIRCLE=1 LINE=1 TEXT=1\n");

    // And through the drawing file: the DXF proxies keep their groups there too.
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    auto reopened = cadhostOpenDrawingFromMemory(bytes.data(), bytes.size(), "e.cadb", nullptr, nullptr);
    ASSERT_TRUE(reopened);
    std::string third;
    ASSERT_EQ(cadhostWriteDxfToMemory(reopened.get(), third), Acad::eOk);
    EXPECT_EQ(objectText(third, "CIRCLE"), objectText(text, "CIRCLE"));
}

TEST_F(DxfDocumentTest, MalformedInputGivesOneLineWithItsLineNumber)
{
    auto db = makeSampleDrawing();
    std::string text;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text), Acad::eOk);
    // Cut after every line: each prefix is refused with one line, never half loaded.
    size_t lines = 0;
    // at walks every newline but the last (at + 1 < size), so each strict prefix ending at a line
    // end is parsed, and every one must be refused.
    for (size_t at = text.find('\n'); at != std::string::npos && at + 1 < text.size(); at = text.find('\n', at + 1)) {
        ++lines;
        std::string error;
        auto cut = readDxfText(text.substr(0, at + 1), &error);
        ASSERT_FALSE(cut) << "cut after line " << lines;
        ASSERT_EQ(error.rfind("test.dxf: line ", 0), 0u) << error;
        ASSERT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string bad = text;
    size_t at = bad.find("\n 40\n1.25\n");
    ASSERT_NE(at, std::string::npos);
    // The 10 bytes "\n 40\n1.25\n" become 11, with the value no longer a number.
    bad.replace(at, 10, "\n 40\n1.2x5\n");
    // The newlines before at + 5, the value's first byte, count the lines before the value, so
    // adding 1 gives its 1-based line.
    size_t line = static_cast<size_t>(std::count(bad.begin(), bad.begin() + static_cast<long>(at) + 5, '\n')) + 1;
    std::string error;
    EXPECT_FALSE(readDxfText(bad, &error));
    EXPECT_EQ(error, "test.dxf: line " + std::to_string(line) + ": group 40: \"1.2x5\" is not a number");
    EXPECT_FALSE(readDxfText("  0\nSECTION\n  2\nENTITIES\nxyz\nLINE\n", &error));
    EXPECT_EQ(error, "test.dxf: line 5: \"xyz\" is not a group code");
    // The binary sentinel with nothing after it is refused by a message that names binary DXF.
    EXPECT_FALSE(readDxfText("AutoCAD Binary DXF\r\n\x1a", &error));
    EXPECT_NE(error.find("binary DXF"), std::string::npos);
}

TEST_F(DxfDocumentTest, ATextTooLongForADxfLineIsRefusedNotCut)
{
    auto db = makeSampleDrawing();
    auto* e = new FilerTestEntity;
    // 1100 ASCII characters give 1100 UTF-8 bytes, past the 1021 a line allows.
    e->label = std::wstring(1100, L'x');
    addToModelSpace(db.get(), e);
    std::string text, error;
    EXPECT_EQ(cadhostWriteDxfToMemory(db.get(), text, &error), Acad::eInvalidInput);
    EXPECT_NE(error.find("1100 bytes is longer than a DXF line may be"), std::string::npos) << error;
    std::string file = path("long.dxf");
    // Writing to a file fails the same way and leaves no file at all, not a cut one.
    EXPECT_NE(cadhostWriteDxf(db.get(), file, &error), Acad::eOk);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DxfDocumentTest, ControlCharactersAndCaretsComeBack)
{
    auto db = makeSampleDrawing();
    auto* e = new FilerTestEntity;
    // Mixes newline, tab, caret, a two-byte UTF-8 letter and a character outside the BMP, to test
    // escaping and encoding together.
    e->label = L"two\nlines ^ and\ttab \u00e9\U0001F4A7";
    AcDbObjectId id = addToModelSpace(db.get(), e);
    std::string text;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text), Acad::eOk);
    // A newline is written as ^J and a tab as ^I, and a literal caret as a caret followed by a
    // space.
    EXPECT_NE(text.find("two^Jlines ^  and^Itab"), std::string::npos);
    auto back = readDxfText(text);
    ASSERT_TRUE(back);
    AcDbObjectId backId;
    // The lookup uses the original handle, so the entity must keep its handle through the DXF.
    ASSERT_EQ(back->getAcDbObjectId(backId, false, id.handle()), Acad::eOk);
    EXPECT_EQ(static_cast<FilerTestEntity*>(backId.stub()->object)->label, e->label);
}
