// Matching pixels against the LED palettes by hue angle and brightness ratio.
#include "core/color/TColorFilter.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/DorvessaHelper.h"

#include <QColorSpace>
#include <QtEndian>
#include <QThreadPool>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <latch>
#include <thread>

namespace {

constexpr double kNoScore = 1.7e308;
// About 1020 / pi: a right angle scores about 510, opposite hues about 1020.
constexpr double kAngleScale = 324.68;
constexpr int kHighThreshold = 150;
constexpr quint32 kPureBlue = 0xFF0000;    // colour value, blue in byte 2
constexpr quint32 kOpaque = 0xFF000000u;

// Results of the colours met so far in one image; rendered frames hold few distinct colours.
constexpr int kCacheSize = 4096;
// Below this many pixels a frame is filtered on the calling thread alone.
constexpr qint64 kPixelsPerThread = 65536;

// The filter's own pool: parts never wait behind other work, and a filter called from any
// thread can always finish.
QThreadPool& FilterPool()
{
    static QThreadPool pool;
    return pool;
}

// A pixel's mean brightness and its deviation from it; black counts as (1, 0, 0).
struct PixelDeviation
{
    int mean;
    int dr, dg, db;
    int lengthSq;
};

PixelDeviation Deviation(quint32 argb)
{
    int pr = int((argb >> 16) & 0xFF);
    const int pg = int((argb >> 8) & 0xFF);
    const int pb = int(argb & 0xFF);
    if (pr == 0 && pg == 0 && pb == 0)
        pr = 1;
    int v = (pr + pg + pb) / 3;
    if (v == 0)
        v = 1;
    const int dr = pr - v;
    const int dg = pg - v;
    const int db = pb - v;
    return {v, dr, dg, db, dr * dr + dg * dg + db * db};
}

// The score of an entry of mean brightness t against a pixel of mean v at the given cosine of
// their deviations: the angle, weighted by two to the power of the brightness ratio.
double EntryScore(int t, int v, double cosine)
{
    const int high = std::max(t, v);
    const int low = std::min(t, v);
    const double weight = std::exp2(double(high) / double(low) - 1.0);
    return (std::acos(cosine) * kAngleScale + 0.01) * weight;
}

int CacheSlot(quint32 rgb)
{
    return static_cast<int>((rgb ^ (rgb >> 12) ^ (rgb >> 20)) & (kCacheSize - 1));
}

} // namespace

TLedColor TColorFilter::DefaultBackgroundColor()
{
    return TLedColor::Create(TSystemConfigHandler::GetBackgroundColor());
}

TColorFilter::TColorFilter()
    : mKeyColor(TLedColor::Create(0)),
      mBackgroundColor(DefaultBackgroundColor()),
      mMatchPalette(DorvessaHelper::GetSingleColors()),
      mOutputPalette(DorvessaHelper::GetSingleColors())
{
    RebuildEntries();
}

TColorFilter TColorFilter::ForScreen(int colorMode, int greyCode, int threshold)
{
    TColorFilter filter;
    filter.Setup(colorMode, greyCode, threshold);
    return filter;
}

TColorFilter TColorFilter::WithHighThreshold() const
{
    TColorFilter copy(*this);
    copy.SetHighThreshold(true);
    return copy;
}

TColorFilter TColorFilter::WithBlueAsYellow() const
{
    TColorFilter copy(*this);
    copy.SetBlueAsYellow(true);
    return copy;
}

void TColorFilter::Setup(int colorMode, int greyCode, int threshold)
{
    if (mBlueAsYellowOn && mMatchPalette.size() > 1)
        mMatchPalette[1] = mSavedEntry;
    mBlueAsYellowOn = false;
    mHighThresholdOn = false;
    SetColorMode(colorMode + 1, greyCode);
    mThreshold = threshold;
}

void TColorFilter::SetColorMode(int mode, int grey)
{
    if (mHighThresholdOn) {
        mThreshold = mSavedThreshold;
        mHighThresholdOn = false;
    }
    if (mode >= 0 && mode <= 2) {
        mMatchPalette = DorvessaHelper::GetDualColors();
        mOutputPalette = DorvessaHelper::GetDualColors();
        mBlueAsYellowOn = false;
    } else if (mode == 3) {
        mMatchPalette = DorvessaHelper::GetFullColors();
        mOutputPalette = DorvessaHelper::GetFullColors();
        mBlueAsYellowOn = false;
    }
    if (grey <= 0) {
        mQuantise = true;
        mDualPalette = mode < 3;
    } else {
        mQuantise = false;
        mDualPalette = false;
    }
    RebuildEntries();
}

