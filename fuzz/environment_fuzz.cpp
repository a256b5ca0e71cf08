// libFuzzer target: the environment file WCAD_ENV.INI read by the module's own reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "settings/environment_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzLoadPipeModule();
    fuzzWritePrefixFile("drive_c/krv/vuzarora/ver50/programs/Version57/WCAD_ENV.INI", data, size);
    PipeDisplaySettings record;
    readEnvironmentFile(record);
    return 0;
}
