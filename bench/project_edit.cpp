// Deleting a screen of 10 programs x 10 regions from a project of 20 and of 320 such screens,
// through the project document as the tree's delete does it, on the calling thread. Freeing the
// screen reports a change for each of its programs and regions; the aim is a delete that costs
// the same in both projects (counter `ms`). The same delete with something following the
// document's RegionChanged signal (`follower:1`) finds the changed region by a walk of the
// project for each report, and shows what that walk costs as the project grows.
#include "bench/support/BenchMain.h"
#include "model/project/ProjectDocument.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TClockRegionInfo.h"

#include <QGuiApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPrograms = 10;
constexpr int kRegions = 10;

std::unique_ptr<TLedFactory> HundredRegionScreen(int number)
{
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(QStringLiteral("Screen %1").arg(number));
    for (int p = 0; p < kPrograms; ++p) {
        auto program = std::make_unique<TProgramInfo>(nullptr, 128, 1024);
        program->SetName(QStringLiteral("Program %1").arg(p));
        for (int r = 0; r < kRegions; ++r)
            program->Regions().Add(std::make_unique<TClockRegionInfo>(nullptr, 128, 1024, nullptr));
        screen->Programs().Add(std::move(program));
    }
    return screen;
}

void BM_DeleteHundredRegionScreen(benchmark::State& state)
{
    const int screens = int(state.range(0));
    const bool follower = state.range(1) != 0;
    ProjectDocument document;
    for (int s = 0; s < screens; ++s)
        document.AddScreen(HundredRegionScreen(s));
    int heard = 0;
    if (follower)
        QObject::connect(&document, &ProjectDocument::RegionChanged, [&heard] { ++heard; });
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        document.AddScreen(HundredRegionScreen(screens));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        document.DeleteScreen(document.Screens().Count() - 1);
        totalMs += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["ms"] = totalMs / double(state.iterations());
    state.counters["screens"] = screens;
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_DeleteHundredRegionScreen)
    ->ArgNames({"screens", "follower"})
    ->Args({20, 0})
    ->Args({320, 0})
    ->Args({20, 1})
    ->Args({320, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv, bench::Allocator::AsThePlatformSetsIt);
}
