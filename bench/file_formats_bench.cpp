// Throughput of the drawing file and the DXF document on N pipes of twenty fields, with
// dxflib's parser on the same DXF text in the same run for comparison.
#include <benchmark/benchmark.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_pipe.h"
#include "drawing_loops.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"

namespace {

// The drawing of one size, with its DXF text and drawing-file bytes, all made from the same
// database.
struct Fixture {
    std::unique_ptr<AcDbDatabase> db;
    std::string dxf;
    std::vector<uint8_t> cadb;
};

// One drawing per size, made once and shared by every benchmark of that size.
Fixture& fixture(int n)
{
    // Keyed by entity count. std::map entries never move, so a Fixture& handed out earlier stays
    // valid when other sizes are added.
    static std::map<int, Fixture> cache;
    Fixture& f = cache[n];
    // A fresh entry has no database, which is the sign to build it; later calls return the cached
    // one.
    if (!f.db) {
        f.db = std::make_unique<AcDbDatabase>();
        ScopedOpen<AcDbBlockTableRecord> space(f.db->modelSpaceId(), AcDb::kForWrite);
        for (int i = 0; i < n; ++i) {
            BenchPipe* pipe = BenchPipe::make(i);
            space->appendAcDbEntity(pipe);
            // Each pipe is closed right after it is appended, and model space is closed before the
            // drawing is written out.
            pipe->close();
        }
        space.close();
        // Both files are made once. They give the byte counts for the counters and the input for
        // the read benchmarks.
        cadhostWriteDxfToMemory(f.db.get(), f.dxf);
        cadhostSaveDrawingToMemory(f.db.get(), f.cadb);
    }
    return f;
}

void sizes(benchmark::internal::Benchmark* b)
{
    // Each benchmark runs at ten thousand, a hundred thousand and a million entities, timed by
    // wall clock in milliseconds.
    for (int n : {10000, 100000, 1000000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void setCounters(benchmark::State& state, size_t bytesPerIteration)
{
    int64_t n = state.range(0);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytesPerIteration));
    // kIsRate divides by the time and kInvert flips the result, giving seconds per entity scaled
    // by 1e9. For example, 2 s for one pass over 1,000,000 entities reads 2000 ns.
    state.counters["ns_per_entity"] = benchmark::Counter(static_cast<double>(state.iterations() * n) * 1e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DxfWrite(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    std::string text;
    // The text buffer is reused on each pass, and DoNotOptimize keeps the write from being
    // dropped.
    for (auto _ : state) {
        cadhostWriteDxfToMemory(f.db.get(), text);
        benchmark::DoNotOptimize(text.data());
    }
    setCounters(state, f.dxf.size());
}

void BM_DxfRead(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    readDxfEachIteration(state, f.dxf);
    setCounters(state, f.dxf.size());
}

struct CountingAdapter : DL_CreationAdapter {
    size_t groups = 0;
    void processCodeValuePair(unsigned int, const std::string&) override { ++groups; }
};

void BM_DxflibParse(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Copying the text into the stream and setting up the parser are left out of the time;
        // only dxf.in is measured.
        state.PauseTiming();
        std::istringstream stream(f.dxf);
        CountingAdapter adapter;
        DL_Dxf dxf;
        state.ResumeTiming();
        dxf.in(stream, &adapter);
        benchmark::DoNotOptimize(adapter.groups);
    }
    setCounters(state, f.dxf.size());
}

void BM_CadbSave(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    // Each size saves to its own file in /tmp. Afterwards that file and a .bak of the same name
    // are removed.
    std::string path = "/tmp/cadhost-bench-" + std::to_string(state.range(0)) + ".cadb";
    for (auto _ : state)
        cadhostSaveDrawing(f.db.get(), path, nullptr, /*sync=*/false);
    std::remove(path.c_str());
    std::remove((path + ".bak").c_str());
    setCounters(state, f.cadb.size());
}

// The same without the file system: what the records alone cost.
void BM_CadbSaveToMemory(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        cadhostSaveDrawingToMemory(f.db.get(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    setCounters(state, f.cadb.size());
}

void BM_CadbOpen(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    openDrawingEachIteration(state, f.cadb);
    setCounters(state, f.cadb.size());
}

void BM_MemoryPerEntity(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    // The counter is the heap per entity of one fresh open, not a time.
    for (auto _ : state)
        state.counters["bytes_per_entity"] = heapBytesPerEntity(f.cadb, state.range(0));
}

}  // namespace

BENCHMARK(BM_DxfWrite)->Apply(sizes);
BENCHMARK(BM_DxfRead)->Apply(sizes);
BENCHMARK(BM_DxflibParse)->Apply(sizes);
BENCHMARK(BM_CadbSave)->Apply(sizes);
BENCHMARK(BM_CadbSaveToMemory)->Apply(sizes);
BENCHMARK(BM_CadbOpen)->Apply(sizes);
// One iteration is enough, because the memory figure does not depend on repeating the open.
BENCHMARK(BM_MemoryPerEntity)->Apply(sizes)->Iterations(1);

BENCHMARK_MAIN();
