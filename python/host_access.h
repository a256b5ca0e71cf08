#pragma once
#include <mutex>

#include <pybind11/pybind11.h>

// The host keeps one working drawing and is not made for several threads, so Python threads
// reach it one at a time. A quick call takes the lock with the GIL held; file work and rendering
// let go of the GIL first and touch nothing of Python's while they hold the lock, so the two
// never wait on each other in a circle. The lock is recursive: a drawing let go of inside a call
// closes under the lock its caller already holds.
std::recursive_mutex& hostMutex();

class HostCall {
public:
    HostCall() : m_lock(hostMutex()) {}

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

// For file work and rendering: the GIL is released for as long as it lives.
class HostWork {
public:
    HostWork() : m_lock(hostMutex()) {}

private:
    pybind11::gil_scoped_release m_release;  // released first, taken back last
    std::lock_guard<std::recursive_mutex> m_lock;
};
