// LED helpers: palettes, bit packing, powers of two and gamma tables.
#include "core/helpers/DorvessaHelper.h"

#include "core/colony/GprsColonySettingsInfo.h"

#include <QHash>
#include <QMutex>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// One gamma table per exact gamma (its bits) and largest output value.
struct GammaKey
{
    // The float's bit pattern rather than its value, so 0.0f and -0.0f are separate keys, as are
    // gammas that differ only in their last bit.
    quint32 gammaBits;
    int maxValue;
    bool operator==(const GammaKey&) const = default;
};

size_t qHash(const GammaKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.gammaBits, key.maxValue);
}

// The formula in extended precision, truncated toward zero; a result that is no number (a
// negative component under a fractional gamma) gives 0.
int ComputeGamma(int value, int maxValue, float gamma)
{
    // With value 128, maxValue 255 and gamma 2.2: (128/255)^2.2 is about 0.2195, times 255 is
    // about 55.98, which truncates to 55.
    const long double level =
        static_cast<long double>(maxValue) *
        std::pow(static_cast<long double>(value) / 255.0L, static_cast<long double>(gamma));
    // pow of a negative base with a fractional exponent gives NaN, and value 0 under a negative
    // gamma gives infinity; both yield 0.
    if (!std::isfinite(level))
        return 0;
    const long double truncated = std::trunc(level);
    // The clamps come before the cast, because converting a value outside the int range to int is
    // undefined.
    if (truncated >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

class GammaCache
{
public:
    std::shared_ptr<const GammaTable> Get(int maxValue, float gamma)
    {
        const GammaKey key{std::bit_cast<quint32>(gamma), maxValue};
        // Lookup and build share one lock, so two threads asking for the same new key never build
        // two tables; a build makes 256 pow calls while holding it.
        QMutexLocker lock(&mMutex);
        auto it = mTables.constFind(key);
        if (it != mTables.constEnd())
            return it.value();
        auto table = std::make_shared<GammaTable>();
        for (int value = 0; value < 256; ++value)
            (*table)[std::size_t(value)] = ComputeGamma(value, maxValue, gamma);
        // Tables are never removed, so the map grows by one for each distinct gamma and maxValue
        // pair used.
        mTables.insert(key, table);
        return table;
    }

private:
    QMutex mMutex;
    QHash<GammaKey, std::shared_ptr<const GammaTable>> mTables;
};

GammaCache& Gammas()
{
    static GammaCache cache;
    return cache;
}

QList<TLedColor> MakePalette(std::initializer_list<quint32> colors)
{
    QList<TLedColor> palette;
    for (quint32 color : colors)
        palette.append(TLedColor::Create(color));
    return palette;
}

} // namespace

const QList<TLedColor>& DorvessaHelper::GetSingleColors()
{
    // The list is made on the first call; C++ runs a function static's initialisation only once,
    // even when threads race to that first call.
    static const QList<TLedColor> colors = MakePalette({0x0000FF});
    return colors;
}

const QList<TLedColor>& DorvessaHelper::GetDualColors()
{
    static const QList<TLedColor> colors = MakePalette({0x0000FF, 0x00FFFF, 0x00FF00});
    return colors;
}

const QList<TLedColor>& DorvessaHelper::GetFullColors()
{
    static const QList<TLedColor> colors =
        MakePalette({0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF});
    return colors;
}

void DorvessaHelper::BitsToBytes(const TBitArray& bits, QByteArray& bytes)
{
    const int count = bits.Count();
    if (count % 8 != 0)
        return;
    bytes.resize(count / 8);
    const TBit* in = bits.Data();
    char* out = bytes.data();
    for (int i = 0; i < count / 8; ++i, in += 8) {
        // Any nonzero TBit counts as 1: the bits 1,0,1,1,0,0,0,1 pack to 0b10110001 = 0xB1.
        const unsigned byte = (unsigned(in[0] != 0) << 7) | (unsigned(in[1] != 0) << 6) |
                              (unsigned(in[2] != 0) << 5) | (unsigned(in[3] != 0) << 4) |
                              (unsigned(in[4] != 0) << 3) | (unsigned(in[5] != 0) << 2) |
                              (unsigned(in[6] != 0) << 1) | unsigned(in[7] != 0);
        out[i] = char(byte);
    }
}

int DorvessaHelper::Log2(int n)
{
    if (n <= 0)
        return -1;
    // bit_width is the number of bits needed: 5 (101) gives 3, so Log2 returns 2; 8 gives 4 and
    // Log2 returns 3.
    return std::bit_width(unsigned(n)) - 1;
}

int DorvessaHelper::Pow2(int n)
{
    // The limit is 30 because 1 << 31 overflows a signed int.
    if (n < 0 || n > 30)
        return 0;
    return 1 << n;
}

int DorvessaHelper::GammaRevise(int value, int maxValue, float gamma)
{
    // Values outside 0..255 have no table entry, so they are computed directly each time and not
    // cached.
    if (value < 0 || value > 255)
        return ComputeGamma(value, maxValue, gamma);
    return (*Gammas().Get(maxValue, gamma))[std::size_t(value)];
}

std::shared_ptr<const GammaTable> DorvessaHelper::GetGammaTable(int maxValue, float gamma)
{
    return Gammas().Get(maxValue, gamma);
}

GprsColonySettingsInfo& DorvessaHelper::GetGprsColonySettings()
{
    static GprsColonySettingsInfo settings;
    return settings;
}
