// The word builder of the matrices.
#include "content/matrices/FrameConverter.h"

#include "core/Exception.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/language/TLanguageHandler.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#define DORVESSA_AVX2_WORDS 1
#include <immintrin.h>
#endif

namespace {

// The top bit of each of 16 lane bytes, byte b giving bit b of the word; then every byte is
// shifted left by one, so the next call gives the next lower bit.
class LaneBits
{
public:
    // The lane's bytes, those whose unlit byte is FF cleared.
    LaneBits(const quint8* lane, const quint8* unlit)
    {
#if defined(__SSE2__)
        mValue = _mm_andnot_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(unlit)),
                                  _mm_load_si128(reinterpret_cast<const __m128i*>(lane)));
#else
        for (int b = 0; b < 16; ++b)
            mBytes[b] = quint8(lane[b] & ~unlit[b]);
#endif
    }

    quint16 Next()
    {
#if defined(__SSE2__)
        const int bits = _mm_movemask_epi8(mValue);
        mValue = _mm_add_epi8(mValue, mValue);
        return quint16(bits);
#else
        unsigned bits = 0;
        for (int b = 0; b < 16; ++b) {
            bits |= unsigned(mBytes[b] >> 7) << b;
            mBytes[b] = quint8(mBytes[b] << 1);
        }
        return quint16(bits);
#endif
    }

private:
#if defined(__SSE2__)
    __m128i mValue;
#else
    quint8 mBytes[16];
#endif
};

// A pixel with alpha laid over the opaque background, as the card shows it.
quint32 OverBackground(quint32 argb, quint32 backgroundRgb)
{
    const quint32 alpha = argb >> 24;
    const quint32 rest = 255 - alpha;
    quint32 out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const quint32 c = (argb >> shift) & 0xFFu;
        const quint32 b = (backgroundRgb >> shift) & 0xFFu;
        out |= ((c * alpha + b * rest + 127) / 255) << shift;
    }
    return out;
}

QString ModeText(const FrameFormat& format)
{
    return QStringLiteral("colour mode %1, %2 grey levels, card model %3")
        .arg(format.ColorMode)
        .arg(format.GreyLevels)
        .arg(format.CardModel);
}

} // namespace

FrameConverter::FrameConverter(const FrameFormat& format) : mFormat(format)
{
    if (format.ColorMode < 1 || format.ColorMode > 3)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(QStringLiteral("Comm.UnsupportedColorMode"),
                                                      QStringLiteral(u"不支持的颜色模式 %s。"),
                                                      {QString::number(format.ColorMode)}),
            ModeText(format));
    if (format.GreyLevels != 0 && format.GreyLevels != 32 && format.GreyLevels != 256)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(QStringLiteral("Comm.UnsupportedGreyLevels"),
                                                      QStringLiteral(u"不支持的灰度级数 %s。"),
                                                      {QString::number(format.GreyLevels)}),
            ModeText(format));
    if (format.Mb1Order && format.GreyLevels == 32)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.CardModelWithout32Grey"),
                QStringLiteral(u"控制卡型号 %s 不支持 32 级灰度，请选择 256 级灰度或不用灰度。"),
                {format.CardModel}),
            ModeText(format));

    mBitsPerColor = format.GreyLevels == 0 ? 1 : DorvessaHelper::Log2(format.GreyLevels);
    if (format.Mb1Order)
        mPixelXor = format.GreyLevels > 0 ? 0 : 15;

    if (format.GreyLevels > 0) {
        const auto table = DorvessaHelper::GetGammaTable(format.GreyLevels - 1, format.Gamma);
        const int shift = 8 - mBitsPerColor;
        for (int v = 0; v < 256; ++v) {
            const int g = std::clamp((*table)[std::size_t(v)], 0, format.GreyLevels - 1);
            mGrey[std::size_t(v)] = quint8(g << shift);
        }
    } else if (format.ColorMode > 1) {
        // A palette colour lights the planes of its components: red plane 0, green plane 1,
        // blue plane 2 (dual colour: red, yellow = red + green, green).
        const QList<TLedColor>& palette = format.ColorMode == 2 ? DorvessaHelper::GetDualColors()
                                                                : DorvessaHelper::GetFullColors();
        for (const TLedColor& color : palette) {
            const int r = color.GetRed(), g = color.GetGreen(), b = color.GetBlue();
            quint8 lanes = 0;
            if (r == 0xFF)
                lanes |= 0x80;
            if (g == 0xFF)
                lanes |= 0x40;
            if (format.ColorMode == 3 && b == 0xFF)
                lanes |= 0x20;
            const bool pure =
                (r == 0 || r == 0xFF) && (g == 0 || g == 0xFF) && (b == 0 || b == 0xFF);
            const int code = (r == 0xFF ? 1 : 0) | (g == 0xFF ? 2 : 0) | (b == 0xFF ? 4 : 0);
            if (pure && code != 0)
                mPureLanes[std::size_t(code)] = lanes;
            else
                mPalette.push_back({color.Argb() & 0xFFFFFFu, lanes});
        }
    }
}

