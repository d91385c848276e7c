// Scroll pages of a long Chinese text: 200, 2,000, 20,000 and 40,000 characters at 16 px laid out
// as one strip and cut into the slices of a 128 x 16 and of a 1024 x 128 region (layout, slice
// count, tail width and every slice drawn and colour-mapped), the work a text region does before
// a send; the strip of as many characters of a text edited by hand (runs of five characters in
// changing colours, Chinese and bold Latin in two fonts); and the same Chinese text paged
// (wrapped into the region, one page per screenful). The pages are taken as a send's worker
// takes them, a request of a few at a time, each request freed before the next. Counters
// `us/char` (time per character), `ratio` (over the one-line QTextLayout strip of the same
// characters and size, measured in the same run), `peak_MB` (the most heap one build held
// beyond what it started with) and `page_set_MB` (the same for a text whose pages fill one
// request exactly, measured in the same run) with `peak_ratio`, the one over the other. The
// aims: time per character flat within 1.5x from 2,000 to 40,000 characters, each case within
// 5x of the strip, and the peak of 40,000 characters within 4x of one page set.
#include "bench/support/BenchMain.h"
#include "core/color/TColorFilter.h"
#include "render/richtext/RtfMaker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

#include <malloc.h>

#include <benchmark/benchmark.h>

// The heap held at any moment and the most held since the last reset, by interposing the C
// allocator (operator new and Qt's containers and images come through it).
namespace heap {
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void Add(void* pointer)
{
    if (!pointer)
        return;
    const long long live = gLive.fetch_add(static_cast<long long>(malloc_usable_size(pointer)),
                                           std::memory_order_relaxed) +
                           static_cast<long long>(malloc_usable_size(pointer));
    long long peak = gPeak.load(std::memory_order_relaxed);
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void Remove(void* pointer)
{
    if (pointer)
        gLive.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)),
                        std::memory_order_relaxed);
}

// Starts a measure: the peak from now on, over what is held now.
long long Reset()
{
    const long long live = gLive.load(std::memory_order_relaxed);
    gPeak.store(live, std::memory_order_relaxed);
    return live;
}
} // namespace heap

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);

void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    heap::Add(pointer);
    return pointer;
}
void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    heap::Add(pointer);
    return pointer;
}
void* realloc(void* old, size_t size)
{
    heap::Remove(old);
    void* pointer = __libc_realloc(old, size);
    heap::Add(pointer ? pointer : (size == 0 ? nullptr : old));
    return pointer;
}
void free(void* pointer)
{
    heap::Remove(pointer);
    __libc_free(pointer);
}
void* memalign(size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    heap::Add(pointer);
    return pointer;
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    *out = memalign(alignment, size);
    return *out ? 0 : 12; // ENOMEM
}
}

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

// The same count of characters in runs of five that change colour, and every other run
// Latin, bold, in a second font: the strip of a text edited by hand.
QString MixedRtf(int characters)
{
    QString body;
    body.reserve(characters * 10);
    for (int i = 0; i < characters; ++i) {
        if (i % 5 == 0) {
            const int run = i / 5;
            body += run % 2 ? QStringLiteral("\\f1\\b\\cf%1 ").arg(1 + run % 3)
                            : QStringLiteral("\\f0\\b0\\cf%1 ").arg(1 + run % 3);
        }
        if ((i / 5) % 2)
            body += QChar(u'a' + (i * 7) % 26);
        else
            body += QStringLiteral("\\u%1?").arg(0x4E00 + (i * 37) % 6000);
    }
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 WenQuanYi "
                          "Micro Hei;}{\\f1\\fswiss DejaVu Sans;}}{\\colortbl ;\\red255\\green0"
                          "\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;}\\pard"
                          "\\f0\\fs24 %1}")
        .arg(body);
}

QString ChineseText(int characters)
{
    QString text;
    text.reserve(characters);
    for (int i = 0; i < characters; ++i)
        text += QChar(char16_t(0x4E00 + (i * 37) % 6000));
    return text;
}

