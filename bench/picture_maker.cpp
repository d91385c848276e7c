// The picture maker on an animated GIF of 200 frames of 1024 x 128 (LED content: few colours,
// a moving text and bar), every frame decoded, composed, stretched and mapped to the
// dual-colour LEDs, beside Qt's decoding alone; and one Office document converted and rendered end
// to end (the office's start dominates, which is why one conversion runs at a time and results are
// cached). Hostile GIFs: a small frame with a megabyte of LZW codes after its last pixel,
// 20,000 one-pixel frames taken one by one at a region's size, and a frame far wider than the
// screen.
#include "bench/support/BenchMain.h"
#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "platform/office/OfficeConverter.h"
#include "render/makers/ImageMaker.h"
#include "render/office/TOfficeHandler.h"
#include "tests/support/GifWriter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kFrames = 200;
constexpr int kWidth = 1024;
constexpr int kHeight = 128;

QTemporaryDir& Work()
{
    static QTemporaryDir dir;
    return dir;
}

// LED colours of the frames; index 0 is black. The palette has 128 entries so that every LZW
// code is one byte.
const QRgb kPalette[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)};

void PutWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

// A GIF writer good enough for the benchmark's input: 7-bit codes stored as bytes, with a
// clear code often enough that the code width never grows (no compression, no dependency).
QByteArray EncodeGif(const QList<QImage>& frames)
{
    QByteArray out("GIF89a");
    PutWord(out, kWidth);
    PutWord(out, kHeight);
    out.append(char(0xF6)); // global table of 128 entries, 7 bits
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 128; ++i) {
        const QRgb c = i < 4 ? kPalette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const QImage& frame : frames) {
        out.append("\x21\xF9\x04\x04\x05\x00\x00\x00", 8); // 50 ms, drawn over the last frame
        out.append(char(0x2C));
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, kWidth);
        PutWord(out, kHeight);
        out.append(char(0));
        out.append(char(7)); // LZW minimum code size
        QByteArray codes;
        int run = 0;
        for (int y = 0; y < kHeight; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                if (run == 0)
                    codes.append(char(128)); // clear
                int index = 0;
                for (int k = 0; k < 4; ++k)
                    if ((row[x] & 0xFFFFFF) == (kPalette[k] & 0xFFFFFF))
                        index = k;
                codes.append(char(index));
                run = (run + 1) % 100;
            }
        }
        codes.append(char(129)); // end of information
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const qsizetype length = std::min<qsizetype>(255, codes.size() - at);
            out.append(char(length));
            out.append(codes.mid(at, length));
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

