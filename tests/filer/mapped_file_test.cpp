// A file mapped for reading gives the bytes a whole read gives, also after pages behind the
// reader have been let go, and the same errors.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "filer_fixture.h"
#include "host/db/block_table.h"
#include "host/db/open_object.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/filer/drawing_file.h"
#include "host/filer/mapped_file.h"
#include "host/filer/safe_file.h"

namespace {
class MappedFileTest : public FilerTest {};

// Fills each byte from its index through a fixed multiplier and shift, so that nearby bytes and
// pages differ and a byte read from the wrong offset shows up in a comparison.
std::vector<uint8_t> patterned(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    return bytes;
}
}  // namespace

TEST_F(MappedFileTest, GivesTheFileAsAWholeReadDoesAfterLettingGoOfWhatWasRead)
{
    // Sizes of one byte, one under and one over 4096, and 40 MiB plus 123, so that in the large
    // case the last page is only partly filled.
    for (size_t size : {size_t(1), size_t(4095), size_t(4097), size_t(40u << 20) + 123}) {
        const std::vector<uint8_t> bytes = patterned(size);
        writeFile(path("f.bin"), bytes);
        MappedFile file;
        ASSERT_EQ(file.open(path("f.bin"), nullptr), Acad::eOk);
        ASSERT_EQ(file.size(), size);
        // Through the file in steps, as a reader does, then all of it again from the start.
        for (size_t at = 0; at < size; at += 1u << 20) {
            EXPECT_EQ(file.data()[at], bytes[at]);
            // Tells the file that the reader has gone past this point, so the pages behind it may
            // be let go.
            file.passed(file.data() + at);
        }
        file.passed(file.data() + size);
        // Reads the whole file again after all of it was passed, checking that pages let go come
        // back with the same bytes.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.data())) << size << " bytes";
        file.passed(nullptr);  // outside the file: nothing happens
        // A pointer into another buffer also lies outside the mapping and must be ignored; the
        // last byte still reads correctly after both calls.
        file.passed(bytes.data());
        EXPECT_EQ(file.data()[size - 1], bytes[size - 1]);
    }
}

TEST_F(MappedFileTest, AnEmptyFileHasNoBytesAndFailuresSayWhatAWholeReadSays)
{
    writeFile(path("empty"), {});
    MappedFile empty;
    ASSERT_EQ(empty.open(path("empty"), nullptr), Acad::eOk);
    EXPECT_EQ(empty.size(), 0u);

    struct Case {
        std::string path;
        Acad::ErrorStatus status;
    };
    std::filesystem::create_directory(dir / "folder");
    // A missing path and a folder must give the same status and the very same message as a whole
    // read of that path, and must leave the file at size 0.
    for (const Case& c : {Case{path("missing"), Acad::eFileNotFound}, Case{path("folder"), Acad::eFileAccessError}}) {
        MappedFile file;
        std::string error, expected;
        std::vector<uint8_t> whole;
        EXPECT_EQ(file.open(c.path, &error), c.status) << c.path;
        EXPECT_EQ(cadhostReadWholeFile(c.path, whole, &expected), c.status);
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(file.size(), 0u);
    }
}

// Another program cuts the file short while it is mapped: the pages it lost read as zeros
// instead of ending the process, and the file says so. A shrink within the last page, which
// faults nothing, is seen too.
TEST_F(MappedFileTest, AFileCutShortWhileMappedReadsZerosWhereItWasCutAndSaysSo)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    struct Case {
        size_t size, keep;
    };
    // The system page size places the cuts: one in the middle of the second page, one to nothing,
    // one within the last page, and a large file cut in half.
    for (const Case& c : {Case{5 * page + 77, page + 100}, Case{5 * page + 77, 0}, Case{5 * page + 77, 5 * page + 10},
                          Case{(40u << 20) + 3, 20u << 20}}) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes cut to " + std::to_string(c.keep));
        const std::vector<uint8_t> bytes = patterned(c.size);
        writeFile(path("f.bin"), bytes);
        MappedFile file;
        ASSERT_EQ(file.open(path("f.bin"), nullptr), Acad::eOk);
        EXPECT_EQ(file.data()[c.size - 1], bytes[c.size - 1]);
        EXPECT_FALSE(file.cutShort());
        std::string error;
        EXPECT_EQ(file.cutShortError("f.bin", &error), Acad::eOk);
        EXPECT_TRUE(error.empty());

        ASSERT_EQ(::truncate(path("f.bin").c_str(), static_cast<off_t>(c.keep)), 0);
        // After the truncate, the kept prefix must read unchanged through the same mapping, and
        // every byte past the new end must read 0 instead of ending the process.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(c.keep), file.data()));
        size_t nonZero = 0;
        for (size_t i = c.keep; i < c.size; ++i)
            nonZero += file.data()[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        // The cut must be recorded even in the 5 * page + 10 case, where the lost bytes lie within
        // the last page and no read past the end faults.
        EXPECT_TRUE(file.cutShort());
        EXPECT_EQ(file.cutShortError("f.bin", &error), Acad::eFileAccessError);
        EXPECT_EQ(error, "f.bin: the file was cut short by another program while it was read; nothing was read");
    }
}

