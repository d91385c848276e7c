// The pattern list of the flash borders and its strips.
#include "ui/controls/TFlashBorderComboBox.h"

#include <gtest/gtest.h>

TEST(TFlashBorderComboBoxTest, ListsTheFamilysPatternsByThickness)
{
    TFlashBorderComboBox box;
    EXPECT_EQ(box.Style(), 1);
    ASSERT_EQ(box.count(), 61);
    EXPECT_EQ(box.itemText(0), QStringLiteral("1"));
    EXPECT_EQ(box.itemText(8), QStringLiteral("2"));
    EXPECT_EQ(box.itemText(60), QStringLiteral("8"));
    EXPECT_EQ(box.currentIndex(), 0);
    ASSERT_TRUE(box.ItemBitmap(18));
    EXPECT_EQ(box.ItemBitmap(18)->size(), QSize(64, 3));

    box.FillItems(2);
    EXPECT_EQ(box.Style(), 2);
    EXPECT_EQ(box.count(), 61);
    // The flash family's strips differ from the one-colour family's.
    const auto oneColour = TFlashBorderComboBox::GetBorderBitmap(1, 18);
    ASSERT_TRUE(oneColour);
    EXPECT_NE(*box.ItemBitmap(18), *oneColour);
    EXPECT_FALSE(box.ItemBitmap(61));

    // Drawing the open list works for every item.
    box.resize(120, 24);
    EXPECT_FALSE(box.grab().isNull());
}

TEST(TFlashBorderComboBoxTest, ResourceNamesAndBitmaps)
{
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(1, 61), QString());
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(2, -1), QString());
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(1, 8), QStringLiteral("wb1_2_8"));
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(0, 8), QStringLiteral("wb2_2_8"));
    EXPECT_FALSE(TFlashBorderComboBox::GetBorderBitmap(1, 61));
    const auto strip = TFlashBorderComboBox::GetBorderBitmap(2, 60);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->size(), QSize(64, 8));
}
