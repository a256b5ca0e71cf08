// The file formats on real pipes (sixty fields, save-as graphics for proxies), beside the
// twenty-field entity of file_formats_bench: drawing-file save and open, DXF write and read, and
// the heap a loaded pipe takes.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/ut/command_line.h"
#include "drawing_loops.h"
#include "pipe_drawing.h"

namespace {
// A pipe drawing of one size with its drawing-file bytes and DXF text, all from the same database.
struct Files {
    std::unique_ptr<AcDbDatabase> db;
    std::vector<uint8_t> cadb;
    std::string dxf;
};

// One drawing per size, made once and shared by the benchmarks of that size.
Files& files(int n)
{
    // std::map entries do not move, so references to earlier sizes stay valid.
    static std::map<int, Files> cache;
    Files& f = cache[n];
    if (!f.db) {
        // The installation is chosen before the first drawing is built.
        useSampleInstallation();
        f.db = pipeDrawing(n);
        CommandLineCapture quiet;
        cadhostSaveDrawingToMemory(f.db.get(), f.cadb);
        cadhostWriteDxfToMemory(f.db.get(), f.dxf);
    }
    // Set on each call, so every benchmark works on this drawing whatever was made the working
    // database since.
    acdbHostApplicationServices()->setWorkingDatabase(f.db.get());
    return f;
}

void perPipe(benchmark::State& state, size_t bytes)
{
    // Items are pipes, iterations times the pipe count; bytes are one file's size per pass.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_PipeCadbSave(benchmark::State& state)
{
    Files& f = files(static_cast<int>(state.range(0)));
    // The capture keeps command-line output from the pipes out of the benchmark's report.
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
    openDrawingEachIteration(state, f.cadb);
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
    readDxfEachIteration(state, f.dxf);
    perPipe(state, f.dxf.size());
}

void BM_PipeMemory(benchmark::State& state)
{
    Files& f = files(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    for (auto _ : state)
        state.counters["bytes_per_pipe"] = heapBytesPerEntity(f.cadb, state.range(0));
}
}  // namespace

// All pipe benchmarks run at a hundred thousand pipes, timed by wall clock.
BENCHMARK(BM_PipeCadbSave)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PipeCadbOpen)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PipeDxfWrite)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PipeDxfRead)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration is enough for the memory figure.
BENCHMARK(BM_PipeMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
