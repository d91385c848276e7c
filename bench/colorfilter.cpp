// Filtering whole frames through the colour filter: anti-aliased text on a dual-colour
// screen (few distinct colours, the usual case) and a photo-like frame where nearly every
// pixel differs (the worst case: up to seven angle computations per pixel).
#include "bench/support/BenchMain.h"
#include "core/color/TColorFilter.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

// Yellow anti-aliased text on black, sized to three quarters of the frame height. Its edge pixels
// blend the two colours, so the frame holds few distinct colours.
QImage TextFrame(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(height * 3 / 4);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 0));
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Welcome 欢迎光临 0123456789 ABCDEFGH"));
    return image;
}

QImage NoiseFrame(int width, int height)
{
    // The fixed seed gives the same frame on every run, and random 24-bit colours make nearly
    // every pixel distinct.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

void BM_FilterTextFrame(benchmark::State& state)
{
    TColorFilter filter;
    filter.Setup(1, 0, 32);
    const QImage frame = TextFrame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        TLedBitmap out = filter.FilterBitmap(frame, false, false);
        benchmark::DoNotOptimize(out.constBits());
    }
    // Items are pixels, so the rate reads as pixels per second. At 1024 x 128, one iteration is
    // 131,072 pixels.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
// A whole 1024 x 128 screen and a small 256 x 32 region.
BENCHMARK(BM_FilterTextFrame)->Args({1024, 128})->Args({256, 32});

void BM_FilterNoiseFrame(benchmark::State& state)
{
    TColorFilter filter;
    filter.Setup(2, 0, 32);
    const QImage frame = NoiseFrame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        TLedBitmap out = filter.FilterBitmap(frame, false, false);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_FilterNoiseFrame)->Args({1024, 128});

} // namespace

int main(int argc, char** argv)
{
    // QPainter text drawing needs a QGuiApplication, so the runner makes one.
    return bench::RunBenchmarks<QGuiApplication>(argc, argv, bench::Allocator::TunedForFrames);
}
