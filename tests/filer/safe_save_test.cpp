// What a save leaves on disk when it is interrupted, limited or aimed at a symbolic link.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "filer_fixture.h"
#include "host/filer/safe_file.h"

namespace fs = std::filesystem;

namespace {
class SafeSaveTest : public FilerTest {
protected:
    std::vector<std::string> temporariesIn(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A process id that is certainly not running: a child that has exited and been reaped.
pid_t finishedProcess()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

const std::vector<uint8_t> kOld(100, 'o'), kNew(5000, 'n');
}  // namespace

// A save killed half-way leaves its temporary file; the next save of the same drawing clears
// it, and those of other drawings or of saves still running are left alone.
TEST_F(SafeSaveTest, TheNextSaveClearsWhatAKilledSaveLeft)
{
    std::string file = path("plan.cadb");
    writeFile(file, kOld);
    pid_t child = fork();
    if (child == 0) {
        cadhostReplaceFileInPieces(file, true, nullptr, [](const TakePiece& take, std::string&) {
            take(kNew.data(), kNew.size() / 2);
            raise(SIGKILL);
            return Acad::eOk;
        });
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(temporariesIn(dir).size(), 1u) << "the killed save left its temporary file";
    EXPECT_EQ(readFile(file), kOld);

    std::string running = "plan.cadb.tmp-" + std::to_string(getppid()) + "-Abc123";
    std::string older = "plan.cadb.tmp-Q1w2E3";  // the form without a process id
    std::string other = "other.cadb.tmp-" + std::to_string(finishedProcess()) + "-Abc123";
    for (const std::string& name : {running, older, other})
        writeFile(path(name), kOld);
    ASSERT_EQ(cadhostReplaceFile(file, kNew), Acad::eOk);
    EXPECT_EQ(readFile(file), kNew);
    std::vector<std::string> left = {other, running};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(temporariesIn(dir), left);
}

// Saving through a symbolic link replaces the file it names, keeps the link, and keeps the
// backup beside that file.
TEST_F(SafeSaveTest, SavingToALinkReplacesTheFileItNamesAndKeepsTheLink)
{
    fs::create_directories(dir / "real");
    writeFile(path("real/plan.cadb"), kOld);
    fs::create_symlink("real/plan.cadb", dir / "plan.cadb");
    fs::create_symlink("plan.cadb", dir / "again.cadb");  // a link to a link
    fs::create_symlink("real/new.cadb", dir / "dangling.cadb");

    ASSERT_EQ(cadhostReplaceFile(path("again.cadb"), kNew), Acad::eOk);
    EXPECT_TRUE(fs::is_symlink(dir / "plan.cadb"));
    EXPECT_TRUE(fs::is_symlink(dir / "again.cadb"));
    EXPECT_EQ(readFile(path("real/plan.cadb")), kNew);
    EXPECT_EQ(readFile(path("real/plan.cadb.bak")), kOld);
    EXPECT_FALSE(fs::exists(dir / "again.cadb.bak"));

    ASSERT_EQ(cadhostReplaceFile(path("dangling.cadb"), kNew), Acad::eOk);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.cadb"));
    EXPECT_EQ(readFile(path("real/new.cadb")), kNew);
    EXPECT_TRUE(temporariesIn(dir / "real").empty());
}

// Under a file-size limit the write fails with the same kind of line as a full disk, and the
// process lives on; the old file stays whole and nothing is left behind.
TEST_F(SafeSaveTest, AFileSizeLimitFailsTheSaveLikeAFullDisk)
{
    std::string file = path("plan.cadb");
    writeFile(file, kOld);
    std::string full;
    cadhostSetReplaceFileFailureAfter(1000);
    EXPECT_EQ(cadhostReplaceFile(file, kNew, &full), Acad::eFileAccessError);
    cadhostSetReplaceFileFailureAfter(SIZE_MAX);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        Acad::ErrorStatus es = cadhostReplaceFile(file, kNew, &error);
        ssize_t written = write(pipeEnds[1], error.data(), error.size());
        _exit(es == Acad::eFileAccessError && written == static_cast<ssize_t>(error.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string limited;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        limited.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the process was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << limited;
    EXPECT_EQ(readFile(file), kOld);
    EXPECT_TRUE(temporariesIn(dir).empty());
    // "...: writing the temporary file failed after 1000 bytes: <cause>; the previous file is unchanged"
    auto withoutCause = [](std::string line) {
        size_t cause = line.find("bytes: ") + 7;
        return line.erase(cause, line.find(';') - cause);
    };
    EXPECT_NE(limited.find("File too large"), std::string::npos) << limited;
    EXPECT_EQ(withoutCause(limited), withoutCause(full)) << limited << "\n" << full;
}

// A synced save sends its file to the disk as it goes and lets the pages written go from memory:
// what it leaves is exactly what it was given, in pieces of any size across the steps it sends,
// with or without the flush.
TEST_F(SafeSaveTest, ALargeSaveSentToTheDiskAsItGoesKeepsEveryByte)
{
    std::vector<uint8_t> bytes((80u << 20) + 12345);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 11);
    const std::string file = path("large.cadb");
    for (bool sync : {true, false}) {
        writeFile(file, kOld);
        ASSERT_EQ(cadhostReplaceFileInPieces(file, sync, nullptr,
                                             [&](const TakePiece& take, std::string&) {
                                                 for (size_t at = 0, piece = 1; at < bytes.size(); at += piece) {
                                                     piece = std::min(bytes.size() - at, (piece * 7 + 4093) % (9u << 20));
                                                     if (Acad::ErrorStatus es = take(bytes.data() + at, piece);
                                                         es != Acad::eOk)
                                                         return es;
                                                 }
                                                 return Acad::eOk;
                                             }),
                  Acad::eOk);
        EXPECT_TRUE(readFile(file) == bytes) << "sync " << sync;
        EXPECT_EQ(readFile(file + ".bak"), kOld);
    }
}
