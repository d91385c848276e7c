// What a send costs the UI thread before its worker starts: the snapshot of a 1024 x 128
// full-colour, 256-level screen (4 programs of 4 regions: text, picture, clock, flash text)
// copied through its rows, against the whole content build the worker then makes from it, in
// the same run. The counter "ratio" of the snapshot is its time / the build's time.
#include "bench/support/BenchMain.h"
#include "bench/support/HallScreen.h"
#include "content/cardfiles/ContentBuilder.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "render/effects/dynamic/EffectsManager.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const TLedFactory& Screen()
{
    static QTemporaryDir folder;
    static const std::unique_ptr<TLedFactory> screen = [] {
        auto made = std::make_unique<TLedFactory>();
        bench::FillHallScreen(*made, folder.path());
        return made;
    }();
    return *screen;
}

double gBuildSeconds = 0;

void BM_BuildFromSnapshot(benchmark::State& state)
{
    const ScreenSnapshot snapshot = ContentBuilder::TakeSnapshot(Screen(), {});
    ContentBuilder builder;
    builder.SetBackgroundSeed(1);
    double seconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto container = builder.Build(*snapshot, {true, false});
        bytes = container->GetContentSize();
        benchmark::DoNotOptimize(container->Members().data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["content_bytes"] = double(bytes);
    gBuildSeconds = seconds / double(state.iterations());
}
BENCHMARK(BM_BuildFromSnapshot)->Unit(benchmark::kMillisecond);

void BM_TakeSnapshot(benchmark::State& state)
{
    const TLedFactory& screen = Screen();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ScreenSnapshot snapshot = ContentBuilder::TakeSnapshot(screen, {});
        benchmark::DoNotOptimize(snapshot.get());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (gBuildSeconds > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gBuildSeconds;
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::TunedForFrames, [] {
        RegisterMatrixKinds();
        RegisterDynamicEffects();
    });
}