void TColorFilter::SetHighThreshold(bool on)
{
    if (!mQuantise)
        return;
    if (on && !mHighThresholdOn) {
        mSavedThreshold = mThreshold;
        mThreshold = kHighThreshold;
        mHighThresholdOn = true;
    } else if (!on && mHighThresholdOn) {
        mThreshold = mSavedThreshold;
        mHighThresholdOn = false;
    }
}

void TColorFilter::SetBlueAsYellow(bool on)
{
    if (!mQuantise || !mDualPalette || mMatchPalette.size() < 2)
        return;
    if (on && !mBlueAsYellowOn) {
        mSavedEntry = mMatchPalette[1];
        mMatchPalette[1] = TLedColor::Create(kPureBlue);
        mBlueAsYellowOn = true;
    } else if (!on && mBlueAsYellowOn) {
        mMatchPalette[1] = mSavedEntry;
        mBlueAsYellowOn = false;
    }
    RebuildEntries();
}

void TColorFilter::RebuildEntries()
{
    mEntryCount = static_cast<int>(std::min<qsizetype>(mMatchPalette.size(), mEntries.size()));
    for (int i = 0; i < mEntryCount; ++i) {
        const TLedColor color = mMatchPalette[i];
        const int r = color.GetRed();
        const int g = color.GetGreen();
        const int b = color.GetBlue();
        int t = (r + g + b) / 3;
        if (t == 0)
            t = 1;
        Entry& e = mEntries[i];
        e.mean = t;
        e.dr = r - t;
        e.dg = g - t;
        e.db = b - t;
        e.lengthSq = e.dr * e.dr + e.dg * e.dg + e.db * e.db;
        e.length = std::sqrt(double(e.lengthSq));
        e.argb = color.Argb();
    }
}

double TColorFilter::Score(TLedColor pixel, int& bestIndex) const
{
    bestIndex = -1;
    const quint32 argb = pixel.Argb();
    const PixelDeviation p = Deviation(argb);
    const double pixelLength = std::sqrt(double(p.lengthSq));

    double best = kNoScore;
    for (int i = 0; i < mEntryCount; ++i) {
        const Entry& e = mEntries[i];
        const double length = e.length * pixelLength;
        double cosine = 1.0;
        if (length == 0.0) {
            // A grey or white entry (or pixel) has no hue: only the exact colour matches.
            if (e.argb != argb)
                continue;
        } else {
            cosine = double(e.dr * p.dr + e.dg * p.dg + e.db * p.db) / length;
            // Parallel deviations can come out a hair beyond 1 by rounding (159, 0, 0 against
            // red); they are the same hue, not a failed match.
            cosine = std::clamp(cosine, -1.0, 1.0);
        }
        const double score = EntryScore(e.mean, p.mean, cosine);
        if (score < best) {
            best = score;
            bestIndex = i;
        }
    }
    return best;
}

double TColorFilter::CosineFloor() const
{
    // A score is (angle x scale + 0.01) x weight with weight >= 1, and only scores below the
    // threshold count: so angle < (threshold - 0.01) / scale, i.e. cosine > cos(that). The
    // margin keeps rounding from ever skipping an entry the full computation would take.
    const double limit = (double(mThreshold) - 0.01) / kAngleScale;
    if (limit <= 0.0)
        return 2.0; // nothing can score below the threshold
    if (limit >= M_PI)
        return -2.0;
    return std::cos(limit) - 1e-9;
}

