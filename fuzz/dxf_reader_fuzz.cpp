// libFuzzer target: the DXF reader on arbitrary text with the pipe module loaded; what it reads
// is written back as DXF and as a drawing file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/db/database.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/filer/drawing_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzLoadPipeModule();
    Acad::ErrorStatus status;
    std::string error;
    auto db = cadhostReadDxfFromMemory(reinterpret_cast<const char*>(data), size, "fuzz.dxf", &status, &error);
    if (db) {
        std::string text;
        cadhostWriteDxfToMemory(db.get(), text);
        std::vector<uint8_t> bytes;
        cadhostSaveDrawingToMemory(db.get(), bytes);
    }
    return 0;
}
