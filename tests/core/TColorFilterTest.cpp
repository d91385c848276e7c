// The colour filter: palettes per colour mode, scores of the known pixels, ties, the temporary
// switches, and filtering whole images row by row.
#include "core/color/TColorFilter.h"

#include "core/helpers/DorvessaHelper.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Colour values (red in the low byte), as the palettes are given.
const quint32 kRed = 0x0000FF;
const quint32 kYellow = 0x00FFFF;
const quint32 kGreen = 0x00FF00;
const quint32 kBlue = 0xFF0000;
const quint32 kMagenta = 0xFF00FF;
const quint32 kCyan = 0xFFFF00;
const quint32 kWhite = 0xFFFFFF;
const quint32 kBlack = 0x000000;

TLedColor Rgb(int r, int g, int b)
{
    return TLedColor::FromRGB(quint8(r), quint8(g), quint8(b));
}

struct Case
{
    int r, g, b;
    quint32 expected; // colour value of the result
    double score;     // best score, 0 when not checked
};

void CheckCases(const TColorFilter& filter, const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << "(" << c->r << ", " << c->g << ", " << c->b << ")");
        EXPECT_EQ(filter.MatchColor(Rgb(c->r, c->g, c->b)).Color(), c->expected);
        if (c->score > 0) {
            int index = -1;
            EXPECT_NEAR(filter.Score(Rgb(c->r, c->g, c->b), index), c->score, 0.05);
        }
    }
}

TColorFilter DualFilter()
{
    TColorFilter filter;
    filter.SetColorMode(2, 0);
    filter.SetThreshold(32);
    return filter;
}

} // namespace

TEST(TColorFilterTest, StartsWithTheSinglePaletteAndPassesColoursThrough)
{
    TColorFilter filter;
    EXPECT_EQ(filter.Threshold(), 28);
    EXPECT_FALSE(filter.Quantise());
    EXPECT_FALSE(filter.DualPalette());
    EXPECT_EQ(filter.MatchPalette(), DorvessaHelper::GetSingleColors());
    EXPECT_EQ(filter.OutputPalette(), DorvessaHelper::GetSingleColors());
    EXPECT_EQ(filter.KeyColor().Color(), kBlack);
    EXPECT_EQ(filter.BackgroundColor().Color(), kBlack);
    EXPECT_EQ(filter.MatchColor(Rgb(12, 34, 56)), Rgb(12, 34, 56));
}

TEST(TColorFilterTest, ColourModeChoosesPaletteAndQuantising)
{
    struct ModeCase
    {
        int mode, grey;
        int paletteSize; // 1: unchanged from the start
        bool quantise, dual;
    };
    const ModeCase cases[] = {
        {0, 0, 3, true, true},   {1, 0, 3, true, true},  {2, 0, 3, true, true},
        {3, 0, 7, true, false},  {2, -1, 3, true, true}, {2, 1, 3, false, false},
        {3, 5, 7, false, false}, {4, 0, 1, true, false}, {-1, 0, 1, true, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " grey " << c.grey);
        TColorFilter filter;
        filter.SetColorMode(c.mode, c.grey);
        EXPECT_EQ(filter.MatchPalette().size(), c.paletteSize);
        EXPECT_EQ(filter.OutputPalette(), filter.MatchPalette());
        EXPECT_EQ(filter.Quantise(), c.quantise);
        EXPECT_EQ(filter.DualPalette(), c.dual);
    }
}

TEST(TColorFilterTest, DualColourScoresAtThreshold32)
{
    const TColorFilter filter = DualFilter();
    const Case cases[] = {
        {255, 0, 0, kRed, 0.01},
        {255, 255, 0, kYellow, 0.01},
        {0, 255, 0, kGreen, 0.01},
        {128, 0, 0, kRed, 7.3},
        {255, 230, 0, kYellow, 30.1},
        {0, 0, 255, kBlack, 0},
        {255, 255, 255, kBlack, 0},
        {128, 128, 128, kBlack, 0},
        {0, 0, 0, kBlack, 0},
        {255, 128, 0, kBlack, 214.1}, // red scores 240.5, yellow 214.1
        {255, 60, 0, kBlack, 86.8},
        // Parallel to red, but the cosine rounds a hair above 1: still the same hue.
        {159, 0, 0, kRed, 0},
        {0, 159, 0, kGreen, 0},
    };
    CheckCases(filter, std::begin(cases), std::end(cases));
}