quint32 TColorFilter::MatchRgb(quint32 argb, double cosineFloor) const
{
    const PixelDeviation p = Deviation(argb);
    const int pixelLengthSq = p.lengthSq;
    const double pixelFloor = cosineFloor * cosineFloor * double(pixelLengthSq);
    double pixelLength = -1.0; // worked out for the first entry that needs it

    // Only scores below the threshold count, and the lowest wins (the earlier on ties): so the
    // threshold is the first score to beat, and an entry whose hue is too far off to beat it
    // costs a dot product and a comparison of squares, without a root, an arc-cosine or a power.
    double best = double(mThreshold);
    int bestIndex = -1;
    for (int i = 0; i < mEntryCount; ++i) {
        const Entry& e = mEntries[i];
        double cosine = 1.0;
        if (e.lengthSq == 0 || pixelLengthSq == 0) {
            if (e.argb != argb)
                continue;
        } else {
            const int dot = e.dr * p.dr + e.dg * p.dg + e.db * p.db;
            if (cosineFloor > 0.0) {
                // cosine < floor, with both sides positive: dot^2 < floor^2 |a|^2 |p|^2.
                if (dot <= 0 || double(dot) * double(dot) < pixelFloor * double(e.lengthSq))
                    continue;
            }
            if (pixelLength < 0.0)
                pixelLength = std::sqrt(double(pixelLengthSq));
            cosine = double(dot) / (e.length * pixelLength);
            if (cosine < cosineFloor)
                continue;
            cosine = std::clamp(cosine, -1.0, 1.0);
        }
        const double score = EntryScore(e.mean, p.mean, cosine);
        if (score < best) {
            best = score;
            bestIndex = i;
        }
    }
    if (bestIndex >= 0 && bestIndex < mOutputPalette.size())
        return mOutputPalette[bestIndex].Argb();
    return mBackgroundColor.Argb();
}

TLedColor TColorFilter::MatchColor(TLedColor pixel) const
{
    if (!mQuantise)
        return pixel;
    return TLedColor::FromArgb(MatchRgb(pixel.Argb(), CosineFloor()));
}

// One call's pixel step: the output colour value (0xRRGGBB) of a pixel's colour value, with
// the results of the colours met so far. Callers keep the last pixel and its result in locals
// of their own loop: rendered frames are mostly runs of one colour (the background, a glyph's
// stroke), and a pixel like the one before it takes the same result without a lookup.
class TColorFilter::PixelMapper
{
public:
    PixelMapper(const TColorFilter& filter, bool mapYellowToBlue, bool keepColors,
                double cosineFloor)
        : mFilter(filter), mBackground(filter.mBackgroundColor.Argb() & 0xFFFFFFu),
          mKey(filter.mKeyColor.Argb()),
          mYellowAsBlue(mapYellowToBlue && filter.mQuantise && filter.mDualPalette),
          mKeepColors(keepColors), mCosineFloor(cosineFloor)
    {
        mCacheKeys.fill(0); // no pixel key is 0: every key carries alpha 255
    }

    quint32 Map(quint32 rgb)
    {
        if (mKeepColors)
            return rgb == 0 ? mBackground : rgb;
        if ((kOpaque | rgb) == mKey)
            return mBackground;
        if (!mFilter.mQuantise)
            return rgb;
        quint32 argb = kOpaque | rgb;
        // Pure yellow (colour value 0x00FFFF) is matched as pure blue.
        if (mYellowAsBlue && rgb == 0xFFFF00u)
            argb = kOpaque | 0x0000FFu;
        const int slot = CacheSlot(argb);
        if (mCacheKeys[slot] == argb)
            return mCacheValues[slot];
        const quint32 out = mFilter.MatchRgb(argb, mCosineFloor) & 0xFFFFFFu;
        mCacheKeys[slot] = argb;
        mCacheValues[slot] = out;
        return out;
    }

private:
    const TColorFilter& mFilter;
    const quint32 mBackground;
    const quint32 mKey;
    const bool mYellowAsBlue;
    const bool mKeepColors;
    const double mCosineFloor;
    std::array<quint32, kCacheSize> mCacheKeys;
    std::array<quint32, kCacheSize> mCacheValues;
};

