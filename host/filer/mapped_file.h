#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/rx/error_status.h"

// A file's bytes for reading, mapped rather than copied, so that a large drawing is not held
// whole beside the objects made from it. Readers go through the bytes in order and say how far
// they have got (passed): the pages behind leave the process, and come back from the file
// should they be read again. A file that cannot be mapped (a pipe, an empty file) is read into
// memory instead. Every read stays within data() and size(), as with bytes in memory.
//
// Another program may cut the file short while it is mapped. Reading a page that is gone would
// end the process (SIGBUS); instead such a page reads as zeros and the file says it was cut
// short, so that the reader's result is refused with a clear error (cutShortError).
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // eFileNotFound or eFileAccessError with the same one-line messages as cadhostReadWholeFile.
    Acad::ErrorStatus open(const std::string& path, std::string* error);
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    // The reader has got to at (a place inside data(), else nothing happens).
    void passed(const void* at);
    // Whether the file lost bytes since it was opened: a page read after that reads zeros.
    bool cutShort() const;
    // eFileAccessError and one line naming the file if it was cut short, else eOk.
    Acad::ErrorStatus cutShortError(const std::string& name, std::string* error) const;
    // Called with the offset the reader has got to, each time it says so (tests use it to change
    // the file half-way through a read).
    void setOnPassed(std::function<void(size_t)> onPassed) { m_onPassed = std::move(onPassed); }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    void* m_map = nullptr;
    int m_fd = -1;     // kept open while mapped, to see whether the file shrank
    int m_watch = -1;  // the slot that lets a read of a lost page go on (see mapped_file.cpp)
    size_t m_dropped = 0;  // pages before this offset have been let go in the current pass
    std::vector<uint8_t> m_copy;
    std::function<void(size_t)> m_onPassed;
};