TEST(TColorFilterTest, HighThresholdLetsFartherColoursMatchAndComesBack)
{
    TColorFilter filter = DualFilter();
    filter.SetHighThreshold(true);
    EXPECT_EQ(filter.Threshold(), 150);
    EXPECT_EQ(filter.MatchColor(Rgb(255, 60, 0)).Color(), kRed);
    filter.SetHighThreshold(false);
    EXPECT_EQ(filter.Threshold(), 32);
    EXPECT_EQ(filter.MatchColor(Rgb(255, 60, 0)).Color(), kBlack);
    // Off without on keeps the threshold.
    filter.SetHighThreshold(false);
    EXPECT_EQ(filter.Threshold(), 32);
}

TEST(TColorFilterTest, FullColourScoresAtThreshold32)
{
    TColorFilter filter;
    filter.SetColorMode(3, 0);
    filter.SetThreshold(32);
    const Case cases[] = {
        {255, 255, 255, kWhite, 0.01}, {200, 200, 200, kBlack, 0}, {0, 0, 255, kBlue, 0.01},
        {255, 0, 255, kMagenta, 0.01}, {0, 255, 255, kCyan, 0.01}, {255, 0, 0, kRed, 0.01},
        {128, 0, 0, kRed, 7.3},
    };
    CheckCases(filter, std::begin(cases), std::end(cases));
}

