#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct AcDbStub;

// The database's index from handle to stub: open addressing over one array, so that a drawing of
// a million objects costs no allocation per object and a look-up touches one or two cache lines.
// Handles are never null here (the null handle names no object).
class HandleMap {
public:
    // The stub of a handle, or null.
    AcDbStub* find(uint64_t handle) const
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = slotOf(handle);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.handle == handle)
                return slot.stub;
            if (slot.handle == 0)
                return nullptr;
        }
    }
    // Adds or replaces the stub of a handle.
    void insert(uint64_t handle, AcDbStub* stub);
    // Room for this many handles without growing.
    void reserve(size_t count);
    size_t size() const { return m_count; }
    // The longest run of occupied slots: no look-up probes further.
    size_t longestRun() const;

private:
    struct Slot {
        uint64_t handle = 0;  // 0: free
        AcDbStub* stub = nullptr;
    };

    // Fibonacci hashing of runs of eight handles: a run is spread over the table like any key,
    // while the handles of a run, which drawings give out one after the other, share a cache line
    // or two, so that walking objects in handle order does not miss the cache at every step.
    size_t slotOf(uint64_t handle) const
    {
        return (static_cast<size_t>(((handle >> 3) * 0x9E3779B97F4A7C15ull) >> m_shift) + (handle & 7)) & m_mask;
    }
    void rehash(size_t capacity);

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    unsigned m_shift = 64;
    size_t m_count = 0;
};
