/*
 * Checks the frame type and its helpers. A TLedBitmap is an ARGB32 image, and its size helpers
 * match the constructor's width and height. GetPixelColor reads one pixel into a TLedColor with
 * its alpha kept, and gives zero outside the frame. MakeColorTransparent must match the key on the
 * full ARGB value: it works in place on an ARGB frame and converts an image of another format.
 * TBitArray's SetBit must skip indexes outside the list.
 */
#include "core/types/TBitArray.h"
#include "core/types/TLedBitmap.h"

#include <gtest/gtest.h>

TEST(TLedBitmapTest, FramesAreArgbAndReadPixelsWithAlpha)
{
    TLedBitmap frame(4, 3);
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32);
    EXPECT_EQ(GetImageWidth(frame), 4);
    EXPECT_EQ(GetImageHeight(frame), 3);
    EXPECT_EQ(GetImageSize(frame), QSize(4, 3));

    frame.fill(0u);
    frame.setPixel(1, 2, 0x80FF0000u);
    const TLedColor c = GetPixelColor(frame, 1, 2);
    EXPECT_EQ(c.Argb(), 0x80FF0000u);
    // Color holds red in its low byte. ARGB 0x80FF0000 has red 0xFF, so Color is 0x0000FF, and the
    // alpha shows only in Argb.
    EXPECT_EQ(c.Color(), 0x0000FFu);
    // Column 4 is one past the last column of a frame 4 wide.
    EXPECT_EQ(GetPixelColor(frame, 4, 0).Argb(), 0u); // outside
}

TEST(TLedBitmapTest, MakeColorTransparentKeysOutExactlyTheColour)
{
    TLedBitmap frame(3, 1);
    frame.setPixel(0, 0, 0xFFFF0000u); // red: the key
    frame.setPixel(1, 0, 0xFFFE0000u); // nearly red: kept
    frame.setPixel(2, 0, 0x7FFF0000u); // red at half alpha: a different ARGB, kept
    const QImage* identity = &frame;
    // The key Create(0x0000FF) is opaque red, ARGB 0xFFFF0000. Only pixel 0 matches, and it
    // becomes 0x00FFFFFF.
    MakeColorTransparent(frame, TLedColor::Create(0x0000FF));
    // The address is unchanged, so the frame was changed in place and not replaced by another
    // object.
    EXPECT_EQ(identity, &frame);
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32);
    EXPECT_EQ(frame.pixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(frame.pixel(1, 0), 0xFFFE0000u);
    EXPECT_EQ(frame.pixel(2, 0), 0x7FFF0000u);
}

TEST(TLedBitmapTest, MakeColorTransparentWithoutTheKeyGivesAnArgbCopy)
{
    QImage rgb(2, 2, QImage::Format_RGB888);
    rgb.fill(QColor(10, 20, 30));
    // No pixel matches the red key, yet the RGB888 image still comes back as ARGB32 with every
    // pixel opaque.
    MakeColorTransparent(rgb, TLedColor::Create(0x0000FF));
    EXPECT_EQ(rgb.format(), QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(rgb.pixel(x, y), qRgb(10, 20, 30));
}

TEST(TBitArrayTest, SetBitIgnoresIndexesOutsideTheList)
{
    TBitArray bits;
    bits.Add(true);
    bits.Add(false);
    bits.Add(TBit(7)); // any non-zero value is a 1
    struct Case
    {
        int index;
        bool value;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {-1, false, {1, 0, 1}}, {3, true, {1, 0, 1}}, {1, true, {1, 1, 1}}, {0, false, {0, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NO_THROW(bits.SetBit(c.index, c.value));
        EXPECT_EQ(std::vector<int>(bits.begin(), bits.end()), c.expected);
    }
}
