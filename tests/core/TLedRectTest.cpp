/*
 * Checks TLedRect as an inclusive pixel rectangle. Create takes left, top, width and height, while
 * CreateFromRect takes the first and last column and row, or a QRect. ToRect and the corner
 * helpers give the last pixels, not one past them. Overlaps is checked in both argument orders and
 * must be true only when the two rectangles share at least one pixel.
 */
#include "core/types/TLedRect.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TLedRectTest, InclusiveRectanglesAndCorners)
{
    // Left 5 to right 5 is one column wide, so this is the 1 by 1 rectangle at (5, 5).
    const TLedRect dot = TLedRect::CreateFromRect(5, 5, 5, 5);
    EXPECT_EQ(dot, TLedRect::Create(5, 5, 1, 1));
    EXPECT_EQ(TLedRect::CreateFromRect(QRect(QPoint(5, 5), QPoint(5, 5))), dot);

    const TLedRect r = TLedRect::Create(2, 3, 10, 4);
    // Width 10 from column 2 ends at column 2 + 10 - 1 = 11, and height 4 from row 3 ends at row
    // 6.
    EXPECT_EQ(r.ToRect(), QRect(QPoint(2, 3), QPoint(11, 6)));
    EXPECT_EQ(TLedRect::CreateFromRect(r.ToRect()), r);
    EXPECT_EQ(r.TopLeft(), QPoint(2, 3));
    EXPECT_EQ(r.TopRight(), QPoint(11, 3));
    EXPECT_EQ(r.BottomRight(), QPoint(11, 6));
    EXPECT_EQ(r.BottomLeft(), QPoint(2, 6));
    EXPECT_EQ(r.GetSize(), QSize(10, 4));
}

TEST(TLedRectTest, OverlapsWhenTheRectanglesShareAPixel)
{
    struct Case
    {
        const char* name;
        TLedRect a, b;
        bool overlaps;
    };
    // A rectangle ten wide at column 0 covers columns 0 to 9, so one starting at column 10 only
    // touches it.
    const Case cases[] = {
        {"sharing column 9", {0, 0, 10, 10}, {9, 3, 5, 2}, true},
        {"side by side", {0, 0, 10, 10}, {10, 0, 10, 10}, false},
        {"one above the other", {0, 0, 10, 10}, {0, 10, 10, 10}, false},
        {"sharing row 9", {0, 0, 10, 10}, {3, 9, 2, 5}, true},
        {"inside", {0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {"around", {2, 2, 3, 3}, {0, 0, 10, 10}, true},
        {"equal", {4, 4, 8, 8}, {4, 4, 8, 8}, true},
        // no corner of either lies inside the other
        {"plus sign", {0, 4, 10, 2}, {4, 0, 2, 10}, true},
        {"plus sign swapped", {4, 0, 2, 10}, {0, 4, 10, 2}, true},
        {"bar through a box", {3, 0, 2, 10}, {0, 3, 10, 4}, true},
        {"sharing one corner pixel", {0, 0, 5, 5}, {4, 4, 5, 5}, true},
        {"diagonal neighbours", {0, 0, 5, 5}, {5, 5, 5, 5}, false},
        {"far apart", {0, 0, 5, 5}, {100, 100, 5, 5}, false},
        {"empty inside another", {0, 0, 10, 10}, {3, 3, 0, 0}, false},
        {"negative coordinates", {-5, -5, 6, 6}, {0, 0, 3, 3}, true},
        {"huge width does not wrap",
         {std::numeric_limits<qint32>::max() - 1, 0, std::numeric_limits<qint32>::max(), 1},
         {0, 0, 1, 1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TLedRect::Overlaps(c.a, c.b), c.overlaps);
        EXPECT_EQ(TLedRect::Overlaps(c.b, c.a), c.overlaps);
    }
}
