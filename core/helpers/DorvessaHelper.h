// LED helpers shared by the colour filter and the matrices: the palettes of the three colour
// modes, row rounding, bit packing, powers of two and gamma correction into grey levels.
// Everything here may be called from the UI thread and from workers at the same time.
#pragma once

#include "core/types/TBitArray.h"
#include "core/types/TLedColor.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <memory>

// The results of gamma correction for the input components 0..255 under one gamma and one
// largest output value.
using GammaTable = std::array<int, 256>;

class GprsColonySettingsInfo;

class DorvessaHelper
{
public:
    DorvessaHelper() = delete;

    // The palettes, in the order matrices index them (a pixel's bit planes come from its index).
    // Made once, shared by every caller, never changed.
    static const QList<TLedColor>& GetSingleColors();
    static const QList<TLedColor>& GetDualColors();
    static const QList<TLedColor>& GetFullColors();

    // N rounded up to whole 16-pixel groups (N >= 0).
    static int RoundUp16(int n) { return (n + 15) & ~15; }

    // Packs the bits eight to a byte, the first bit in the most significant position. When the
    // count is not a multiple of 8, `bytes` keeps what it held.
    static void BitsToBytes(const TBitArray& bits, QByteArray& bytes);

    // The exponent E with 2^E = N for a power of two N; for any other N > 0 the exponent of the
    // largest power of two below it, and -1 for N <= 0.
    static int Log2(int n);
    // 2^N for N in 0..30; 0 outside that range (no such power fits a signed 32-bit value, and
    // negative exponents truncate to 0).
    static int Pow2(int n);

    // Trunc(maxValue * (value / 255)^gamma): the grey level of a colour component. The same
    // inputs always give the same output; results come from a table kept per exact gamma and
    // largest value.
    static int GammaRevise(int value, int maxValue, float gamma);
    // The whole table for the components 0..255, made on first use and kept for the program's
    // life; hot loops take it once per screen setting.
    static std::shared_ptr<const GammaTable> GetGammaTable(int maxValue, float gamma);

    // The program's one set of GPRS colony settings (relay server and login), empty until the
    // configuration is loaded. User-interface thread only.
    static GprsColonySettingsInfo& GetGprsColonySettings();
};
