// The whole content of a 1024 x 128 full-colour screen at 256 grey levels (4 programs of 4
// regions: text, picture, clock, flash text) built into its card files, against the bit-plane
// conversion of the same frames alone, in the same run. The counter "ratio" of the content
// build is its time / the conversion's time.
#include "bench/support/BenchMain.h"
#include "content/cardfiles/RCFBinaryFile.h"
#include "content/matrices/ClockBinaryMatrixInfo.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/FrameConverter.h"
#include "content/matrices/HyperTextMatrixInfo.h"


#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

constexpr int kRegionWidth = 256;
constexpr int kRegionHeight = 128;

// Each pixel is opaque with a random 24-bit colour from a seeded Mersenne Twister, so nearly every
// pixel differs and each seed gives the same frame on every run.
QImage MakeFrame(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

// Built once per benchmark and read again by every conversion, so image making stays out of the
// timed loops.
struct Frames
{
    QImage Page = MakeFrame(kRegionWidth, kRegionHeight, 1);
    QImage Glyph = MakeFrame(8, 16, 2);
    QImage Icon = MakeFrame(32, 32, 3);
};

// Both benchmarks share this one format, so the conversion alone and the build convert the frames
// the same way.
FrameFormat Format()
{
    FrameFormat format;
    format.ColorMode = 3;
    format.GreyLevels = 256;
    return format;
}

// The frames of one program: text 2 pages, picture 1 page, clock face and 27 glyphs, flash
// text 4 icons.
struct ProgramWords
{
    std::vector<WordList> Pages;
    WordList Face;
    std::vector<WordList> Glyphs;
    std::vector<WordList> Icons;
};

// The frames of one region: 0 text (2 pages), 1 picture (1 page), 2 clock, 3 flash text.
ProgramWords Convert(const FrameConverter& converter, const Frames& frames, int region)
{
    ProgramWords words;
    // Region 0 takes 2 pages, 1 takes 1, and 2 and 3 take none. With the clock's face and 27
    // glyphs and the flash text's 4 icons, one program is 2 + 1 + 28 + 4 = 35 conversions, and
    // four programs are 140 per iteration.
    const int pages = region == 0 ? 2 : region == 1 ? 1 : 0;
    for (int i = 0; i < pages; ++i)
        words.Pages.push_back(converter.Convert(frames.Page, TLedColor()));
    if (region == 2) {
        words.Face = converter.Convert(frames.Page, TLedColor());
        for (int i = 0; i < 27; ++i)
            words.Glyphs.push_back(converter.Convert(frames.Glyph, TLedColor()));
    }
    if (region == 3)
        for (int i = 0; i < 4; ++i)
            words.Icons.push_back(converter.Convert(frames.Icon, TLedColor()));
    return words;
}

// The words come by value and their pages are moved out, so first + pages must not pass
// Pages.size().
std::unique_ptr<BinaryMatrixInfo> Text(ProgramWords words, int first, int pages)
{
    auto info = std::make_unique<HyperTextMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(0, 0, kRegionWidth, kRegionHeight));
    for (int p = 0; p < pages; ++p)
        info->AddPage(SHOWPARADCB::Create(1, 0, 2, 10),
                      std::make_unique<WordList>(std::move(words.Pages[first + p])),
                      SHOWPARAEXDCB::Create(kRegionWidth, kRegionHeight));
    info->UpdateSize();
    return info;
}

std::unique_ptr<BinaryMatrixInfo> Clock(ProgramWords words)
{
    auto info = std::make_unique<ClockBinaryMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(512, 0, kRegionWidth, kRegionHeight));
    info->SetFaceWords(std::make_unique<WordList>(std::move(words.Face)));
    // The 27 glyphs split by index: 0–9 (10) to the date set, 10–16 (7) to the week set, 17–26
    // (10) to the time set, the same 27 Convert makes.
    for (int g = 0; g < 27; ++g) {
        DateTimeCharactersInfo& set = g < 10   ? info->DateGlyphs()
                                      : g < 17 ? info->WeekGlyphs()
                                               : info->TimeGlyphs();
        set.Glyphs()->Add(std::make_unique<WordList>(std::move(words.Glyphs[g])));
    }
    info->UpdateSize();
    return info;
}

std::unique_ptr<BinaryMatrixInfo> FlashText(ProgramWords words)
{
    auto info = std::make_unique<DynamicBinaryMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(768, 0, kRegionWidth, kRegionHeight));
    // The info's frame count and each element's LocusCount are both 40, and each element gets a
    // list of 40 loci.
    info->SetFrameCount(40);
    for (int i = 0; i < 4; ++i) {
        ELEMENTPARADCB element = ELEMENTPARADCB::Create();
        element.LocusCount = 40;
        // Element i names icon i, and the elements, loci, icons and icon words are appended in the
        // same order, so index i means the same icon in every list.
        element.IconIndex = quint16(i);
        info->Elements().append(element);
        info->Loci().append(QList<LOCUSPARADCB>(40, LOCUSPARADCB::Create(quint16(i))));
        info->Icons().append(ICOPARADCB::Create(32, 32));
        info->IconWords()->Add(std::make_unique<WordList>(std::move(words.Icons[i])));
    }
    info->UpdateSize();
    return info;
}

double gConvertSeconds = 0;

void BM_ConvertFramesAlone(benchmark::State& state)
{
    const FrameConverter converter(Format());
    const Frames frames;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int p = 0; p < 4; ++p)
            for (int region = 0; region < 4; ++region)
                benchmark::DoNotOptimize(Convert(converter, frames, region));
        // The benchmark keeps its own steady_clock total so the mean per iteration can be shared
        // through gConvertSeconds.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    gConvertSeconds = seconds / double(state.iterations());
}
BENCHMARK(BM_ConvertFramesAlone)->Unit(benchmark::kMillisecond);

void RunWholeContent(benchmark::State& state, WordOrders orders)
{
    const FrameConverter converter(Format());
    const Frames frames;
    double seconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Conversion happens inside the build, as the matrices do it.
        QList<ContentProgram> programs;
        for (int p = 0; p < 4; ++p) {
            ContentProgram program;
            // The lambdas capture the converter and frames by reference, so each region's
            // conversion runs when the container asks for it, inside the timed span. The flash
            // text is region 4 in the program but index 3 for Convert.
            program.Regions = {
                {0, false, [&] { return Text(Convert(converter, frames, 0), 0, 2); }},
                {1, false, [&] { return Text(Convert(converter, frames, 1), 0, 1); }},
                {2, false, [&] { return Clock(Convert(converter, frames, 2)); }},
                {4, false, [&] { return FlashText(Convert(converter, frames, 3)); }},
            };
            programs.append(program);
        }
        RCFBinaryFile container(programs, orders);
        // Only the last iteration's size reaches the "content_bytes" counter.
        bytes = container.GetContentSize();
        benchmark::DoNotOptimize(container.Members().data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["content_bytes"] = double(bytes);
    if (gConvertSeconds > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gConvertSeconds;
}
void BM_WholeContent(benchmark::State& state)
{
    // The content is built in one word order only, as a baseline for the run with both.
    RunWholeContent(state, {false, false});
}
BENCHMARK(BM_WholeContent)->Unit(benchmark::kMillisecond);

// Both word orders, as for a USB drive.
void BM_WholeContentBothWordOrders(benchmark::State& state)
{
    RunWholeContent(state, {true, false});
}
BENCHMARK(BM_WholeContentBothWordOrders)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The allocator is tuned for frames, as the program's own main tunes it.
    return bench::RunPlainBenchmarks(argc, argv, bench::Allocator::TunedForFrames);
}
