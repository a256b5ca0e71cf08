// libFuzzer target: the size table Acsizefl.txt read through the module's own readers: the
// table text, the row count, the columns and the diameter texts drawn from them.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "sizes/diameter_texts.h"
#include "sizes/row_count.h"
#include "sizes/size_columns.h"
#include "sizes/size_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzLoadPipeModule();
    fuzzWritePrefixFile("drive_c/KRV/COMMON/VER50/Acsizefl.txt", data, size);
    resetSizeTableForTests();
    loadAcSizeFl();
    int rows = AcSizeFlCountLines();
    for (double diameter : {0.5, 1.0, 2.5, 4.0, -1.0, 1e300})
        for (int field = 0; field < 8; ++field)
            getAcSizeFlDiaString(field, diameter);
    unsigned long cookie = 0;
    for (int row = -1; row <= rows + 1 && row < 64; ++row)
        getAcSizeFlDiaStringList(cookie, row, row & 7);
    convertStringDiameterToDouble(L"2\"");
    lookupAcSizeFlColumn(L"2", kDecimalInchColumn, kMetricSizeColumn);
    return 0;
}