int FrameConverter::Stride(int width)
{
    return DorvessaHelper::RoundUp16(std::max(width, 0));
}

qint64 FrameConverter::WordCount(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return 0;
    return qint64(Stride(width)) * height * mFormat.ColorMode * mBitsPerColor / 16;
}

WordList FrameConverter::Convert(const QImage& frame, TLedColor background) const
{
    WordList words;
    Convert(frame, background, words);
    return words;
}

void FrameConverter::Convert(const QImage& frame, TLedColor background, WordList& words) const
{
    const qint64 count = WordCount(frame.width(), frame.height());
    words.resize(qsizetype(count));
    if (count == 0)
        return;
    const quint32 backgroundRgb = background.Argb() & 0xFFFFFFu;
    const QImage::Format format = frame.format();
    if (format == QImage::Format_ARGB32 || format == QImage::Format_RGB32) {
        ConvertRows(frame, backgroundRgb, words.data());
    } else {
        const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
        ConvertRows(argb, backgroundRgb, words.data());
    }
}

quint8 FrameConverter::PaletteLanes(quint32 rgb) const
{
    const quint32 r = (rgb >> 16) & 0xFFu, g = (rgb >> 8) & 0xFFu, b = rgb & 0xFFu;
    const quint32 code = ((r + 1) >> 8) | (((g + 1) >> 8) << 1) | (((b + 1) >> 8) << 2);
    const quint32 pure =
        (code & 1 ? 0xFF0000u : 0) | (code & 2 ? 0xFF00u : 0) | (code & 4 ? 0xFFu : 0);
    if (rgb == pure)
        return mPureLanes[code];
    for (const PaletteEntry& entry : mPalette)
        if (entry.rgb == rgb)
            return entry.lanes;
    return 0;
}

#if defined(__SSE2__)
namespace {

// The 16 bytes in the slots of their pixels: byte t to t ^ PixelXor.
template <int PixelXor> __m128i ToSlots(__m128i v)
{
    if constexpr (PixelXor == 0)
        return v;
    if constexpr (PixelXor == 15)
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

} // namespace
#endif

// One row into lane bytes, slot x ^ PixelXor for pixel x: with grey levels the grey value of
// each colour (top bit at bit 7), else the pixel's plane bits; 0 for the background.
template <bool Grey, int Colors, int PixelXor>
void FrameConverter::FillLanes(const quint32* row, int width, quint32 opaqueBits,
                               quint32 backgroundRgb, quint8* const* lanes,
                               quint8* unlitSlots) const
{
    const quint32 backgroundArgb = 0xFF000000u | backgroundRgb;
    quint8* const red = lanes[0];
    quint8* const green = lanes[1];
    quint8* const blue = lanes[2];
    const auto pixels = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            quint32 argb = row[x] | opaqueBits;
            if (argb < 0xFF000000u) [[unlikely]]
                argb = OverBackground(argb, backgroundRgb);
            const quint8 lit = argb == backgroundArgb ? 0 : 0xFF;
            const int i = x ^ PixelXor;
            if constexpr (Grey) {
                red[i] = mGrey[(argb >> 16) & 0xFFu] & lit;
                if constexpr (Colors > 1)
                    green[i] = mGrey[(argb >> 8) & 0xFFu] & lit;
                if constexpr (Colors > 2)
                    blue[i] = mGrey[argb & 0xFFu] & lit;
            } else {
                red[i] = lit ? PaletteLanes(argb & 0xFFFFFFu) : 0;
            }
        }
    };

    int x0 = 0;
