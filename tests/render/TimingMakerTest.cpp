// Layout of the pieces of timing and temperature screens: 5 pixels apart.
#include "render/makers/TempretureMaker.h"
#include "render/makers/TimingMaker.h"

#include "core/lists/TAutoFreeList.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TimingMakerTest, TwoLineLayoutIsCentredWithGapFiveAndNoneAfterTheLast)
{
    // A 14 x 12 number stacked above a 12 x 10 label on a 64 x 40 target.
    TLedBitmap number(14, 12);
    number.fill(Qt::red);
    TLedBitmap label(12, 10);
    label.fill(Qt::green);
    TLedBitmap target(64, 40);
    target.fill(Qt::black);
    QPainter painter(&target);

    int pos = 0;
    // Centred within 63, (63 - 14) / 2 = 24. y is the top offset 2 plus pos, and pos grows by the
    // height plus the gap, 12 + 5 = 17.
    EXPECT_EQ(TimingMaker::PlacePiece(&number, pos, 0, 2, painter, true, 63), QPoint(24, 2));
    EXPECT_EQ(pos, 17);
    // Here x is (63 - 12) / 2 = 25, y is 2 + 17 = 19 and pos becomes 17 + 10 + 5 = 32. A null
    // piece places nothing and returns (0, 0).
    EXPECT_EQ(TimingMaker::PlacePiece(&label, pos, 0, 2, painter, true, 63), QPoint(25, 19));
    EXPECT_EQ(pos, 32);
    EXPECT_EQ(TimingMaker::PlacePiece(nullptr, pos, 0, 2, painter, true, 63), QPoint(0, 0));
    painter.end();
    EXPECT_EQ(target.pixel(24, 2), QColor(Qt::red).rgba());
    EXPECT_EQ(target.pixel(25, 19), QColor(Qt::green).rgba());
    EXPECT_EQ(target.pixel(25, 15), QColor(Qt::black).rgba()) << "the gap stays unpainted";

    int x = 0, y = 0;
    // The number adds its height plus the gap, the null adds nothing, and the last piece adds only
    // its height: 12 + 5 + 10 = 27, while x stays 0.
    TimingMaker::AdvanceByImage(&number, x, false, true, y);
    TimingMaker::AdvanceByImage(nullptr, x, false, true, y);
    TimingMaker::AdvanceByImage(&label, x, true, true, y);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 27));

    // The size-only place matches the drawn one.
    pos = 0;
    EXPECT_EQ(TimingMaker::PlaceSize(number.size(), pos, 0, 2, true, 63), QPoint(24, 2));
    EXPECT_EQ(pos, 17);
}

TEST(TimingMakerTest, OneLineLayoutRunsFromX0)
{
    int pos = 0;
    // On one line x starts at 3 and steps by width plus gap, 3 + 10 + 5 = 18. pos ends at 26
    // because both pieces add a gap.
    EXPECT_EQ(TempretureMaker::PlaceSize(QSize(10, 8), pos, 3, 4, false, 64), QPoint(3, 4));
    EXPECT_EQ(TempretureMaker::PlaceSize(QSize(6, 9), pos, 3, 4, false, 64), QPoint(18, 4));
    EXPECT_EQ(pos, 26);

    int x = 0, y = 0;
    // Width plus 5 for a piece that is not last, only the width for the last, so x goes 15 then 21
    // while y takes 8 then 9.
    TempretureMaker::AdvanceBySize(QSize(10, 8), x, false, false, y);
    EXPECT_EQ(QPoint(x, y), QPoint(15, 8));
    TempretureMaker::AdvanceBySize(QSize(6, 9), x, true, false, y);
    EXPECT_EQ(QPoint(x, y), QPoint(21, 9));
}

TEST(TimingMakerTest, MeasureRowSkipsNullPieces)
{
    TLedBitmap a(7, 12), b(5, 9);
    // Null entries are skipped and widths add with no gap, 7 + 5 = 12.
    std::vector<const QImage*> pieces = {&a, nullptr, &b, nullptr};
    int width = 0, height = 0;
    TimingMaker::MeasureRow(pieces, width, height);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 9) << "the last non-null piece's height";

    TAutoFreeList<TLedBitmap> owned;
    owned.Add(std::make_unique<TLedBitmap>(3, 4));
    // Width starts at 1 and ends at 4 = 1 + 3, so MeasureRow adds to the value passed in.
    width = 1;
    height = 0;
    TempretureMaker::MeasureRow(owned, width, height);
    EXPECT_EQ(QSize(width, height), QSize(4, 4));
}

} // namespace
