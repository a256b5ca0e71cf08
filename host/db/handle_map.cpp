/*
 * Grows and fills the open-addressed handle table. Insert first rehashes to a power-of-two size so
 * the table stays at most half full. It then probes linearly from the hashed slot, replacing the
 * stub of a known handle or claiming the first free slot.
 */
#include "host/db/handle_map.h"

#include <algorithm>

namespace {
// At most half full: probes stay short.
constexpr size_t kMinCapacity = 16;

size_t capacityFor(size_t count)
{
    size_t capacity = kMinCapacity;
    // Doubles from 16 until there are two slots per handle: 20 handles give 16, 32, then 64.
    while (capacity < 2 * count)
        capacity *= 2;
    return capacity;
}
}  // namespace

void HandleMap::insert(uint64_t handle, AcDbStub* stub)
{
    if (handle == 0)
        return;  // names no object
    if (2 * (m_count + 1) > m_slots.size())
        rehash(capacityFor(m_count + 1));
    for (size_t i = slotOf(handle);; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (slot.handle == handle) {
            slot.stub = stub;
            return;
        }
        if (slot.handle == 0) {
            slot.handle = handle;
            slot.stub = stub;
            ++m_count;
            return;
        }
    }
}

void HandleMap::reserve(size_t count)
{
    if (2 * count > m_slots.size())
        rehash(capacityFor(count));
}

void HandleMap::rehash(size_t capacity)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(capacity, Slot{});
    m_mask = capacity - 1;
    // m_shift ends as 64 minus log2 of the capacity, so the multiplied hash's top bits index the
    // table: 64 slots give shift 58.
    m_shift = 64;
    for (size_t c = capacity; c > 1; c >>= 1)
        --m_shift;
    for (const Slot& slot : old) {
        if (slot.handle == 0)
            continue;
        size_t i = slotOf(slot.handle);
        // The old handles are distinct, so each one only needs the first free slot.
        while (m_slots[i].handle != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }
}

size_t HandleMap::longestRun() const
{
    // Runs may wrap round the end of the table: walk it twice over.
    size_t longest = 0, current = 0;
    for (size_t i = 0; i < 2 * m_slots.size() && longest < m_slots.size(); ++i) {
        current = m_slots[i & m_mask].handle ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}
