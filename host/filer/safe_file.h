#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/rx/error_status.h"

// Replaces a file so that its name always holds either the old or the new complete content:
// the bytes go to a temporary file in the same folder, which is flushed and synced, the old
// file is kept as "<path>.bak", and the temporary file is renamed over the old one. On any
// failure the old file is left whole, the temporary file is removed, and the error names the
// step and the cause. Without sync the flush to disk is skipped (benchmarks).
//
// A name that is a symbolic link stands for the file it names: that file is replaced (its backup
// beside it) and the link stays. Temporary files carry the saving process's id; a save removes
// those of the same file that a killed save left. A file-size limit fails the write (EFBIG) with
// the same kind of message as a full disk instead of ending the process.
//
// The content may come in pieces as it is made (write), so that a large drawing never has to
// be held whole in memory; a replacement that is not committed is undone when it goes away.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Creates the temporary file beside path. With sync, what is written goes on to the disk as
    // it comes, a step behind, and leaves the page cache: the flush at commit has little left to
    // do, and a large file does not fill memory with pages waiting to be written.
    Acad::ErrorStatus begin(const std::string& path, std::string* error, bool sync = false);
    // Appends to the temporary file.
    Acad::ErrorStatus write(const uint8_t* data, size_t size, std::string* error);
    // Flushes (with sync), keeps the backup and renames the temporary file into place.
    Acad::ErrorStatus commit(bool sync, std::string* error);
    // Removes the temporary file; the old file stays as it was.
    void abandon();

private:
    Acad::ErrorStatus fail(const std::string& step, std::string* error);

    std::string m_path;    // the name given, for messages
    std::string m_target;  // the file replaced: the path, or the file its links lead to
    std::string m_temp;
    void sendBehind();

    int m_fd = -1;
    size_t m_written = 0;
    bool m_sync = false;
    size_t m_sent = 0;  // bytes whose writing to the disk has been started
};

// Takes the next piece of a file being written; answers the write's status.
using TakePiece = std::function<Acad::ErrorStatus(const uint8_t* data, size_t size)>;

// Replaces path with what write hands to its TakePiece, piece by piece. When write fails,
// *error names the file's own failure if there was one, or else path and write's cause, and
// says that nothing was written; the old file is left whole either way.
Acad::ErrorStatus cadhostReplaceFileInPieces(
    const std::string& path, bool sync, std::string* error,
    const std::function<Acad::ErrorStatus(const TakePiece& take, std::string& cause)>& write);

Acad::ErrorStatus cadhostReplaceFile(const std::string& path, const uint8_t* data, size_t size,
                                     std::string* error = nullptr, bool sync = true);
inline Acad::ErrorStatus cadhostReplaceFile(const std::string& path, const std::vector<uint8_t>& data,
                                            std::string* error = nullptr, bool sync = true)
{
    return cadhostReplaceFile(path, data.data(), data.size(), error, sync);
}
inline Acad::ErrorStatus cadhostReplaceFile(const std::string& path, const std::string& data,
                                            std::string* error = nullptr, bool sync = true)
{
    return cadhostReplaceFile(path, reinterpret_cast<const uint8_t*>(data.data()), data.size(), error, sync);
}

// Test seam: every later write of the temporary file fails once this many bytes are written,
// as a full disk or a crash half-way through would (SIZE_MAX, the default, turns it off).
void cadhostSetReplaceFileFailureAfter(size_t bytes);
// Test seams: how many flushes to disk have been asked for so far, of files and of folders; and
// a hard link for the backup that fails, as on a file system without links.
struct ReplaceFileFlushes {
    size_t files = 0;
    size_t folders = 0;
};
ReplaceFileFlushes cadhostReplaceFileFlushes();
void cadhostSetReplaceFileLinkFails(bool fails);

// The whole content of a file; eFileNotFound or eFileAccessError with a one-line message.
Acad::ErrorStatus cadhostReadWholeFile(const std::string& path, std::vector<uint8_t>& data, std::string* error);