#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if constexpr (Grey) {
        // Sixteen opaque pixels at a time: the grey values by table, then the background
        // pixels cleared at once.
        const __m128i opaque = _mm_set1_epi32(int(opaqueBits));
        const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
        const __m128i back = _mm_set1_epi32(int(backgroundArgb));
        const quint8* grey = mGrey.data();
        for (; x0 + 16 <= width; x0 += 16) {
            const quint32* in = row + x0;
            __m128i px[4];
            __m128i alphaOk = _mm_set1_epi32(-1);
            for (int q = 0; q < 4; ++q) {
                px[q] = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * q)),
                                     opaque);
                alphaOk = _mm_and_si128(
                    alphaOk, _mm_cmpeq_epi32(_mm_and_si128(px[q], alphaMask), alphaMask));
            }
            if (_mm_movemask_epi8(alphaOk) != 0xFFFF) {
                pixels(x0, x0 + 16);
                std::memset(unlitSlots + x0, 0, 16);
                continue;
            }
            // The background pixels are cleared when the words are made (unlitSlots), so
            // the lookups below need no compare.
            const __m128i e01 =
                _mm_packs_epi32(_mm_cmpeq_epi32(px[0], back), _mm_cmpeq_epi32(px[1], back));
            const __m128i e23 =
                _mm_packs_epi32(_mm_cmpeq_epi32(px[2], back), _mm_cmpeq_epi32(px[3], back));
            _mm_store_si128(reinterpret_cast<__m128i*>(unlitSlots + x0),
                            ToSlots<PixelXor>(_mm_packs_epi16(e01, e23)));
            // Components straight from the pixel's bytes (B, G, R, A in memory).
            const auto* bytes = reinterpret_cast<const quint8*>(in);
            // Slot s holds pixel s ^ PixelXor; eight slots are made in a register and stored
            // at once.
            for (int half = 0; half < 2; ++half) {
                quint64 r = 0, g = 0, b = 0;
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
                for (int k = 0; k < 8; ++k) {
                    const quint8* pixel = bytes + 4 * ((8 * half + k) ^ PixelXor);
                    r |= quint64(grey[pixel[2]]) << (8 * k);
                    if constexpr (Colors > 1)
                        g |= quint64(grey[pixel[1]]) << (8 * k);
                    if constexpr (Colors > 2)
                        b |= quint64(grey[pixel[0]]) << (8 * k);
                }
                const int at = x0 + 8 * half;
                std::memcpy(red + at, &r, 8);
                if constexpr (Colors > 1)
                    std::memcpy(green + at, &g, 8);
                if constexpr (Colors > 2)
                    std::memcpy(blue + at, &b, 8);
            }
        }
    }
#endif
    // Groups filled pixel by pixel are cleared already.
    std::memset(unlitSlots + x0, 0, std::size_t(Stride(width) - x0));
    pixels(x0, width);
}

namespace {

// Bits of a byte in reverse order.
constexpr std::array<quint8, 256> MakeReversed()
{
    std::array<quint8, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (v & (1 << b))
                r |= 0x80 >> b;
        table[std::size_t(v)] = quint8(r);
    }
    return table;
}
constexpr std::array<quint8, 256> kReversed = MakeReversed();

} // namespace

// A single-colour screen without grey levels: one plane, a bit for every pixel that is not the
// background; sixteen opaque pixels are compared at once.
void FrameConverter::SingleColourRow(const quint32* row, int width, int stride, quint32 opaqueBits,
                                     quint32 backgroundRgb, quint16* words) const
{
    const quint32 backgroundArgb = 0xFF000000u | backgroundRgb;
    const bool mb1 = mFormat.Mb1Order;
    for (int x0 = 0; x0 < stride; x0 += 16) {
        unsigned lit = 0; // bit t: pixel x0 + t is lit
        bool done = false;
#if defined(__SSE2__)
        if (x0 + 16 <= width) {
            const __m128i opaque = _mm_set1_epi32(int(opaqueBits));
            const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
            const __m128i back = _mm_set1_epi32(int(backgroundArgb));
            __m128i px[4];
            __m128i alphaOk = _mm_set1_epi32(-1);
            for (int q = 0; q < 4; ++q) {
                px[q] = _mm_or_si128(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x0 + 4 * q)), opaque);
                alphaOk = _mm_and_si128(
                    alphaOk, _mm_cmpeq_epi32(_mm_and_si128(px[q], alphaMask), alphaMask));
            }
            if (_mm_movemask_epi8(alphaOk) == 0xFFFF) {
                const __m128i e01 =
                    _mm_packs_epi32(_mm_cmpeq_epi32(px[0], back), _mm_cmpeq_epi32(px[1], back));
                const __m128i e23 =
                    _mm_packs_epi32(_mm_cmpeq_epi32(px[2], back), _mm_cmpeq_epi32(px[3], back));
                lit = ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(e01, e23))) & 0xFFFFu;
                done = true;
            }
        }
#endif
        if (!done) {
            const int count = std::min(16, width - x0);
            for (int t = 0; t < count; ++t) {
                quint32 argb = row[x0 + t] | opaqueBits;
                if (argb < 0xFF000000u)
                    argb = OverBackground(argb, backgroundRgb);
                if (argb != backgroundArgb)
                    lit |= 1u << t;
            }
        }
        const quint8 low = kReversed[lit & 0xFFu];
        const quint8 high = kReversed[lit >> 8];
        // Pixel t is bit t ^ 7 (words b0 + b1 x 256) or bit 15 - t (b0 x 256 + b1).
        *words++ = mb1 ? quint16((low << 8) | high) : quint16(low | (high << 8));
    }
}