TEST(TColorFilterTest, EqualScoresKeepTheEarlierEntry)
{
    TColorFilter filter = DualFilter();
    filter.SetThreshold(100000);
    // Blue lies at the same angle from red (entry 0) and green (entry 2).
    int index = -1;
    const double blueScore = filter.Score(Rgb(0, 0, 255), index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(filter.MatchColor(Rgb(0, 0, 255)).Color(), kRed);
    EXPECT_GT(blueScore, 600.0);
    // With blue in place of yellow, yellow lies between red and green the same way.
    filter.SetBlueAsYellow(true);
    EXPECT_EQ(filter.MatchColor(Rgb(255, 255, 0)).Color(), kRed);
    filter.Score(Rgb(255, 255, 0), index);
    EXPECT_EQ(index, 0);
}

TEST(TColorFilterTest, BlueAsYellowSwapsTheMatchEntryOnly)
{
    TColorFilter filter = DualFilter();
    filter.SetBlueAsYellow(true);
    EXPECT_EQ(filter.MatchPalette()[1].Color(), kBlue);
    EXPECT_EQ(filter.OutputPalette()[1].Color(), kYellow);
    EXPECT_EQ(filter.MatchColor(Rgb(0, 0, 255)).Color(), kYellow);
    EXPECT_EQ(filter.MatchColor(Rgb(255, 230, 0)).Color(), kBlack);
    filter.SetBlueAsYellow(false);
    EXPECT_EQ(filter.MatchPalette()[1].Color(), kYellow);
    EXPECT_EQ(filter.MatchColor(Rgb(255, 230, 0)).Color(), kYellow);
    // Only with the dual palette.
    TColorFilter full;
    full.SetColorMode(3, 0);
    full.SetBlueAsYellow(true);
    EXPECT_EQ(full.MatchPalette(), DorvessaHelper::GetFullColors());
}

TEST(TColorFilterTest, SwitchesDoNothingWithoutQuantising)
{
    TColorFilter filter = DualFilter();
    filter.SetHighThreshold(true);
    filter.SetHighThreshold(false);
    filter.SetColorMode(2, 3); // grey levels
    filter.SetThreshold(40);
    filter.SetHighThreshold(true);
    EXPECT_EQ(filter.Threshold(), 40);
    filter.SetBlueAsYellow(true);
    EXPECT_EQ(filter.MatchPalette(), DorvessaHelper::GetDualColors());
    filter.SetHighThreshold(false);
    EXPECT_EQ(filter.Threshold(), 40);
}

TEST(TColorFilterTest, AColourModeChangeEndsARaisedThreshold)
{
    struct Case
    {
        const char* what;
        int mode;
        int grey;
    };
    const Case cases[] = {{"grey levels: no longer quantising", 2, 1},
                          {"full colour, still quantising", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TColorFilter filter = DualFilter();
        filter.SetHighThreshold(true);
        ASSERT_EQ(filter.Threshold(), 150);
        filter.SetColorMode(c.mode, c.grey);
        filter.SetHighThreshold(false);
        EXPECT_EQ(filter.Threshold(), 32);
        // Back to quantising, the screen's own threshold is in place.
        filter.SetColorMode(2, 0);
        EXPECT_EQ(filter.Threshold(), 32);
        EXPECT_EQ(filter.MatchColor(Rgb(255, 60, 0)).Color(), kBlack);
    }
}

TEST(TColorFilterTest, SetupGivesEachScreenItsOwnSettings)
{
    TColorFilter filter;
    // One screen's build leaves both switches on ...
    filter.Setup(1, 0, 32);
    filter.SetHighThreshold(true);
    filter.SetBlueAsYellow(true);
    // ... the next screen sets itself up: nothing of the first reaches it.
    filter.Setup(2, 0, 45);
    EXPECT_EQ(filter.Threshold(), 45);
    EXPECT_EQ(filter.MatchPalette(), DorvessaHelper::GetFullColors());
    EXPECT_TRUE(filter.Quantise());
    EXPECT_FALSE(filter.DualPalette());
    filter.SetHighThreshold(false); // a late switch-off from the first screen changes nothing
    EXPECT_EQ(filter.Threshold(), 45);

    filter.Setup(1, 0, 32);
    EXPECT_EQ(filter.MatchPalette(), DorvessaHelper::GetDualColors());
    filter.SetBlueAsYellow(true);
    filter.Setup(1, 0, 32);
    EXPECT_EQ(filter.MatchPalette(), DorvessaHelper::GetDualColors());
    filter.Setup(0, 2, 32); // grey levels: colours pass
    EXPECT_FALSE(filter.Quantise());
    EXPECT_EQ(filter.MatchColor(Rgb(1, 2, 3)), Rgb(1, 2, 3));
}

TEST(TColorFilterTest, TemporarySettingsAreCopiesAndLeaveTheirFilterAlone)
{
    const TColorFilter dual = TColorFilter::ForScreen(1, 0, 32);
    const TColorFilter high = dual.WithHighThreshold();
    const TColorFilter blue = dual.WithBlueAsYellow();
    EXPECT_EQ(high.Threshold(), 150);
    EXPECT_EQ(blue.MatchPalette()[1].Color(), 0xFF0000u); // pure blue in entry 1
    // The filter they were made from is as it was.
    EXPECT_EQ(dual.Threshold(), 32);
    EXPECT_EQ(dual.MatchPalette(), DorvessaHelper::GetDualColors());
    // The same results as the switches on the filter itself.
    TColorFilter switched = TColorFilter::ForScreen(1, 0, 32);
    switched.SetBlueAsYellow(true);
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 255));
    image.setPixel(1, 0, qRgb(255, 255, 0));
    image.setPixel(2, 0, qRgb(200, 60, 0));
    image.setPixel(3, 0, qRgb(10, 250, 20));
    EXPECT_EQ(blue.FilterBitmap(image, true, false), switched.FilterBitmap(image, true, false));
    switched.SetBlueAsYellow(false);
    switched.SetHighThreshold(true);
    EXPECT_EQ(high.FilterBitmap(image, false, false), switched.FilterBitmap(image, false, false));
    // Without quantising there is nothing to switch.
    EXPECT_EQ(TColorFilter::ForScreen(2, 1, 32).WithHighThreshold().Threshold(), 32);
}

