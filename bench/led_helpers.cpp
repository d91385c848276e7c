// Bit packing and gamma lookups as the matrices use them: packing a frame's bit list into
// bytes, compared in the same run with copying the same number of bytes; and a gamma-corrected
// frame through the cached table against the per-value call.
#include "core/helpers/DorvessaHelper.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstring>
#include <random>
#include <vector>

namespace {

TBitArray RandomBits(int count)
{
    std::mt19937 random(7);
    TBitArray bits;
    bits.Reserve(count);
    for (int i = 0; i < count; ++i)
        bits.Add(TBit(random() & 1u));
    return bits;
}

// One bit plane of a 1024 x 128 screen.
constexpr int kPlaneBits = 1024 * 128;

void BM_BitsToBytes(benchmark::State& state)
{
    const TBitArray bits = RandomBits(kPlaneBits);
    QByteArray bytes;
    for (auto _ : state) {
        DorvessaHelper::BitsToBytes(bits, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kPlaneBits);
}
BENCHMARK(BM_BitsToBytes);

// The floor: moving the bit list's bytes without packing them.
void BM_CopyBitBytes(benchmark::State& state)
{
    const TBitArray bits = RandomBits(kPlaneBits);
    std::vector<char> out(static_cast<std::size_t>(kPlaneBits));
    for (auto _ : state) {
        std::memcpy(out.data(), bits.Data(), std::size_t(kPlaneBits));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPlaneBits);
}
BENCHMARK(BM_CopyBitBytes);

std::vector<int> RandomComponents(int count)
{
    std::mt19937 random(11);
    std::vector<int> values(static_cast<std::size_t>(count));
    for (int& v : values)
        v = int(random() % 256u);
    return values;
}

constexpr int kFrameComponents = 1024 * 128 * 3;

void BM_GammaReviseCall(benchmark::State& state)
{
    const std::vector<int> values = RandomComponents(kFrameComponents);
    for (auto _ : state) {
        int sum = 0;
        for (int v : values)
            sum += DorvessaHelper::GammaRevise(v, 255, 2.2f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFrameComponents);
}
BENCHMARK(BM_GammaReviseCall);

void BM_GammaTable(benchmark::State& state)
{
    const std::vector<int> values = RandomComponents(kFrameComponents);
    for (auto _ : state) {
        const auto table = DorvessaHelper::GetGammaTable(255, 2.2f);
        int sum = 0;
        for (int v : values)
            sum += (*table)[std::size_t(v)];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFrameComponents);
}
BENCHMARK(BM_GammaTable);

} // namespace

BENCHMARK_MAIN();
