// The mains of the benchmark programs: the allocator tuned as the program tunes it (when asked),
// an offscreen Qt application of the given kind for those that draw, the program's kinds
// registered, then the registered benchmarks.
#pragma once

#include "core/helpers/AllocatorTuning.h"
#include "ui/RegisterProgramKinds.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

enum class Allocator { AsThePlatformSetsIt, TunedForFrames };

// Without a Qt application.
inline int RunPlainBenchmarks(int argc, char** argv, Allocator allocator,
                              const std::function<void()>& registerMore = {})
{
    if (allocator == Allocator::TunedForFrames)
        TuneAllocatorForFrames(); // as the program runs
    // The kinds the program registers at start-up, regions' among them.
    RegisterProgramKinds();
    if (registerMore)
        registerMore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

template <typename Application>
int RunBenchmarks(int argc, char** argv, Allocator allocator,
                  const std::function<void()>& registerMore = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    Application app(qtArgc, argv);
    return RunPlainBenchmarks(argc, argv, allocator, registerMore);
}

} // namespace bench