namespace {

// The colour value (0xRRGGBB) of a 24-bit pixel or of a 32-bit RGB one (0xffRRGGBB in memory
// order), whose alpha byte does not count.
template <int Bytes>
quint32 SourcePixel(const uchar* px)
{
    if constexpr (Bytes == 3)
        return (quint32(px[0]) << 16) | (quint32(px[1]) << 8) | px[2];
    else
        return qFromLittleEndian<quint32>(px) & 0xFFFFFFu;
}

// Rows into another buffer take each pixel as one 4-byte store whose last byte the next pixel
// overwrites (the last pixel of a row as 3 bytes, so the padding stays); rows filtered in place
// take 3 single bytes, as the next pixel has not been read yet.
template <int Bytes, bool WordStores, class Mapper>
void MapRows(const uchar* source, qsizetype sourceBytesPerLine, uchar* bits,
             qsizetype bytesPerLine, int width, const int* rows, qsizetype rowCount,
             Mapper& mapper)
{
    quint32 lastIn = 0xFFFFFFFFu;
    quint32 lastOut = 0;
    quint32 lastWord = 0; // lastOut's bytes in memory order
    // Maps a pixel only when it differs from the one before: text rows repeat their colours.
    const auto follow = [&](quint32 rgb) {
        if (rgb != lastIn) {
            lastOut = mapper.Map(rgb);
            lastIn = rgb;
            lastWord = ((lastOut >> 16) & 0xFFu) | (lastOut & 0xFF00u) | ((lastOut & 0xFFu) << 16);
        }
    };
    for (qsizetype i = 0; i < rowCount; ++i) {
        const uchar* in = source + rows[i] * sourceBytesPerLine;
        uchar* out = bits + rows[i] * bytesPerLine;
        const int wordPixels = WordStores ? width - 1 : 0;
        int x = 0;
        for (; x < wordPixels; ++x) {
            follow(SourcePixel<Bytes>(in + Bytes * x));
            qToLittleEndian<quint32>(lastWord, out + 3 * x);
        }
        for (; x < width; ++x) {
            follow(SourcePixel<Bytes>(in + Bytes * x));
            uchar* to = out + 3 * x;
            to[0] = uchar(lastOut >> 16);
            to[1] = uchar(lastOut >> 8);
            to[2] = uchar(lastOut);
        }
    }
}

} // namespace

void TColorFilter::FilterRows(const uchar* source, qsizetype sourceBytesPerLine,
                              int sourcePixelBytes, uchar* bits, qsizetype bytesPerLine,
                              int width, const int* rows, qsizetype rowCount,
                              PixelMapper& mapper) const
{
    if (sourcePixelBytes == 4)
        MapRows<4, true>(source, sourceBytesPerLine, bits, bytesPerLine, width, rows, rowCount,
                         mapper);
    else if (source != bits)
        MapRows<3, true>(source, sourceBytesPerLine, bits, bytesPerLine, width, rows, rowCount,
                         mapper);
    else
        MapRows<3, false>(source, sourceBytesPerLine, bits, bytesPerLine, width, rows, rowCount,
                          mapper);
}

