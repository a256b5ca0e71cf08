#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/db/dictionary.h"
#include "host/db/proxy_object.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_writer.h"
#include "host/ut/resbuf.h"
#include "pipe_fixture.h"

// With CADHOST_WRITE_FUZZ_SEEDS=DIR the fuzzing seeds with pipes are written: the sample drawing
// of the filer tests, whose own classes are not loaded here so that its objects are proxies,
// with a pipe of every line kind and riser kind and the drawing's settings entry added, as DIR/cadb/
// pipes.bin (a first byte 1, "check CRCs", then the file) and DIR/dxf/pipes.dxf.
TEST_F(PipeTest, WritesPipeFuzzSeedsWhenAsked)
{
    const char* dirName = std::getenv("CADHOST_WRITE_FUZZ_SEEDS");
    if (!dirName)
        GTEST_SKIP() << "CADHOST_WRITE_FUZZ_SEEDS is not set";
    std::ifstream in(CADHOST_SOURCE_DIR "/fuzz/seeds/cadb/sample.bin", std::ios::binary);
    std::vector<uint8_t> sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(sample.size(), 1u);
    Acad::ErrorStatus status;
    std::string error;
    auto drawing = cadhostOpenDrawingFromMemory(sample.data() + 1, sample.size() - 1, "sample", &status, &error);
    ASSERT_TRUE(drawing) << error;
    acdbHostApplicationServices()->setWorkingDatabase(drawing.get());
    db = std::move(drawing);

    // Seven pipes, so that the seeds stay below the fuzzers' 64 KB: each riser kind once, the
    // line kinds taken in turn.
    const Line_MainE kinds[] = {kLineKind1, kLineKind2, kLineKind3, kLineKind5, kLineKind6};
    double y = 0;
    int turn = 0;
    for (isrnE riser : {kPlainPipe, kRiserNipple, kDropNipple, kUpNipple, kTwinRiserNipple, kTwinDropNipple,
                        kTwinUpNipple}) {
        bool vertical = riser != kPlainPipe;
        AcDbObjectId id = addPipe(AcGePoint3d(0, y, 0), vertical ? AcGePoint3d(0, y, -12) : AcGePoint3d(48, y, 0), 1.5,
                                  kinds[turn++ % std::size(kinds)]);
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        p->setIsRN(riser);
        p->addItemToXtraPropStringAtName(L"Permanent", L"1");
        y += 10;
    }
    {
        ScopedOpen<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForWrite);
        auto* entry = new AcDbDictionary;
        AcDbObjectId id;
        ASSERT_EQ(nod->setAt(L"ZiruzUvodDictionary", entry, id), Acad::eOk);
        resbuf* chain = cadhostRbString(1001, L"ZIRUZUVOD");
        resbuf* last = chain;
        for (const wchar_t* text : {L"True", L"False", L"4", L"0.5", L"\"", L"-"})
            last = last->rbnext = cadhostRbString(1000, text);
        entry->setXData(chain);
        acutRelRb(chain);
        entry->close();
    }

    std::filesystem::path seeds(dirName);
    std::filesystem::create_directories(seeds / "cadb");
    std::filesystem::create_directories(seeds / "dxf");
    std::vector<uint8_t> bytes;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), bytes), Acad::eOk);
    bytes.insert(bytes.begin(), 1);
    std::ofstream((seeds / "cadb" / "pipes.bin").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string text;
    ASSERT_EQ(cadhostWriteDxfToMemory(db.get(), text), Acad::eOk);
    std::ofstream((seeds / "dxf" / "pipes.dxf").string(), std::ios::binary) << text;
}
