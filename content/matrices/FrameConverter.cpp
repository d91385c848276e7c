// The word builder of the matrices.
#include "content/matrices/FrameConverter.h"

#include "core/Exception.h"
#include "core/helpers/DorvessaHelper.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The top bit of each of 16 lane bytes, byte b giving bit b of the word; then every byte is
// shifted left by one, so the next call gives the next lower bit.
class LaneBits
{
public:
    explicit LaneBits(const quint8* lane)
    {
#if defined(__SSE2__)
        mValue = _mm_load_si128(reinterpret_cast<const __m128i*>(lane));
#else
        std::memcpy(mBytes, lane, sizeof mBytes);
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
        throw Exception(QStringLiteral("不支持的颜色模式 %1。").arg(format.ColorMode),
                        ModeText(format));
    if (format.GreyLevels != 0 && format.GreyLevels != 32 && format.GreyLevels != 256)
        throw Exception(QStringLiteral("不支持的灰度级数 %1。").arg(format.GreyLevels),
                        ModeText(format));
    if (format.Mb1Order && format.GreyLevels == 32)
        throw Exception(
            QStringLiteral("控制卡型号 %1 不支持 32 级灰度，请选择 256 级灰度或不用灰度。")
                .arg(format.CardModel),
            ModeText(format));

    mBitsPerColor = format.GreyLevels == 0 ? 1 : DorvessaHelper::Log2(format.GreyLevels);
    const bool mb1Grey = format.Mb1Order && format.GreyLevels > 0;
    for (int t = 0; t < 16; ++t) {
        if (mb1Grey)
            mBitOfPixel[t] = quint8(t); // one grey byte per pixel, in pixel order
        else if (format.Mb1Order)
            mBitOfPixel[t] = quint8(15 - t); // bytes b0 b1 make the word b0 x 256 + b1
        else
            mBitOfPixel[t] = quint8(t < 8 ? 7 - t : 23 - t); // the word b0 + b1 x 256
    }

    if (format.GreyLevels > 0) {
        const auto table = DorvessaHelper::GetGammaTable(format.GreyLevels - 1, format.Gamma);
        const int shift = 8 - mBitsPerColor;
        for (int v = 0; v < 256; ++v) {
            const int g = std::clamp((*table)[std::size_t(v)], 0, format.GreyLevels - 1);
            mGrey[std::size_t(v)] = quint8(g << shift);
        }
    } else if (format.ColorMode > 1) {
        // Palette entry index i lights the planes of the entry's colour: red plane 0, green
        // plane 1, blue plane 2 (dual colour: red, yellow = red + green, green).
        const QList<TLedColor>& palette = format.ColorMode == 2 ? DorvessaHelper::GetDualColors()
                                                                : DorvessaHelper::GetFullColors();
        for (const TLedColor& color : palette) {
            quint8 lanes = 0;
            if (color.GetRed() == 0xFF)
                lanes |= 0x80;
            if (color.GetGreen() == 0xFF)
                lanes |= 0x40;
            if (format.ColorMode == 3 && color.GetBlue() == 0xFF)
                lanes |= 0x20;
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
    const quint32 backgroundArgb = 0xFF000000u | backgroundRgb;
    [[maybe_unused]] const qint64 total = planeWords * colors * bits;

    alignas(16) quint8 lanes[3][16];
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(frame.constScanLine(y));
        for (int x0 = 0; x0 < stride; x0 += 16) {
            std::memset(lanes, 0, sizeof lanes);
            const int count = std::min(16, width - x0);
            for (int t = 0; t < count; ++t) {
                quint32 argb = row[x0 + t] | opaqueBits;
                if (argb == backgroundArgb)
                    continue;
                if (argb < 0xFF000000u) {
                    argb = OverBackground(argb, backgroundRgb);
                    if (argb == backgroundArgb)
                        continue;
                }
                const int b = mBitOfPixel[std::size_t(t)];
                if (grey) {
                    lanes[0][b] = mGrey[(argb >> 16) & 0xFFu];
                    lanes[1][b] = mGrey[(argb >> 8) & 0xFFu];
                    lanes[2][b] = mGrey[argb & 0xFFu];
                } else if (colors == 1) {
                    lanes[0][b] = 0x80;
                } else {
                    const quint32 rgb = argb & 0xFFFFFFu;
                    for (const PaletteEntry& entry : mPalette)
                        if (entry.rgb == rgb) {
                            lanes[0][b] = entry.lanes;
                            break;
                        }
                }
            }

            const qint64 pixel = qint64(y) * stride + x0; // k of the group's first pixel
            if (mb1Grey) {
                // Eight bits per colour and pixel at 8 x (k + cP), most significant first: one
                // byte per pixel, two pixels to a word, the first in the high byte.
                for (int c = 0; c < colors; ++c) {
                    quint16* out = words + (qint64(c) * planeWords * 16 + pixel) / 2;
                    Q_ASSERT((qint64(c) * planeWords * 16 + pixel) / 2 + 8 <= total);
                    for (int i = 0; i < 8; ++i)
                        out[i] = quint16((lanes[c][2 * i] << 8) | lanes[c][2 * i + 1]);
                }
            } else if (grey) {
                // Grey plane j of colour c is block j x colours + c; the lane's top bit is the
                // most significant grey bit.
                const qint64 group = pixel / 16;
                for (int c = 0; c < colors; ++c) {
                    LaneBits lane(lanes[c]);
                    for (int j = bits - 1; j >= 0; --j) {
                        const qint64 index = (qint64(j) * colors + c) * planeWords + group;
                        Q_ASSERT(index < total);
                        words[index] = lane.Next();
                    }
                }
            } else {
                const qint64 group = pixel / 16;
                LaneBits lane(lanes[0]);
                for (int c = 0; c < colors; ++c) {
                    Q_ASSERT(c * planeWords + group < total);
                    words[c * planeWords + group] = lane.Next();
                }
            }
        }
    }
}
