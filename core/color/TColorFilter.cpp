// Matching pixels against the LED palettes by hue angle and brightness ratio.
#include "core/color/TColorFilter.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/DorvessaHelper.h"

#include <QThreadPool>

#include <algorithm>
#include <cmath>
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

void TColorFilter::FilterRows(uchar* bits, qsizetype bytesPerLine, int width, int firstRow,
                              int endRow, bool mapYellowToBlue, bool keepColors,
                              double cosineFloor) const
{
    const quint32 background = mBackgroundColor.Argb() & 0xFFFFFFu;
    const quint32 key = mKeyColor.Argb();
    const bool yellowAsBlue = mapYellowToBlue && mQuantise && mDualPalette;

    std::array<quint32, kCacheSize> cacheKeys;
    std::array<quint32, kCacheSize> cacheValues;
    cacheKeys.fill(0); // no pixel key is 0: every key carries alpha 255

    // Rendered frames are mostly runs of one colour (the background, a glyph's stroke): a pixel
    // like the one before it takes the same result without a lookup.
    quint32 lastIn = 0xFFFFFFFFu;
    quint32 lastOut = 0;
    for (int y = firstRow; y < endRow; ++y) {
        uchar* row = bits + y * bytesPerLine;
        for (int x = 0; x < width; ++x) {
            uchar* px = row + 3 * x;
            const quint32 rgb = (quint32(px[0]) << 16) | (quint32(px[1]) << 8) | px[2];
            quint32 out;
            if (rgb == lastIn) {
                out = lastOut;
            } else if (keepColors) {
                out = rgb == 0 ? background : rgb;
            } else if ((kOpaque | rgb) == key) {
                out = background;
            } else if (!mQuantise) {
                out = rgb;
            } else {
                quint32 argb = kOpaque | rgb;
                // Pure yellow (colour value 0x00FFFF) is matched as pure blue.
                if (yellowAsBlue && rgb == 0xFFFF00u)
                    argb = kOpaque | 0x0000FFu;
                const int slot = CacheSlot(argb);
                if (cacheKeys[slot] == argb) {
                    out = cacheValues[slot];
                } else {
                    out = MatchRgb(argb, cosineFloor) & 0xFFFFFFu;
                    cacheKeys[slot] = argb;
                    cacheValues[slot] = out;
                }
            }
            lastIn = rgb;
            lastOut = out;
            px[0] = uchar(out >> 16);
            px[1] = uchar(out >> 8);
            px[2] = uchar(out);
        }
    }
}

TLedBitmap TColorFilter::FilterBitmap(const QImage& image, bool mapYellowToBlue,
                                      bool keepColors) const
{
    // The 24-bit copy is the work buffer and becomes the result: rows keep their padding bytes
    // as they are, and the caller's image is not changed.
    TLedBitmap result(image.convertToFormat(QImage::Format_RGB888));
    const int width = result.width();
    const int height = result.height();
    if (width == 0 || height == 0)
        return result;

    uchar* bits = result.bits();
    const qsizetype bytesPerLine = result.bytesPerLine();
    const double floor = CosineFloor();

    // Large frames (photographs, big screens) are split by rows over the cores; the filter is
    // only read while it runs, and each part keeps its own colour cache.
    const qint64 pixels = qint64(width) * height;
    const int cores = std::clamp(FilterPool().maxThreadCount() + 1, 1, 8);
    const int parts = pixels >= kPixelsPerThread * 2
                          ? int(std::min<qint64>({cores, pixels / kPixelsPerThread, height}))
                          : 1;
    if (parts <= 1) {
        FilterRows(bits, bytesPerLine, width, 0, height, mapYellowToBlue, keepColors, floor);
        return result;
    }
    // The pool keeps its threads, so a split costs no thread start per frame.
    const int rowsPerPart = (height + parts - 1) / parts;
    std::latch done(parts - 1);
    for (int part = 1; part < parts; ++part) {
        const int first = std::min(height, part * rowsPerPart);
        const int end = std::min(height, first + rowsPerPart);
        FilterPool().start([=, this, &done] {
            FilterRows(bits, bytesPerLine, width, first, end, mapYellowToBlue, keepColors, floor);
            done.count_down();
        });
    }
    FilterRows(bits, bytesPerLine, width, 0, std::min(height, rowsPerPart), mapYellowToBlue,
               keepColors, floor);
    done.wait();
    return result;
}
