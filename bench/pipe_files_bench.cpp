// The file formats on real pipes (sixty fields, save-as graphics for proxies), beside the
// twenty-field entity of file_formats_bench: drawing-file save and open, DXF write and read, and
// the heap a loaded pipe takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/filer/drawing_file.h"
#include "host/filer/dxf_reader.h"
#include "host/filer/dxf_writer.h"
#include "host/ut/command_line.h"
#include "pipe_drawing.h"

namespace {
struct Files {
    std::unique_ptr<AcDbDatabase> db;
    std::vector<uint8_t> cadb;
    std::string dxf;
};

// One drawing per size, made once and shared by the benchmarks of that size.
Files& files(int n)
{
    static std::map<int, Files> cache;
    Files& f = cache[n];
    if (!f.db) {
        useSampleInstallation();
        f.db = pipeDrawing(n);
        CommandLineCapture quiet;
        cadhostSaveDrawingToMemory(f.db.get(), f.cadb);
        cadhostWriteDxfToMemory(f.db.get(), f.dxf);
    }
    acdbHostApplicationServices()->setWorkingDatabase(f.db.get());
    return f;
}

void perPipe(benchmark::State& state, size_t bytes)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_PipeCadbSave(benchmark::State& state)
{
    Files& f = files(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    std::vector<uint8_t> bytes;
    for (auto _ : state)
        cadhostSaveDrawingToMemory(f.db.get(), bytes);
    perPipe(state, f.cadb.size());
}

void BM_PipeCadbOpen(benchmark::State& state)
{
    Files& f = files(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    for (auto _ : state) {
        auto db = cadhostOpenDrawingFromMemory(f.cadb.data(), f.cadb.size(), "bench.cadb", nullptr, nullptr);
        if (!db)
            state.SkipWithError("the drawing did not open");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    perPipe(state, f.cadb.size());
}

void BM_PipeDxfWrite(benchmark::State& state)
{
    Files& f = files(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    std::string text;
    for (auto _ : state)
        cadhostWriteDxfToMemory(f.db.get(), text);
    perPipe(state, f.dxf.size());
}

void BM_PipeDxfRead(benchmark::State& state)
{
    Files& f = files(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    for (auto _ : state) {
        auto db = cadhostReadDxfFromMemory(f.dxf.data(), f.dxf.size(), "bench.dxf", nullptr, nullptr);
        if (!db)
            state.SkipWithError("the DXF did not read");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    perPipe(state, f.dxf.size());
}

// Heap bytes a loaded pipe takes: the drawing opened, less what was in use before.
void BM_PipeMemory(benchmark::State& state)
{
    Files& f = files(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    for (auto _ : state) {
        malloc_trim(0);
        size_t before = mallinfo2().uordblks;
        auto db = cadhostOpenDrawingFromMemory(f.cadb.data(), f.cadb.size(), "bench.cadb", nullptr, nullptr);
        size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_pipe"] = static_cast<double>(after - before) / static_cast<double>(state.range(0));
        db.reset();
    }
}
}  // namespace

BENCHMARK(BM_PipeCadbSave)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PipeCadbOpen)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PipeDxfWrite)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PipeDxfRead)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PipeMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