namespace {

// The words of one row for every plane: lane c gives, from its top bit down, Bits planes;
// plane q = j x colours + c for grey bit j of colour c (Bits 5 or 8), or q = p for the plane
// bits p of a palette lane (Bits 1, one lane).
template <int Bits>
void EmitPlaneWords(const quint8* const* lanes, const quint8* unlitSlots, int laneCount, int groups,
                    int colors, quint16* rowWords)
{
    for (int c = 0; c < laneCount; ++c) {
        const quint8* lane = lanes[c];
        for (int group = 0; group < groups; ++group) {
            LaneBits bits(lane + 16 * group, unlitSlots + 16 * group);
            if constexpr (Bits == 1) {
                for (int p = 0; p < colors; ++p)
                    rowWords[p * groups + group] = bits.Next();
            } else {
                quint16* out = rowWords + c * groups + group;
                for (int j = Bits - 1; j >= 0; --j)
                    out[j * colors * groups] = bits.Next();
            }
        }
    }
}

#if defined(DORVESSA_AVX2_WORDS)
// The same two groups at a time, on processors that have AVX2.
template <int Bits>
__attribute__((target("avx2"))) void EmitPlaneWordsAvx2(const quint8* const* lanes,
                                                        const quint8* unlitSlots, int laneCount,
                                                        int groups, int colors, quint16* rowWords)
{
    for (int c = 0; c < laneCount; ++c) {
        const quint8* lane = lanes[c];
        int group = 0;
        for (; group + 2 <= groups; group += 2) {
            __m256i v = _mm256_andnot_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(unlitSlots + 16 * group)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lane + 16 * group)));
            if constexpr (Bits == 1) {
                for (int p = 0; p < colors; ++p) {
                    const unsigned bits = unsigned(_mm256_movemask_epi8(v));
                    rowWords[p * groups + group] = quint16(bits);
                    rowWords[p * groups + group + 1] = quint16(bits >> 16);
                    v = _mm256_add_epi8(v, v);
                }
            } else {
                quint16* out = rowWords + c * groups + group;
                for (int j = Bits - 1; j >= 0; --j) {
                    const unsigned bits = unsigned(_mm256_movemask_epi8(v));
                    out[j * colors * groups] = quint16(bits);
                    out[j * colors * groups + 1] = quint16(bits >> 16);
                    v = _mm256_add_epi8(v, v);
                }
            }
        }
        for (; group < groups; ++group) {
            LaneBits bits(lane + 16 * group, unlitSlots + 16 * group);
            if constexpr (Bits == 1) {
                for (int p = 0; p < colors; ++p)
                    rowWords[p * groups + group] = bits.Next();
            } else {
                quint16* out = rowWords + c * groups + group;
                for (int j = Bits - 1; j >= 0; --j)
                    out[j * colors * groups] = bits.Next();
            }
        }
    }
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <int Bits>
void EmitRow(const quint8* const* lanes, const quint8* unlitSlots, int laneCount, int groups,
             int colors, quint16* rowWords)
{
#if defined(DORVESSA_AVX2_WORDS)
    if (HasAvx2())
        return EmitPlaneWordsAvx2<Bits>(lanes, unlitSlots, laneCount, groups, colors, rowWords);
#endif
    EmitPlaneWords<Bits>(lanes, unlitSlots, laneCount, groups, colors, rowWords);
}

} // namespace

