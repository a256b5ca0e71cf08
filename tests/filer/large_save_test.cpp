// Both writers send a large drawing to its file in pieces as they make it. The pieces must join
// into exactly the text made in memory, and a write that fails after some of them are on disk
// must leave the old file whole, no backup made and nothing beside it.
#include <filesystem>
#include <functional>

#include "filer_fixture.h"
#include "host/db/block_table.h"
#include "host/db/open_object.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_writer.h"
#include "host/filer/safe_file.h"

namespace {
class LargeSaveTest : public FilerTest {};

// One output format: a file write that may report an error text, and a memory write whose bytes
// the file must match exactly.
struct Writer {
    const char* name;
    const char* ending;
    std::function<Acad::ErrorStatus(AcDbDatabase*, const std::string&, std::string*)> toFile;
    std::function<std::vector<uint8_t>(AcDbDatabase*)> toMemory;
};

const Writer kWriters[] = {
    {"drawing file", ".cadb", [](AcDbDatabase* db, const std::string& path, std::string* error) {
         return cadhostSaveDrawing(db, path, error);
     },
     [](AcDbDatabase* db) {
         std::vector<uint8_t> bytes;
         EXPECT_EQ(cadhostSaveDrawingToMemory(db, bytes), Acad::eOk);
         return bytes;
     }},
    {"DXF", ".dxf", [](AcDbDatabase* db, const std::string& path, std::string* error) {
         return cadhostWriteDxf(db, path, error);
     },
     [](AcDbDatabase* db) {
         std::string text;
         EXPECT_EQ(cadhostWriteDxfToMemory(db, text), Acad::eOk);
         return std::vector<uint8_t>(text.begin(), text.end());
     }},
};
}  // namespace

TEST_F(LargeSaveTest, PiecesJoinExactlyAndAFailedWriteLeavesTheOldFileWhole)
{
    auto db = makeSampleDrawing();
    {
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        // The 20000 entities, each with its own label and coordinates, push both outputs past the
        // 2 MiB the test asks for.
        for (int i = 0; i < 20000; ++i) {
            auto* entity = new FilerTestEntity;
            entity->diameter = i * 0.5;
            entity->label = L"branch " + std::to_wstring(i);
            entity->start = AcGePoint3d(i, 0, 0);
            entity->end = AcGePoint3d(i, 10, 0);
            ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
            entity->close();
        }
    }
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        db->setUserr1(2.5);
        std::vector<uint8_t> whole = writer.toMemory(db.get());
        ASSERT_GT(whole.size(), 2u << 20) << "the drawing must span several pieces";
        std::string file = path(std::string("large") + writer.ending);
        std::string error;
        ASSERT_EQ(writer.toFile(db.get(), file, &error), Acad::eOk) << error;
        EXPECT_EQ(readFile(file), whole);

        // Changing a header value after the good save means that any bytes of a new write reaching
        // the file would differ from whole, so the later comparisons prove the old file stayed.
        db->setUserr1(7.0);
        // One failure after the first 1 MiB, well into the write, and one only 10 bytes short of
        // the end.
        for (size_t cut : {size_t{1} << 20, whole.size() - 10}) {
            cadhostSetReplaceFileFailureAfter(cut);
            error.clear();
            Acad::ErrorStatus es = writer.toFile(db.get(), file, &error);
            // The injected failure is switched off straight after the call and before any check,
            // so that the next write runs normally.
            cadhostSetReplaceFileFailureAfter(SIZE_MAX);
            EXPECT_EQ(es, Acad::eFileAccessError) << "cut after " << cut;
            EXPECT_NE(error.find(file), std::string::npos) << error;
            EXPECT_NE(error.find("unchanged"), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            EXPECT_EQ(readFile(file), whole) << "the old file is whole after a cut at " << cut;
            EXPECT_FALSE(std::filesystem::exists(file + ".bak")) << "a failed save makes no backup";
            // Any name in the folder that holds .tmp means a temporary file from the failed write
            // was left behind.
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                    << entry.path() << " left behind";
        }
    }
}
