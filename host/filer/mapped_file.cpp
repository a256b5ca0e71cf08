#include "host/filer/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

#include "host/filer/safe_file.h"

namespace {
// Pages are let go in steps of this many bytes: a few calls per hundred megabytes.
constexpr size_t kDropStep = 8u << 20;

// The mappings being read, where the bus-error handler looks for the address that faulted. The
// handler may take no lock and allocate nothing, hence fixed slots of atomics. A mapping is
// watched from before its first read to its unmapping; a file opened while every slot is taken
// is read into memory instead.
struct Watch {
    std::atomic<uintptr_t> begin{0};  // 0: the slot is free
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> lost{false};
    std::atomic<bool> taken{false};
};
std::array<Watch, 64> g_watches;
struct sigaction g_previous {};
size_t g_pageSize = 4096;

// A read of a page the file no longer has: a page of zeros goes in its place and the mapping is
// marked, so that the read goes on and its result is refused. Faults elsewhere go where they
// went before.
void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Watch& w : g_watches) {
        const uintptr_t begin = w.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= w.end.load(std::memory_order_acquire))
            continue;
        void* page = reinterpret_cast<void*>(at & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            w.lost.store(true, std::memory_order_release);
            return;
        }
    }
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        // The default: the instruction faults again on return and ends the process as it would have.
        ::sigaction(SIGBUS, &g_previous, nullptr);
    }
}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

int watch(const void* map, size_t size)
{
    installHandler();
    for (size_t i = 0; i < g_watches.size(); ++i) {
        Watch& w = g_watches[i];
        if (w.taken.exchange(true))
            continue;
        w.lost.store(false);
        w.end.store(reinterpret_cast<uintptr_t>(map) + size, std::memory_order_release);
        w.begin.store(reinterpret_cast<uintptr_t>(map), std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void unwatch(int slot)
{
    Watch& w = g_watches[static_cast<size_t>(slot)];
    w.begin.store(0, std::memory_order_release);
    w.taken.store(false, std::memory_order_release);
}
}  // namespace

MappedFile::~MappedFile()
{
    if (m_map)
        ::munmap(m_map, m_size);
    if (m_watch >= 0)
        unwatch(m_watch);
    if (m_fd >= 0)
        ::close(m_fd);
}

Acad::ErrorStatus MappedFile::open(const std::string& path, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const auto size = static_cast<size_t>(st.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        const int slot = map != MAP_FAILED ? watch(map, size) : -1;
        if (slot >= 0) {
            ::madvise(map, size, MADV_SEQUENTIAL);
            m_map = map;
            m_fd = fd;
            m_watch = slot;
            m_data = static_cast<const uint8_t*>(map);
            m_size = size;
            return Acad::eOk;
        }
        if (map != MAP_FAILED)
            ::munmap(map, size);
    }
    if (fd >= 0)
        ::close(fd);
    // Whatever cannot be mapped is read, and its errors told, as before.
    Acad::ErrorStatus es = cadhostReadWholeFile(path, m_copy, error);
    m_data = m_copy.data();
    m_size = m_copy.size();
    return es;
}

void MappedFile::passed(const void* at)
{
    const auto* p = static_cast<const uint8_t*>(at);
    if (!m_data || p < m_data || p > m_data + m_size)
        return;
    if (m_onPassed)
        m_onPassed(static_cast<size_t>(p - m_data));
    if (!m_map)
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

bool MappedFile::cutShort() const
{
    if (m_watch < 0)
        return false;
    // A shrink inside the last page reads as zeros without a fault: the size tells it.
    struct stat st {};
    return g_watches[static_cast<size_t>(m_watch)].lost.load(std::memory_order_acquire) ||
           (::fstat(m_fd, &st) == 0 && static_cast<size_t>(st.st_size) < m_size);
}

Acad::ErrorStatus MappedFile::cutShortError(const std::string& name, std::string* error) const
{
    if (!cutShort())
        return Acad::eOk;
    if (error)
        *error = name + ": the file was cut short by another program while it was read; nothing was read";
    return Acad::eFileAccessError;
}