TEST(TColorFilterTest, WithoutQuantisingTheImageComesOutAs24BitCopy)
{
    TColorFilter filter;
    filter.SetColorMode(2, 4);
    QImage image(5, 4, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
    image.setPixel(0, 0, 0xFF000000u);
    const QImage before = image.copy();
    const TLedBitmap out = filter.FilterBitmap(image, false, false);
    EXPECT_EQ(out.format(), QImage::Format_RGB888);
    EXPECT_EQ(out, image.convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(image, before);
}

TEST(TColorFilterTest, FilteringMatchesEveryPixelLikeMatchColor)
{
    TColorFilter filter;
    filter.SetColorMode(3, 0);
    filter.SetThreshold(120);
    // Many repeats of a few hundred colours: the per-image results must never mix them up.
    QImage image(97, 61, QImage::Format_RGB32);
    QRandomGenerator random(11);
    QList<QRgb> colors;
    for (int i = 0; i < 300; ++i)
        colors << (0xFF000000u | (random.generate() & 0xFFFFFFu));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colors[random.bounded(qsizetype(300))]);
    const TLedBitmap out = filter.FilterBitmap(image, false, false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const TLedColor expected = filter.MatchColor(TLedColor::FromArgb(image.pixel(x, y)));
            ASSERT_EQ(out.pixel(x, y), 0xFF000000u | (expected.Argb() & 0xFFFFFFu))
                << x << "," << y;
        }
    }
}

TEST(TColorFilterTest, YellowTextStaysExactlyYellowWhileNearYellowDropsOut)
{
    TColorFilter filter = DualFilter();
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 0));
    image.setPixel(1, 0, qRgb(255, 230, 0));
    image.setPixel(2, 0, qRgb(0, 0, 0));
    image.setPixel(3, 0, qRgb(255, 0, 0));
    filter.SetBlueAsYellow(true);
    const TLedBitmap out = filter.FilterBitmap(image, true, false);
    filter.SetBlueAsYellow(false);
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 0));
    EXPECT_EQ(out.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(3, 0), qRgb(255, 0, 0));
    // Without the proxy entry pure yellow, matched as blue, finds nothing.
    EXPECT_EQ(filter.FilterBitmap(image, true, false).pixel(0, 0), qRgb(0, 0, 0));
}

TEST(TColorFilterTest, KeepColorsOnlyClearsBlack)
{
    TColorFilter filter = DualFilter();
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(200, 100, 50));
    image.setPixel(2, 0, qRgb(0, 0, 1));
    const TLedBitmap out = filter.FilterBitmap(image, true, true);
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(1, 0), qRgb(200, 100, 50));
    EXPECT_EQ(out.pixel(2, 0), qRgb(0, 0, 1));
}

TEST(TColorFilterTest, ThreePixelWideRowsKeepTheirPadding)
{
    TColorFilter filter = DualFilter();
    QImage image(3, 2, QImage::Format_RGB888);
    ASSERT_EQ(image.bytesPerLine(), 12); // 9 bytes of pixels and 3 of padding per row
    for (int y = 0; y < 2; ++y)
        memset(image.scanLine(y), 0xAB, 12);
    const int pixels[2][3][3] = {{{255, 0, 0}, {128, 0, 0}, {0, 0, 255}},
                                 {{255, 255, 0}, {255, 230, 0}, {0, 255, 0}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                image.scanLine(y)[3 * x + c] = uchar(pixels[y][x][c]);
    const QImage before = image.copy();
    const TLedBitmap out = filter.FilterBitmap(image, false, false);
    const QRgb expected[2][3] = {{qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 0)},
                                 {qRgb(255, 255, 0), qRgb(255, 255, 0), qRgb(0, 255, 0)}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out.pixel(x, y), expected[y][x]) << x << "," << y;
        for (int i = 9; i < 12; ++i) {
            EXPECT_EQ(out.constScanLine(y)[i], 0xAB) << "row " << y << " byte " << i;
            EXPECT_EQ(image.constScanLine(y)[i], 0xAB);
        }
    }
    EXPECT_EQ(memcmp(image.constBits(), before.constBits(), size_t(image.sizeInBytes())), 0);
}

