#include "core/types/DigitalsInfo.h"

#include <gtest/gtest.h>

TEST(DigitalsInfoTest, GlyphsAreNullUntilFilledAndOwned)
{
    DigitalsInfo digits;
    EXPECT_EQ(digits.Glyphs(), nullptr);
    digits.SetCellWidth(8);
    digits.SetCellHeight(16);
    digits.SetX(-2);
    DigitalsInfo::GlyphList& glyphs = digits.EnsureGlyphs();
    glyphs.Add(new TUInt16DynArray{0x1234, 0xFFFF});
    glyphs.Add(new TUInt16DynArray{});
    EXPECT_EQ(&digits.EnsureGlyphs(), &glyphs);
    ASSERT_NE(digits.Glyphs(), nullptr);
    EXPECT_EQ(digits.Glyphs()->Count(), 2);
    EXPECT_EQ(digits.Glyphs()->Items(0)->at(1), 0xFFFF);
    EXPECT_EQ(digits.X(), -2);
    // the leak checker of the test build sees that the word lists are freed with the object
}
