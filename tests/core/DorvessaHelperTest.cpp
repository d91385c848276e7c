/*
 * Checks the LED helpers: the colour palettes and their shared lists, rounding up to 16, packing
 * bits into bytes first bit highest, powers of two and their logarithms, and gamma correction.
 * Gamma results are compared with the formula max·(v/255)^γ truncated, worked in long double.
 * Cached gamma tables must never leak one gamma's values into another and must hold up when
 * several threads ask at once.
 */
#include "core/helpers/DorvessaHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

// Reduces a palette to its Color() values so whole lists compare with one equality.
QList<quint32> ColorsOf(const QList<TLedColor>& palette)
{
    QList<quint32> colors;
    for (const TLedColor& c : palette)
        colors.append(c.Color());
    return colors;
}

TBitArray Bits(std::initializer_list<int> bits)
{
    TBitArray array;
    for (int b : bits)
        array.Add(TBit(b));
    return array;
}

} // namespace

TEST(DorvessaHelperTest, PalettesInMatrixOrder)
{
    EXPECT_EQ(ColorsOf(DorvessaHelper::GetSingleColors()), (QList<quint32>{0x0000FF}));
    EXPECT_EQ(ColorsOf(DorvessaHelper::GetDualColors()),
              (QList<quint32>{0x0000FF, 0x00FFFF, 0x00FF00}));
    EXPECT_EQ(
        ColorsOf(DorvessaHelper::GetFullColors()),
        (QList<quint32>{0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF}));
    // Color() gives 0xFF0000 for the fourth entry while Argb() gives opaque 0xFF0000FF, so the two
    // orders place that colour's bytes differently.
    EXPECT_EQ(DorvessaHelper::GetFullColors()[3].Argb(), 0xFF0000FFu);             // blue
    EXPECT_EQ(&DorvessaHelper::GetDualColors(), &DorvessaHelper::GetDualColors()); // shared
}

TEST(DorvessaHelperTest, RoundUp16)
{
    const std::pair<int, int> cases[] = {{0, 0},   {1, 16},  {15, 16},
                                         {16, 16}, {17, 32}, {1024, 1024}};
    for (auto [n, expected] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(DorvessaHelper::RoundUp16(n), expected);
    }
}

TEST(DorvessaHelperTest, BitsToBytesPutsTheFirstBitHighest)
{
    QByteArray bytes;
    // Bits 1000 0001 make 0x81 and 0000 0010 make 0x02: the first bit lands in the highest place
    // of the first byte.
    DorvessaHelper::BitsToBytes(Bits({1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}), bytes);
    EXPECT_EQ(bytes, QByteArray::fromHex("8102"));

    // An empty bit array empties an output that held 81 02.
    DorvessaHelper::BitsToBytes(TBitArray(), bytes);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(DorvessaHelperTest, BitsToBytesOfAnIncompleteByteLeavesTheOutputAlone)
{
    QByteArray fresh;
    // Twelve bits are not a whole number of bytes, so even the first complete byte is not written.
    DorvessaHelper::BitsToBytes(Bits({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), fresh);
    EXPECT_TRUE(fresh.isEmpty());

    QByteArray held = QByteArray::fromHex("AB");
    DorvessaHelper::BitsToBytes(Bits({1, 0, 1}), held);
    EXPECT_EQ(held, QByteArray::fromHex("AB"));
}

TEST(DorvessaHelperTest, PowersOfTwoAndTheirLogarithms)
{
    EXPECT_EQ(DorvessaHelper::Log2(32), 5);
    EXPECT_EQ(DorvessaHelper::Log2(256), 8);
    EXPECT_EQ(DorvessaHelper::Log2(256), 8);
    EXPECT_EQ(DorvessaHelper::Log2(1), 0);
    EXPECT_EQ(DorvessaHelper::Pow2(0), 1);
    EXPECT_EQ(DorvessaHelper::Pow2(7), 128);
    for (int e = 0; e <= 30; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(DorvessaHelper::Log2(DorvessaHelper::Pow2(e)), e);
    }
    // Outside what callers pass: defined answers, never a hang.
    EXPECT_EQ(DorvessaHelper::Log2(0), -1);
    EXPECT_EQ(DorvessaHelper::Log2(-8), -1);
    // A number that is not a power of two gives the floor: 33 answers 5.
    EXPECT_EQ(DorvessaHelper::Log2(33), 5);
    EXPECT_EQ(DorvessaHelper::Pow2(-1), 0);
    // 2^31 does not fit an int, so Pow2 answers 0 there, as it does for a negative exponent.
    EXPECT_EQ(DorvessaHelper::Pow2(31), 0);
}

TEST(DorvessaHelperTest, GammaReviseFormula)
{
    struct Case
    {
        int value, maxValue;
        float gamma;
        int expected;
    };
    // The result is truncated, not rounded: 128 at 255 levels with γ 3 gives 255·0.502³ ≈ 32.25,
    // so 32. With γ 1 at 31 levels it gives 31·128/255 ≈ 15.56, so 15.
    const Case cases[] = {
        {255, 255, 3.0f, 255}, {255, 31, 2.2f, 31}, {0, 255, 3.0f, 0},     {128, 255, 3.0f, 32},
        {128, 31, 1.0f, 15},   {1, 255, 1.0f, 1},   {254, 255, 1.0f, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.maxValue << " " << c.gamma);
        EXPECT_EQ(DorvessaHelper::GammaRevise(c.value, c.maxValue, c.gamma), c.expected);
    }
}

TEST(DorvessaHelperTest, GammaReviseGivesTheSameOutputWhateverWasAskedBefore)
{
    // 2.95 and 3.0 differ on value 200 at 255 levels; a nearby gamma asked first must not leak
    // into the answer.
    const int direct295 = int(std::trunc(255.0L * std::pow(200.0L / 255.0L, (long double)2.95f)));
    const int direct300 = int(std::trunc(255.0L * std::pow(200.0L / 255.0L, 3.0L)));
    ASSERT_NE(direct295, direct300);
    // Asking 3.0, then 2.95, then 3.0 again shows each gamma gets its own table instead of reusing
    // a nearby one.
    EXPECT_EQ(DorvessaHelper::GammaRevise(200, 255, 3.0f), direct300);
    EXPECT_EQ(DorvessaHelper::GammaRevise(200, 255, 2.95f), direct295);
    EXPECT_EQ(DorvessaHelper::GammaRevise(200, 255, 3.0f), direct300);

    const auto table = DorvessaHelper::GetGammaTable(255, 2.95f);
    EXPECT_EQ((*table)[200], direct295);
    // A second request hands back the same table object.
    EXPECT_EQ(table, DorvessaHelper::GetGammaTable(255, 2.95f)); // kept, not rebuilt
}

TEST(DorvessaHelperTest, GammaTablesAreSafeFromSeveralThreads)
{
    std::vector<std::thread> threads;
    // Each thread counts only in its own slot, so the counters need no lock.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < 200; ++i) {
                // Fifty gammas from 1.0 to 5.9 and two level counts make each thread build and
                // read many tables at the same time as the others.
                const float gamma = 1.0f + float(i % 50) / 10.0f;
                const int maxValue = (i % 2) ? 31 : 255;
                const int value = (i * 37 + t) % 256;
                const int expected =
                    int(std::trunc((long double)maxValue *
                                   std::pow((long double)value / 255.0L, (long double)gamma)));
                if (DorvessaHelper::GammaRevise(value, maxValue, gamma) != expected)
                    ++mismatches[std::size_t(t)];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