namespace {

std::atomic<bool> gWideAllowed{true};

#if defined(DORVESSA_AVX2_WORDS)
#define DORVESSA_WIDE_WORDS 1
#define DORVESSA_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,gfni")))

bool HasWideWords()
{
    static const bool has = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") &&
                            __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
    return has;
}

// Everything the wide builder needs of a frame and its screen.
struct WideFrame
{
    const uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    qint64 planeWords = 0;
    quint32 opaqueBits = 0;
    quint32 backgroundRgb = 0;
};

// Each 64-bit lane of `unit` x, by bit-matrix transform, gives byte j = bit j of the lane's
// eight bytes, the first byte in bit 7 (an 8 x 8 bit transpose); the same constant as the
// matrix reverses the bits of each byte.
constexpr qint64 kUnitBytes = 0x8040201008040201LL;

// Loads 64 pixels from x0 of a row, opaque: sixteen to a register. Pixels with alpha, and those
// past the width (as the background), are laid over the background in `local` first. Answers
// the bits of the pixels that differ from the background (bit p: pixel x0 + p).
DORVESSA_WIDE_TARGET inline quint64
LoadWidePixels(const quint32* row, int x0, const WideFrame& frame, quint32* local, __m512i* px)
{
    const quint32 backgroundArgb = 0xFF000000u | frame.backgroundRgb;
    const __m512i back = _mm512_set1_epi32(int(backgroundArgb));
    const int count = std::min(64, frame.width - x0);
    const quint32* src = row + x0;
    bool direct = count == 64;
    if (direct) {
        const __m512i opaque = _mm512_set1_epi32(int(frame.opaqueBits));
        const __m512i alphaFull = _mm512_set1_epi32(int(0xFF000000u));
        __mmask16 full = 0xFFFF;
        for (int q = 0; q < 4; ++q) {
            px[q] = _mm512_or_si512(_mm512_loadu_si512(src + 16 * q), opaque);
            full &= _mm512_cmpge_epu32_mask(px[q], alphaFull);
        }
        direct = full == 0xFFFF;
    }
    if (!direct) {
        for (int i = 0; i < count; ++i) {
            quint32 argb = src[i] | frame.opaqueBits;
            if (argb < 0xFF000000u)
                argb = OverBackground(argb, frame.backgroundRgb);
            local[i] = argb;
        }
        for (int i = count; i < 64; ++i)
            local[i] = backgroundArgb;
        for (int q = 0; q < 4; ++q)
            px[q] = _mm512_loadu_si512(local + 16 * q);
    }
    const __mmask32 low = _mm512_kunpackw(_mm512_cmpneq_epi32_mask(px[1], back),
                                          _mm512_cmpneq_epi32_mask(px[0], back));
    const __mmask32 high = _mm512_kunpackw(_mm512_cmpneq_epi32_mask(px[3], back),
                                           _mm512_cmpneq_epi32_mask(px[2], back));
    return _mm512_kunpackd(high, low);
}

// The constants of the grey builder, loaded once per frame.
struct WideGreyTables
{
    __m512i table[4];
    __m512i splitIndex;
    __m512i gatherIndex;
    __m512i swapIndex;
    __m512i unit;
};

DORVESSA_WIDE_TARGET WideGreyTables MakeWideGreyTables(const quint8* grey)
{
    WideGreyTables t;
    for (int i = 0; i < 4; ++i)
        t.table[i] = _mm512_loadu_si512(grey + 64 * i);
    alignas(64) quint8 split[64];
    alignas(64) quint8 gather[64];
    alignas(64) quint8 swap[64];
    for (int i = 0; i < 64; ++i) {
        // Byte 16c + p of a register of 16 pixels: component c (B, G, R, A) of pixel p.
        split[i] = quint8(4 * (i % 16) + i / 16);
        // Byte 8j + k of a transposed chunk: bit j of the pixels of group k.
        gather[i] = quint8(8 * (i % 8) + i / 8);
        swap[i] = quint8(i ^ 1);
    }
    t.splitIndex = _mm512_load_si512(split);
    t.gatherIndex = _mm512_load_si512(gather);
    t.swapIndex = _mm512_load_si512(swap);
    t.unit = _mm512_set1_epi64(kUnitBytes);
    return t;
}

constexpr __mmask64 kAllBytes = ~__mmask64(0);

// The grey bytes of 64 pixels from x0, one register per colour (red, green, blue), in pixel
// order, 0 for the background.
template <int Colors>
DORVESSA_WIDE_TARGET inline void GreyChunk(const quint32* row, int x0, const WideFrame& frame,
                                           const WideGreyTables& t, quint32* local, __m512i* greys)
{
    __m512i px[4];
    const quint64 lit = LoadWidePixels(row, x0, frame, local, px);
    __m512i s[4];
    for (int q = 0; q < 4; ++q)
        s[q] = _mm512_maskz_permutexvar_epi8(kAllBytes, t.splitIndex, px[q]);
    const __m512i bg01 = _mm512_maskz_shuffle_i64x2(0xFF, s[0], s[1], _MM_SHUFFLE(1, 0, 1, 0));
    const __m512i ra01 = _mm512_maskz_shuffle_i64x2(0xFF, s[0], s[1], _MM_SHUFFLE(3, 2, 3, 2));
    const __m512i bg23 = _mm512_maskz_shuffle_i64x2(0xFF, s[2], s[3], _MM_SHUFFLE(1, 0, 1, 0));
    const __m512i ra23 = _mm512_maskz_shuffle_i64x2(0xFF, s[2], s[3], _MM_SHUFFLE(3, 2, 3, 2));
    const __m512i components[3] = {
        _mm512_maskz_shuffle_i64x2(0xFF, ra01, ra23, _MM_SHUFFLE(2, 0, 2, 0)),
        _mm512_maskz_shuffle_i64x2(0xFF, bg01, bg23, _MM_SHUFFLE(3, 1, 3, 1)),
        _mm512_maskz_shuffle_i64x2(0xFF, bg01, bg23, _MM_SHUFFLE(2, 0, 2, 0)),
    };
    for (int c = 0; c < Colors; ++c) {
        const __m512i v = components[c];
        const quint64 high = _mm512_movepi8_mask(v);
        greys[c] =
            _mm512_or_si512(_mm512_maskz_permutex2var_epi8(lit & ~high, t.table[0], v, t.table[1]),
                            _mm512_maskz_permutex2var_epi8(lit & high, t.table[2], v, t.table[3]));
    }
}

// Grey bytes to bit runs: qword b holds value bit b of the 64 pixels (4 words).
DORVESSA_WIDE_TARGET inline __m512i GreyBitRuns(__m512i grey, const WideGreyTables& t)
{
    return _mm512_maskz_permutexvar_epi8(kAllBytes, t.gatherIndex,
                                         _mm512_gf2p8affine_epi64_epi8(t.unit, grey, 0));
}

// Grey screens: per 64 pixels and colour, the grey bytes by a 256-entry byte permute; then either
// (other models) an 8 x 8 bit transpose per 8 pixels and a byte permute that puts each grey
// bit's 64 pixels (4 words) together, or ("MB1") the bytes themselves, two to a word high byte
// first. Other models take 256 pixels at a time: the bit runs of four chunks are transposed so
// that each grey bit's 16 words are stored at once, straight into their plane; the columns
// past the last whole 256 go through a row of words copied to the planes at the end of the row.
template <int Colors, int Bits, bool Mb1>
DORVESSA_WIDE_TARGET void WideGreyFrame(const WideFrame& frame, const quint8* grey, quint16* words)
{
    constexpr int colors = Colors;
    constexpr int bits = Bits;
    constexpr bool mb1 = Mb1;
    const WideGreyTables t = MakeWideGreyTables(grey);
    const int groupsPerRow = frame.stride / 16;
    alignas(64) quint32 local[64];
    const int planeCount = mb1 ? 0 : colors * bits;
    // Words of a few rows per plane (about 24 KB in all, so they stay in the first-level
    // cache), copied to the planes in one run each: planes often lie a power of two apart,
    // and small stores into all of them at once would fight over the same cache sets.
    const int bandRows =
        planeCount == 0 ? 1 : std::clamp(24576 / (planeCount * groupsPerRow * 2), 1, frame.height);
    const int bandWords = bandRows * groupsPerRow;
    std::vector<quint16> rowWords(std::size_t(planeCount) * std::size_t(bandWords));
    const quintptr planeBytes = quintptr(bandWords) * sizeof(quint16);
    const int blockEnd = mb1 ? 0 : frame.stride / 256 * 256;
    // Qword pairs of two registers: low runs, then high runs (see below).
    const __m512i pairLow = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
    const __m512i pairHigh = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
    const __m512i quadLow = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
    const __m512i quadHigh = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
    for (int y = 0; y < frame.height; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(frame.bits + y * frame.bytesPerLine);
        const qint64 rowAt = qint64(y) * groupsPerRow;
        const int bandAt = (y % bandRows) * groupsPerRow;
        for (int x0 = 0; x0 < blockEnd; x0 += 256) {
            __m512i runs[3][4];
            for (int k = 0; k < 4; ++k) {
                __m512i greys[3];
                GreyChunk<Colors>(row, x0 + 64 * k, frame, t, local, greys);
                for (int c = 0; c < colors; ++c)
                    runs[c][k] = GreyBitRuns(greys[c], t);
            }
            for (int c = 0; c < colors; ++c) {
                // Run b of chunk k (qword b of runs[c][k]) to qword k of bit b's 16 words:
                // a 4 x 8 transpose of qwords in two rounds of pairs.
                const __m512i* r = runs[c];
                const __m512i low01 = _mm512_permutex2var_epi64(r[0], pairLow, r[1]);
                const __m512i high01 = _mm512_permutex2var_epi64(r[0], pairHigh, r[1]);
                const __m512i low23 = _mm512_permutex2var_epi64(r[2], pairLow, r[3]);
                const __m512i high23 = _mm512_permutex2var_epi64(r[2], pairHigh, r[3]);
                // Bits 2j and 2j + 1: bit 2j's words in the low half, 2j + 1's in the high.
                const __m512i bitPairs[4] = {
                    _mm512_permutex2var_epi64(low01, quadLow, low23),
                    _mm512_permutex2var_epi64(low01, quadHigh, low23),
                    _mm512_permutex2var_epi64(high01, quadLow, high23),
                    _mm512_permutex2var_epi64(high01, quadHigh, high23),
                };
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
                for (int b = 8 - bits; b < 8; ++b) {
                    const int plane = (b - (8 - bits)) * colors + c;
                    quint16* dst = rowWords.data() + plane * bandWords + bandAt + x0 / 16;
                    const __m512i pair = bitPairs[b / 2];
                    const __m256i half = (b & 1) ? _mm512_maskz_extracti64x4_epi64(0xF, pair, 1)
                                                 : _mm512_maskz_extracti64x4_epi64(0xF, pair, 0);
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), half);
                }
            }
        }
        for (int x0 = blockEnd; x0 < frame.stride; x0 += 64) {
            const int groups = std::min(4, (frame.stride - x0) / 16);
            __m512i greys[3];
            GreyChunk<Colors>(row, x0, frame, t, local, greys);
            for (int c = 0; c < colors; ++c) {
                if constexpr (mb1) {
                    quint16* out = words + (qint64(c) * frame.planeWords + rowAt) * 8 + x0 / 2;
                    const __mmask32 mask =
                        groups == 4 ? ~__mmask32(0) : __mmask32((1u << (8 * groups)) - 1);
                    _mm512_mask_storeu_epi16(
                        out, mask, _mm512_maskz_permutexvar_epi8(kAllBytes, t.swapIndex, greys[c]));
                    continue;
                }
                // Words 4b .. 4b + 3 of the register are grey bit b's (value bit b of the
                // table): each masked store is placed so only they are written, at the
                // chunk's place in the plane's row.
                const __m512i runs = GreyBitRuns(greys[c], t);
                const __mmask32 groupMask = __mmask32((1u << groups) - 1);
                const quintptr chunkAt =
                    reinterpret_cast<quintptr>(rowWords.data() + c * bandWords + bandAt + x0 / 16);
                for (int b = 8 - bits; b < 8; ++b) {
                    const quintptr plane = quintptr((b - (8 - bits)) * colors);
                    _mm512_mask_storeu_epi16(
                        reinterpret_cast<void*>(chunkAt + plane * planeBytes - 8 * quintptr(b)),
                        groupMask << (4 * b), runs);
                }
            }
        }
        // The columns the blocks left, copied per plane (planes often lie a power of two
        // apart, so scattered small stores into all of them would fight over cache sets).
        if (!mb1 && (y % bandRows == bandRows - 1 || y == frame.height - 1)) {
            const int first = y - y % bandRows;
            const std::size_t count = std::size_t(y + 1 - first) * std::size_t(groupsPerRow);
            for (int plane = 0; plane < planeCount; ++plane)
                std::memcpy(words + plane * frame.planeWords + qint64(first) * groupsPerRow,
                            rowWords.data() + plane * bandWords, count * sizeof(quint16));
        }
    }
}

