#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/rx/error_status.h"

// A file's bytes for reading, mapped rather than copied, so that a large drawing is not held
// whole beside the objects made from it. Readers go through the bytes in order and say how far
// they have got (passed): the pages behind leave the process, and come back from the file
// should they be read again. A file that cannot be mapped (a pipe, an empty file) is read into
// memory instead. Every read stays within data() and size(), as with bytes in memory.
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

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    void* m_map = nullptr;
    size_t m_dropped = 0;  // pages before this offset have been let go in the current pass
    std::vector<uint8_t> m_copy;
};
