// The main window's preview of a 1024 x 128 screen at zoom 2 with four regions (a text strip, a
// library picture, a clock and a flash text, with and without flash borders): per second, the frames the
// regions' players made against the frames their controls painted, the UI thread's share of
// one core meanwhile, and the slowest of 20 preview stops (the stop never waits on a draw
// thread, so it stays far below 100 ms).
#include "bench/support/BenchMain.h"
#include "core/cardmodels/CardModelFile.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionImagePreview.h"
#include "model/regions/TRtfRegion.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TRegionInfo.h"
#include "render/preview/AnimatorImagePlayer.h"
#include "render/preview/TRegionImage.h"
#include "ui/RegisterProgramKinds.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/TMainForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// One temporary directory, made on first use and kept for the whole run, that every window made
// here uses as its install folder, so the card model file and the config folders of both
// benchmarks live in it.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Only the calling thread's CPU time, in seconds; taken around the preview run and divided by the
// wall time, it gives the UI thread's share of one core, e.g. 0.5 s of CPU over 2 s of wall is
// 25%.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs a local event loop for about `ms` milliseconds so timers, players and paints advance; the
// single-shot timer quits the loop, and exec() then returns.
void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paints of the regions' controls: the frames the user sees.
class PaintCounter : public QObject
{
public:
    long long paints = 0;
    // Returning false lets each paint still reach its control: the filter only counts it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Sums the mailbox sequence of each region whose animator is an AnimatorImagePlayer; regions with
// any other animator add nothing. The benchmark uses only the difference between two calls, the
// frames made in between.
long long FramesMade(const std::vector<TRegionInfo*>& regions)
{
    long long made = 0;
    for (TRegionInfo* region : regions)
        if (auto* player = dynamic_cast<AnimatorImagePlayer*>(region->Animator()))
            made += qint64(player->Player().Mailbox().Sequence());
    return made;
}

// Members are destroyed in reverse order, so the form goes before the services it was built on.
struct Window
{
    // The services outlive the window.
    std::unique_ptr<ProgramServices> services;
    std::unique_ptr<TMainForm> form;
    // Raw pointers to the regions the form added.
    std::vector<TRegionInfo*> regions;
    PaintCounter counter;
};

// The install path is set first because the config, project and model file paths derive from it,
// and the model file is written before ProgramServices is made with its path. The single model
// allows each region kind added below.
std::unique_ptr<Window> MakeWindow(bool borders = true)
{
    InstallFolders::SetAppPath(Folder().path());
    QDir().mkpath(InstallFolders::ConfigPath());
    QDir().mkpath(InstallFolders::ProjectPath());
    TCardModelInfo model;
    model.Name = QStringLiteral("MA2");
    model.MaxWidth = 4096;
    model.MaxHeight = 1024;
    model.MaxPixels = 4096 * 1024;
    model.ColorMode = 1;
    model.CapacityKB = 1024;
    model.MaxPrograms = model.MaxRegions = 16;
    model.DynamicBackground = model.TextEnabled = model.PictureEnabled = true;
    model.FlashTextEnabled = model.ClockEnabled = model.WatchEnabled = true;
    model.MaxText = model.MaxPicture = model.MaxFlashText = model.MaxClock = 8;
    model.MaxWatch = model.MaxTiming = model.MaxTempreture = 8;
    const QString models = InstallFolders::ConfigPath() + QStringLiteral("CardModels.dll");
    QFile file(models);
    file.open(QIODevice::WriteOnly);
    file.write(CardModelFile::Encode({model}, 0x21));
    file.close();

    auto window = std::make_unique<Window>();
    window->services = std::make_unique<ProgramServices>(2052, models);
    TMainFormOptions options;
    // Both hooks return true without doing anything.
    options.LoadConfigs = [](TSystemConfigHandler&) { return true; };
    options.CheckOfficeImport = [](QString&) { return true; };
    window->form = std::make_unique<TMainForm>(*window->services, options);
    window->form->resize(1400, 700);
    window->form->show();
    // Lets the shown window handle its first events before the zoom and the regions.
    RunEvents(50);
    window->form->ToolButtonZoomOutClick();
    // A text strip across the screen, a picture, a clock and a flash text, side by side.
    const QRect places[] = {QRect(0, 0, 512, 128), QRect(512, 0, 128, 128),
                            QRect(640, 0, 128, 128), QRect(768, 0, 256, 128)};
    const int types[] = {rtText, rtPicture, rtClock, rtFlashText};
    for (int i = 0; i < 4; ++i) {
        TRegionInfo* region = window->form->AddRegion(types[i], true);
        TRegionBaseInfo& base = *region->BaseInfo();
        base.SetWidth(places[i].width());
        base.SetHeight(places[i].height());
        base.SetX(places[i].x());
        base.SetY(places[i].y());
        // The benchmark argument decides whether the flash borders are drawn.
        region->GetFlashBorder()->SetEnabled(borders);
        // Content to play: a line of text moving in, and a library picture.
        if (auto* text = dynamic_cast<TTextRegionInfo*>(region))
            text->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                        "\\f0\\cf1\\fs32 Dorvessa LED Studio preview\\par}"));
        if (auto* picture = dynamic_cast<TPictureRegionInfo*>(region))
            picture->AddRtfRegion(rtfSystem, QStringLiteral("faces_9_0"), false, true);
        if (auto* flash = dynamic_cast<TFlashTextRegionInfo*>(region))
            flash->SetText(QStringLiteral("LED"));
        region->UpdateContent(nullptr);
        // Paints are counted only on controls of previews that are TRegionImagePreview.
        if (auto* preview = dynamic_cast<TRegionImagePreview*>(region->Preview()))
            preview->Control()->installEventFilter(&window->counter);
        window->regions.push_back(region);
    }
    window->form->SetModified(false);
    return window;
}