// Frames come in as 32-bit ARGB (converted first), as 32-bit RGB or 24-bit RGB (read as they
// stand, a 24-bit one possibly a view into a wider image), with rows of one colour (filled at
// once), rows of runs and rows of noise; a wide frame's other rows are split over the cores.
// Every way gives every pixel its own match.
TEST(TColorFilterTest, EveryFrameFormatAndRowKindGivesEachPixelItsMatch)
{
    TColorFilter filter;
    filter.SetColorMode(3, 0);
    filter.SetThreshold(120);
    struct Size
    {
        int width, height;
    };
    const Size sizes[] = {{1, 1}, {5, 3}, {1024, 128}, {1024, 300}};
    QRandomGenerator random(5);
    for (const Size size : sizes) {
        QImage frame(size.width, size.height, QImage::Format_ARGB32);
        for (int y = 0; y < size.height; ++y) {
            const int kind = y % 5;
            for (int x = 0; x < size.width; ++x) {
                QRgb color = 0xFF000000u; // 0, 1: background rows
                if (kind == 2)
                    color = qRgb(200, 10, 10); // a row of one other colour
                else if (kind == 3)
                    color = (x / 7) % 2 ? qRgb(250, 250, 0) : qRgb(0, 0, 0); // runs
                else if (kind == 4)
                    color = 0xFF000000u | (random.generate() & 0xFFFFFFu); // noise
                frame.setPixel(x, y, color);
            }
        }
        // A 24-bit view of the frame that starts 2 pixels into each row of a wider image.
        QImage wide(size.width + 9, size.height, QImage::Format_RGB888);
        wide.fill(Qt::white);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                wide.setPixel(x + 2, y, frame.pixel(x, y));
        const QImage view(wide.constBits() + 6, size.width, size.height, wide.bytesPerLine(),
                          QImage::Format_RGB888);
        const QImage inputs[] = {frame, frame.convertToFormat(QImage::Format_RGB32),
                                 frame.convertToFormat(QImage::Format_RGB888), view};
        for (const QImage& input : inputs) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " format "
                                            << int(input.format()));
            const QImage before = input.copy();
            const TLedBitmap out = filter.FilterBitmap(input, false, false);
            ASSERT_EQ(out.format(), QImage::Format_RGB888);
            ASSERT_EQ(out.size(), frame.size());
            EXPECT_EQ(input, before);
            int differences = 0;
            for (int y = 0; y < size.height; ++y) {
                for (int x = 0; x < size.width; ++x) {
                    const QRgb pixel = frame.pixel(x, y);
                    const QRgb expected =
                        (pixel & 0xFFFFFFu) == 0
                            ? filter.BackgroundColor().Argb()
                            : filter.MatchColor(TLedColor::FromArgb(pixel)).Argb();
                    if (out.pixel(x, y) != (0xFF000000u | (expected & 0xFFFFFFu))
                        && ++differences <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
            EXPECT_EQ(differences, 0);
            // A 24-bit view's rows bring their padding bytes along, as a copy of it would; a
            // 32-bit frame has none to bring, and its result's padding is 0.
            if (input.format() == QImage::Format_ARGB32)
                continue; // converted first: the conversion's padding
            const qsizetype rowBytes = qsizetype(size.width) * 3;
            for (int y = 0; y < size.height; ++y) {
                for (qsizetype i = rowBytes; i < out.bytesPerLine(); ++i) {
                    const uchar expected = input.format() == QImage::Format_RGB32
                                               ? 0
                                               : input.constScanLine(y)[i];
                    EXPECT_EQ(out.constScanLine(y)[i], expected) << "row " << y;
                }
            }
        }
    }
}
