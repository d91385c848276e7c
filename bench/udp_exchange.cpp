// One exchange against the simulated card on loopback: a file packet frame of 512 bytes, a card
// that answers at once, and a fresh transport per frame as every send makes one, alone and within
// a run (LinkHold); either way each frame has a socket of its own, so a late reply to one frame
// never reaches the next, and the two show what a run adds. The floor is the same frame's round
// trip to the same card from a plain blocking client, so the difference is what the transport
// adds (transport, socket, reply parsing) beyond the link and the card.
#include "bench/support/BenchMain.h"
#include "bench/support/LoopbackTrips.h"
#include "comm/frames/FileProtocol.h"
#include "core/buffers/IBuffer.h"
#include "comm/transports/LinkHold.h"
#include "comm/transports/UdpProcessor.h"
#include "core/settings/TNetWorkParameterInfo.h"
#include "tests/support/card/SimulatedUdpCard.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QByteArray PacketFrame()
{
    FileProtocol packet(4, 0, QByteArray(512 - 44, '\x5A'), QStringLiteral("A.ACF"));
    return packet.BuildBytes();
}

// state.range(0): 1 within a run (LinkHold), 0 alone.
void BM_UdpExchange(benchmark::State& state)
{
    simcard::SimulatedUdpCard card;
    if (!card.Start()) {
        state.SkipWithError("simulated card did not start");
        return;
    }
    TNetWorkParameterInfo link(QStringLiteral("127.0.0.1"), card.Port());
    const QByteArray frame = PacketFrame();
    std::unique_ptr<LinkHold> run;
    if (state.range(0) != 0)
        run = std::make_unique<LinkHold>();
    std::int64_t exchanges = 0;
    for (auto _ : state) {
        UdpProcessor processor(&link, 2000);
        if (!processor.Open()) {
            state.SkipWithError("transport did not open");
            break;
        }
        const std::unique_ptr<TProtocolResult> result = processor.ExecuteBytes(frame);
        if (!result->IsSuccess()) {
            state.SkipWithError("exchange failed");
            break;
        }
        if (++exchanges % 4096 == 0)
            card.Card().ClearRecords(); // the card keeps every frame it received
    }
    state.SetItemsProcessed(exchanges);
    state.SetBytesProcessed(exchanges * frame.size());
}
BENCHMARK(BM_UdpExchange)
    ->ArgName("in_a_run")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The floor: the same frame to the same card and its reply, from a plain blocking client.
void BM_CardRoundTrip(benchmark::State& state)
{
    simcard::SimulatedUdpCard card;
    if (!card.Start()) {
        state.SkipWithError("simulated card did not start");
        return;
    }
    const QList<QByteArray> frames(256, PacketFrame());
    std::int64_t trips = 0;
    double seconds = 0;
    for (auto _ : state) {
        int replies = 0;
        seconds += bench::CardTripSeconds(card.Port(), frames, &replies);
        if (replies != frames.size()) {
            state.SkipWithError("the card did not answer every frame");
            break;
        }
        trips += frames.size();
        card.Card().ClearRecords();
    }
    state.SetItemsProcessed(trips);
    state.counters["us_per_trip"] = trips > 0 ? seconds * 1e6 / double(trips) : 0;
}
BENCHMARK(BM_CardRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Building the frame alone, for comparison: header, body copy and checksum.
void BM_BuildPacketFrame(benchmark::State& state)
{
    const QByteArray data(512 - 44, '\x5A');
    for (auto _ : state) {
        FileProtocol packet(4, 0, data, QStringLiteral("A.ACF"));
        benchmark::DoNotOptimize(packet.Build());
    }
}
BENCHMARK(BM_BuildPacketFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The card's thread and the transport's socket thread run Qt event loops.
    return bench::RunBenchmarks<QCoreApplication>(argc, argv,
                                                  bench::Allocator::AsThePlatformSetsIt);
}
