/*
 * Holds ByteBuffer's growth, to the largest of first room, double size or need, and its hand-over
 * of written bytes.
 */
#include "host/ut/byte_buffer.h"

#include <algorithm>

std::vector<uint8_t> ByteBuffer::take()
{
    m_bytes.resize(m_length);
    std::vector<uint8_t> bytes = std::move(m_bytes);
    m_bytes.clear();
    m_length = 0;
    return bytes;
}

void ByteBuffer::makeRoom(size_t size) { m_bytes.resize(std::max({m_firstRoom, 2 * m_bytes.size(), m_length + size})); }
