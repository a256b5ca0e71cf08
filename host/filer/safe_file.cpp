#include "host/filer/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {
// A synced file is sent to the disk in steps of this many bytes.
constexpr size_t kSendStep = 32u << 20;

std::atomic<size_t> g_failAfter{SIZE_MAX};
std::atomic<size_t> g_fileFlushes{0}, g_folderFlushes{0};
std::atomic<bool> g_linkFails{false};

int flushToDisk(int fd, bool folder)
{
    ++(folder ? g_folderFlushes : g_fileFlushes);
    return ::fsync(fd);
}

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name stands for: a symbolic link is followed to the file it names (which need not
// exist yet), so that saving through a link replaces that file and keeps the link.
std::string followLinks(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return current;
        target.resize(static_cast<size_t>(n));
        current = target.front() == '/' ? target : folderOf(current) + "/" + target;
    }
    return current;
}

// A file-size limit sends SIGXFSZ, which would end the process without a word; ignored, the
// write fails with EFBIG and the save reports it as it reports a full disk. A handler the
// program installed itself is left alone.
void letFileSizeLimitFailWrites()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
    });
}

// Temporary files are named "<name>.tmp-<process id>-XXXXXX". Those of the same drawing whose
// process is gone are what a killed save left behind; each save clears them. (Names of the
// older form "<name>.tmp-XXXXXX" never belong to a running save of this kind.)
void removeStaleTemporaries(const std::string& path)
{
    std::string prefix = nameOf(path) + ".tmp-";
    std::string folder = folderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        std::string_view rest = name.substr(prefix.size());
        bool stale = rest.size() == 6 && rest.find('-') == std::string_view::npos;
        size_t dash = rest.find('-');
        if (!stale && dash != std::string_view::npos && dash > 0 && rest.size() - dash == 7) {
            std::string pidText(rest.substr(0, dash));
            char* end = nullptr;
            long pid = std::strtol(pidText.c_str(), &end, 10);
            stale = *end == '\0' && pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
                    errno == ESRCH;
        }
        if (stale)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes everything or fails; the test seam cuts the write where it was asked to. fileSize counts
// the bytes of the whole file so far.
bool writeAll(int fd, const uint8_t* data, size_t size, size_t& fileSize)
{
    size_t limit = g_failAfter.load();
    size_t done = 0;
    while (done < size) {
        size_t chunk = std::min<size_t>(size - done, 1 << 20);
        if (limit != SIZE_MAX && fileSize + chunk > limit) {
            chunk = limit > fileSize ? limit - fileSize : 0;
            if (chunk == 0) {
                errno = ENOSPC;
                return false;
            }
        }
        ssize_t n = ::write(fd, data + done, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
        fileSize += static_cast<size_t>(n);
    }
    return true;
}

// The backup is a second name for the old file (a hard link), so the drawing's own name is
// never without a complete file; where links are not possible the old file is copied.
bool keepBackup(const std::string& path, std::string& cause)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || (cause = std::strerror(errno), false);
    std::string backup = path + ".bak";
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        cause = "cannot remove the old backup " + backup + ": " + std::strerror(errno);
        return false;
    }
    if (!g_linkFails.load() && ::link(path.c_str(), backup.c_str()) == 0)
        return true;
    // Copy through a temporary file so that a half-made backup never takes the backup's name.
    std::vector<uint8_t> old;
    if (cadhostReadWholeFile(path, old, &cause) != Acad::eOk)
        return false;
    std::string temp = backup + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
    if (fd < 0) {
        cause = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    bool ok = true;
    while (ok && written < old.size()) {
        ssize_t n = ::write(fd, old.data() + written, old.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n >= 0;
        if (ok)
            written += static_cast<size_t>(n);
    }
    ok = ok && flushToDisk(fd, false) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), backup.c_str()) == 0;
    if (!ok) {
        cause = "cannot write the backup " + backup + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
    }
    return ok;
}
}  // namespace

void cadhostSetReplaceFileFailureAfter(size_t bytes) { g_failAfter.store(bytes); }
ReplaceFileFlushes cadhostReplaceFileFlushes() { return {g_fileFlushes.load(), g_folderFlushes.load()}; }
void cadhostSetReplaceFileLinkFails(bool fails) { g_linkFails.store(fails); }

ReplacingFile::~ReplacingFile() { abandon(); }

void ReplacingFile::abandon()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
}

Acad::ErrorStatus ReplacingFile::fail(const std::string& step, std::string* error)
{
    std::string cause = std::strerror(errno);
    abandon();
    setError(error, m_path + ": " + step + ": " + cause + "; the previous file is unchanged");
    return Acad::eFileAccessError;
}

