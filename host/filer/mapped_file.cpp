#include "host/filer/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/filer/safe_file.h"

namespace {
// Pages are let go in steps of this many bytes: a few calls per hundred megabytes.
constexpr size_t kDropStep = 8u << 20;
}  // namespace

MappedFile::~MappedFile()
{
    if (m_map)
        ::munmap(m_map, m_size);
}

Acad::ErrorStatus MappedFile::open(const std::string& path, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (map != MAP_FAILED) {
            ::madvise(map, static_cast<size_t>(st.st_size), MADV_SEQUENTIAL);
            m_map = map;
            m_data = static_cast<const uint8_t*>(map);
            m_size = static_cast<size_t>(st.st_size);
            return Acad::eOk;
        }
    } else if (fd >= 0) {
        ::close(fd);
    }
    // Whatever cannot be mapped is read, and its errors told, as before.
    Acad::ErrorStatus es = cadhostReadWholeFile(path, m_copy, error);
    m_data = m_copy.data();
    m_size = m_copy.size();
    return es;
}

void MappedFile::passed(const void* at)
{
    const auto* p = static_cast<const uint8_t*>(at);
    if (!m_map || p < m_data || p > m_data + m_size)
        return;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t upTo = static_cast<size_t>(p - m_data) / page * page;
    if (upTo < m_dropped)
        m_dropped = 0;  // another pass from the start: what it reads comes back and goes again
    if (upTo < m_dropped + kDropStep)
        return;
    // A private mapping never written: the pages come back unchanged from the file if needed.
    ::madvise(static_cast<uint8_t*>(m_map) + m_dropped, upTo - m_dropped, MADV_DONTNEED);
    m_dropped = upTo;
}
