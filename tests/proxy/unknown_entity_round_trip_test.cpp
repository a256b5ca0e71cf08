// Without the module, a pipe read from DXF keeps its groups, proxy graphics among them, and is
// written back byte for byte; a proxy opened from a drawing file hands its stored graphics on to
// DXF where ezdxf finds them.
#include <fstream>

#include "host/db/proxy_entity.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_reader.h"
#include "host/filer/safe_file.h"
#include "proxy_fixture.h"

namespace {
// Each entity of the type, from its "0" group to the next, as the text has it.
std::vector<std::string> entitiesOfType(const std::string& text, const std::string& type)
{
    // Each match runs from its "  0" head up to and including the newline before the next "  0"
    // group, or to the end of the text; searching again from at + 1 skips the match just taken.
    std::vector<std::string> out;
    const std::string head = "  0\n" + type + "\n";
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        size_t end = text.find("\n  0\n", at + head.size());
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
    }
    return out;
}

// Returns an empty string when the file cannot be read, so later searches simply find nothing.
std::string readText(const std::string& path)
{
    std::string text;
    std::vector<uint8_t> bytes;
    if (cadhostReadWholeFile(path, bytes, nullptr) == Acad::eOk)
        text.assign(bytes.begin(), bytes.end());
    return text;
}
}  // namespace

TEST_F(ProxyGraphicsTest, AnUnknownEntitysStreamSurvivesADxfRoundTripByteForByte)
{
    addPipe(AcGePoint3d(0, 0, 120), AcGePoint3d(240, 0, 120));
    addRiser(AcGePoint3d(100, 200, 0), kRiserNipple, 3);
    // Written with the pipe's code present; the pipe and the riser both appear as ZIRUZUVOD
    // entities.
    std::string first = writeDxf("unknown-first.dxf");
    std::string firstText = readText(first);
    std::vector<std::string> written = entitiesOfType(firstText, "ZIRUZUVOD");
    ASSERT_EQ(written.size(), 2u);
    for (const std::string& entity : written)
        EXPECT_NE(entity.find("\n160\n"), std::string::npos) << "each pipe carries a stream";
    // The first database is dropped before reading, so nothing from it remains in memory.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();

    std::string second = outputPath("unknown-second.dxf");
    {
        ModuleUnloaded unloaded;
        Acad::ErrorStatus status;
        std::string error;
        // The read and the write both run while the ModuleUnloaded guard lives.
        std::unique_ptr<AcDbDatabase> opened = cadhostReadDxf(first, &status, &error);
        ASSERT_TRUE(opened) << error;
        ASSERT_EQ(cadhostWriteDxf(opened.get(), second, &error), Acad::eOk) << error;
    }
    // Each ZIRUZUVOD entity's text must match the first file exactly, graphics included.
    EXPECT_EQ(entitiesOfType(readText(second), "ZIRUZUVOD"), written);
}

TEST_F(ProxyGraphicsTest, AProxyFromADrawingFileHandsItsGraphicsOnToDxf)
{
    AcDbObjectId riser = addRiser(AcGePoint3d(100, 200, 0), kRiserNipple, 1);
    // The number of primitives the script must list for the proxy.
    size_t primitives = saveAs(riser).size();
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), file, &error), Acad::eOk) << error;
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();

    std::string dxf = outputPath("host-proxy.dxf");
    {
        ModuleUnloaded unloaded;
        Acad::ErrorStatus status;
        std::unique_ptr<AcDbDatabase> opened =
            cadhostOpenDrawingFromMemory(file.data(), file.size(), "drawing.cadb", &status, &error);
        ASSERT_TRUE(opened) << error;
        ASSERT_EQ(cadhostWriteDxf(opened.get(), dxf, &error), Acad::eOk) << error;
    }
    int status = 0;
    // The script prints one "ENTITY|" line per entity and one line per primitive; every line
    // counts by its newline.
    std::string output = run("/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/proxy/ezdxf_proxy_graphics.py '" + dxf +
                                 "' ACAD_PROXY_ENTITY",
                             &status);
    ASSERT_EQ(status, 0) << output;
    size_t entities = 0, lines = 0;
    for (size_t at = 0; (at = output.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    for (size_t at = 0; (at = output.find("ENTITY|", at)) != std::string::npos; ++at)
        ++entities;
    EXPECT_EQ(entities, 1u) << output;
    // Lines that are not entity lines must number exactly the save-as calls.
    EXPECT_EQ(lines - entities, primitives) << output;
}

// Stored graphics that are not whole draw nothing, and the pipe is still kept as it came.
TEST_F(ProxyGraphicsTest, DamagedStoredGraphicsDrawNothingAndAreKept)
{
    addPipe(AcGePoint3d(0, 0, 120), AcGePoint3d(240, 0, 120));
    const std::string text = readText(writeDxf("damage-source.dxf"));
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
    const std::vector<std::string> pipes = entitiesOfType(text, "ZIRUZUVOD");
    ASSERT_EQ(pipes.size(), 1u);
    // The offsets of the first 160 group (the size) and the first 310 group (a chunk); + 5 below
    // skips "\n160\n" or "\n310\n" to reach the value line.
    const size_t size = pipes[0].find("\n160\n"), chunk = pipes[0].find("\n310\n");
    ASSERT_NE(size, std::string::npos);
    ASSERT_NE(chunk, std::string::npos);
    std::string longer = pipes[0], notHex = pipes[0];
    longer.insert(size + 5, "1");  // the size ten times or more what the chunks hold
    // Puts a 'Z' at the start of the first chunk's hex text.
    notHex[chunk + 5] = 'Z';
    const std::pair<const char*, std::string> cases[] = {{"a size past its bytes", longer},
                                                         {"a chunk not hexadecimal", notHex}};
    for (const auto& [what, pipe] : cases) {
        std::string damaged = text;
        // Only the pipe's own text is swapped into a copy of the whole file.
        damaged.replace(damaged.find(pipes[0]), pipes[0].size(), pipe);
        const std::string path = outputPath("damaged.dxf"), again = outputPath("damaged-again.dxf");
        {
            std::ofstream out(path, std::ios::binary);
            out << damaged;
        }
        ModuleUnloaded unloaded;
        Acad::ErrorStatus status;
        std::string error;
        std::unique_ptr<AcDbDatabase> opened = cadhostReadDxf(path, &status, &error);
        ASSERT_TRUE(opened) << what << ": " << error;
        size_t kept = 0;
        {
            ScopedOpen<AcDbBlockTableRecord> space(opened->modelSpaceId(), AcDb::kForRead);
            for (AcDbObjectId id : space->entityIds()) {
                ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
                // Exactly one proxy must come in, with no graphics accepted from the damaged
                // groups.
                if (auto* proxy = AcDbProxyEntity::cast(entity.get())) {
                    ++kept;
                    EXPECT_TRUE(proxy->graphicsData().empty()) << what;
                }
            }
        }
        EXPECT_EQ(kept, 1u) << what;
        ASSERT_EQ(cadhostWriteDxf(opened.get(), again, &error), Acad::eOk) << what << ": " << error;
        // The written entity must equal the damaged input text, so the damage is kept rather than
        // repaired.
        EXPECT_EQ(entitiesOfType(readText(again), "ZIRUZUVOD"), std::vector<std::string>{pipe}) << what;
    }
}