// Both readers, with the file cut to a third when they are half-way through it: the open fails
// with the clear error, where the same file whole opens.
TEST_F(MappedFileTest, ADrawingCutShortHalfWayThroughItsReadIsRefusedWithAClearError)
{
    auto db = makeSampleDrawing();
    {
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        for (int i = 0; i < 5000; ++i) {
            auto* entity = new FilerTestEntity;
            entity->label = L"branch " + std::to_wstring(i);
            entity->end = AcGePoint3d(i, 10, 0);
            ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
            entity->close();
        }
    }
    using Reader = std::function<std::unique_ptr<AcDbDatabase>(MappedFile&, Acad::ErrorStatus*, std::string*)>;
    struct Format {
        const char* name;
        std::function<Acad::ErrorStatus(AcDbDatabase*, const std::string&)> save;
        Reader read;
    };
    const Format formats[] = {
        {"f.cadb", [](AcDbDatabase* d, const std::string& p) { return cadhostSaveDrawing(d, p, nullptr, false); },
         [](MappedFile& f, Acad::ErrorStatus* s, std::string* e) { return cadhostOpenDrawing(f, "f.cadb", s, e); }},
        {"f.dxf", [](AcDbDatabase* d, const std::string& p) { return cadhostWriteDxf(d, p); },
         [](MappedFile& f, Acad::ErrorStatus* s, std::string* e) { return cadhostReadDxf(f, "f.dxf", s, e); }},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        ASSERT_EQ(format.save(db.get(), path(format.name)), Acad::eOk);
        for (bool cut : {false, true}) {
            MappedFile file;
            ASSERT_EQ(file.open(path(format.name), nullptr), Acad::eOk);
            // Over 256 KiB, so that the reader passes many pages and the halfway callback fires in
            // the middle of the read.
            ASSERT_GT(file.size(), 256u << 10);  // many pages
            const size_t size = file.size();
            bool wasCut = false;
            // Called as the reader passes each point; the first pass beyond half the file cuts it
            // to a third, so bytes already read between the third and the half are gone, and the
            // cut happens only once.
            file.setOnPassed([&](size_t at) {
                if (cut && !wasCut && at > size / 2) {
                    ASSERT_EQ(::truncate(path(format.name).c_str(), static_cast<off_t>(size / 3)), 0);
                    wasCut = true;
                }
            });
            Acad::ErrorStatus status = Acad::eOk;
            std::string error;
            auto read = format.read(file, &status, &error);
            // The callback must have fired exactly when a cut was asked for, which proves the
            // reader passed half the file.
            EXPECT_EQ(wasCut, cut);
            if (!cut) {
                // Without a cut, the same mapped read must succeed and bring back every
                // model-space entity.
                ASSERT_NE(read, nullptr) << error;
                EXPECT_EQ(modelSpaceEntities(read.get()).size(), modelSpaceEntities(db.get()).size());
                continue;
            }
            // With a cut, no partial drawing comes back, the status is eFileAccessError, and the
            // message names the file as it was given to the reader.
            EXPECT_EQ(read, nullptr);
            EXPECT_EQ(status, Acad::eFileAccessError);
            EXPECT_EQ(error, std::string(format.name) +
                                 ": the file was cut short by another program while it was read; nothing was read");
        }
    }
}
