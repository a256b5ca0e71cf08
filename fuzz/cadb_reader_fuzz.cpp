// libFuzzer target: the drawing-file reader on arbitrary bytes. The first byte chooses whether
// CRCs are checked, so that mutated records also reach the loader behind the CRC check.
#include <cstddef>
#include <cstdint>

#include "host/db/database.h"
#include "host/filer/drawing_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    DrawingReadOptions options;
    options.checkCrc = data[0] & 1;
    Acad::ErrorStatus status;
    std::string error;
    auto db = cadhostOpenDrawingFromMemory(data + 1, size - 1, "fuzz.cadb", &status, &error, options);
    if (db) {
        std::vector<uint8_t> again;
        cadhostSaveDrawingToMemory(db.get(), again);
    }
    return 0;
}
