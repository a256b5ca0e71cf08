// libFuzzer target: the global project-variables file read by the module's own reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "settings/install_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzLoadPipeModule();
    fuzzWritePrefixFile("drive_c/krv/temp/VuzaroraGlobalProjectVars.ini", data, size);
    for (const wchar_t* name : {L"PROJECT", L" units ", L"", L":"}) {
        CString value;
        getGlobalProjectVar(name, value);
    }
    return 0;
}
