// The program's start as the user meets it: the main window made, shown and painted once, on a
// first start (no project yet: the default screen is made and saved) and with a last project of
// 20 screens x 10 programs x 10 regions of every common kind, which the first show opens. Each
// start runs in a child process of its own on a fresh copy of the shipped installation, so its
// time and its peak memory are its own. Counters: the medians of both starts' time to the first
// paint (`first_ms`, `project_ms`) and peak resident memory (`first_peak_MB`,
// `project_peak_MB`), and their ratios (`shown_ratio`, aim 1.5; `peak_ratio`, aim 2).
#include "bench/support/BenchMain.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/database/Tdm.h"
#include "core/helpers/AllocatorTuning.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/TempFolder.h"
#include "ui/RegisterProgramKinds.h"
#include "ui/mainwindow/TMainForm.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kScreens = 20;
constexpr int kPrograms = 10;
constexpr int kRegions = 10;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 128;
constexpr int kChildTimeoutMs = 120000;
const char* const kChildFlag = "--start-child";

// The peak resident memory of this process, in kB.
long PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Counts the main window's paints.
class PaintSeen : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The child: the program's own start (as app/main.cpp makes it, without the single-copy
// guard and the splash) up to the main window's first paint. Prints the milliseconds and the
// peak resident kB.
int StartChild(int argc, char** argv, const QString& base)
{
    QElapsedTimer clock;
    clock.start();
    TuneAllocatorForFrames();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterProgramKinds();
    InstallFolders::SetAppPath(base);
    FakeMessageBoxService boxes; // a message box would wait for a person

    ProgramServices services(2052);
    TMainFormOptions options;
    // Whether LibreOffice is installed is not what is measured.
    options.CheckOfficeImport = [](QString&) { return true; };
    TMainForm form(services, options);
    if (!form.Created())
        return 2;
    PaintSeen seen;
    form.installEventFilter(&seen);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    QElapsedTimer waited;
    waited.start();
    while (!seen.painted && waited.elapsed() < kChildTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!seen.painted || !boxes.Shown().isEmpty())
        return 3;
    std::printf("%.3f %ld %d\n", ms, PeakResidentKb(), form.Screens().Count());
    std::fflush(stdout);
    // Tearing down thousands of controls is not part of the start.
    _exit(0);
}

void Place(TRegionInfo& region, int slot)
{
    const int width = kScreenWidth / kRegions;
    TRegionBaseInfo& base = *region.BaseInfo();
    base.SetName(QStringLiteral("R%1").arg(slot));
    base.SetX(slot * width);
    base.SetY(0);
    base.SetWidth(width);
    base.SetHeight(kScreenHeight);
}

// The project the second start opens, saved once into `file`: in every program a text, a
// clock, a flash text, a timing, a library picture, a watch and four texts and clocks more.
void MakeProject(const QString& file)
{
    const int kinds[kRegions] = {rtText,  rtClock, rtFlashText, rtTiming, rtPicture,
                                 rtWatch, rtText,  rtClock,     rtText,   rtClock};
    TLedFactoryList screens;
    for (int s = 0; s < kScreens; ++s) {
        auto screen = std::make_unique<TLedFactory>();
        screen->Settings().SetName(QStringLiteral("Screen %1").arg(s + 1));
        screen->Settings().SetWidth(kScreenWidth);
        screen->Settings().SetHeight(kScreenHeight);
        for (int p = 0; p < kPrograms; ++p) {
            auto program = std::make_unique<TProgramInfo>(nullptr, kScreenHeight, kScreenWidth);
            program->SetName(QStringLiteral("Program %1").arg(p + 1));
            program->SetSize(kScreenWidth, kScreenHeight);
            TProgramInfo& added = *program;
            screen->Programs().Add(std::move(program));
            for (int r = 0; r < kRegions; ++r) {
                std::unique_ptr<TRegionInfo> made =
                    RegionFactory::Create(kinds[r], nullptr, kScreenHeight, kScreenWidth);
                TRegionInfo* region = made.get();
                added.Regions().Add(std::move(made));
                Place(*region, r);
                if (auto* text = dynamic_cast<TTextRegionInfo*>(region))
                    text->SetRtf(
                        QStringLiteral(
                            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0"
                            "\\blue0;}\\f0\\cf1\\fs32 Screen %1, program %2: welcome\\par}")
                            .arg(s + 1)
                            .arg(p + 1));
                if (auto* picture = dynamic_cast<TPictureRegionInfo*>(region))
                    picture->AddRtfRegion(rtfSystem, QStringLiteral("faces_9_0"), false, true);
                if (auto* flash = dynamic_cast<TFlashTextRegionInfo*>(region))
                    flash->SetText(QStringLiteral("LED"));
            }
        }
        screens.Add(std::move(screen));
    }
    GetProjectHandler().SaveProject(screens, file);
    dm.SetDatabaseFile(QString());
}

