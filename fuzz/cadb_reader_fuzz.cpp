// libFuzzer target: the drawing-file reader on arbitrary bytes with the pipe module loaded, then
// a drawing-file and a DXF save of what was read. The first byte chooses whether CRCs are checked,
// so that mutated records also reach the loader behind the CRC check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/db/database.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzzLoadPipeModule();
    DrawingReadOptions options;
    options.checkCrc = data[0] & 1;
    Acad::ErrorStatus status;
    std::string error;
    auto db = cadhostOpenDrawingFromMemory(data + 1, size - 1, "fuzz.cadb", &status, &error, options);
    if (db) {
        std::vector<uint8_t> again;
        cadhostSaveDrawingToMemory(db.get(), again);
        std::string text;
        cadhostWriteDxfToMemory(db.get(), text);
    }
    return 0;
}
