// libFuzzer target: the DXF reader on arbitrary text; what it reads is written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/db/database.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Acad::ErrorStatus status;
    std::string error;
    auto db = cadhostReadDxfFromMemory(reinterpret_cast<const char*>(data), size, "fuzz.dxf", &status, &error);
    if (db) {
        std::string text;
        cadhostWriteDxfToMemory(db.get(), text);
    }
    return 0;
}
