// The main of a benchmark program that draws: an offscreen Qt application of the given kind,
// the allocator tuned as the program tunes it (when asked), then the registered benchmarks.
#pragma once

#include "core/helpers/AllocatorTuning.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

enum class Allocator { AsThePlatformSetsIt, TunedForFrames };

template <typename Application>
int RunBenchmarks(int argc, char** argv, Allocator allocator,
                  const std::function<void()>& registerMore = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (allocator == Allocator::TunedForFrames)
        TuneAllocatorForFrames(); // as the program runs
    int qtArgc = 1;
    Application app(qtArgc, argv);
    if (registerMore)
        registerMore();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