// Made once per run from frames drawn here: a red text moving left, a green bar moving
// right, a yellow line growing.
const QString& AnimatedGif()
{
    static const QString gif = [] {
        if (!Work().isValid())
            return QString();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(64);
        font.setStyleStrategy(QFont::NoAntialias);
        QList<QImage> frames;
        for (int i = 0; i < kFrames; ++i) {
            QImage frame(kWidth, kHeight, QImage::Format_RGB32);
            frame.fill(Qt::black);
            QPainter painter(&frame);
            painter.setFont(font);
            painter.setPen(QColor(255, 0, 0));
            painter.drawText(kWidth - i * 8, 90, QStringLiteral("DORVESSA 2026 LED"));
            painter.fillRect(QRect((i * 5) % kWidth, 100, 120, 20), QColor(0, 255, 0));
            painter.fillRect(QRect(0, 0, (i * 7) % kWidth, 8), QColor(255, 255, 0));
            painter.end();
            frames.append(frame);
        }
        const QString path = Work().filePath(QStringLiteral("anim.gif"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(EncodeGif(frames)) < 0)
            return QString();
        return path;
    }();
    return gif;
}

void BM_GifDecodeOnly(benchmark::State& state)
{
    const QString gif = AnimatedGif();
    if (gif.isEmpty()) {
        state.SkipWithError("the GIF could not be written");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        QImageReader reader(gif);
        frames = 0;
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
            ++frames;
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = frames;
    state.counters["frames/s"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GifDecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GifThroughScaleToLed(benchmark::State& state)
{
    const QString gif = AnimatedGif();
    if (gif.isEmpty()) {
        state.SkipWithError("the GIF could not be written");
        return;
    }
    // Dual colour, quantising.
    const ImageMaker maker(kWidth, kHeight, TColorFilter::ForScreen(1, 0, 28));
    int frames = 0;
    for (auto _ : state) {
        const auto list = maker.GetAllFrames(gif);
        frames = list->Count();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = frames;
    state.counters["frames/s"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GifThroughScaleToLed)->Unit(benchmark::kMillisecond)->UseRealTime();

// One composed frame through stretching and mapping alone: the part the decoder leaves.
void BM_ScaleToLedOneFrame(benchmark::State& state)
{
    const QString gif = AnimatedGif();
    if (gif.isEmpty()) {
        state.SkipWithError("the GIF could not be written");
        return;
    }
    QImageReader reader(gif);
    const QImage frame = reader.read().convertToFormat(QImage::Format_ARGB32);
    const ImageMaker maker(kWidth, kHeight, TColorFilter::ForScreen(1, 0, 28));
    for (auto _ : state) {
        const auto led = maker.ScaleToLed(frame, false);
        benchmark::DoNotOptimize(led->constBits());
    }
    state.counters["frames/s"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScaleToLedOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// An 8 x 8 GIF of 29 frames that each declare 4000 x 4000 and hold one pixel (693 bytes), paged
// frame by frame into an 8 x 8 region: decoding costs the frames' parts on the GIF's screen,
// not the 464 megapixels they declare. Aim: above 1,000 frames per second.
const QString& DeclaredLargeGif()
{
    static const QString gif = [] {
        if (!Work().isValid())
            return QString();
        QByteArray out("GIF89a");
        PutWord(out, 8);
        PutWord(out, 8);
        out.append(char(0x81)).append(char(0)).append(char(0)); // 4 colours
        out.append(QByteArray::fromHex("000000ff000000ff000000ff"));
        for (int i = 0; i < 29; ++i) {
            out.append("\x21\xF9\x04\x04\x05\x00\x00\x00", 8);
            out.append(char(0x2C));
            PutWord(out, 0);
            PutWord(out, 0);
            PutWord(out, 4000);
            PutWord(out, 4000);
            out.append(char(0));
            // 3-bit codes: clear (4), the colour, end (5).
            out.append(char(2)).append(char(2));
            PutWord(out, 4 | ((1 + i % 3) << 3) | (5 << 6));
            out.append(char(0));
        }
        out.append(char(0x3B));
        const QString path = Work().filePath(QStringLiteral("declared.gif"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(out) < 0)
            return QString();
        return path;
    }();
    return gif;
}

void BM_GifOfLargeDeclaredFramesPaged(benchmark::State& state)
{
    const QString gif = DeclaredLargeGif();
    if (gif.isEmpty()) {
        state.SkipWithError("the GIF could not be written");
        return;
    }
    const ImageMaker maker(8, 8, TColorFilter::ForScreen(2, 1, 28));
    const int frames = maker.GetFrameCount(gif);
    if (frames != 29) {
        state.SkipWithError("the GIF's frames were not all counted");
        return;
    }
    for (auto _ : state) {
        for (int n = 1; n <= frames; ++n) {
            const auto frame = maker.GetFrame(gif, n);
            benchmark::DoNotOptimize(frame.get());
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GifOfLargeDeclaredFramesPaged)->Unit(benchmark::kMillisecond)->UseRealTime();

QString WrittenGif(const QString& name, const QByteArray& bytes)
{
    if (!Work().isValid())
        return QString();
    const QString path = Work().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
        return QString();
    return path;
}

// One 8 x 8 frame whose LZW data runs on past its last pixel: a run of one colour in codes of
// up to 4,096 pixels each, about 1 MB of data. Only the codes up to the frame's last pixel are
// handed to the reader, so the frame costs what its 64 pixels cost, whatever follows them
// (before: about 9 us a byte, 9 s for this file). Aim: under 5 ms.
void BM_GifFrameWithLongLzwData(benchmark::State& state)
{
    static const QString gif = WrittenGif(
        QStringLiteral("long.gif"),
        GifWriter::Make(QSize(8, 8), {{{0, 0}, 1, 1, QSize(8, 8), {1}, false, {}, 1'500'000'000}}));
    if (gif.isEmpty()) {
        state.SkipWithError("the GIF could not be written");
        return;
    }
    const ImageMaker maker(8, 8, TColorFilter::ForScreen(2, 1, 28));
    for (auto _ : state) {
        const auto frames = maker.GetAllFrames(gif);
        benchmark::DoNotOptimize(frames.get());
    }
    state.counters["file_kB"] = double(QFileInfo(gif).size()) / 1024.0;
}
BENCHMARK(BM_GifFrameWithLongLzwData)->Unit(benchmark::kMillisecond)->UseRealTime();

// 20,000 one-pixel frames (about 330 kB of GIF) taken one at a time at a region of 256 x 64, as
// the content build takes them: one frame at the region's size is held at a time (before, the
// build held all of them: 972 MiB). Counter: frames per second.
void BM_GifOfOnePixelFramesTaken(benchmark::State& state)
{
    static const QString gif =
        WrittenGif(QStringLiteral("dots.gif"), GifWriter::OnePixelFrames(QSize(256, 64), 20000));
    if (gif.isEmpty()) {
        state.SkipWithError("the GIF could not be written");
        return;
    }
    const ImageMaker maker(256, 64, TColorFilter::ForScreen(2, 1, 28));
    int taken = 0;
    for (auto _ : state) {
        taken = 0;
        maker.TakeAllFrames(gif, [&](std::unique_ptr<TLedBitmap> frame) {
            benchmark::DoNotOptimize(frame.get());
            ++taken;
        });
    }
    if (taken != 20000)
        state.SkipWithError("not every frame was taken");
    state.counters["frames/s"] =
        benchmark::Counter(20000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GifOfOnePixelFramesTaken)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One frame of long-run codes declaring 65535 columns on a screen 1 pixel wide: the reader walks
// every pixel of each decoded row, shown or not, so decoding costs the declared width times the
// rows down to the screen's bottom. Argument: the screen's height (the rows decoded). 16384
// rows are a billion pixels to decode for 16,384 shown (463 kB of GIF; 4.5 s before they were
// counted): refused by name before anything is decoded. 7300 rows are 478 megapixels, just
// within the budget of ten of the largest pictures: decoded, the most any GIF may cost.
void BM_GifFrameFarWiderThanTheScreen(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString gif = WrittenGif(
        QStringLiteral("wide-%1.gif").arg(rows),
        GifWriter::Make(
            QSize(1, rows),
            {{{0, 0}, 2, 1, QSize(65535, rows), {2}, false, {}, qint64(65535) * rows - 1}}));
    if (gif.isEmpty()) {
        state.SkipWithError("the GIF could not be written");
        return;
    }
    const ImageMaker maker(1, rows, TColorFilter::ForScreen(2, 1, 28));
    bool refused = false;
    for (auto _ : state) {
        try {
            maker.TakeAllFrames(gif, [](std::unique_ptr<TLedBitmap> frame) {
                benchmark::DoNotOptimize(frame.get());
            });
        } catch (const Exception&) {
            refused = true;
        }
    }
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["decoded_Mpx"] = 65535.0 * rows / 1e6;
    state.counters["file_kB"] = double(QFileInfo(gif).size()) / 1024.0;
}
BENCHMARK(BM_GifFrameFarWiderThanTheScreen)
    ->Arg(16384)
    ->Arg(7300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// One three-page document, converted afresh each time (a new handler has no cache).
void BM_OfficeConversion(benchmark::State& state)
{
    QString reason;
    if (!OfficeConverter::IsAvailable(&reason)) {
        state.SkipWithError(reason.toUtf8().constData());
        return;
    }
    const QString path = Work().filePath(QStringLiteral("three.rtf"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 One\\page Two\\page "
                   "Three\\par}");
    }
    int pages = 0;
    for (auto _ : state) {
        TOfficeHandler handler;
        handler.SetLayoutSize(200, 100);
        handler.Open(path, -1);
        pages = handler.GetPageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OfficeConversion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::AsThePlatformSetsIt);
}
