/*
 * Holds the loops shared by the benchmark files. Each iteration builds a database from bytes held
 * in memory, then pauses the clock while the database is destroyed, so only the open or read is
 * timed. heapBytesPerEntity measures the heap growth of one open with glibc's allocator
 * statistics.
 */
#include "drawing_loops.h"

#include <malloc.h>

#include "host/db/database.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_reader.h"

void openDrawingEachIteration(benchmark::State& state, const std::vector<uint8_t>& cadb)
{
    for (auto _ : state) {
        auto db = cadhostOpenDrawingFromMemory(cadb.data(), cadb.size(), "bench.cadb", nullptr, nullptr);
        if (!db)
            state.SkipWithError("the drawing did not open");
        // Teardown is kept out of the time, so the figure is the cost of loading alone.
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void readDxfEachIteration(benchmark::State& state, const std::string& dxf)
{
    for (auto _ : state) {
        auto db = cadhostReadDxfFromMemory(dxf.data(), dxf.size(), "bench.dxf", nullptr, nullptr);
        if (!db)
            state.SkipWithError("the DXF did not read");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

double heapBytesPerEntity(const std::vector<uint8_t>& cadb, int64_t entities)
{
    malloc_trim(0);
    // uordblks counts bytes in allocated blocks. db is still open when after is read, so the
    // difference is what the loaded drawing holds.
    size_t before = mallinfo2().uordblks;
    auto db = cadhostOpenDrawingFromMemory(cadb.data(), cadb.size(), "bench.cadb", nullptr, nullptr);
    size_t after = mallinfo2().uordblks;
    return static_cast<double>(after - before) / static_cast<double>(entities);
}