TLedBitmap TColorFilter::FilterBitmap(const QImage& image, bool mapYellowToBlue,
                                      bool keepColors) const
{
    // A 24-bit or 32-bit RGB image (a page, or a slice that shares a drawn strip) stays the
    // caller's: it is read and the result is written into a new 24-bit image, without a copy or
    // a conversion of its pixels first. A 24-bit image's padding bytes come along, as in a copy
    // of it; the new image's other padding bytes are 0. Any other format is converted into a
    // 24-bit copy, which is the work buffer and becomes the result.
    const bool direct =
        image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32;
    QImage converted = direct ? image : image.convertToFormat(QImage::Format_RGB888);
    const int width = converted.width();
    const int height = converted.height();
    if (width == 0 || height == 0)
        return TLedBitmap(converted.convertToFormat(QImage::Format_RGB888));

    TLedBitmap result;
    if (!direct) {
        result = TLedBitmap(std::move(converted));
    } else {
        result = TLedBitmap(width, height, QImage::Format_RGB888);
        if (result.isNull())
            return result;
        result.setDotsPerMeterX(converted.dotsPerMeterX());
        result.setDotsPerMeterY(converted.dotsPerMeterY());
        result.setDevicePixelRatio(converted.devicePixelRatio());
        result.setOffset(converted.offset());
        result.setColorSpace(converted.colorSpace());
        for (const QString& key : converted.textKeys())
            result.setText(key, converted.text(key));
    }
    uchar* bits = result.bits();
    const qsizetype bytesPerLine = result.bytesPerLine();
    const uchar* source = direct ? converted.constBits() : bits;
    const qsizetype sourceBytesPerLine = direct ? converted.bytesPerLine() : bytesPerLine;
    const int sourcePixelBytes = converted.format() == QImage::Format_RGB32 ? 4 : 3;
    const size_t rowBytes = size_t(width) * 3;
    const size_t sourceRowBytes = size_t(width) * size_t(sourcePixelBytes);
    const qsizetype padding = bytesPerLine - qsizetype(rowBytes);
    const qsizetype copiedPadding =
        sourcePixelBytes == 3
            ? std::clamp<qsizetype>(sourceBytesPerLine - qsizetype(rowBytes), 0, padding)
            : 0;

    const double floor = CosineFloor();
    PixelMapper mapper(*this, mapYellowToBlue, keepColors, floor);
    // A row of one colour (the background above and below the lines of a page, most of a wide
    // region's rows) is matched once and filled; only the other rows go pixel by pixel.
    QVarLengthArray<int, 512> rows;
    const uchar* filledRow = nullptr;
    quint32 filledValue = 0;
    quint32 lastIn = 0xFFFFFFFFu;
    quint32 lastOut = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* in = source + y * sourceBytesPerLine;
        uchar* out = bits + y * bytesPerLine;
        if (direct && padding > 0) {
            if (copiedPadding > 0)
                memcpy(out + rowBytes, in + rowBytes, size_t(copiedPadding));
            if (copiedPadding < padding)
                memset(out + rowBytes + copiedPadding, 0, size_t(padding - copiedPadding));
        }
        if (memcmp(in, in + sourcePixelBytes, sourceRowBytes - size_t(sourcePixelBytes)) != 0) {
            rows.append(y);
            continue;
        }
        const quint32 rgb = sourcePixelBytes == 4 ? SourcePixel<4>(in) : SourcePixel<3>(in);
        if (rgb != lastIn) {
            lastOut = mapper.Map(rgb);
            lastIn = rgb;
        }
        const quint32 value = lastOut;
        if (!direct && value == rgb)
            continue; // filtered in place: the row stays as it is
        if (filledRow && filledValue == value) {
            memcpy(out, filledRow, rowBytes);
        } else {
            out[0] = uchar(value >> 16);
            out[1] = uchar(value >> 8);
            out[2] = uchar(value);
            for (size_t filled = 3; filled < rowBytes;) {
                const size_t n = std::min(filled, rowBytes - filled);
                memcpy(out + filled, out, n);
                filled += n;
            }
        }
        filledRow = out;
        filledValue = value;
    }
    if (rows.isEmpty())
        return result;

    // Many such rows (photographs, big screens) are split over the cores; the filter is only
    // read while it runs, and each part keeps its own colour cache.
    const qsizetype rowCount = rows.size();
    const qint64 pixels = qint64(width) * rowCount;
    const int cores = std::clamp(FilterPool().maxThreadCount() + 1, 1, 8);
    const int parts = pixels >= kPixelsPerThread * 2
                          ? int(std::min<qint64>({cores, pixels / kPixelsPerThread, rowCount}))
                          : 1;
    if (parts <= 1) {
        FilterRows(source, sourceBytesPerLine, sourcePixelBytes, bits, bytesPerLine, width,
                   rows.constData(), rowCount, mapper);
        return result;
    }
    // The pool keeps its threads, so a split costs no thread start per frame.
    const qsizetype rowsPerPart = (rowCount + parts - 1) / parts;
    const int* list = rows.constData();
    std::latch done(parts - 1);
    for (int part = 1; part < parts; ++part) {
        const qsizetype first = std::min(rowCount, part * rowsPerPart);
        const qsizetype count = std::min(rowCount, first + rowsPerPart) - first;
        FilterPool().start([=, this, &done] {
            PixelMapper own(*this, mapYellowToBlue, keepColors, floor);
            FilterRows(source, sourceBytesPerLine, sourcePixelBytes, bits, bytesPerLine, width,
                       list + first, count, own);
            done.count_down();
        });
    }
    FilterRows(source, sourceBytesPerLine, sourcePixelBytes, bits, bytesPerLine, width, list,
               std::min(rowCount, rowsPerPart), mapper);
    done.wait();
    return result;
}
