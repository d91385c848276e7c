// What a send costs the UI thread before its worker starts: the snapshot of a 1024 x 128
// full-colour, 256-level screen (4 programs of 4 regions: text, picture, clock, flash text)
// copied through its rows, against the whole content build the worker then makes from it, in
// the same run. The counter "ratio" of the snapshot is its time / the build's time.
#include "bench/support/BenchMain.h"
#include "content/cardfiles/ContentBuilder.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "render/effects/dynamic/EffectsManager.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

constexpr int kRegionWidth = 256;
constexpr int kRegionHeight = 128;

QString PicturePath()
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    if (!QFile::exists(path)) {
        QImage image(kRegionWidth, kRegionHeight, QImage::Format_ARGB32);
        std::mt19937 random(1);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
        image.save(path);
    }
    return path;
}

TRegionInfo* AddRegion(TProgramInfo& program, int type, int slot)
{
    std::unique_ptr<TRegionInfo> made =
        RegionFactory::Create(type, nullptr, kRegionHeight, 4 * kRegionWidth);
    TRegionInfo* region = made.get();
    program.Regions().Add(std::move(made));
    region->BaseInfo()->SetName(QStringLiteral("R%1").arg(slot));
    region->BaseInfo()->SetX(slot * kRegionWidth);
    region->BaseInfo()->SetY(0);
    region->BaseInfo()->SetWidth(kRegionWidth);
    region->BaseInfo()->SetHeight(kRegionHeight);
    return region;
}

const TLedFactory& Screen()
{
    static const std::unique_ptr<TLedFactory> screen = [] {
        auto made = std::make_unique<TLedFactory>();
        made->Settings().SetName(QStringLiteral("Hall"));
        made->Settings().SetWidth(4 * kRegionWidth);
        made->Settings().SetHeight(kRegionHeight);
        made->Settings().SetColorMode(2);
        made->Settings().SetColorGrayed(2);
        for (int p = 0; p < 4; ++p) {
            auto program = std::make_unique<TProgramInfo>(nullptr, kRegionHeight, 4 * kRegionWidth);
            program->SetName(QStringLiteral("P%1").arg(p));
            program->SetSize(4 * kRegionWidth, kRegionHeight);
            TProgramInfo& added = *program;
            made->Programs().Add(std::move(program));
            static_cast<TTextRegionInfo*>(AddRegion(added, rtText, 0))
                ->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 "
                                        "Dorvessa LED Studio: programs, regions and cards}"));
            static_cast<TPictureRegionInfo*>(AddRegion(added, rtPicture, 1))
                ->AddRtfRegion(rtfPicture, PicturePath(), false, false);
            AddRegion(added, rtClock, 2);
            static_cast<TFlashTextRegionInfo*>(AddRegion(added, rtFlashText, 3))
                ->SetText(QStringLiteral("Dorvessa"));
        }
        made->ColorModeChanged(made->Settings().ColorMode());
        return made;
    }();
    return *screen;
}

double gBuildSeconds = 0;

void BM_BuildFromSnapshot(benchmark::State& state)
{
    const ScreenSnapshot snapshot = ContentBuilder::TakeSnapshot(Screen());
    ContentBuilder builder;
    builder.SetBackgroundSeed(1);
    double seconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto container = builder.Build(*snapshot, {true, false});
        bytes = container->GetContentSize();
        benchmark::DoNotOptimize(container->Members().data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["content_bytes"] = double(bytes);
    gBuildSeconds = seconds / double(state.iterations());
}
BENCHMARK(BM_BuildFromSnapshot)->Unit(benchmark::kMillisecond);

void BM_TakeSnapshot(benchmark::State& state)
{
    const TLedFactory& screen = Screen();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ScreenSnapshot snapshot = ContentBuilder::TakeSnapshot(screen);
        benchmark::DoNotOptimize(snapshot.get());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (gBuildSeconds > 0)
        state.counters["ratio"] = seconds / double(state.iterations()) / gBuildSeconds;
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::TunedForFrames, [] {
        RegisterMatrixKinds();
        RegisterDynamicEffects();
    });
}
