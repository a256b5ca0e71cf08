/*
 * Serialises a KeptDxf to a byte image and reads it back. The order is header variables, then
 * tables with their head and record handles, then three handle-keyed group maps in a fixed order.
 * Out appends to a caller's vector; In reads from a bounded span and fails rather than reading
 * past its end. setFileBytes builds into a temporary and assigns it only when every part parsed
 * and no bytes remain, so a failed read leaves the object unchanged.
 */
#include "host/db/kept_dxf.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Little-endian plain values, texts as uint32 length and bytes, group lists as a count and
// (int16 code, text) each.
class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    template <class T>
    void plain(T value)
    {
        // Writes the value's raw bytes, sizeof value of them, so T must be a plain value type.
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), p, p + sizeof value);
    }
    void text(const std::string& value)
    {
        plain(static_cast<uint32_t>(value.size()));
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }
    void groups(const DxfGroupList& list)
    {
        plain(static_cast<uint32_t>(list.size()));
        for (const DxfGroup& g : list) {
            plain(g.code);
            text(g.value);
        }
    }
    // Maps go out sorted by handle, so that the same drawing gives the same bytes.
    void byHandle(const std::unordered_map<uint64_t, DxfGroupList>& map)
    {
        std::map<uint64_t, const DxfGroupList*> sorted;
        for (const auto& [handle, list] : map)
            sorted.emplace(handle, &list);
        plain(static_cast<uint32_t>(sorted.size()));
        for (const auto& [handle, list] : sorted) {
            plain(handle);
            groups(*list);
        }
    }

private:
    std::vector<uint8_t>& m_bytes;
};

class In {
public:
    In(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    template <class T>
    bool plain(T& value)
    {
        if (static_cast<size_t>(m_end - m_p) < sizeof value)
            return false;
        std::memcpy(&value, m_p, sizeof value);
        m_p += sizeof value;
        return true;
    }
    bool text(std::string& value)
    {
        uint32_t size = 0;
        // A length larger than the bytes left fails before anything is copied.
        if (!plain(size) || size > static_cast<size_t>(m_end - m_p))
            return false;
        value.assign(reinterpret_cast<const char*>(m_p), size);
        m_p += size;
        return true;
    }
    // Counts are checked against the bytes that remain before anything is allocated.
    bool count(uint32_t& n, size_t leastEach)
    {
        // leastEach is the smallest encoded size of one element, so n elements must fit in what
        // remains: for groups, 6 is an int16 code plus a uint32 text length.
        return plain(n) && n <= static_cast<size_t>(m_end - m_p) / leastEach;
    }
    bool groups(DxfGroupList& list)
    {
        uint32_t n = 0;
        if (!count(n, 6))
            return false;
        list.resize(n);
        for (DxfGroup& g : list)
            if (!plain(g.code) || !text(g.value))
                return false;
        return true;
    }
    bool byHandle(std::unordered_map<uint64_t, DxfGroupList>& map)
    {
        uint32_t n = 0;
        // 12 bytes per entry at least: an 8-byte handle and a 4-byte group count.
        if (!count(n, 12))
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            uint64_t handle = 0;
            // A handle that appears twice makes the read fail instead of merging the two lists.
            if (!plain(handle) || !map.emplace(handle, DxfGroupList()).second || !groups(map[handle]))
                return false;
        }
        return true;
    }
    bool atEnd() const { return m_p == m_end; }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

}  // namespace

std::vector<uint8_t> KeptDxf::fileBytes() const
{
    std::vector<uint8_t> bytes;
    Out out(bytes);
    out.plain(static_cast<uint32_t>(header.size()));
    for (const Variable& v : header) {
        out.text(v.name);
        out.groups(v.groups);
    }
    out.plain(static_cast<uint32_t>(tables.size()));
    for (const Table& t : tables) {
        out.text(t.name);
        out.plain(t.head);
        out.plain(static_cast<uint32_t>(t.records.size()));
        for (uint64_t r : t.records)
            out.plain(r);
    }
    out.byHandle(groups);
    out.byHandle(blockBegin);
    out.byHandle(blockEnd);
    return bytes;
}

bool KeptDxf::setFileBytes(const uint8_t* data, size_t size)
{
    KeptDxf kept;
    In in(data, size);
    uint32_t n = 0;
    // 8 bytes per variable at least: a uint32 name length and a uint32 group count.
    bool ok = in.count(n, 8);
    for (uint32_t i = 0; ok && i < n; ++i) {
        Variable& v = kept.header.emplace_back();
        ok = in.text(v.name) && in.groups(v.groups);
    }
    ok = ok && in.count(n, 16);
    for (uint32_t i = 0; ok && i < n; ++i) {
        Table& t = kept.tables.emplace_back();
        uint32_t records = 0;
        ok = in.text(t.name) && in.plain(t.head) && in.count(records, 8);
        for (uint32_t k = 0; ok && k < records; ++k)
            ok = in.plain(t.records.emplace_back());
    }
    // atEnd rejects trailing bytes, so only an image of exactly this layout is accepted.
    ok = ok && in.byHandle(kept.groups) && in.byHandle(kept.blockBegin) && in.byHandle(kept.blockEnd) && in.atEnd();
    if (ok)
        *this = std::move(kept);
    return ok;
}