void BM_MainWindowPreview(benchmark::State& state)
{
    // The registered arguments are 1 (with flash borders) and 0 (without).
    const bool borders = state.range(0) != 0;
    std::unique_ptr<Window> window = MakeWindow(borders);
    TMainForm& form = *window->form;
    const int runMs = 2000;
    double made = 0, shown = 0, cpu = 0, wall = 0;
    for (auto _ : state) {
        // Each call toggles the preview: this one starts it, and the one after the measured run
        // stops it.
        form.ActionPreviewExecute();
        RunEvents(200); // the effects get going
        // The baselines are taken after the warm-up, so only the timed run counts.
        const long long made0 = FramesMade(window->regions);
        const long long shown0 = window->counter.paints;
        const double cpu0 = ThreadCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        RunEvents(runMs);
        // Wall, CPU, made and shown add up over all iterations, and each rate divides its total by
        // the total wall time, e.g. 240 frames over two 2 s runs gives 60 made/s.
        wall += double(clock.elapsed()) / 1000.0;
        cpu += ThreadCpuSeconds() - cpu0;
        made += double(FramesMade(window->regions) - made0);
        shown += double(window->counter.paints - shown0);
        form.ActionPreviewExecute();
        // Lets the stopped preview settle before the next start or the teardown.
        RunEvents(100);
    }
    state.counters["made/s"] = wall > 0 ? made / wall : 0;
    state.counters["shown/s"] = wall > 0 ? shown / wall : 0;
    state.counters["ui_cpu_%"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.SetLabel(borders ? "1024x128 zoom 2, four regions with flash borders"
                           : "1024x128 zoom 2, four regions without borders");
    window.reset();
}
// Two runs, with borders and then without, each of two iterations, about 4 s of measured preview
// each.
BENCHMARK(BM_MainWindowPreview)->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PreviewStop(benchmark::State& state)
{
    std::unique_ptr<Window> window = MakeWindow();
    TMainForm& form = *window->form;
    double slowest = 0;
    double total = 0;
    long long stops = 0;
    for (auto _ : state) {
        // Each round lets the preview run 30 ms and then times only the stopping call. With one
        // iteration, `stops` reaches 20, and the maximum and the mean are taken over those 20.
        for (int round = 0; round < 20; ++round) {
            form.ActionPreviewExecute();
            RunEvents(30);
            QElapsedTimer clock;
            clock.start();
            form.ActionPreviewExecute();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            slowest = std::max(slowest, ms);
            total += ms;
            ++stops;
        }
    }
    state.counters["stop_max_ms"] = slowest;
    state.counters["stop_mean_ms"] = stops ? total / double(stops) : 0;
    window.reset();
}
BENCHMARK(BM_PreviewStop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::TunedForFrames,
                                              [] { RegisterProgramKinds(); });
}
