// The pattern list of the flash borders and its strips.
#include "ui/controls/TFlashBorderComboBox.h"

#include <QImage>

#include <gtest/gtest.h>

// The default box starts in style 1 with 61 items whose texts are thicknesses rising along the
// list: index 0 reads 1, index 8 reads 2 and the last, index 60, reads 8.
TEST(TFlashBorderComboBoxTest, ListsTheFamilysPatternsByThickness)
{
    TFlashBorderComboBox box;
    EXPECT_EQ(box.Style(), 1);
    // ASSERT rather than EXPECT, so a short list stops the test before the item texts and bitmaps
    // are looked up by index.
    ASSERT_EQ(box.count(), 61);
    EXPECT_EQ(box.itemText(0), QStringLiteral("1"));
    EXPECT_EQ(box.itemText(8), QStringLiteral("2"));
    EXPECT_EQ(box.itemText(60), QStringLiteral("8"));
    EXPECT_EQ(box.currentIndex(), 0);
    ASSERT_TRUE(box.ItemBitmap(18));
    EXPECT_EQ(box.ItemBitmap(18)->size(), QSize(64, 3));

    // Refilling with style 2 keeps the count at 61, so the two families differ only in their
    // strips, not in their list of thicknesses.
    box.FillItems(2);
    EXPECT_EQ(box.Style(), 2);
    EXPECT_EQ(box.count(), 61);
    // The flash family's strips differ from the one-colour family's.
    const auto oneColour = TFlashBorderComboBox::GetBorderBitmap(1, 18);
    ASSERT_TRUE(oneColour);
    // The box's strip at 18 is compared with family 1's static strip at the same index, so a box
    // that kept its old strips after FillItems would fail here.
    EXPECT_NE(*box.ItemBitmap(18), *oneColour);
    // Index 61 is one past the last item, so ItemBitmap gives an empty result there.
    EXPECT_FALSE(box.ItemBitmap(61));
}

namespace {

// Whether `strip` appears pixel for pixel somewhere in `picture` (its transparent pixels match
// anything).
bool Shows(const QImage& picture, const QImage& strip)
{
    // Both images are converted to ARGB32 so that pixel() returns comparable QRgb values whatever
    // formats the grab and the strip came in.
    const QImage shot = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage needle = strip.convertToFormat(QImage::Format_ARGB32);
    // Every position where the whole strip fits is tried; a strip larger than the picture runs no
    // loop at all and gives false.
    for (int y = 0; y + needle.height() <= shot.height(); ++y)
        for (int x = 0; x + needle.width() <= shot.width(); ++x) {
            bool same = true;
            for (int j = 0; same && j < needle.height(); ++j)
                for (int i = 0; same && i < needle.width(); ++i) {
                    const QRgb want = needle.pixel(i, j);
                    // Only fully opaque strip pixels must equal the picture; any alpha below 255
                    // counts as a match, so a strip's see-through parts may show any background.
                    same = qAlpha(want) < 255 || shot.pixel(x + i, y + j) == want;
                }
            if (same)
                return true;
        }
    return false;
}

} // namespace

// Each case fills a box with one family, selects an index, grabs the closed box and looks for the
// selected strip in the picture.
TEST(TFlashBorderComboBoxTest, TheClosedListShowsTheSelectedPattern)
{
    struct Case
    {
        quint8 style;
        int index;
    } cases[] = {{1, 0}, {1, 18}, {2, 60}, {2, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << "/" << c.index);
        TFlashBorderComboBox box;
        box.FillItems(c.style);
        box.setCurrentIndex(c.index);
        // Sizing to the size hint gives the grab room for the whole strip; a smaller widget could
        // clip it and Shows would miss it.
        box.resize(box.sizeHint());
        const QImage shot = box.grab().toImage();
        const auto shown = TFlashBorderComboBox::GetBorderBitmap(c.style, c.index);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(Shows(shot, *shown));
        // The strip of the other family at the same place looks different, and is not what the
        // box shows.
        const auto other = TFlashBorderComboBox::GetBorderBitmap(c.style == 1 ? 2 : 1, c.index);
        ASSERT_TRUE(other);
        // Without this guard, two equal strips would let the negative check below fail for the
        // wrong reason.
        ASSERT_NE(*other, *shown);
        EXPECT_FALSE(Shows(shot, *other));
    }
}

TEST(TFlashBorderComboBoxTest, ResourceNamesAndBitmaps)
{
    // An index past the end (61) or below zero gives an empty name.
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(1, 61), QString());
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(2, -1), QString());
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(1, 8), QStringLiteral("wb1_2_8"));
    // Style 0 gets the "wb2" name, not the "wb1" one that style 1 gets for the same index.
    EXPECT_EQ(TFlashBorderComboBox::GetResourceName(0, 8), QStringLiteral("wb2_2_8"));
    EXPECT_FALSE(TFlashBorderComboBox::GetBorderBitmap(1, 61));
    const auto strip = TFlashBorderComboBox::GetBorderBitmap(2, 60);
    ASSERT_TRUE(strip);
    // The last strip of family 2 is 64 by 8, matching the "8" that the last item's text shows.
    EXPECT_EQ(strip->size(), QSize(64, 8));
}
