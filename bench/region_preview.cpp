// The preview control's paint of a playing 1024 x 128 region at zoom 4 (a 4096 x 512 paint):
// milliseconds per frame and heap allocations per frame (malloc, calloc and realloc of the whole
// program, counted by interposing the C allocator; the aim is none), against copying the
// same 4096 x 512 screen once.
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMain.h"
#include "render/preview/TRegionImage.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kLedWidth = 1024;
constexpr int kLedHeight = 128;
constexpr int kZoom = 4;

QImage Frame()
{
    QImage frame(kLedWidth, kLedHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kLedHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < kLedWidth; ++x)
            line[x] = ((x / 3 + y / 5) % 4 == 0) ? 0xFFFF0000u : 0xFF000000u;
    }
    return frame;
}

void BM_PaintContent(benchmark::State& state)
{
    const bool border = state.range(0) != 0;
    TRegionImage control(nullptr, [](int) { return std::unique_ptr<IRegionPlayer>(); });
    control.SetLimitRect(QRect(0, 0, kLedWidth, kLedHeight));
    control.SetZoom(kZoom);
    control.SetBoundsRect(QRect(0, 0, kLedWidth * kZoom, kLedHeight * kZoom));
    if (border) {
        QImage strip(64, 2, QImage::Format_ARGB32);
        strip.fill(qRgb(255, 255, 0));
        control.SetFlashBorderBitmap(strip);
        control.SetFlashBorderVisible(true);
        control.SetBorderDirection(0); // a static border: no side players
    }
    control.SetPlaying(true);
    const QImage frame = Frame();
    control.PaintContent(&frame); // the first frame may size what it needs
    long long frames = 0;
    const long long before = bench::AllocationsSoFar();
    for (auto _ : state) {
        control.PaintContent(&frame);
        benchmark::DoNotOptimize(control.ScreenImage().constBits());
        ++frames;
    }
    const long long allocations = bench::AllocationsSoFar() - before;
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.SetLabel(border ? "with a border of 2" : "no border");
}
BENCHMARK(BM_PaintContent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: one copy of a 4096 x 512 screen.
void BM_ScreenCopyBaseline(benchmark::State& state)
{
    QImage from(kLedWidth * kZoom, kLedHeight * kZoom, QImage::Format_RGB32);
    from.fill(Qt::red);
    QImage to(from.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.constBits());
    }
}
BENCHMARK(BM_ScreenCopyBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::TunedForFrames);
}
