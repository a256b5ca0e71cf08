// A file mapped for reading gives the bytes a whole read gives, also after pages behind the
// reader have been let go, and the same errors.
#include <sys/stat.h>

#include <filesystem>

#include "filer_fixture.h"
#include "host/filer/mapped_file.h"
#include "host/filer/safe_file.h"

namespace {
class MappedFileTest : public FilerTest {};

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
    for (size_t size : {size_t(1), size_t(4095), size_t(4097), size_t(40u << 20) + 123}) {
        const std::vector<uint8_t> bytes = patterned(size);
        writeFile(path("f.bin"), bytes);
        MappedFile file;
        ASSERT_EQ(file.open(path("f.bin"), nullptr), Acad::eOk);
        ASSERT_EQ(file.size(), size);
        // Through the file in steps, as a reader does, then all of it again from the start.
        for (size_t at = 0; at < size; at += 1u << 20) {
            EXPECT_EQ(file.data()[at], bytes[at]);
            file.passed(file.data() + at);
        }
        file.passed(file.data() + size);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.data())) << size << " bytes";
        file.passed(nullptr);  // outside the file: nothing happens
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
