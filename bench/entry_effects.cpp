// Every entry-effect kind on a 1024 x 128 page: frames per second, and heap allocations per
// frame after the first frame of each run (malloc, calloc and realloc of the whole program,
// counted by interposing the C allocator; the aim is none).
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMain.h"
#include "core/color/TColorFilter.h"
#include "render/effects/Effect.h"
#include "render/effects/RegisterAnimators.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A page like a line of text: red strokes on the background.
TLedBitmap TextLikePage()
{
    const quint32 background = TColorFilter::DefaultBackgroundColor().Argb();
    TLedBitmap page(1024, 128);
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x)
            line[x] = ((x / 3 + y / 5) % 4 == 0 || (x % 17) < 2) ? 0xFFFF0000u : background;
    }
    return page;
}

std::unique_ptr<Effect> Start(AnimateType type, const TLedBitmap& page)
{
    std::unique_ptr<Effect> effect = CreateEffect(type);
    auto source = std::make_unique<TAutoFreeList<TLedBitmap>>();
    source->Add(std::make_unique<TLedBitmap>(page));
    effect->SetSource(std::move(source));
    if (type == AnimateType::Animator01)
        effect->SetOnGetBitmap([&page](QObject*, int) { return std::make_unique<TLedBitmap>(page); });
    effect->GetOutputBitmap(); // the first frame may set up what the run reuses
    return effect;
}

void BM_EntryEffect(benchmark::State& state, AnimateType type)
{
    static const TLedBitmap page = TextLikePage();
    std::unique_ptr<Effect> effect = Start(type, page);
    long long frames = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::AllocationsSoFar();
        const TLedBitmap* frame = effect->GetOutputBitmap();
        const long long after = bench::AllocationsSoFar();
        if (!frame) {
            state.PauseTiming();
            effect = Start(type, page);
            state.ResumeTiming();
            continue;
        }
        benchmark::DoNotOptimize(frame);
        allocations += after - before;
        ++frames;
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv, bench::Allocator::AsThePlatformSetsIt, [] {
        RegisterAnimators();
        for (int ordinal = 1; ordinal < kAnimateTypeCount; ++ordinal) {
            const AnimateType type = AnimateTypeFromOrdinal(ordinal);
            benchmark::RegisterBenchmark(AnimateTypeName(type).toUtf8().constData(),
                                         BM_EntryEffect, type);
        }
    });
}
