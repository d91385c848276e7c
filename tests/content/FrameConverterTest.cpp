// The word builder against a plain conversion written here pixel by pixel: every colour mode,
// no grey, 32 and 256 levels, both card orders, several gammas, a background that is not black,
// pixels with alpha, widths on both sides of 16, 64 and 256, both pixel formats; with the
// wide-vector builder and the portable one.
#include "content/matrices/FrameConverter.h"

#include "core/Exception.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/types/TLedColor.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Laid over an opaque background: (c a + b (255 - a) + 127) / 255 per component.
quint32 Composite(quint32 argb, quint32 backgroundRgb)
{
    const quint32 a = argb >> 24;
    quint32 out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const quint32 c = (argb >> shift) & 0xFF;
        const quint32 b = (backgroundRgb >> shift) & 0xFF;
        out |= ((c * a + b * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Trunc((L - 1) (v / 255)^gamma).
int Grey(int value, int levels, float gamma)
{
    return int(std::trunc(
        static_cast<long double>(levels - 1) *
        std::pow(static_cast<long double>(value) / 255.0L, static_cast<long double>(gamma))));
}

// The planes a palette colour lights (bit p: plane p), -1 for a colour off the palette.
int PalettePlanes(quint32 rgb, int colors)
{
    const bool r = ((rgb >> 16) & 0xFF) == 0xFF, g = ((rgb >> 8) & 0xFF) == 0xFF,
               b = (rgb & 0xFF) == 0xFF;
    const QList<TLedColor>& palette =
        colors == 2 ? DorvessaHelper::GetDualColors() : DorvessaHelper::GetFullColors();
    for (const TLedColor& entry : palette)
        if ((entry.Argb() & 0xFFFFFF) == rgb)
            return (r ? 1 : 0) | (g ? 2 : 0) | (colors == 3 && b ? 4 : 0);
    return -1;
}

// Bits set one at a time: stride S = width rounded up to 16, plane size P = S x H, pixel
// k = x + y S. Single bit per colour: plane p at k + pP. Grey on other models: grey bit j
// (least significant first) of colour c at k + (j C + c) P. Grey on "MB1": 8 bits of colour c
// at 8 (k + cP), most significant first. Bytes are filled from their top bit; words are
// b0 + 256 b1 on other models and 256 b0 + b1 on "MB1".
std::vector<quint16> Reference(const QImage& frame, quint32 backgroundRgb, int colors, int levels,
                               float gamma, bool mb1)
{
    const int width = frame.width(), height = frame.height();
    const int stride = (width + 15) / 16 * 16;
    const qint64 plane = qint64(stride) * height;
    const int bits = levels == 0 ? 1 : levels == 32 ? 5 : 8;
    std::vector<quint8> bytes(std::size_t(plane * colors * bits / 8), 0);
    const auto set = [&](qint64 bit) { bytes[std::size_t(bit / 8)] |= quint8(0x80 >> (bit % 8)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const quint32 argb = Composite(frame.pixel(x, y), backgroundRgb);
            const quint32 rgb = argb & 0xFFFFFF;
            if (rgb == backgroundRgb)
                continue;
            const qint64 k = x + qint64(y) * stride;
            if (levels == 0) {
                const int planes = colors == 1 ? 1 : PalettePlanes(rgb, colors);
                for (int p = 0; p < colors; ++p)
                    if (planes > 0 && (planes & (1 << p)))
                        set(k + p * plane);
                continue;
            }
            const int values[3] = {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF),
                                   int(rgb & 0xFF)};
            for (int c = 0; c < colors; ++c) {
                const int g = Grey(values[c], levels, gamma);
                for (int j = 0; j < bits; ++j) {
                    if (!((g >> j) & 1))
                        continue;
                    if (mb1)
                        set((k + c * plane) * 8 + (7 - j));
                    else
                        set(k + (qint64(j) * colors + c) * plane);
                }
            }
        }
    std::vector<quint16> words(bytes.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = mb1 ? quint16(bytes[2 * i] * 256 + bytes[2 * i + 1])
                       : quint16(bytes[2 * i] + bytes[2 * i + 1] * 256);
    return words;
}

// Background pixels, palette colours, any colour, and a few with alpha (0, half, almost opaque).
QImage RandomFrame(int width, int height, quint32 backgroundRgb, bool withAlpha,
                   std::mt19937& random)
{
    QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const quint32 palette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                               0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x000000};
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int pick = int(random() % 12);
            quint32 rgb = pick < 3   ? backgroundRgb
                          : pick < 8 ? palette[random() % 8]
                                     : quint32(random() & 0xFFFFFF);
            quint32 alpha = 0xFF;
            if (withAlpha && random() % 8 == 0) {
                const quint32 alphas[] = {0, 128, 254, 1};
                alpha = alphas[random() % 4];
            }
            row[x] = (alpha << 24) | rgb;
        }
    }
    return image;
}

struct Size
{
    int width;
    int height;
};

class WideVectorsOff
{
public:
    explicit WideVectorsOff(bool off) : mSaved(FrameConverter::SetWideVectorsAllowed(!off)) {}
    ~WideVectorsOff() { FrameConverter::SetWideVectorsAllowed(mSaved); }

private:
    bool mSaved;
};

} // namespace

