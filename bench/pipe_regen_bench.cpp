// Regeneration and rendering of many pipes: a three-dimensional view with tubes, labels and a
// mix of risers into a sink that only counts, and a plan picture of the same drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open_object.h"
#include "host/gi/counting_sink.h"
#include "host/gi/regen.h"
#include "host/gi/renderer.h"
#include "host/ut/command_line.h"
#include "module/entry_point.h"
#include "pipe/pipe.h"

namespace {
// A grid of branch lines with every tenth pipe a riser of one of the riser kinds.
std::unique_ptr<AcDbDatabase> pipeDrawing(int count)
{
    if (!ziruzUvod::desc())
        acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    auto db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr);
    CommandLineCapture quiet;  // missing reference layers are reported once per pipe
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    const isrnE risers[] = {kRiserNipple, kDropNipple, kUpNipple, kTwinRiserNipple};
    for (int i = 0; i < count; ++i) {
        double x = (i % 300) * 120.0, y = (i / 300) * 120.0;
        auto* pipe = new ziruzUvod;
        if (i % 10 == 9) {
            pipe->set(AcGePoint3d(x, y, 120), AcGePoint3d(x, y, 106), 1.0, kLineKind2, L"");
            pipe->setIsRN(risers[(i / 10) % 4]);
            pipe->setRNSymbol(static_cast<short>((i / 10) % 4));
        } else {
            pipe->set(AcGePoint3d(x, y, 120), AcGePoint3d(x + 110, y, 120), 1.25, kLineKind2, L"");
        }
        AcDbObjectId id;
        space->appendAcDbEntity(id, pipe);
        pipe->close();
    }
    return db;
}

// The sample installation (size table, settings, project variables), as users have one, unless
// the caller names another prefix: an empty folder measures a machine without the size table,
// where every outside-diameter query searches the disk again.
void useInstallation()
{
    setenv("CADHOST_PREFIX", CADHOST_SAMPLE_PREFIX, /*overwrite=*/0);
}

void BM_RegenIsometric(benchmark::State& state)
{
    useInstallation();
    auto db = pipeDrawing(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    for (auto _ : state) {
        CountingSink sink;
        cadhostRegen(db.get(), {ViewSpec::isometric()}, sink);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["pipes/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
BENCHMARK(BM_RegenIsometric)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RenderPlanPng(benchmark::State& state)
{
    useInstallation();
    auto db = pipeDrawing(static_cast<int>(state.range(0)));
    CommandLineCapture quiet;
    std::string out = (std::filesystem::temp_directory_path() / "pipe_regen_bench.png").string();
    for (auto _ : state) {
        RenderOptions options;
        std::string error;
        if (cadhostRender(db.get(), options, out, &error) != Acad::eOk)
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(out);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
BENCHMARK(BM_RenderPlanPng)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

BENCHMARK_MAIN();