// A fresh copy of the shipped installation; with a project, it is the last one opened.
void MakeInstallation(const QString& base, const QString& project)
{
    const QString data = QStringLiteral(DORVESSA_DATA_DIR);
    QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = base + QLatin1Char('/') + QDir(data).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    InstallFolders::SetAppPath(base);
    QDir().mkpath(InstallFolders::ProjectPath());
    if (!project.isEmpty()) {
        const QString opened = InstallFolders::ProjectPath() + QStringLiteral("Hall.pvz");
        QFile::copy(project, opened);
        TSystemConfigHandler config;
        config.SaveLastProjectFileName(opened);
    }
    InstallFolders::SetAppPath(QString());
}

struct Start
{
    double ms = 0;
    double peakMb = 0;
    int screens = 0;
};

// One start in a child process on a fresh installation.
bool RunStart(const QString& project, Start& start)
{
    TempFolder base;
    MakeInstallation(base.Path(), project);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag), base.Path()});
    if (!child.waitForFinished(kChildTimeoutMs) || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return false;
    start.ms = fields[0].toDouble();
    start.peakMb = fields[1].toDouble() / 1024.0;
    start.screens = fields[2].toInt();
    return true;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_MainWindowOpen(benchmark::State& state)
{
    TempFolder folder;
    const QString project = folder.File(QStringLiteral("template.pvz"));
    MakeProject(project);
    std::vector<double> firstMs, projectMs, firstPeak, projectPeak;
    for (auto _ : state) {
        // The two starts in turn, so both see the same load.
        Start first, opened;
        if (!RunStart(QString(), first) || !RunStart(project, opened) ||
            opened.screens != kScreens) {
            state.SkipWithError("a start failed");
            return;
        }
        state.SetIterationTime(opened.ms / 1000.0);
        firstMs.push_back(first.ms);
        projectMs.push_back(opened.ms);
        firstPeak.push_back(first.peakMb);
        projectPeak.push_back(opened.peakMb);
    }
    const double first = Median(firstMs);
    const double opened = Median(projectMs);
    state.counters["first_ms"] = first;
    state.counters["project_ms"] = opened;
    state.counters["shown_ratio"] = first > 0 ? opened / first : 0;
    state.counters["first_peak_MB"] = Median(firstPeak);
    state.counters["project_peak_MB"] = Median(projectPeak);
    state.counters["peak_ratio"] =
        Median(firstPeak) > 0 ? Median(projectPeak) / Median(firstPeak) : 0;
    state.SetLabel("20 screens x 10 programs x 10 regions against a first start");
}
BENCHMARK(BM_MainWindowOpen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kChildFlag) == 0) {
        int childArgc = 1;
        return StartChild(childArgc, argv, QString::fromLocal8Bit(argv[2]));
    }
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::AsThePlatformSetsIt,
                                              [] { RegisterProgramKinds(); });
}