// The one-line strip of the characters: laid out with QTextLayout and drawn into one image
// without antialiasing, with no pages, slices or colour mapping.
void DrawStrip(const QString& text, const QFont& font, int height)
{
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

QFont StripFont()
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The strip's time in ms, the median of a few runs (glyphs loaded first).
double StripMs(int characters, int height)
{
    const QString text = ChineseText(characters);
    const QFont font = StripFont();
    DrawStrip(text, font, height);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        DrawStrip(text, font, height);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void SetRatioCounters(benchmark::State& state, int characters, int height, double totalNs)
{
    const double ms =
        totalNs / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) / 1e6;
    state.counters["us/char"] = ms * 1000.0 / characters;
    const double strip = StripMs(characters, height);
    state.counters["strip_ms"] = strip;
    state.counters["ratio"] = ms / strip;
}

// One build as a send's worker makes it: a new maker loads the text and hands its pages (`scroll`:
// the strip's slices) a request at a time; each request is freed before the next. The pages.
int Build(const QString& rtf, int width, int height, bool scroll, const TColorFilter& filter)
{
    RtfMaker maker(scroll, true, filter);
    const int count = maker.LoadRtf(rtf, width, height, scroll);
    for (int first = 1; first <= count; first += RtfMaker::kPagesPerRequest) {
        const auto pages = scroll
                               ? maker.GetScrollPages(vaCenter, first, RtfMaker::kPagesPerRequest)
                               : maker.GetPages(vaTop, first, RtfMaker::kPagesPerRequest);
        benchmark::DoNotOptimize(pages->Count());
    }
    if (scroll)
        benchmark::DoNotOptimize(maker.TailWidth());
    return count;
}

// The most heap one build holds beyond what it started with, in bytes.
long long BuildPeak(const QString& rtf, int width, int height, bool scroll,
                    const TColorFilter& filter)
{
    const long long base = heap::Reset();
    Build(rtf, width, height, scroll, filter);
    return heap::gPeak.load() - base;
}

// Builds `text(characters)` per iteration, after one untimed pass: a running program has its
// glyphs loaded. Sets the counters, with `counted` ("slices" or "pages") taking what LoadRtf
// gave; the page set is a text of the same kind whose pages fill one request.
void MeasureMaker(benchmark::State& state, QString (*text)(int), bool scroll, const char* counted)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int characters = int(state.range(2));
    TColorFilter filter;
    filter.SetColorMode(2, 0); // dual colour, quantising
    const QString rtf = text(characters);
    Build(rtf, width, height, scroll, filter);
    int count = 0;
    long long peak = 0;
    QElapsedTimer clock;
    qint64 totalNs = 0;
    for (auto _ : state) {
        const long long base = heap::Reset();
        clock.start();
        count = Build(rtf, width, height, scroll, filter);
        totalNs += clock.nsecsElapsed();
        peak = std::max(peak, heap::gPeak.load() - base);
    }
    state.counters[counted] = count;
    SetRatioCounters(state, characters, height, double(totalNs));
    // A page set: as many characters (16 pixels wide) as fill the pages of one request.
    const int pageSetCharacters =
        scroll ? RtfMaker::kPagesPerRequest * width / 16
               : RtfMaker::kPagesPerRequest * (width / 16) * std::max(1, height / 21);
    const long long pageSet = BuildPeak(text(pageSetCharacters), width, height, scroll, filter);
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["page_set_MB"] = double(pageSet) / 1e6;
    state.counters["peak_ratio"] = double(peak) / double(std::max(pageSet, 1LL));
}

void BM_ScrollPages(benchmark::State& state)
{
    MeasureMaker(state, LongChineseRtf, true, "slices");
}

// The strip of the mixed text; the ratio is over the one-line strip of as many Chinese
// characters.
void BM_ScrollPagesMixed(benchmark::State& state)
{
    MeasureMaker(state, MixedRtf, true, "slices");
}

void BM_Pages(benchmark::State& state)
{
    MeasureMaker(state, LongChineseRtf, false, "pages");
}

void RegionSizesAndLengths(benchmark::internal::Benchmark* b)
{
    for (const auto& size : {std::pair{128, 16}, std::pair{1024, 128}})
        for (const int characters : {200, 2000, 20000, 40000})
            b->Args({size.first, size.second, characters});
    b->ArgNames({"w", "h", "chars"});
}
BENCHMARK(BM_ScrollPages)->Apply(RegionSizesAndLengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPagesMixed)->Apply(RegionSizesAndLengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pages)->Apply(RegionSizesAndLengths)->Unit(benchmark::kMillisecond);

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
