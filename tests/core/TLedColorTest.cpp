/*
 * Checks how TLedColor maps a stored colour value to ARGB: the low byte is red, the next is green
 * and the third is blue. Create always adds full alpha, while FromRGB and FromArgb build the same
 * kind of value from components or from an ARGB word.
 */
#include "core/types/TLedColor.h"

#include <gtest/gtest.h>

TEST(TLedColorTest, CreateBuildsOpaqueArgbFromTheThreeLowBytes)
{
    struct Case
    {
        quint32 color;
        quint32 argb;
        quint8 red, green, blue;
    };
    // Worked case: 0x00123456 gives red 0x56, green 0x34, blue 0x12 and ARGB 0xFF563412. The top
    // byte of the value never reaches Argb.
    const Case cases[] = {
        {0x00000000u, 0xFF000000u, 0x00, 0x00, 0x00},
        {0x000000FFu, 0xFFFF0000u, 0xFF, 0x00, 0x00},
        {0x0000FF00u, 0xFF00FF00u, 0x00, 0xFF, 0x00},
        {0x00FF0000u, 0xFF0000FFu, 0x00, 0x00, 0xFF},
        {0x00123456u, 0xFF563412u, 0x56, 0x34, 0x12},
        // a system colour value keeps its marker byte in Color only
        {0xFF00000Fu, 0xFF0F0000u, 0x0F, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        const TLedColor color = TLedColor::Create(c.color);
        EXPECT_EQ(color.Color(), c.color);
        EXPECT_EQ(color.Argb(), c.argb);
        EXPECT_EQ(color.GetArgb(), c.argb);
        EXPECT_EQ(color.GetRed(), c.red);
        EXPECT_EQ(color.GetGreen(), c.green);
        EXPECT_EQ(color.GetBlue(), c.blue);
    }
}

TEST(TLedColorTest, FromRGBMatchesCreate)
{
    // FromRGB takes red, green and blue in that order, so (0x12, 0x34, 0x56) equals the stored
    // value 0x563412.
    EXPECT_EQ(TLedColor::FromRGB(0x12, 0x34, 0x56), TLedColor::Create(0x563412));
    EXPECT_EQ(TLedColor::FromRGB(0x12, 0x34, 0x56).Argb(), 0xFF123456u);
}

TEST(TLedColorTest, FromArgbKeepsAlpha)
{
    const TLedColor color = TLedColor::FromArgb(0x80123456u);
    EXPECT_EQ(color.Argb(), 0x80123456u);
    EXPECT_EQ(color.Color(), 0x00563412u);
    EXPECT_EQ(color.ToQColor().alpha(), 0x80);
    // Half alpha makes the two colours unequal although their Color is the same.
    EXPECT_NE(color, TLedColor::Create(0x563412)); // palettes compare by Argb
    EXPECT_EQ(TLedColor::FromArgb(0xFF123456u), TLedColor::Create(0x563412));
}