Acad::ErrorStatus ReplacingFile::begin(const std::string& path, std::string* error, bool sync)
{
    abandon();
    m_path = path;
    m_written = 0;
    m_sync = sync;
    m_sent = 0;
    if (path.empty()) {
        setError(error, "no file name given");
        return Acad::eInvalidInput;
    }
    letFileSizeLimitFailWrites();
    m_target = followLinks(path);
    removeStaleTemporaries(m_target);
    std::string temp = m_target + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    m_fd = ::mkstemp(temp.data());
    if (m_fd < 0) {
        setError(error, path + ": cannot create a temporary file beside it: " + std::strerror(errno));
        return Acad::eFileAccessError;
    }
    m_temp = temp;
    // mkstemp makes the file private; a drawing gets the ordinary permissions of a new file, or
    // those of the file it replaces.
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(m_target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(m_fd, mode);
    return Acad::eOk;
}

Acad::ErrorStatus ReplacingFile::write(const uint8_t* data, size_t size, std::string* error)
{
    if (m_fd < 0) {
        setError(error, m_path + ": the temporary file is not open; the previous file is unchanged");
        return Acad::eFileAccessError;
    }
    if (!writeAll(m_fd, data, size, m_written))
        return fail("writing the temporary file failed after " + std::to_string(m_written) + " bytes", error);
    if (m_sync)
        sendBehind();
    return Acad::eOk;
}

// Starts the writing of each whole step to the disk; waits for the step before, which has had a
// step's time to get there, and lets its pages go. Failures show at the flush in commit.
void ReplacingFile::sendBehind()
{
    for (; m_written - m_sent >= kSendStep; m_sent += kSendStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_sent), kSendStep, SYNC_FILE_RANGE_WRITE);
        if (m_sent < kSendStep)
            continue;
        const auto before = static_cast<off_t>(m_sent - kSendStep);
        ::sync_file_range(m_fd, before, kSendStep,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        ::posix_fadvise(m_fd, before, kSendStep, POSIX_FADV_DONTNEED);
    }
}

Acad::ErrorStatus ReplacingFile::commit(bool sync, std::string* error)
{
    if (m_fd < 0) {
        setError(error, m_path + ": the temporary file is not open; the previous file is unchanged");
        return Acad::eFileAccessError;
    }
    if (sync && flushToDisk(m_fd, false) != 0)
        return fail("flushing the temporary file to disk failed", error);
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail("closing the temporary file failed", error);
    std::string cause;
    if (!keepBackup(m_target, cause)) {
        abandon();
        setError(error, m_path + ": keeping the previous file as a backup failed: " + cause +
                            "; the previous file is unchanged");
        return Acad::eFileAccessError;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return fail("renaming the temporary file into place failed", error);
    m_temp.clear();
    if (sync) {
        // The rename itself reaches the disk once the folder is synced.
        int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            flushToDisk(dir, true);
            ::close(dir);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus cadhostReplaceFileInPieces(
    const std::string& path, bool sync, std::string* error,
    const std::function<Acad::ErrorStatus(const TakePiece& take, std::string& cause)>& write)
{
    ReplacingFile file;
    Acad::ErrorStatus es = file.begin(path, error, sync);
    if (es != Acad::eOk)
        return es;
    std::string fileError;
    TakePiece take = [&](const uint8_t* data, size_t size) { return file.write(data, size, &fileError); };
    std::string cause;
    es = write(take, cause);
    if (es == Acad::eOk)
        return file.commit(sync, error);
    // The temporary file goes with `file`; the old file stays as it was.
    if (!fileError.empty()) {
        setError(error, fileError);
        return Acad::eFileAccessError;
    }
    setError(error, path + ": " + cause + "; nothing was written");
    return es;
}

Acad::ErrorStatus cadhostReplaceFile(const std::string& path, const uint8_t* data, size_t size, std::string* error,
                                     bool sync)
{
    ReplacingFile file;
    Acad::ErrorStatus es = file.begin(path, error, sync);
    if (es == Acad::eOk)
        es = file.write(data, size, error);
    if (es == Acad::eOk)
        es = file.commit(sync, error);
    return es;
}

Acad::ErrorStatus cadhostReadWholeFile(const std::string& path, std::vector<uint8_t>& data, std::string* error)
{
    data.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        bool missing = errno == ENOENT;
        setError(error, path + ": cannot open: " + std::strerror(errno));
        return missing ? Acad::eFileNotFound : Acad::eFileAccessError;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        setError(error, path + ": is a folder, not a file");
        return Acad::eFileAccessError;
    }
    // Straight into the buffer, with a byte to spare so that the end shows without growing it.
    size_t got = 0;
    data.resize(std::max<size_t>(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 0, 1 << 16));
    for (;;) {
        if (got == data.size())
            data.resize(data.size() * 2);
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, path + ": cannot read: " + std::strerror(errno));
            ::close(fd);
            data.clear();
            return Acad::eFileAccessError;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    ::close(fd);
    return Acad::eOk;
}
