#pragma once
#include <cstdint>

#include "host/rx/error_status.h"

// Result buffer chains carry extended data and DXF groups: restype is the group code.
struct resbuf {
    resbuf* rbnext = nullptr;
    short restype = 0;
    union {
        double rreal;
        double rpoint[3];
        short rint;
        int32_t rlong;
        int64_t rlong64;
        wchar_t* rstring;
        struct {
            int16_t clen;
            unsigned char* buf;
        } rbinary;
    } resval{};
};

// Value kind of a group code by the standard DXF ranges.
enum class GroupValueKind { String, Real, Point, Int16, Int32, Int64, Bool, Handle, Binary, Unknown };
GroupValueKind groupValueKind(int groupCode);

resbuf* acutNewRb(int type);
// Releases the whole chain, strings and binary chunks included.
Acad::ErrorStatus acutRelRb(resbuf* chain);
resbuf* cadhostCopyRbChain(const resbuf* chain);
bool cadhostRbChainsEqual(const resbuf* a, const resbuf* b);
// Helpers to build chains: each returns the new element appended after `tail` (or alone).
resbuf* cadhostRbString(int code, const wchar_t* text);
resbuf* cadhostRbReal(int code, double value);
resbuf* cadhostRbInt16(int code, short value);
resbuf* cadhostRbInt32(int code, int32_t value);
resbuf* cadhostRbPoint(int code, double x, double y, double z);
