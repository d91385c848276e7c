// Baby's breath backgrounds made whole (simulation, icons, elements and loci) on a 1024 x 128
// screen (32 groups of 32 flakes) and a 2048 x 512 screen (256 groups capped at 255 flakes: the
// card counts elements in 16 bits); counters: elements, frames, MB of locus records, and the
// time of copying the same number of bytes (the least any build of that scene costs).
#include "bench/support/BenchMain.h"
#include "render/effects/dynamic/ParticleEffects.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

void BM_Babysbreath(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    long long elements = 0, frames = 0, lociBytes = 0;
    for (auto _ : state) {
        BabysbreathEffect effect(DynamicBackgroundParams{
            QStringLiteral("Program 1"), TLedRect::Create(0, 0, width, height), 20261215});
        effect.MakeBinary();
        elements = (long long)effect.Elements().size();
        frames = effect.FrameCount();
        lociBytes = 0;
        for (const LocusList& loci : effect.Loci())
            lociBytes += 8 * (long long)loci.size();
        benchmark::DoNotOptimize(effect.Loci().data());
    }
    // The baseline: copying as many bytes as the loci take.
    std::vector<char> from(std::size_t(lociBytes), 1);
    std::vector<char> to(std::size_t(lociBytes), 0);
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    const double copySeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["elements"] = double(elements);
    state.counters["frames"] = double(frames);
    state.counters["loci_MB"] = double(lociBytes) / (1024.0 * 1024.0);
    state.counters["copy_ms"] = copySeconds * 1000.0;
}

} // namespace

BENCHMARK(BM_Babysbreath)->Args({1024, 128})->Args({2048, 512})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv, bench::Allocator::AsThePlatformSetsIt);
}
