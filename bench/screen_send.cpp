// The whole send of a 1024 x 128 full-colour, 256-level screen (4 programs of 4 regions: text,
// picture, clock, flash text) through the send dialog to the simulated card over UDP on
// loopback: the card query, the screen configuration, the content build on the send thread and
// the content download, with the dialog's modal loop running on the UI thread as the program
// runs it.
//
// Counters: total_ms (from the dialog starting the send to the send's end), link_raw_ms (every
// request frame of the same send sent again to the same simulated card by a plain blocking
// client, each waiting for its reply), ratio = total / link_raw; download_ratio takes the
// download alone (from the first switch-off to the end) over the same card's round trips of its
// own frames (aim: 1.5); build_ms (the content build on the send thread, from its status to the
// next); frames; sent_MB; start_ms, the part of the UI thread's time spent starting the send
// (the screen's snapshot; aim: below 10 ms); ui_gap_ms, the longest gap between two ticks of a
// 1 ms timer on the UI thread during the send (aim: below 50 ms); progress_per_s, the progress
// updates the dialog showed per second of the download (aim: about 30 at most; a download of a
// tenth of a second also gets its first and last) and progress_updates per send; snapshot_ms,
// the snapshot alone (ScreenSendJob::Prepare).
#include "bench/support/BenchMain.h"
#include "bench/support/HallScreen.h"
#include "bench/support/LoopbackTrips.h"
#include "comm/transports/RegisterTransports.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/settings/TCommunicationParameter.h"
#include "model/project/TLedFactory.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "send/ScreenSendJob.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "ui/RegisterProgramKinds.h"
#include "ui/dialogs/send/TDlgSend.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

TSystemConfigHandler& Handler()
{
    static TSystemConfigHandler handler;
    return handler;
}

