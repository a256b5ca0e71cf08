#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A check of a drawing file (.cadb) or DXF document that changes nothing: damaged records
// (by record number and handle), references that point to no object, objects kept as proxies
// because their class is not loaded or could not read them, numbers that are not finite, blocks
// that contain themselves (another program may write one), and counts.
struct AuditFinding {
    enum class Kind { kDamage, kUnreadable, kDangling, kProxy, kNonFinite, kSelfReference };
    Kind kind;
    uint64_t handle = 0;  // the object concerned, 0 for the file as a whole
    std::string text;     // one line
};

struct AuditReport {
    std::string file;
    std::string format;  // "drawing file" or "DXF"
    bool loaded = false;  // the drawing could be opened
    size_t records = 0;   // objects in the file
    size_t entities = 0;  // in model space
    size_t proxies = 0;
    size_t damaged = 0;
    size_t dangling = 0;
    std::vector<AuditFinding> findings;

    bool clean() const { return findings.empty(); }
    // The findings, one a line, then a summary line.
    std::string text() const;
};

AuditReport cadhostAuditDrawing(const std::string& path);
AuditReport cadhostAuditDrawingInMemory(const uint8_t* data, size_t size, const std::string& name);
