// The analogue dial: geometry of the face and the hands, the hand frame sets and their
// rectangles.
#include "render/makers/TWatchMaker.h"

#include "core/color/TColorFilter.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Taken from the maker, so the angles in these tests use the same value of pi as the code they
// check.
constexpr float kPi = TWatchMaker::kPi;
// Three distinct colour values, one for each mark kind in MarksOnly, so each kind can be told
// apart pixel by pixel on the face.
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kGreen = 0x00FF00;
constexpr quint32 kBlue = 0xFF0000;

// Every frame starts from this colour, and the hand and face checks expect it as the only pixel
// value that is not drawn.
quint32 BackgroundArgb()
{
    return TColorFilter::DefaultBackgroundColor().Argb();
}

// Collects each distinct pixel value. A set holding exactly the background and the drawn colours
// shows the drawing left no blended edge pixels.
QSet<quint32> Colours(const QImage& image)
{
    QSet<quint32> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// Only the marks, in three colours.
WatchSettings MarksOnly(int hourWidth, int quarterWidth, int minuteWidth)
{
    // Each mark kind gets its own width and colour, so insets and widths can be probed one kind at
    // a time.
    WatchSettings s;
    s.DrawHourTickWidth = hourWidth;
    s.DrawHourTickColor = kRed;
    s.Draw369TickWidth = quarterWidth;
    s.Draw369TickColor = kGreen;
    s.DrawMinuteTickWidth = minuteWidth;
    s.DrawMinuteTickColor = kBlue;
    return s;
}

TEST(TWatchMakerTest, SquareDialGeometry)
{
    // For a 120 square, the radius and the centre are half the side. Hour length 32 is 120 / 3 /
    // 1.25, the same formula the oblong case states with its smaller side.
    const TWatchMaker maker(WatchSettings{}, 120, 120);
    EXPECT_EQ(maker.Radius(), 60);
    EXPECT_EQ(maker.CenterX(), 60);
    EXPECT_EQ(maker.CenterY(), 60);
    EXPECT_FLOAT_EQ(maker.HourLength(), 32.0f);
    EXPECT_NEAR(maker.MinuteLength(), 42.105f, 1e-3);
    EXPECT_NEAR(maker.SecondLength(), 53.333f, 1e-3);

    // For 121 x 81, the centre (60, 40) is each side halved with integer division, and the radius
    // 40 follows the smaller side, 81 / 2.
    TWatchMaker oblong(WatchSettings{}, 121, 81);
    EXPECT_EQ(QPoint(oblong.CenterX(), oblong.CenterY()), QPoint(60, 40));
    EXPECT_EQ(oblong.Radius(), 40);
    EXPECT_FLOAT_EQ(oblong.HourLength(), float(81.0 / 3 / 1.25));
}

TEST(TWatchMakerTest, HandPolygonIsAKite)
{
    const TWatchMaker maker(WatchSettings{}, 120, 120);
    // Angle 0 points at 12 o'clock. With length 32 and width 1, the tip sits at y 60 - 32 = 28,
    // the sides 2 pixels either side of the centre and the tail 4 below it.
    const auto p = maker.BuildHandPolygon(0, 32, 1);
    EXPECT_NEAR(p[0].x(), 62, 1e-4); // side
    EXPECT_NEAR(p[0].y(), 60, 1e-4);
    EXPECT_NEAR(p[1].x(), 60, 1e-4); // tail, 4w behind the centre
    EXPECT_NEAR(p[1].y(), 64, 1e-4);
    EXPECT_NEAR(p[2].x(), 58, 1e-4); // other side
    EXPECT_NEAR(p[3].y(), 28, 1e-4); // tip
}

TEST(TWatchMakerTest, HandBoundsAtRightAngles)
{
    // Bounds run from the floor of the lowest corner to the ceiling of the highest. At 45°, x runs
    // 57.17 to 82.63, giving x 57 and width 83 - 57 = 26; the side points stay inside that box.
    const TWatchMaker maker(WatchSettings{}, 120, 120);
    struct Case
    {
        float angle;
        QRect expected;
    };
    // At 90° the tip is at x 92 and the tail at 56, giving x 56 and width 36, while the sides at y
    // 58 and 62 give height 4.
    const Case cases[] = {
        {0, QRect(58, 28, 4, 36)},
        // 45°: tail (57.17, 62.83), tip (82.63, 37.37).
        {kPi / 4, QRect(57, 37, 26, 26)},
        {kPi / 2, QRect(56, 58, 36, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(maker.HandBounds(c.angle, 32, 1), c.expected);
    }
}

TEST(TWatchMakerTest, HandBoundsStayInsideTheFrame)
{
    // A hand 20 wide reaches 80 pixels behind the centre of a 40 x 40 dial.
    const TWatchMaker maker(WatchSettings{}, 40, 40);
    // At these angles the unclipped box would run well past the edges, so the maker must clip it
    // to the 40 x 40 frame and still leave a non-empty rectangle.
    for (const float angle : {0.0f, kPi / 4, kPi, 1.5f * kPi}) {
        SCOPED_TRACE(angle);
        const QRect r = maker.HandBounds(angle, maker.SecondLength(), 20);
        EXPECT_TRUE(QRect(0, 0, 40, 40).contains(r)) << r.x() << "," << r.y() << " "
                                                      << r.width() << "x" << r.height();
        EXPECT_GT(r.width(), 0);
        EXPECT_GT(r.height(), 0);
    }
    // The same clipping must hold for the minute frames, each bitmap cut to exactly its rectangle,
    // one pair per minute.
    WatchSettings wide;
    wide.DrawMinuteHandWidth = 20;
    QList<RECTANGULARPARADCB> rects;
    const auto frames = TWatchMaker(wide, 40, 40).MakeMinuteHandFrames(rects);
    ASSERT_EQ(frames.Count(), 60);
    for (int i = 0; i < 60; ++i) {
        EXPECT_GE(rects[i].X, 0);
        EXPECT_LE(rects[i].X + rects[i].Width, 40);
        EXPECT_LE(rects[i].Y + rects[i].Height, 40);
        EXPECT_EQ(frames[i]->size(), QSize(rects[i].Width, rects[i].Height));
    }
}

TEST(TWatchMakerTest, HourFrameIndexAndRectangles)
{
    WatchSettings s;
    s.DrawHourHandWidth = 2;
    s.DrawHourHandColor = kGreen;
    const TWatchMaker maker(s, 120, 120);
    QList<RECTANGULARPARADCB> rects;
    // One bitmap and one rectangle per frame, in the same order.
    const auto frames = maker.MakeHourHandFrames(rects);
    ASSERT_EQ(frames.Count(), 60);
    ASSERT_EQ(rects.size(), 60);
    // 3:24 is frame 3 * 5 + 24 / 12 = 17.
    const float angle = (3 + 24.0f / 60.0f) * 30.0f * kPi / 180.0f;
    const QRect r = maker.HandBounds(angle, maker.HourLength(), 2);
    EXPECT_EQ(rects[17], RECTANGULARPARADCB::Create(qint16(r.x()), qint16(r.y()),
                                                    qint16(r.width()), qint16(r.height())));
    // Every frame is the hand's colour on the background, and holds the hand.
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        // Set equality means the hand colour is present and no pixel is a blend of the two.
        EXPECT_EQ(Colours(*frames[i]),
                  (QSet<quint32>{BackgroundArgb(), TLedColor::Create(kGreen).Argb()}));
    }
}

TEST(TWatchMakerTest, HiddenHourHandGivesSixtyBackgroundFrames)
{
    WatchSettings s;
    // Width 0 still yields 60 non-null frames and 60 rectangles, so frame indexing stays the same
    // while the hand is hidden.
    s.DrawHourHandWidth = 0;
    QList<RECTANGULARPARADCB> rects;
    const auto frames = TWatchMaker(s, 64, 64).MakeHourHandFrames(rects);
    ASSERT_EQ(frames.Count(), 60);
    ASSERT_EQ(rects.size(), 60);
    for (const TLedBitmap* frame : frames) {
        ASSERT_FALSE(frame->isNull());
        EXPECT_EQ(Colours(*frame), QSet<quint32>{BackgroundArgb()});
    }
}

TEST(TWatchMakerTest, SecondHandIsAlwaysOnePixelWide)
{
    WatchSettings thin;
    WatchSettings thick;
    thick.DrawSecondHandWidth = 5;
    QList<RECTANGULARPARADCB> thinRects, thickRects;
    const auto thinFrames = TWatchMaker(thin, 80, 80).MakeSecondHandFrames(thinRects);
    const auto thickFrames = TWatchMaker(thick, 80, 80).MakeSecondHandFrames(thickRects);
    // Width 5 is ignored: the rectangles and all 60 bitmaps match the default ones.
    EXPECT_EQ(thinRects, thickRects);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(*thinFrames[i], *thickFrames[i]);

    QImage a, b;
    // The preview at the same positions matches too; only a width of 0 changes it.
    TWatchMaker(thin, 80, 80).DrawWatch(a, 10, 10, 42);
    TWatchMaker(thick, 80, 80).DrawWatch(b, 10, 10, 42);
    EXPECT_EQ(a, b);
    // A width of 0 hides it in the preview.
    WatchSettings none;
    none.DrawSecondHandWidth = 0;
    QImage c;
    TWatchMaker(none, 80, 80).DrawWatch(c, 10, 10, 42);
    EXPECT_NE(a, c);
}

// The rows of column CenterX (12 o'clock) that a colour lights on the face.
QList<int> LitRowsAtTwelve(const QImage& face, quint32 color, int rows)
{
    QList<int> lit;
    // The pixels are compared with the colour as TLedColor stores it, which is the form the face's
    // pixels take.
    const quint32 argb = TLedColor::Create(color).Argb();
    for (int y = 0; y < rows; ++y)
        if (face.pixel(face.width() / 2, y) == argb)
            lit.append(y);
    return lit;
}

TEST(TWatchMakerTest, MarkInsets)
{
    struct Case
    {
        int hour, quarter;
        int hourInset, quarterInset;
    };
    const Case cases[] = {{2, 4, 2, 0}, {4, 2, 0, 2}, {3, 3, 1, 1}, {0, 5, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << "/" << c.quarter);
        // The narrower mark is inset by half the wider one's width (4 / 2 = 2, 5 / 2 = 2) and the
        // wider one by nothing; equal widths of 3 both get 3 / 2 = 1.
        const auto insets = TWatchMaker::GetMarkInsets(c.hour, c.quarter);
        EXPECT_EQ(insets.Hour, c.hourInset);
        EXPECT_EQ(insets.Quarter, c.quarterInset);
    }

    // Wider quarter marks touch the rim: the 12 o'clock mark starts in row 0.
    const auto rim = TWatchMaker(MarksOnly(2, 4, 0), 120, 120).MakeFaceFrame();
    const QList<int> rimRows = LitRowsAtTwelve(*rim, kGreen, 12);
    ASSERT_FALSE(rimRows.isEmpty());
    EXPECT_EQ(rimRows.first(), 0);
    // Narrower quarter marks are inset by half the hour marks' width.
    const auto inset = TWatchMaker(MarksOnly(4, 2, 0), 120, 120).MakeFaceFrame();
    const QList<int> insetRows = LitRowsAtTwelve(*inset, kGreen, 12);
    ASSERT_FALSE(insetRows.isEmpty());
    EXPECT_EQ(insetRows.first(), 2);
}

TEST(TWatchMakerTest, MinuteMarksAreOnePixelWhateverTheirWidth)
{
    // Minute marks at widths 0, 1 and 3, with the hour and quarter marks fixed at width 2.
    const auto none = TWatchMaker(MarksOnly(2, 2, 0), 120, 120).MakeFaceFrame();
    const auto one = TWatchMaker(MarksOnly(2, 2, 1), 120, 120).MakeFaceFrame();
    const auto three = TWatchMaker(MarksOnly(2, 2, 3), 120, 120).MakeFaceFrame();
    // Widths 1 and 3 give identical faces, so any non-zero minute width draws the same one-pixel
    // mark.
    EXPECT_EQ(*one, *three);
    EXPECT_FALSE(Colours(*none).contains(TLedColor::Create(kBlue).Argb()));
    EXPECT_TRUE(Colours(*one).contains(TLedColor::Create(kBlue).Argb()));
    // Exactly four colours, so nothing else, such as blended pixels, appears on the face.
    EXPECT_EQ(Colours(*one), (QSet<quint32>{BackgroundArgb(), TLedColor::Create(kRed).Argb(),
                                            TLedColor::Create(kGreen).Argb(),
                                            TLedColor::Create(kBlue).Argb()}));
}

TEST(TWatchMakerTest, NoSizeDrawsNothing)
{
    // With width 0 and height 50, DrawWatch leaves the bitmap untouched and the minute frames come
    // back empty, not as 60 blank frames.
    const TWatchMaker maker(WatchSettings{}, 0, 50);
    QImage bitmap(10, 10, QImage::Format_ARGB32);
    bitmap.fill(Qt::white);
    const QImage before = bitmap;
    maker.DrawWatch(bitmap, 1, 2, 3);
    EXPECT_EQ(bitmap, before);
    QList<RECTANGULARPARADCB> rects;
    EXPECT_EQ(maker.MakeMinuteHandFrames(rects).Count(), 0);
    EXPECT_TRUE(rects.isEmpty());
}

} // namespace