TEST(FrameConverterTest, MatchesThePixelByPixelConversion)
{
    const Size sizes[] = {{1, 1},  {15, 2},  {16, 3},  {17, 2},  {40, 2},  {63, 2},  {64, 3},
                          {65, 2}, {130, 2}, {200, 3}, {256, 2}, {271, 2}, {512, 1}, {530, 1}};
    const quint32 backgrounds[] = {0x000000, 0x0000FF, 0x203040};
    const float gammas[] = {1.0f, 2.0f, 2.8f};
    const int levelsList[] = {0, 32, 256};
    std::mt19937 random(1215);
    for (const bool portable : {false, true}) {
        const WideVectorsOff wide(portable);
        for (const Size size : sizes)
            for (const quint32 background : backgrounds)
                for (const bool withAlpha : {false, true})
                    for (int colors = 1; colors <= 3; ++colors)
                        for (const int levels : levelsList)
                            for (const bool mb1 : {false, true})
                                for (const float gamma : gammas) {
                                    if (mb1 && levels == 32)
                                        continue;
                                    if (levels == 0 && gamma != gammas[0])
                                        continue;
                                    SCOPED_TRACE(testing::Message()
                                                 << (portable ? "portable" : "wide") << ' '
                                                 << size.width << 'x' << size.height
                                                 << " background " << std::hex << background
                                                 << std::dec << " alpha " << withAlpha
                                                 << " colours " << colors << " levels " << levels
                                                 << " mb1 " << mb1 << " gamma " << gamma);
                                    const QImage frame = RandomFrame(size.width, size.height,
                                                                     background, withAlpha, random);
                                    const FrameConverter converter(
                                        FrameFormat{colors, levels, gamma, mb1,
                                                    QString::fromLatin1(mb1 ? "MB1" : "MA2")});
                                    const WordList words = converter.Convert(
                                        frame, TLedColor::FromArgb(0xFF000000u | background));
                                    ASSERT_EQ(
                                        std::vector<quint16>(words.begin(), words.end()),
                                        Reference(frame, background, colors, levels, gamma, mb1));
                                }
    }
}

// Words are resized, not appended: a list used for a large frame holds exactly a small frame's
// words afterwards, with none of the old ones left in the pad columns.
TEST(FrameConverterTest, ReusedListHoldsOnlyTheNewFrame)
{
    std::mt19937 random(7);
    for (const bool portable : {false, true}) {
        const WideVectorsOff wide(portable);
        const FrameConverter converter(FrameFormat{3, 256, 2.2f, false, QStringLiteral("MA2")});
        WordList words;
        converter.Convert(RandomFrame(130, 4, 0, false, random), TLedColor(), words);
        const QImage small = RandomFrame(20, 3, 0, true, random);
        converter.Convert(small, TLedColor(), words);
        EXPECT_EQ(std::vector<quint16>(words.begin(), words.end()),
                  Reference(small, 0, 3, 256, 2.2f, false));
    }
}

// Rows are gathered in bands of a few rows before they reach the planes: frames taller than a
// band, with a last band cut short, on the settings with the most planes.
TEST(FrameConverterTest, TallFramesCrossTheRowBands)
{
    std::mt19937 random(37);
    struct Setting
    {
        int colors;
        int levels;
        bool mb1;
    };
    for (const bool portable : {false, true})
        for (const Setting setting :
             {Setting{3, 256, false}, Setting{2, 32, false}, Setting{3, 256, true}}) {
            SCOPED_TRACE(testing::Message() << portable << ' ' << setting.colors << ' '
                                            << setting.levels << ' ' << setting.mb1);
            const WideVectorsOff wide(portable);
            const QImage frame = RandomFrame(256, 45, 0x102030, true, random);
            const FrameConverter converter(
                FrameFormat{setting.colors, setting.levels, 2.2f, setting.mb1, QString()});
            const WordList words = converter.Convert(frame, TLedColor::FromArgb(0xFF102030));
            EXPECT_EQ(
                std::vector<quint16>(words.begin(), words.end()),
                Reference(frame, 0x102030, setting.colors, setting.levels, 2.2f, setting.mb1));
        }
}
