#pragma once
// The layout of the drawing file, shared by its writer, its reader and the auditor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/db/proxy_object.h"
#include "host/rx/error_status.h"

class MappedFile;

namespace cadb {

inline constexpr uint8_t kMagic[8] = {'C', 'A', 'D', 'B', '\r', '\n', 0x1A, '\n'};
// 2: the kept DXF data follow the class table.
inline constexpr uint32_t kFormatVersion = 2;
inline constexpr uint8_t kRecordTag = 'R';
inline constexpr uint8_t kEndTag = 'E';
// Record flags.
inline constexpr uint8_t kFlagErased = 1;     // never written: erased objects stay out of files
inline constexpr uint8_t kFlagDxfData = 2;    // the data are DXF groups (a proxy read from DXF)
inline constexpr uint8_t kFlagGraphics = 4;   // stored graphics follow the data
inline constexpr uint8_t kKnownFlags = kFlagErased | kFlagDxfData | kFlagGraphics;
// Tag, class index, handle, owner, flags and data size come before a record's data.
inline constexpr size_t kRecordPrefixSize = 1 + 4 + 8 + 8 + 1 + 4;
// The bounds a sane file keeps; larger counts are damage, not drawings.
inline constexpr uint32_t kMaxClasses = 65536;

struct HeaderVariables {
    uint64_t handseed = 0;
    double userr1 = 0, userr2 = 0;
    int16_t lunits = 2, luprec = 4;
    uint64_t blockTable = 0, layerTable = 0, linetypeTable = 0, textStyleTable = 0, namedObjects = 0;
};

struct RecordView {
    uint64_t number = 0;  // 1-based, as messages count
    size_t offset = 0;    // of the record's tag in the file
    uint32_t classIndex = 0;
    uint64_t handle = 0;
    uint64_t owner = 0;
    uint8_t flags = 0;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    const uint8_t* graphics = nullptr;
    uint32_t graphicsSize = 0;
};

struct Damage {
    uint64_t record = 0;  // 0: the header, the class table or the end marker
    uint64_t handle = 0;
    size_t offset = 0;
    std::string cause;
    // "record 12 (handle 1A3): cause" or "header: cause".
    std::string text() const;
};

struct Layout {
    uint32_t formatVersion = 0;
    HeaderVariables header;
    std::vector<AcDbProxyClassRecord> classes;
    // What the drawing kept from a DXF document (KeptDxf::fileBytes); none before version 2.
    const uint8_t* kept = nullptr;
    uint32_t keptSize = 0;
    std::vector<RecordView> records;
};

// Checks the framing and every CRC. With allDamage null the first problem stops the scan and is
// returned in *first; otherwise the scan goes on past damaged records where the framing allows
// and collects each one (the auditor). Returns eOk only for a whole, undamaged file. file, when
// given, is where data lie, told how far the scan has got.
Acad::ErrorStatus scan(const uint8_t* data, size_t size, Layout& layout, Damage* first,
                       std::vector<Damage>* allDamage = nullptr, bool checkCrc = true, MappedFile* file = nullptr);

std::string handleText(uint64_t handle);

}  // namespace cadb
