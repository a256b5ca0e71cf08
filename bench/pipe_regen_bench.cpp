// Regeneration and rendering of many pipes: a three-dimensional view with tubes, labels and a
// mix of risers into a sink that only counts, and a plan picture of the same drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/gi/counting_sink.h"
#include "host/gi/regen.h"
#include "host/gi/renderer.h"
#include "host/ut/command_line.h"
#include "pipe_drawing.h"

namespace {
// The drawing is built before the loop, outside the timing. Each iteration regenerates the whole
// drawing in the isometric view into a fresh sink.
void BM_RegenIsometric(benchmark::State& state)
{
    useSampleInstallation();
    auto db = pipeDrawing(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    for (auto _ : state) {
        CountingSink sink;
        cadhostRegen(db.get(), {ViewSpec::isometric()}, sink);
        benchmark::DoNotOptimize(sink);
    }
    // kIsIterationInvariantRate multiplies the pipe count by the iterations and divides by the
    // time, giving pipes per second.
    state.counters["pipes/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    // The working database is cleared here, before db is destroyed when the function returns.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
BENCHMARK(BM_RegenIsometric)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderPlanPng(benchmark::State& state)
{
    useSampleInstallation();
    auto db = pipeDrawing(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    std::string out = (std::filesystem::temp_directory_path() / "pipe_regen_bench.png").string();
    for (auto _ : state) {
        // Default options on each pass, so the picture follows the renderer's defaults. A failure
        // skips the benchmark with the renderer's message.
        RenderOptions options;
        std::string error;
        if (cadhostRender(db.get(), options, out, &error) != Acad::eOk)
            state.SkipWithError(error.c_str());
    }
    // The picture goes to the temp directory and is removed after the loop.
    std::filesystem::remove(out);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
// Only two iterations, at a hundred thousand pipes.
BENCHMARK(BM_RenderPlanPng)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}  // namespace

BENCHMARK_MAIN();
