// A 1 MB content download through the protocol manager against the simulated card: screen off,
// CLEAR_CONTENT, every file packet, SAVE_CONTENT, screen on, a fresh transport per frame: over
// UDP each with a socket of its own, over the serial line on the one line the run keeps open,
// each frame leaving as soon as the reply before it has come, and one reply wait of listening
// at the end (the closing listen) before the run reports its success.
//
// Over UDP on loopback the counters give the software's time per exchange beyond the card's
// own work, beside a raw loopback ping-pong of the same datagram sizes between two plain
// sockets in the same run: ratio = (download time per exchange - card time per exchange) /
// raw round trip; bare_transport_us is the same frames through transports of one run without
// the manager, so the manager's own share shows; ratio_card_side counts the card's whole side
// (its Qt socket thread included, as a plain blocking client meets it) as the card's own; and
// card_floor_ratio is the time per exchange over a plain client's round trip of the same frames
// to the same card (aim: 1.5), so it counts only what the program adds. Over the paced serial
// legs at 115,200 and 57,600 baud: line_ratio = the line-rate time of every request and reply
// byte / the time of the run less its closing listen (aims: 0.95 at 115,200, 0.97 at 57,600);
// run_line_ratio the same over the whole run, closing listen included (aim for 1 MB: 0.93);
// closing_listen_ms the closing listen itself.
#include "bench/support/BenchMain.h"
#include "bench/support/LoopbackTrips.h"
#include "comm/protocol/ProtocolManager.h"
#include "comm/transports/LinkHold.h"
#include "comm/transports/RegisterTransports.h"
#include "comm/transports/UdpProcessor.h"
#include "core/buffers/IBuffer.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TMonitorInfo.h"
#include "core/settings/TNetWorkParameterInfo.h"
#include "tests/support/card/SimCardFrame.h"
#include "tests/support/card/SimulatedCard.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kContentBytes = 1024 * 1024;
constexpr int kFrameLength = 512;
// The card's status reply "0" is a 25-byte frame.
constexpr int kReplyBytes = 25;

struct Content
{
    QStringList names;
    QList<QByteArray> files;
    QList<int> sizes;
};

// The bytes in the files a screen sends: a catalogue, a program and two regions.
Content MakeContent(int totalBytes = kContentBytes)
{
    Content c;
    const int parts[] = {4 * 1024, 20 * 1024, totalBytes * 2 / 5};
    int left = totalBytes;
    for (int i = 0; i < 4; ++i) {
        const int size = i == 3 ? left : qMin(left, parts[i]);
        left -= size;
        QByteArray bytes(size, '\0');
        for (int k = 0; k < size; ++k)
            bytes[k] = char(k * 31 + i);
        c.names << QStringLiteral("R%1.ACF").arg(i);
        c.files << bytes;
        c.sizes << size;
    }
    return c;
}

// Every request frame of the download, in order, for the card's own cost and the line time.
QList<QByteArray> RequestFrames(const Content& content)
{
    QList<QByteArray> frames{simcard::WriteFrame("0001", "0000", 50, "S0"),
                             simcard::WriteFrame("0001", "0000", 20, "CLEAR_CONTENT")};
    ProtocolManager packer;
    for (qsizetype i = 0; i < content.files.size(); ++i)
        for (const auto& frame : packer.MakeFilePackets(content.files[i], content.names[i], false,
                                                        content.sizes[i], kFrameLength, 4))
            frames << frame->BytesAt(0, frame->Position());
    frames << simcard::WriteFrame("0001", "0000", 21, "SAVE_CONTENT")
           << simcard::WriteFrame("0001", "0000", 50, "S1");
    return frames;
}

// The card's own work per request (checks, file reassembly, reply), without any link.
double CardSecondsPerRequest(const QList<QByteArray>& frames)
{
    simcard::SimulatedCard card;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < 3; ++round) {
        card.ClearRecords();
        for (const QByteArray& frame : frames)
            benchmark::DoNotOptimize(card.Receive(frame));
    }
    return clock.nsecsElapsed() / 1e9 / double(3 * frames.size());
}

// Raw loopback round trips of the same datagram sizes between two plain sockets: a request of
// each frame's size out, a 25-byte reply back; the best of three rounds, per trip.
double RawSecondsPerRoundTrip(const QList<QByteArray>& frames)
{
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const double seconds = bench::PlainPeerSeconds(frames, kReplyBytes);
        best = round == 0 ? seconds : qMin(best, seconds);
    }
    return best / double(qMax<qsizetype>(1, frames.size()));
}

// The simulated card's whole side of an exchange (its socket, thread and checks), measured
// with a plain blocking client: the round trip of each frame to the card and its reply. The
// frames are the download's own, in order, so the card takes them as it takes the program's.
double CardRoundTripSeconds(simcard::SimulatedUdpCard& card, const QList<QByteArray>& frames)
{
    card.Card().ClearRecords();
    int replies = 0;
    const double seconds = bench::CardTripSeconds(card.Port(), frames, &replies);
    return seconds / double(qMax(1, replies));
}

// The same frames through bare transports (a fresh one and its socket per frame, no manager),
// for the manager's share of the time.
double BareSecondsPerExchange(simcard::SimulatedUdpCard& card, const QList<QByteArray>& frames)
{
    TNetWorkParameterInfo link(QStringLiteral("127.0.0.1"), card.Port());
    card.Card().ClearRecords();
    const LinkHold run;
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray& frame : frames) {
        UdpProcessor processor(&link, 2000);
        if (processor.Open())
            benchmark::DoNotOptimize(processor.ExecuteBytes(frame));
    }
    return clock.nsecsElapsed() / 1e9 / double(frames.size());
}