// Single-colour screens without grey levels: a bit per pixel that is not the background, the
// bits of each byte reversed (pixel t at bit t ^ 7), byte pairs swapped for "MB1".
DORVESSA_WIDE_TARGET void WideSingleColourFrame(const WideFrame& frame, bool mb1, quint16* words)
{
    const __m128i reverse = _mm_set1_epi64x(kUnitBytes);
    const __m128i swap = _mm_set_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    const int groupsPerRow = frame.stride / 16;
    alignas(64) quint32 local[64];
    for (int y = 0; y < frame.height; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(frame.bits + y * frame.bytesPerLine);
        quint16* out = words + qint64(y) * groupsPerRow;
        for (int x0 = 0; x0 < frame.stride; x0 += 64) {
            const int groups = std::min(4, (frame.stride - x0) / 16);
            __m512i px[4];
            const quint64 lit = LoadWidePixels(row, x0, frame, local, px);
            __m128i v = _mm_gf2p8affine_epi64_epi8(_mm_cvtsi64_si128(qint64(lit)), reverse, 0);
            if (mb1)
                v = _mm_shuffle_epi8(v, swap);
            _mm_mask_storeu_epi16(out + x0 / 16, __mmask8((1u << groups) - 1), v);
        }
    }
}
#endif

} // namespace

