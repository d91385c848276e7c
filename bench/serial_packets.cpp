// A 100 KB file sent in packets of frame length 512, one exchange per packet, over a paced
// serial line (a pseudo-terminal pair with the simulated card on its far end), against the
// line-rate limit: the request and reply bytes at 10 bits each over the baud rate.
// The packets run as the program sends a file: one transport per packet, under a LinkHold that
// keeps the line open between them, so the line is opened once per file.
// Counters: ratio = measured time / line-rate limit; line_ratio = its inverse; overhead_ms =
// what the transport adds per exchange (the hand-over of the line, the reply count, the log)
// beyond the line time.
#include "bench/support/BenchMain.h"
#include "comm/frames/FileProtocol.h"
#include "comm/transports/LinkHold.h"
#include "comm/transports/SerialPortProcessor.h"
#include "core/settings/TSerialPortParameterInfo.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFileBytes = 100 * 1024;
constexpr int kFrameLength = 512;
constexpr int kPacketData = kFrameLength - 44;

QList<QByteArray> FilePackets()
{
    QByteArray file(kFileBytes, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i * 31);
    QList<QByteArray> frames;
    for (int offset = 0; offset < file.size(); offset += kPacketData) {
        FileProtocol packet(4, quint32(offset), file.mid(offset, kPacketData),
                            QStringLiteral("B0.ACF"));
        frames << packet.BuildBytes();
    }
    return frames;
}

void BM_SerialFilePackets(benchmark::State& state)
{
    const int baudRate = int(state.range(0));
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
    TSerialPortParameterInfo link;
    link.SetPortName(pair.PortA());
    link.SetBaudRate(baudRate);
    const QList<QByteArray> frames = FilePackets();

    double lineSeconds = 0;
    double measuredSeconds = 0;
    int failures = 0;
    for (auto _ : state) {
        card.Card().ClearRecords();
        qint64 lineBytes = 0;
        QElapsedTimer clock;
        clock.start();
        const LinkHold hold;
        for (const QByteArray& frame : frames) {
            // One transport per frame, as the protocol manager runs every exchange.
            SerialPortProcessor processor(&link, 2000);
            if (!processor.Open()) {
                ++failures;
                continue;
            }
            const auto result = processor.ExecuteBytes(frame);
            if (!result->IsSuccess())
                ++failures;
            lineBytes += frame.size() + 25; // the status reply "0" is a 25-byte frame
        }
        measuredSeconds += clock.nsecsElapsed() / 1e9;
        lineSeconds += lineBytes * 10.0 / baudRate;
    }
    state.counters["ratio"] = measuredSeconds / lineSeconds;
    state.counters["line_ratio"] = lineSeconds / measuredSeconds;
    state.counters["overhead_ms"] = benchmark::Counter(
        (measuredSeconds - lineSeconds) * 1000.0 / double(frames.size() * state.iterations()));
    state.counters["line_s"] = lineSeconds / double(state.iterations());
    state.counters["failures"] = failures;
}

BENCHMARK(BM_SerialFilePackets)
    ->Arg(57600)
    ->Arg(115200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The serial component delivers received bytes through this thread's events.
    return bench::RunBenchmarks<QCoreApplication>(argc, argv,
                                                  bench::Allocator::AsThePlatformSetsIt);
}