// An installation with the built-in scan set, so the screen configuration can be built.
void MakeInstallation()
{
    InstallFolders::SetAppPath(Folder().path());
    QDir().mkpath(InstallFolders::ConfigPath());
    QDir().mkpath(InstallFolders::PelvarPath());
    QFile file(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"));
    file.open(QIODevice::WriteOnly);
    file.write("<ConfigsInfo><ScanSetInfos>"
               "<ScanSetInfo><Name>ScanSetName1</Name><ScanType>4</ScanType>"
               "<RowCount>16</RowCount><WindingDigit>8</WindingDigit>"
               "<BitControl>32768</BitControl><DecodedMode>0</DecodedMode>"
               "<ColorCount>3</ColorCount><DefaultTemplate>true</DefaultTemplate>"
               "</ScanSetInfo></ScanSetInfos></ConfigsInfo>");
    file.close();
    Handler().LoadScanSets();
}

std::unique_ptr<TLedFactory> MakeScreen(quint16 port)
{
    auto screen = std::make_unique<TLedFactory>();
    TMonitorInfo& settings = screen->Settings();
    settings.SetScanSetIndex(0, Handler().ScanSets());
    TCommunicationParameter& link = settings.CommunicationParameter();
    link.SetProtocolType(TCommunicationParameter::kNetWork);
    link.NetWork().SetIp(QStringLiteral("127.0.0.1"));
    link.NetWork().SetPort(port);
    link.SetFrameLength(1024);
    link.SetDelay(2);
    bench::FillHallScreen(*screen, Folder().path());
    screen->SetOnModified([](const void*) {});
    return screen;
}

// Counts the queued calls the dialog receives while `counting` answers true: during the
// download these are its progress updates (and the last status).
class QueuedCallCounter : public QObject
{
public:
    explicit QueuedCallCounter(std::function<bool()> counting) : mCounting(std::move(counting)) {}
    int Count() const { return mCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && mCounting())
            ++mCount;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> mCounting;
    int mCount = 0;
};

void BM_ScreenSendUdp(benchmark::State& state)
{
    simcard::SimulatedUdpCard card;
    if (!card.Start()) {
        state.SkipWithError("simulated card did not start");
        return;
    }
    card.Card().SetCardInfoText("PMA2,V3,D104857600,S123456789012345,c3,g8,");
    const std::unique_ptr<TLedFactory> screen = MakeScreen(card.Port());

    double startSeconds = 0;
    double totalSeconds = 0, downloadSeconds = 0, buildSeconds = 0, rawSeconds = 0,
           rawDownloadSeconds = 0, longestGapMs = 0, bytes = 0, frames = 0, updates = 0;
    double snapshotSeconds = 0;
    for (auto _ : state) {
        card.Card().ClearRecords();
        {
            // The snapshot alone, as the dialog takes it on the UI thread.
            QElapsedTimer snapshot;
            snapshot.start();
            const ScreenSendJob::Input input = ScreenSendJob::Prepare(*screen);
            snapshotSeconds += snapshot.nsecsElapsed() / 1e9;
        }
        TDlgSend dialog(screen.get());
        dialog.SetAutoStart(false);
        dialog.SetCloseDelayMs(0);
        QElapsedTimer clock;
        qint64 buildAt = -1, builtAt = -1, downloadAt = -1, endAt = -1;
        QObject::connect(&dialog, &TDlgSend::SendFinished,
                         [&](bool) { endAt = clock.nsecsElapsed(); });
        // The status texts mark the steps: the build starts, the files go out, the download
        // starts.
        QObject::connect(&dialog, &TDlgSend::StatusShown, [&](const QString& status) {
            const qint64 now = clock.nsecsElapsed();
            if (status == QStringLiteral("正在生成内容数据..."))
                buildAt = now;
            if (status == QStringLiteral("正在发送屏参文件..."))
                builtAt = now;
            if (status == QStringLiteral("内容数据准备完毕，开始发送..."))
                downloadAt = now;
        });
        // The UI thread's pulse: the longest gap between two ticks.
        QElapsedTimer pulse;
        qint64 lastTick = 0, longest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = pulse.nsecsElapsed();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
        });
        QueuedCallCounter progressUpdates([&] { return downloadAt >= 0 && endAt < 0; });
        dialog.installEventFilter(&progressUpdates);
        dialog.show();
        QEventLoop loop;
        QObject::connect(&dialog, &TDlgSend::SendFinished, &loop, &QEventLoop::quit);
        pulse.start();
        tick.start();
        clock.start();
        dialog.StartSend();
        startSeconds += clock.nsecsElapsed() / 1e9;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        tick.stop();
        if (endAt < 0 || dialog.Failed()) {
            state.SkipWithError((QStringLiteral("the send failed: ") +
                                 dialog.MemoLines().join(QStringLiteral(" / ")))
                                    .toStdString()
                                    .c_str());
            return;
        }
        totalSeconds += endAt / 1e9;
        if (downloadAt >= 0)
            downloadSeconds += (endAt - downloadAt) / 1e9;
        if (buildAt >= 0 && builtAt >= buildAt)
            buildSeconds += (builtAt - buildAt) / 1e9;
        longestGapMs = std::max(longestGapMs, longest / 1e6);
        updates += progressUpdates.Count();

        // The same frames over the raw loopback, and the download's own frames.
        QList<QByteArray> all, download;
        bool inDownload = false;
        for (const simcard::ReceivedRequest& request : card.Card().Requests()) {
            all << request.frame.raw;
            if (request.frame.code == 50)
                inDownload = true;
            if (inDownload)
                download << request.frame.raw;
            bytes += double(request.frame.raw.size());
        }
        frames = double(all.size());
        // The same frames to the same card from a plain client, in the order the card took
        // them: what the link and the card cost without the program.
        rawSeconds += bench::CardTripSeconds(card.Port(), all);
        rawDownloadSeconds += bench::CardTripSeconds(card.Port(), download);
    }
    const double n = double(state.iterations());
    state.counters["total_ms"] = totalSeconds / n * 1e3;
    state.counters["link_raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = totalSeconds / rawSeconds;
    state.counters["download_ms"] = downloadSeconds / n * 1e3;
    state.counters["download_ratio"] =
        rawDownloadSeconds > 0 ? downloadSeconds / rawDownloadSeconds : 0;
    state.counters["build_ms"] = buildSeconds / n * 1e3;
    state.counters["frames"] = frames;
    state.counters["start_ms"] = startSeconds / n * 1e3;
    state.counters["snapshot_ms"] = snapshotSeconds / n * 1e3;
    state.counters["sent_MB"] = bytes / n / 1e6;
    state.counters["ui_gap_ms"] = longestGapMs;
    state.counters["progress_per_s"] = downloadSeconds > 0 ? updates / downloadSeconds : 0;
    state.counters["progress_updates"] = updates / n;
}
BENCHMARK(BM_ScreenSendUdp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv, bench::Allocator::TunedForFrames, [] {
        MakeInstallation();
        RegisterProgramKinds();
        RegisterDynamicEffects();
    });
}