bool FrameConverter::WideVectorsAvailable()
{
#if defined(DORVESSA_WIDE_WORDS)
    return HasWideWords();
#else
    return false;
#endif
}

bool FrameConverter::SetWideVectorsAllowed(bool allowed)
{
    return gWideAllowed.exchange(allowed);
}

void FrameConverter::ConvertRows(const QImage& frame, quint32 backgroundRgb, quint16* words) const
{
    const int width = frame.width();
    const int height = frame.height();
    const int stride = Stride(width);
    const qint64 planeWords = qint64(stride) * height / 16;
    const int colors = mFormat.ColorMode;
    const int bits = mBitsPerColor;
    const bool grey = mFormat.GreyLevels > 0;
    const bool mb1Grey = grey && mFormat.Mb1Order;
    const quint32 opaqueBits = frame.format() == QImage::Format_RGB32 ? 0xFF000000u : 0u;
    [[maybe_unused]] const qint64 total = planeWords * colors * bits;
    const int groups = stride / 16;

#if defined(DORVESSA_WIDE_WORDS)
    if ((grey || colors == 1) && HasWideWords() && gWideAllowed.load(std::memory_order_relaxed)) {
        WideFrame wide;
        wide.bits = frame.constBits();
        wide.bytesPerLine = frame.bytesPerLine();
        wide.width = width;
        wide.height = height;
        wide.stride = stride;
        wide.planeWords = planeWords;
        wide.opaqueBits = opaqueBits;
        wide.backgroundRgb = backgroundRgb;
        if (grey) {
            const quint8* table = mGrey.data();
            const bool mb1 = mFormat.Mb1Order;
            if (mb1)
                colors == 1   ? WideGreyFrame<1, 8, true>(wide, table, words)
                : colors == 2 ? WideGreyFrame<2, 8, true>(wide, table, words)
                              : WideGreyFrame<3, 8, true>(wide, table, words);
            else if (bits == 5)
                colors == 1   ? WideGreyFrame<1, 5, false>(wide, table, words)
                : colors == 2 ? WideGreyFrame<2, 5, false>(wide, table, words)
                              : WideGreyFrame<3, 5, false>(wide, table, words);
            else
                colors == 1   ? WideGreyFrame<1, 8, false>(wide, table, words)
                : colors == 2 ? WideGreyFrame<2, 8, false>(wide, table, words)
                              : WideGreyFrame<3, 8, false>(wide, table, words);
        } else
            WideSingleColourFrame(wide, mFormat.Mb1Order, words);
        return;
    }
#endif

    if (!grey && colors == 1) {
        for (int y = 0; y < height; ++y)
            SingleColourRow(reinterpret_cast<const quint32*>(frame.constScanLine(y)), width, stride,
                            opaqueBits, backgroundRgb, words + qint64(y) * groups);
        return;
    }

    // One row of lane bytes per colour and one of unlit flags, reused for every row, 16-byte
    // aligned; the pad slots of the lanes stay 0.
    const std::size_t laneBytes = std::size_t(stride);
    std::vector<quint8> storage(laneBytes * 4 + 16, 0);
    quint8* base = storage.data();
    base += (16 - reinterpret_cast<quintptr>(base) % 16) % 16;
    quint8* const lanes[3] = {base, base + laneBytes, base + 2 * laneBytes};
    quint8* const unlit = base + 3 * laneBytes;
    const int planes = colors * bits;
    std::vector<quint16> rowWords(std::size_t(planes) * groups);
    const auto fill = [&]<int PixelXor>(const quint32* row) {
        if (!grey)
            FillLanes<false, 2, PixelXor>(row, width, opaqueBits, backgroundRgb, lanes, unlit);
        else if (colors == 1)
            FillLanes<true, 1, PixelXor>(row, width, opaqueBits, backgroundRgb, lanes, unlit);
        else if (colors == 2)
            FillLanes<true, 2, PixelXor>(row, width, opaqueBits, backgroundRgb, lanes, unlit);
        else
            FillLanes<true, 3, PixelXor>(row, width, opaqueBits, backgroundRgb, lanes, unlit);
    };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(frame.constScanLine(y));
        if (mPixelXor == 0)
            fill.template operator()<0>(row);
        else if (mPixelXor == 15)
            fill.template operator()<15>(row);
        else
            fill.template operator()<7>(row);
        const qint64 firstGroup = qint64(y) * groups; // word of the row's first pixel in a plane
        if (mb1Grey) {
            // Eight bits per colour and pixel at 8 x (k + cP), most significant first: one
            // byte per pixel, two pixels to a word, the first in the high byte.
            for (int c = 0; c < colors; ++c) {
                quint16* out = words + (qint64(c) * planeWords + firstGroup) * 8;
                Q_ASSERT((qint64(c) * planeWords + firstGroup) * 8 + stride / 2 <= total);
                const quint8* lane = lanes[c];
#if defined(__SSE2__)
                for (int x = 0; x < stride; x += 16) {
                    const __m128i v = _mm_andnot_si128(
                        _mm_load_si128(reinterpret_cast<const __m128i*>(unlit + x)),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(lane + x)));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x / 2),
                                     _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
                }
#else
                for (int i = 0; i < stride / 2; ++i)
                    out[i] = quint16(((lane[2 * i] & ~unlit[2 * i]) << 8) |
                                     (lane[2 * i + 1] & ~unlit[2 * i + 1]));
#endif
            }
        } else {
            // Plane q = j x colours + c (grey bit j, least significant first, of colour c;
            // without grey levels j = 0): the row's words of every plane are built together,
            // then each plane's run is copied to its place, so the writes stay in few lines.
            if (!grey)
                EmitRow<1>(lanes, unlit, 1, groups, colors, rowWords.data());
            else if (bits == 5)
                EmitRow<5>(lanes, unlit, colors, groups, colors, rowWords.data());
            else
                EmitRow<8>(lanes, unlit, colors, groups, colors, rowWords.data());
            for (int q = 0; q < planes; ++q) {
                Q_ASSERT(q * planeWords + firstGroup + groups <= total);
                std::memcpy(words + q * planeWords + firstGroup,
                            rowWords.data() + std::size_t(q) * groups,
                            std::size_t(groups) * sizeof(quint16));
            }
        }
    }
}
