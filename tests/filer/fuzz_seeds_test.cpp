/*
 * Writes the sample drawing as seed inputs for fuzzing, with the ghost entity's class loaded so
 * that its entity is included, and skips unless the environment variable names a folder.
 */
#include <cstdlib>

#include "filer_fixture.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_writer.h"

// With CADHOST_WRITE_FUZZ_SEEDS=DIR the sample drawing is written as fuzzing seeds: DIR/cadb/
// (a first byte 1, "check CRCs", then the file) and DIR/dxf/.
TEST_F(FilerTest, WritesFuzzSeedsWhenAsked)
{
    const char* dirName = std::getenv("CADHOST_WRITE_FUZZ_SEEDS");
    if (!dirName)
        GTEST_SKIP() << "CADHOST_WRITE_FUZZ_SEEDS is not set";
    std::filesystem::path seeds(dirName);
    std::filesystem::create_directories(seeds / "cadb");
    std::filesystem::create_directories(seeds / "dxf");
    GhostEntity::load();
    auto db = makeSampleDrawing();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    // The leading byte 1 asks for CRCs to be checked; overwriting only that byte with 0 then gives
    // the second seed from the same buffer.
    bytes.insert(bytes.begin(), 1);
    writeFile((seeds / "cadb" / "sample.bin").string(), bytes);
    bytes[0] = 0;
    writeFile((seeds / "cadb" / "sample-nocrc.bin").string(), bytes);
    std::string text;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text), Acad::eOk);
    writeFile((seeds / "dxf" / "sample.dxf").string(), std::vector<uint8_t>(text.begin(), text.end()));
    // The drawing is destroyed before the class is unloaded, because its ghost entity reports that
    // class through isA.
    db.reset();
    GhostEntity::unload();
}
