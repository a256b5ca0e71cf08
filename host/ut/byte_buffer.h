#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// Bytes written one value after another into room kept ahead: a value copies without a call in
// the common case, and the room grows by doubling, so writing many small values copies each at
// most once more. Values go in the host's byte order (little-endian, as the host's files are).
class ByteBuffer {
public:
    // The room made when the first byte comes; nothing is allocated before.
    explicit ByteBuffer(size_t firstRoom = 256) : m_firstRoom(firstRoom) {}

    template <class T>
    void putValue(const T& value)
    {
        if (m_bytes.size() - m_length < sizeof value)
            makeRoom(sizeof value);
        std::memcpy(m_bytes.data() + m_length, &value, sizeof value);
        m_length += sizeof value;
    }
    void put(const void* data, size_t size)
    {
        if (size == 0)
            return;  // nothing to copy, and the pointer may be null
        if (m_bytes.size() - m_length < size)
            makeRoom(size);
        std::memcpy(m_bytes.data() + m_length, data, size);
        m_length += size;
    }

    // Room for size more bytes, counted as written: the caller fills them in place.
    uint8_t* append(size_t size)
    {
        if (m_bytes.size() - m_length < size)
            makeRoom(size);
        uint8_t* at = m_bytes.data() + m_length;
        m_length += size;
        return at;
    }

    size_t size() const { return m_length; }
    uint8_t* data() { return m_bytes.data(); }
    const uint8_t* data() const { return m_bytes.data(); }
    std::span<const uint8_t> bytes() const { return {m_bytes.data(), m_length}; }
    // Forgets what was written; the room stays for the next bytes.
    void clear() { m_length = 0; }
    // Hands over exactly the bytes written and starts again empty.
    std::vector<uint8_t> take();

private:
    void makeRoom(size_t size);

    size_t m_firstRoom;
    std::vector<uint8_t> m_bytes;  // the first m_length bytes are written; the rest is room
    size_t m_length = 0;
};
