/*
 * Declares the fixed-width integer aliases, the open, save, object-snap, filer and visibility
 * enumerations used across the database classes, and a plain class-identifier layout.
 */
#pragma once
#include <cstdint>

namespace Adesk {
using Int8 = int8_t;
using Int16 = int16_t;
using Int32 = int32_t;
using Int64 = int64_t;
using UInt8 = uint8_t;
using UInt16 = uint16_t;
using UInt32 = uint32_t;
using UInt64 = uint64_t;
using Boolean = bool;
using GsMarker = int64_t;
}  // namespace Adesk

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum SaveType { kR12Save = 0, kR13Save = 1, kR14Save = 2, k2000Save = 3, kCurrentSave = 4 };
enum OsnapMode {
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
    kOsModeApint = 11,
    kOsModePar = 12,
    kOsModeStart = 13,
};
// Entity filing tests for kFileFiler to leave the true colour and lineweight out of drawing files.
enum FilerType {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9,
};
// AcDbEntity keeps this in a byte, and its filers turn any nonzero stored byte or DXF group 60
// value into kInvisible.
enum Visibility { kVisible = 0, kInvisible = 1 };
}  // namespace AcDb

// A class identifier as 16 bytes in memory order.
struct CLSID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using GUID = CLSID;
