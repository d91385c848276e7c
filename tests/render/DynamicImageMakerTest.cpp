// Rotation about the centre on the background colour, and resizing by pixels.
#include "render/makers/DynamicImageMaker.h"

#include "core/color/TColorFilter.h"

#include <gtest/gtest.h>

namespace {

// Each pixel encodes its position, red 20 + x and blue 20 + y, so a moved pixel shows where it
// came from.
QImage Numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(20 + x, 200, 20 + y));
    return image;
}

QRgb Background()
{
    return TColorFilter::DefaultBackgroundColor().Argb();
}

} // namespace

TEST(DynamicImageMakerTest, NullGivesNull)
{
    // A null source gives nullptr from both functions.
    EXPECT_EQ(DynamicImageMaker::Rotate(nullptr, 30.0f), nullptr);
    EXPECT_EQ(DynamicImageMaker::ResizeBy(nullptr, 1, 1), nullptr);
}

TEST(DynamicImageMakerTest, QuarterTurnMovesEveryPixelClockwiseAboutTheCentre)
{
    const QImage source = Numbered(4, 4);
    const auto turned = DynamicImageMaker::Rotate(&source, 90.0f);
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(turned->size(), QSize(4, 4));
    EXPECT_EQ(turned->format(), QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(turned->pixel(3 - y, x), source.pixel(x, y)) << x << "," << y;
    const auto none = DynamicImageMaker::Rotate(&source, 0.0f);
    // A zero angle returns an image equal to the source.
    EXPECT_EQ(*none, source);
}

TEST(DynamicImageMakerTest, UncoveredPartsKeepTheBackgroundColour)
{
    // A 4 x 2 strip stood on end about (2, 1) covers the columns 1 and 2 only.
    const QImage source = Numbered(4, 2);
    const auto turned = DynamicImageMaker::Rotate(&source, 90.0f);
    ASSERT_NE(turned, nullptr);
    for (int y = 0; y < 2; ++y) {
        // Columns 0 and 3 receive no source pixel and hold the background colour, not
        // transparency.
        EXPECT_EQ(turned->pixel(0, y), Background());
        EXPECT_EQ(turned->pixel(3, y), Background());
        EXPECT_NE(turned->pixel(1, y), Background());
        EXPECT_NE(turned->pixel(2, y), Background());
    }
    // A transparent picture leaves the whole frame on the background.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const auto blank = DynamicImageMaker::Rotate(&clear, 45.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(blank->pixel(x, y), Background());
}

TEST(DynamicImageMakerTest, ResizeByStretchesOrShrinksWholePixels)
{
    const QImage source = Numbered(4, 6);
    // Negative amounts shrink: 4 x 6 less 2 and 3 gives 2 x 3, each pixel taken from within its 2
    // x 2 source block, as its red and blue show.
    const auto half = DynamicImageMaker::ResizeBy(&source, -2, -3);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->size(), QSize(2, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) {
            const QRgb p = half->pixel(x, y);
            EXPECT_TRUE(qRed(p) - 20 >= 2 * x && qRed(p) - 20 <= 2 * x + 1) << x << "," << y;
            EXPECT_TRUE(qBlue(p) - 20 >= 2 * y && qBlue(p) - 20 <= 2 * y + 1) << x << "," << y;
        }
    // Growing by 4 and 6 doubles both sides, repeating each source pixel over a 2 x 2 block.
    const auto doubled = DynamicImageMaker::ResizeBy(&source, 4, 6);
    ASSERT_EQ(doubled->size(), QSize(8, 12));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(doubled->pixel(x, y), source.pixel(x / 2, y / 2)) << x << "," << y;
    // Alpha is copied, not composed.
    QImage seeThrough(1, 1, QImage::Format_ARGB32);
    seeThrough.setPixel(0, 0, qRgba(0, 0, 0, 0));
    EXPECT_EQ(DynamicImageMaker::ResizeBy(&seeThrough, 1, 0)->pixel(1, 0), 0u);
    // Shrinking a width of 4 by 4 leaves nothing, and the result is nullptr.
    EXPECT_EQ(DynamicImageMaker::ResizeBy(&source, -4, 0), nullptr);
}
