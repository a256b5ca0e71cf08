#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/rx/error_status.h"

class AcDbDatabase;
class MappedFile;

// The drawing file (.cadb): the whole database in one little-endian binary file, every object a
// record with its own CRC-32. docs/file-format.md describes it byte by byte.
//
// Saving replaces the file safely (see cadhostReplaceFile): the name holds the old or the new
// complete drawing at every moment, and the previous one stays as "<path>.bak". Erased objects
// are left out. On failure the status says what went wrong and *error holds one line. The file is
// written in pieces as the records are made; without sync the flush to disk is skipped
// (benchmarks).
Acad::ErrorStatus cadhostSaveDrawing(AcDbDatabase* db, const std::string& path, std::string* error = nullptr,
                                     bool sync = true);
// The file's bytes without touching any file.
Acad::ErrorStatus cadhostSaveDrawingToMemory(AcDbDatabase* db, std::vector<uint8_t>& bytes,
                                             std::string* error = nullptr);

struct DrawingReadOptions {
    // Fuzzing seam: with false, damaged CRCs are not refused, so that the loader behind them is
    // reached by mutated input. Never false outside fuzzing.
    bool checkCrc = true;
};

// Opens a drawing file. Every CRC is checked before anything is loaded: a damaged or truncated
// file gives null, a status and one line naming the file, the record (number and handle) and
// the cause. Objects of classes that are not loaded, or that their class cannot read, come back
// as proxies holding their original data, which the next save writes back unchanged.
std::unique_ptr<AcDbDatabase> cadhostOpenDrawing(const std::string& path, Acad::ErrorStatus* status,
                                                 std::string* error);
// The same from bytes in memory; name stands for the file in messages.
std::unique_ptr<AcDbDatabase> cadhostOpenDrawingFromMemory(const uint8_t* data, size_t size, const std::string& name,
                                                           Acad::ErrorStatus* status, std::string* error,
                                                           const DrawingReadOptions& options = {});
// The same from a file already opened for reading; name stands for it in messages. A file cut
// short by another program while it is read gives null and eFileAccessError.
std::unique_ptr<AcDbDatabase> cadhostOpenDrawing(MappedFile& file, const std::string& name, Acad::ErrorStatus* status,
                                                 std::string* error);

// True when the bytes start like a drawing file (its magic number).
bool cadhostLooksLikeDrawingFile(const uint8_t* data, size_t size);