// Downloads the content to the card once per iteration; the seconds the downloads took in all.
// False (and the run marked failed) when a download fails.
// With `between`, that is run after every download, outside the time (a floor measured under
// the same load).
bool TimeDownloads(benchmark::State& state, simcard::SimulatedCard& card, TMonitorInfo& screen,
                   const Content& content, double& seconds,
                   const std::function<void()>& between = {}, double* listenSeconds = nullptr)
{
    for (auto _ : state) {
        card.ClearRecords();
        ProtocolManager manager;
        QElapsedTimer clock;
        clock.start();
        const auto result =
            manager.SendContentFiles(screen, 4, content.sizes, content.files, content.names);
        seconds += clock.nsecsElapsed() / 1e9;
        if (listenSeconds)
            *listenSeconds += manager.ClosingListenMs() / 1e3;
        if (!result->IsSuccess()) {
            state.SkipWithError("download failed");
            return false;
        }
        if (between) {
            state.PauseTiming();
            between();
            state.ResumeTiming();
        }
    }
    return true;
}

void BM_ContentDownloadUdp(benchmark::State& state)
{
    RegisterTransports();
    simcard::SimulatedUdpCard card;
    if (!card.Start()) {
        state.SkipWithError("simulated card did not start");
        return;
    }
    TMonitorInfo screen;
    TCommunicationParameter& link = screen.CommunicationParameter();
    link.SetProtocolType(TCommunicationParameter::kNetWork);
    link.NetWork().SetIp(QStringLiteral("127.0.0.1"));
    link.NetWork().SetPort(card.Port());
    link.SetFrameLength(kFrameLength);
    link.SetDelay(2);
    const Content content = MakeContent();
    const QList<QByteArray> frames = RequestFrames(content);

    double seconds = 0;
    // The card's round trips of the same frames from a plain client, after each download.
    double cardTrips = 0;
    if (!TimeDownloads(state, card.Card(), screen, content, seconds,
                       [&] { cardTrips += CardRoundTripSeconds(card, frames); }))
        return;
    const double perExchange = seconds / double(state.iterations() * frames.size());
    const double cardOwn = CardSecondsPerRequest(frames);
    const double raw = RawSecondsPerRoundTrip(frames);
    const double bare = BareSecondsPerExchange(card, frames);
    const double cardRoundTrip = cardTrips / double(state.iterations());
    state.counters["exchanges"] = double(frames.size());
    state.counters["bare_transport_us"] = bare * 1e6;
    state.counters["us_per_exchange"] = perExchange * 1e6;
    state.counters["card_us"] = cardOwn * 1e6;
    state.counters["raw_rtt_us"] = raw * 1e6;
    state.counters["card_rtt_us"] = cardRoundTrip * 1e6;
    state.counters["ratio"] = (perExchange - cardOwn) / raw;
    // Our side's time beyond what a plain client needs with the same card, over the raw trip.
    state.counters["ratio_card_side"] = (perExchange - cardRoundTrip + raw) / raw;
    // The download over the raw trips of its own frames to the same card (aim: 1.5).
    state.counters["card_floor_ratio"] = perExchange / cardRoundTrip;
}
BENCHMARK(BM_ContentDownloadUdp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ContentDownloadSerial(benchmark::State& state)
{
    const int baudRate = int(state.range(1));
    RegisterTransports();
    PtyPair pair;
    if (!pair.IsValid()) {
        state.SkipWithError("socat did not make a pseudo-terminal pair");
        return;
    }
    simcard::SimulatedSerialCard card;
    card.SetLineRate(baudRate);
    if (!card.Start(pair.PortB())) {
        state.SkipWithError("the card's end did not open");
        return;
    }
    TMonitorInfo screen;
    TCommunicationParameter& link = screen.CommunicationParameter();
    link.SetProtocolType(TCommunicationParameter::kSerialPort);
    link.SerialPort().SetPortName(pair.PortA());
    link.SerialPort().SetBaudRate(baudRate);
    link.SetFrameLength(kFrameLength);
    link.SetDelay(2);
    const Content content = MakeContent(int(state.range(0)) * 1024);
    const QList<QByteArray> frames = RequestFrames(content);
    qint64 lineBytes = 0;
    for (const QByteArray& frame : frames)
        lineBytes += frame.size() + kReplyBytes;

    double seconds = 0;
    double listenSeconds = 0;
    if (!TimeDownloads(state, card.Card(), screen, content, seconds, {}, &listenSeconds))
        return;
    const double lineSeconds = double(lineBytes) * 10.0 / baudRate * double(state.iterations());
    const double frameSeconds = seconds - listenSeconds;
    state.counters["line_s"] = lineSeconds / double(state.iterations());
    state.counters["line_ratio"] = lineSeconds / frameSeconds;
    state.counters["run_line_ratio"] = lineSeconds / seconds;
    state.counters["closing_listen_ms"] = listenSeconds * 1000.0 / double(state.iterations());
    state.counters["overhead_ms"] =
        (frameSeconds - lineSeconds) * 1000.0 / double(frames.size() * state.iterations());
}
// 1 MB, and 100 KB to set beside the bare transport's serial benchmark of that size, at
// 115,200 baud and at the serial settings' default of 57,600.
BENCHMARK(BM_ContentDownloadSerial)
    ->ArgNames({"KB", "baud"})
    ->Args({1024, 115200})
    ->Args({100, 115200})
    ->Args({1024, 57600})
    ->Args({100, 57600})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The card's threads, the socket thread and the serial component run Qt event loops.
    return bench::RunBenchmarks<QCoreApplication>(argc, argv,
                                                  bench::Allocator::AsThePlatformSetsIt);
}
