// Scroll pages of a long Chinese text: 2,000 characters at 16 px laid out as one strip and cut
// into the slices of a 128 x 16 and of a 1024 x 128 region (layout, slice count, tail width and
// every slice drawn and colour-mapped), the work a text region does before a send.
#include "bench/support/BenchMain.h"
#include "core/color/TColorFilter.h"
#include "render/richtext/RtfMaker.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

QString LongChineseRtf(int characters)
{
    QString body;
    body.reserve(characters * 8);
    for (int i = 0; i < characters; ++i)
        body += QStringLiteral("\\u%1?").arg(0x4E00 + (i * 37) % 6000);
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 WenQuanYi "
                          "Micro Hei;}}{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs24\\cf1 "
                          "%1}")
        .arg(body);
}

void BM_ScrollPages(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    TColorFilter filter;
    filter.SetColorMode(2, 0); // dual colour, quantising
    const QString rtf = LongChineseRtf(2000);
    int slices = 0;
    // A running program has its glyphs loaded: one untimed pass loads them here too.
    {
        RtfMaker warm(true, true, filter);
        warm.LoadRtf(rtf, width, height, true);
        warm.GetScrollPages(vaCenter);
    }
    for (auto _ : state) {
        RtfMaker maker(true, true, filter);
        slices = maker.LoadRtf(rtf, width, height, true);
        const auto pages = maker.GetScrollPages(vaCenter);
        benchmark::DoNotOptimize(pages->Count());
        benchmark::DoNotOptimize(maker.TailWidth());
    }
    state.counters["slices"] = slices;
}
BENCHMARK(BM_ScrollPages)->Args({128, 16})->Args({1024, 128})->Unit(benchmark::kMillisecond);

// The floor: the same characters laid out as one line with QTextLayout and the whole strip drawn
// into one image without antialiasing, with no pages, slices or colour mapping.
void BM_QTextLayoutStripBaseline(benchmark::State& state)
{
    const int height = int(state.range(1));
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QChar(char16_t(0x4E00 + (i * 37) % 6000));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    bool warm = false;
    for (auto _ : state) {
        if (!warm) {
            // Load the glyphs untimed, as the maker's run does.
            state.PauseTiming();
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QImage image(64, height, QImage::Format_RGB32);
            QPainter painter(&image);
            layout.draw(&painter, QPointF(0, 0));
            painter.end();
            warm = true;
            state.ResumeTiming();
        }
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        QImage strip(int(std::ceil(line.naturalTextWidth())), height, QImage::Format_RGB32);
        strip.fill(Qt::black);
        QPainter painter(&strip);
        painter.setPen(Qt::red);
        layout.draw(&painter, QPointF(0, (height - line.height()) / 2));
        painter.end();
        benchmark::DoNotOptimize(strip.constBits());
    }
}
BENCHMARK(BM_QTextLayoutStripBaseline)
    ->Args({128, 16})
    ->Args({1024, 128})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::TunedForFrames);
}
