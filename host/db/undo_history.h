#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/rx/error_status.h"

class AcDbDatabase;
class AcDbObject;
struct AcDbStub;

// Undo records of a database, in groups (one per host command). A group holds full snapshots of
// objects taken before their first change, appends and erase flips; undo replays the last group
// backwards.
class UndoHistory {
public:
    explicit UndoHistory(AcDbDatabase* db) : m_db(db) {}

    // Groups nest: only the outermost begin and end count.
    void beginGroup();
    void endGroup();
    bool recording() const { return m_depth > 0; }
    bool isUndoing() const { return m_undoing; }
    uint32_t currentGroup() const { return m_depth > 0 ? m_serial : 0; }
    size_t groupCount() const { return m_groups.size(); }
    void clear() { m_groups.clear(); }

    void recordSnapshot(AcDbObject* object);
    void recordAppend(AcDbStub* stub);
    void recordErase(AcDbStub* stub, bool erasing);

    Acad::ErrorStatus undoLastGroup();

private:
    struct Record {
        enum Kind : uint8_t { Snapshot, Append, Erase } kind = Snapshot;
        bool erasing = false;
        AcDbStub* stub = nullptr;
        std::vector<uint8_t> bytes;
    };
    AcDbDatabase* m_db;
    std::vector<std::vector<Record>> m_groups;
    int m_depth = 0;
    uint32_t m_serial = 0;
    bool m_undoing = false;
};
