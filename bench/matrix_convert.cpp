// Frames to the card's pixel words (the matrices' word builder) against copying the frame's
// own bytes, in the same run: a 2048 x 512 full-colour frame at 256 grey levels and a
// 1024 x 128 single-colour frame. The counter "ratio" is convert time / copy time. The
// "Portable" runs use the builder of processors without 512-bit byte permutes.
#include "bench/support/BenchMain.h"
#include "content/matrices/FrameConverter.h"


#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A picture-like frame: random colours (grey screens) or text-like strokes on black.
QImage MakeFrame(int width, int height, bool photo)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (photo)
                row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
            else
                row[x] = (random() % 4 == 0) ? 0xFFFF0000u : 0xFF000000u;
        }
    }
    return image;
}

void RunConvert(benchmark::State& state, int width, int height, FrameFormat format, bool photo,
                bool portable = false)
{
    // The portable builder, as on processors without 512-bit byte permutes.
    const bool savedWide = FrameConverter::SetWideVectorsAllowed(!portable);
    const QImage frame = MakeFrame(width, height, photo);
    const FrameConverter converter(format);
    WordList words;
    converter.Convert(frame, TLedColor(), words); // sized once
    const std::size_t frameBytes = std::size_t(frame.sizeInBytes());
    std::vector<uchar> copy(frameBytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration convertTime{}, copyTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        converter.Convert(frame, TLedColor(), words);
        benchmark::DoNotOptimize(words.data());
        const auto t1 = Clock::now();
        std::memcpy(copy.data(), frame.constBits(), frameBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        convertTime += t1 - t0;
        copyTime += t2 - t1;
    }
    const double convertUs = std::chrono::duration<double, std::micro>(convertTime).count();
    const double copyUs = std::chrono::duration<double, std::micro>(copyTime).count();
    const double n = double(state.iterations());
    state.counters["convert_us"] = convertUs / n;
    state.counters["memcpy_us"] = copyUs / n;
    state.counters["ratio"] = copyUs > 0 ? convertUs / copyUs : 0;
    FrameConverter::SetWideVectorsAllowed(savedWide);
}

void BM_ConvertFullColour256Levels2048x512(benchmark::State& state)
{
    RunConvert(state, 2048, 512, FrameFormat{3, 256, 2.2f, false, QStringLiteral("MA2")}, true);
}
BENCHMARK(BM_ConvertFullColour256Levels2048x512)->Unit(benchmark::kMicrosecond);

void BM_ConvertFullColour256LevelsMb1_2048x512(benchmark::State& state)
{
    RunConvert(state, 2048, 512, FrameFormat{3, 256, 2.2f, true, QStringLiteral("MB1")}, true);
}
BENCHMARK(BM_ConvertFullColour256LevelsMb1_2048x512)->Unit(benchmark::kMicrosecond);

void BM_ConvertSingleColour1024x128(benchmark::State& state)
{
    RunConvert(state, 1024, 128, FrameFormat{1, 0, 3.0f, false, QStringLiteral("MA2")}, false);
}
BENCHMARK(BM_ConvertSingleColour1024x128)->Unit(benchmark::kMicrosecond);

void BM_PortableFullColour256Levels2048x512(benchmark::State& state)
{
    RunConvert(state, 2048, 512, FrameFormat{3, 256, 2.2f, false, QStringLiteral("MA2")}, true,
               true);
}
BENCHMARK(BM_PortableFullColour256Levels2048x512)->Unit(benchmark::kMicrosecond);

void BM_PortableSingleColour1024x128(benchmark::State& state)
{
    RunConvert(state, 1024, 128, FrameFormat{1, 0, 3.0f, false, QStringLiteral("MA2")}, false,
               true);
}
BENCHMARK(BM_PortableSingleColour1024x128)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunPlainBenchmarks(argc, argv, bench::Allocator::TunedForFrames);
}
