// Writing the pixel words of card files through the byte buffers, against copying the same
// number of bytes. A full-colour 1024 x 128 screen at 256 grey levels holds 3 colours x 8 bit
// planes of 1024 x 128 bits per frame, i.e. 196,608 16-bit words; a set of 8 frames is about
// 3 MB, the scale of a whole screen's region files.
#include "core/buffers/BufferFactory.h"
#include "core/cardfiles/BinaryFileBase.h"
#include "core/cardfiles/BinaryFilesManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 128;
constexpr int kColours = 3;
constexpr int kBitPlanes = 8;
constexpr int kFrames = 8;
constexpr qint64 kWordsPerFrame = qint64(kWidth) * kHeight * kColours * kBitPlanes / 16;

std::vector<std::vector<quint16>> MakeFrames()
{
    std::vector<std::vector<quint16>> frames(kFrames, std::vector<quint16>(kWordsPerFrame));
    quint16 value = 0x1234;
    for (auto& frame : frames)
        for (quint16& word : frame)
            word = value = static_cast<quint16>(value * 31 + 7);
    return frames;
}

constexpr qint64 TotalBytes()
{
    return kWordsPerFrame * 2 * kFrames;
}

void WriteFrames(benchmark::State& state, bool bigEndianWords)
{
    const auto frames = MakeFrames();
    auto buffer = BufferFactory::Allocate(TotalBytes());
    buffer->SetBigEndian(false);
    buffer->SetBigEndianWords(bigEndianWords);
    for (auto _ : state) {
        buffer->Clear();
        BinaryFileBase::WriteWordLists(*buffer, &frames);
        benchmark::DoNotOptimize(buffer->GetArray()->data());
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

void BM_WriteWordsLittleEndian(benchmark::State& state)
{
    WriteFrames(state, false);
}
BENCHMARK(BM_WriteWordsLittleEndian)->Unit(benchmark::kMicrosecond);

void BM_WriteWordsBigEndian(benchmark::State& state)
{
    WriteFrames(state, true);
}
BENCHMARK(BM_WriteWordsBigEndian)->Unit(benchmark::kMicrosecond);

// The same words one PutInt16 call at a time, as a writer without the bulk form would.
void BM_PutInt16PerWord(benchmark::State& state)
{
    const auto frames = MakeFrames();
    auto buffer = BufferFactory::Allocate(TotalBytes());
    buffer->SetBigEndian(false);
    for (auto _ : state) {
        buffer->Clear();
        for (const auto& frame : frames)
            for (quint16 word : frame)
                buffer->PutInt16(word);
        benchmark::DoNotOptimize(buffer->GetArray()->data());
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_PutInt16PerWord)->Unit(benchmark::kMicrosecond);

// The floor: copying the same number of bytes.
void BM_CopySameBytes(benchmark::State& state)
{
    const auto frames = MakeFrames();
    std::vector<quint8> target(static_cast<std::size_t>(TotalBytes()));
    for (auto _ : state) {
        quint8* to = target.data();
        for (const auto& frame : frames) {
            std::memcpy(to, frame.data(), frame.size() * 2);
            to += frame.size() * 2;
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
