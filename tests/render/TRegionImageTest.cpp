// The region preview control: hit zones, dragging with snapping and clamping, limits, zoom,
// border sides and their players, composition with the grid, and the frame mailbox.
#include "render/preview/TRegionImage.h"

#include "tests/support/PinnedFont.h"

#include <QMouseEvent>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Hover to pick the zone, press, move by (dx, dy) in the control's coordinates, release.
void DragBy(TRegionImage& control, QPoint grip, QPoint delta)
{
    SendMouse(&control, QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    SendMouse(&control, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    SendMouse(&control, QEvent::MouseMove, grip + delta, Qt::LeftButton, Qt::NoButton);
    SendMouse(&control, QEvent::MouseButtonRelease, grip + delta, Qt::NoButton);
}

// A player that runs a thread of its own, sending its side image as frames until stopped.
class ThreadPlayer : public IRegionPlayer
{
public:
    explicit ThreadPlayer(std::atomic<int>& frames) : mFrames(frames) {}
    ~ThreadPlayer() override
    {
        Stop();
        if (mThread.joinable())
            mThread.join();
    }
    void SetFrameDelay(int delay) override { mDelay = delay; }
    int FrameDelay() const override { return mDelay; }
    void SetStayTime(int) override {}
    int StayTime() const override { return 0; }
    void Play(int type, const TLedBitmap* first, PageSource) override
    {
        Stop();
        types.push_back(type);
        const TLedBitmap frame(first->copy());
        mStop = false;
        mThread = std::thread([this, frame] {
            while (!mStop) {
                if (mOnFrame)
                    mOnFrame(frame, 0);
                ++mFrames;
                std::this_thread::yield();
            }
        });
    }
    // Like the real player, a stop ends the thread before it returns, so the handler can be
    // replaced afterwards without racing a frame that is being delivered.
    void Stop() override
    {
        mStop = true;
        if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id())
            mThread.join();
    }
    void SetOnFrame(FrameHandler handler) override { mOnFrame = std::move(handler); }
    void SetOnFinished(std::function<void()>) override {}

    std::vector<int> types;

private:
    std::atomic<int>& mFrames;
    std::atomic<bool> mStop = false;
    FrameHandler mOnFrame;
    std::thread mThread;
    int mDelay = 0;
};

QImage Strip(int height)
{
    QImage strip(64, height, QImage::Format_ARGB32);
    strip.fill(qRgb(255, 0, 0));
    strip.setPixel(0, 0, qRgb(0, 255, 0)); // marks the strip's first pixel
    return strip;
}

} // namespace

TEST(TRegionImageTest, DefaultsOfANewControl)
{
    TRegionImage control;
    EXPECT_EQ(control.size(), QSize(65, 17));
    EXPECT_EQ(control.ControlBitmap().size(), QSize(65, 17));
    EXPECT_EQ(control.ContentBitmap().size(), QSize(65, 17));
    EXPECT_EQ(control.LimitRect(), QRect(QPoint(0, 0), QPoint(64, 17)));
    EXPECT_TRUE(control.Selected());
    EXPECT_TRUE(control.Movable());
    EXPECT_EQ(control.Zoom(), 1);
    EXPECT_EQ(control.BorderSpeed(), 5);
    EXPECT_EQ(control.BorderDirection(), 1);
    EXPECT_EQ(control.OutlineColor(), 0x00FF00u);
    EXPECT_EQ(control.minimumSize(), QSize(8, 8));
    // The outline in green around black content.
    EXPECT_EQ(control.ScreenImage().pixel(0, 5), qRgb(0, 255, 0));
    EXPECT_EQ(control.ScreenImage().pixel(5, 5), qRgb(0, 0, 0));
    control.SetSelected(false);
    EXPECT_EQ(control.OutlineColor(), 0xA4A0A0u);
    EXPECT_EQ(control.ScreenImage().pixel(0, 5), qRgb(0xA0, 0xA0, 0xA4));
}

TEST(TRegionImageTest, HitZonesOfA65By17Control)
{
    struct Case
    {
        int x, y, zone;
    } cases[] = {
        {64, 16, 2}, {60, 12, 2}, {1, 1, 7},  {4, 4, 7},   {63, 1, 8}, {61, 4, 8},
        {60, 4, 6},  {1, 15, 9},  {4, 13, 9}, {30, 8, 1},  {6, 6, 1},  {58, 11, 1},
        {2, 8, 5},   {30, 2, 6},  {62, 8, 3}, {30, 14, 4}, {0, 0, 0},  {0, 8, 0},
        {30, 0, 0},  {5, 8, 0},   {59, 8, 1}, {60, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(TRegionImage::FindHitZone(c.x, c.y, 65, 17), c.zone);
    }
    TRegionImage control;
    SendMouse(&control, QEvent::MouseMove, QPoint(62, 8), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(control.HitZone(), 3);
    EXPECT_EQ(control.cursor().shape(), Qt::SizeHorCursor);
}

TEST(TRegionImageTest, DragsStayInsideTheLimits)
{
    struct Case
    {
        const char* what;
        QPoint grip;
        QPoint delta;
        QRect expected;
    } cases[] = {
        {"move", QPoint(20, 8), QPoint(7, 3), QRect(17, 13, 30, 16)},
        {"move above and left of the limits", QPoint(20, 8), QPoint(-50, -40), QRect(0, 0, 30, 16)},
        {"move beyond the right and bottom", QPoint(20, 8), QPoint(500, 500),
         QRect(70, 48, 30, 16)},
        {"right edge", QPoint(28, 8), QPoint(6, 0), QRect(10, 10, 36, 16)},
        {"right edge past the limit is cut", QPoint(28, 8), QPoint(200, 0), QRect(10, 10, 90, 16)},
        {"right edge below the minimum width", QPoint(28, 8), QPoint(-25, 0),
         QRect(10, 10, 30, 16)},
        {"left edge", QPoint(2, 8), QPoint(-4, 0), QRect(6, 10, 34, 16)},
        {"left edge past the limit", QPoint(2, 8), QPoint(-30, 0), QRect(0, 10, 40, 16)},
        {"left edge to the minimum", QPoint(2, 8), QPoint(28, 0), QRect(32, 10, 8, 16)},
        {"top edge past the limit", QPoint(15, 2), QPoint(0, -30), QRect(10, 0, 30, 26)},
        {"bottom edge past the limit", QPoint(15, 14), QPoint(0, 90), QRect(10, 10, 30, 54)},
        {"corner right and bottom", QPoint(28, 14), QPoint(5, 6), QRect(10, 10, 35, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRegionImage control;
        control.SetLimitRect(QRect(QPoint(0, 0), QPoint(99, 63)));
        control.SetBoundsRect(QRect(10, 10, 30, 16));
        DragBy(control, c.grip, c.delta);
        EXPECT_EQ(control.geometry(), c.expected);
        EXPECT_FALSE(control.Dragging());
    }
}

TEST(TRegionImageTest, MouseUpSnapsToTheZoomThenClamps)
{
    TRegionImage control;
    control.SetLimitRect(QRect(QPoint(0, 0), QPoint(31, 15))); // 96 x 48 at zoom 3
    control.SetZoom(3);
    EXPECT_EQ(control.LimitRect(), QRect(QPoint(0, 0), QPoint(95, 47)));
    EXPECT_EQ(control.minimumSize(), QSize(24, 24)); // 8 LEDs
    control.SetBoundsRect(QRect(9, 9, 30, 30));
    QSignalSpy moved(&control, &TRegionImage::OnMoved);
    QSignalSpy resized(&control, &TRegionImage::OnResize);
    DragBy(control, QPoint(15, 15), QPoint(1, 0));       // move to left 10
    EXPECT_EQ(control.geometry(), QRect(12, 9, 30, 30)); // 10 snaps to 12
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(resized.count(), 1);
    DragBy(control, QPoint(28, 15), QPoint(-3, 0)); // right edge: width 27 stays 27
    EXPECT_EQ(control.geometry(), QRect(12, 9, 27, 30));
    EXPECT_EQ(moved.count(), 1);
    DragBy(control, QPoint(25, 15), QPoint(1, 0)); // width 28 snaps to 30
    EXPECT_EQ(control.width(), 30);

    // Snapping up must not push the control out of the limits.
    control.SetBoundsRect(QRect(60, 12, 30, 32));
    DragBy(control, QPoint(15, 15), QPoint(7, 4)); // held at left 66, top 16
    const QRect r = control.geometry();
    EXPECT_EQ(r, QRect(66, 15, 30, 33)); // top 18, height 33: pulled up inside the bottom 47
    EXPECT_LE(r.bottom(), control.LimitRect().bottom());
}

TEST(TRegionImageTest, LimitRectPullsTheControlInsideAndZoomScales)
{
    TRegionImage control;
    control.SetLimitRect(QRect(QPoint(0, 0), QPoint(199, 99)));
    control.SetBoundsRect(QRect(150, 80, 40, 20));
    QSignalSpy moved(&control, &TRegionImage::OnMoved);
    control.SetLimitRect(QRect(QPoint(0, 0), QPoint(99, 49)));
    EXPECT_EQ(control.geometry(), QRect(60, 30, 40, 20));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(control.maximumSize(), QSize(100, 50));
    control.SetLimitRect(QRect(QPoint(70, 35), QPoint(99, 49)));
    EXPECT_EQ(control.geometry(), QRect(70, 35, 30, 15)); // cut to the maximum size

    QSignalSpy resized(&control, &TRegionImage::OnResize);
    control.SetZoom(2);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_EQ(control.geometry(), QRect(140, 70, 60, 30));
    EXPECT_EQ(control.LimitRect(), QRect(QPoint(140, 70), QPoint(199, 99)));
    EXPECT_EQ(control.minimumSize(), QSize(16, 16));
    EXPECT_EQ(control.ControlBitmap().size(), QSize(30, 15));
}

TEST(TRegionImageTest, ZoomedPaintHasTheGridAndTheBorder)
{
    TRegionImage control;
    control.SetLimitRect(QRect(QPoint(0, 0), QPoint(63, 31)));
    control.SetZoom(4);
    control.SetBoundsRect(QRect(0, 0, 80, 40)); // 20 x 10 LEDs
    control.SetShowOutline(false);
    control.ContentBitmap().fill(qRgb(0, 0, 255));
    control.PaintContent(nullptr);
    const QImage& screen = control.ScreenImage();
    EXPECT_EQ(screen.pixel(0, 2), TRegionImage::kGridColor); // left column of an LED
    EXPECT_EQ(screen.pixel(2, 4), TRegionImage::kGridColor); // top row of an LED
    EXPECT_EQ(screen.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(screen.pixel(7, 7), qRgb(0, 0, 255));

    control.SetFlashBorderBitmap(Strip(2));
    control.SetFlashBorderVisible(true);
    EXPECT_EQ(control.ContentBitmap().size(), QSize(16, 6));
    EXPECT_EQ(control.minimumSize(), QSize(16, 16));
    EXPECT_EQ(control.SideImages()[2].size(), QSize(2, 64));
    control.ContentBitmap().fill(qRgb(0, 0, 255));
    control.PaintContent(nullptr);
    EXPECT_EQ(screen.pixel(2, 2), qRgb(0, 255, 0));   // the strip's first pixel, magnified
    EXPECT_EQ(screen.pixel(6, 2), qRgb(255, 0, 0));   // the strip
    EXPECT_EQ(screen.pixel(10, 10), qRgb(0, 0, 255)); // content inside the 8-pixel band
    EXPECT_EQ(screen.pixel(77, 22), qRgb(255, 0, 0)); // right band
}

TEST(TRegionImageTest, SideEffectTableAndPlayersOfTheBorder)
{
    EXPECT_EQ(TRegionImage::SideEffects(1), (std::vector<int>{2, 3, 5, 4}));
    EXPECT_EQ(TRegionImage::SideEffects(2), (std::vector<int>{3, 2, 4, 5}));
    EXPECT_EQ(TRegionImage::SideEffects(3), (std::vector<int>{49, 49, 49, 49}));
    EXPECT_EQ(TRegionImage::SideEffects(4), (std::vector<int>{50, 51, 53, 52}));
    EXPECT_EQ(TRegionImage::SideEffects(5), (std::vector<int>{51, 50, 52, 53}));
    EXPECT_TRUE(TRegionImage::SideEffects(0).empty());
    EXPECT_TRUE(TRegionImage::SideEffects(6).empty()); // never a lookup that raises

    std::atomic<int> frames = 0;
    std::vector<ThreadPlayer*> made;
    {
        TRegionImage control(nullptr, [&](int) {
            auto player = std::make_unique<ThreadPlayer>(frames);
            made.push_back(player.get());
            return player;
        });
        control.SetBoundsRect(QRect(0, 0, 64, 32));
        // Direction 0 or no pattern: no player starts.
        control.SetBorderDirection(0);
        control.SetFlashBorderBitmap(Strip(1));
        control.SetFlashBorderVisible(true);
        control.SetPlaying(true);
        EXPECT_TRUE(made.empty());
        control.SetPlaying(false);

        control.SetBorderDirection(4);
        control.SetBorderSpeed(7);
        control.SetPlaying(true);
        ASSERT_EQ(made.size(), 4u);
        EXPECT_EQ(made[0]->types, (std::vector<int>{50}));
        EXPECT_EQ(made[3]->types, (std::vector<int>{52}));
        EXPECT_EQ(made[1]->FrameDelay(), 70);
        // Frames pour in from four threads; the UI thread paints the newest when it can.
        while (frames < 200)
            std::this_thread::yield();
        QCoreApplication::processEvents();
        // Destroyed with four running players: no deadlock, no late frame.
    }
    EXPECT_GE(frames.load(), 200);
}

TEST(TRegionImageTest, BitmapsOnDemandComeWithThePaintOrThePlayAndGoWithTheHiding)
{
    // Both controls: zoom 2, 20 x 10 LEDs, a static border of 1, blue content.
    const auto setUp = [](TRegionImage& control) {
        control.SetLimitRect(QRect(QPoint(0, 0), QPoint(63, 31)));
        control.SetZoom(2);
        control.SetBoundsRect(QRect(4, 2, 40, 20));
        control.SetFlashBorderBitmap(Strip(1));
        control.SetFlashBorderVisible(true);
        control.SetBorderDirection(6);
    };
    const auto drawContent = [](TRegionImage& control) {
        control.ContentBitmap().fill(qRgb(0, 0, 255));
        control.ContentBitmap().setPixel(0, 0, qRgb(255, 255, 0));
        control.PaintContent(nullptr);
    };
    TRegionImage eager;
    setUp(eager);
    drawContent(eager);
    const QImage expected = eager.ScreenImage().convertToFormat(QImage::Format_RGB32);
    eager.hide(); // a control of its own keeps its bitmaps
    EXPECT_TRUE(eager.HoldsBitmaps());
    EXPECT_EQ(eager.ScreenImage(), expected);

    QWidget canvas;
    canvas.resize(100, 50);
    TRegionImage control(&canvas);
    control.SetBitmapsOnDemand(true);
    int made = 0;
    QObject::connect(&control, &TRegionImage::OnBitmapsMade, [&] {
        ++made;
        EXPECT_EQ(control.ContentBitmap().size(), QSize(18, 8));
        drawContent(control);
    });
    setUp(control);
    EXPECT_FALSE(control.HoldsBitmaps()); // sizing and drawing make none
    EXPECT_TRUE(control.ContentBitmap().isNull());
    EXPECT_TRUE(control.ScreenImage().isNull());
    EXPECT_EQ(control.minimumSize(), QSize(4, 4));
    EXPECT_EQ(control.ContentBitmap().size(), QSize(0, 0));

    // The first paint makes them, and the owner's content is in the picture painted.
    EXPECT_EQ(control.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(control.ScreenImage(), expected);
    control.grab();
    EXPECT_EQ(made, 1);

    // Hidden, it gives them back; painted again, it makes them anew with the same pixels.
    control.hide();
    EXPECT_FALSE(control.HoldsBitmaps());
    EXPECT_TRUE(control.ContentBitmap().isNull());
    EXPECT_TRUE(control.ScreenImage().isNull());
    control.show();
    EXPECT_EQ(control.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_EQ(made, 2);

    // A preview that starts has them before any paint, for its frames.
    control.hide();
    control.SetPlaying(true);
    EXPECT_TRUE(control.HoldsBitmaps());
    EXPECT_EQ(made, 3);
    control.SetPlaying(false);
    EXPECT_EQ(control.ScreenImage(), expected);
}

TEST(TRegionImageTest, FramesWhilePlayingFillTheContentAreaOnly)
{
    TRegionImage control;
    control.SetLimitRect(QRect(QPoint(0, 0), QPoint(63, 31)));
    control.SetBoundsRect(QRect(0, 0, 20, 10));
    control.SetZoom(2);
    control.SetFlashBorderBitmap(Strip(1));
    control.SetFlashBorderVisible(true);
    // A static border, so the band holds the strip's own pixels whether or not the effect
    // kinds are registered in this process.
    control.SetBorderDirection(6);
    control.ShowFrame(QImage(18, 8, QImage::Format_ARGB32)); // not playing: dropped
    QCoreApplication::processEvents();
    control.SetPlaying(true);
    QImage frame(18, 8, QImage::Format_ARGB32);
    frame.fill(qRgb(0, 0, 255));
    std::thread drawer([&] {
        for (int i = 0; i < 50; ++i)
            control.ShowFrame(frame);
    });
    drawer.join();
    QCoreApplication::processEvents();
    const QImage& screen = control.ScreenImage();
    EXPECT_EQ(screen.pixel(3, 3), qRgb(0, 0, 255)); // inside the border band of 2
    EXPECT_EQ(screen.pixel(3, 1), qRgb(255, 0, 0)); // the band stays the border's
    EXPECT_EQ(screen.pixel(2, 3), TRegionImage::kGridColor);

    // A frame's transparent pixels show black, half-transparent ones half their colour.
    QImage translucent(18, 8, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 100, 0, 0));
    translucent.setPixel(0, 0, qRgba(200, 100, 0, 128));
    control.PaintContent(&translucent);
    EXPECT_EQ(control.ContentBitmap().pixel(0, 0), qRgb(100, 50, 0));
    EXPECT_EQ(control.ContentBitmap().pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(3, 3), qRgb(100, 50, 0));

    // While playing a press neither selects nor drags; a double click still reaches the owner.
    control.SetSelected(false);
    QSignalSpy selects(&control, &TRegionImage::OnSelect);
    QSignalSpy doubleClicks(&control, &TRegionImage::OnDblClick);
    SendMouse(&control, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(selects.count(), 0);
    EXPECT_FALSE(control.Selected());
    SendMouse(&control, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(doubleClicks.count(), 1);
}

namespace {

// The colours lit in rows top..bottom of the image (black is unlit).
QSet<QRgb> ColoursInRows(const QImage& image, int top, int bottom)
{
    QSet<QRgb> colours;
    for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

TEST(TRegionImageDrawTextTest, MultiLineKeepsTheLastColourForLinesWithoutAList)
{
    const QFont font = testsupport::PinnedFont(10);
    QImage bitmap(80, 80, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    const TLedColor red = TLedColor::FromRGB(255, 0, 0);
    const TLedColor green = TLedColor::FromRGB(0, 255, 0);
    const int gap = 2;
    TRegionImage::DrawText(bitmap, QStringLiteral("A\nB\r-cut\n\nC"), {{red}, {green}}, true, gap,
                           &font, TLedColor::FromRGB(0, 0, 255));
    const QFontMetrics metrics(font, &bitmap);
    const int h = metrics.height();
    const int top = (80 - (3 * h + 2 * gap)) / 2; // the empty line takes no room
    EXPECT_EQ(ColoursInRows(bitmap, top, top + h - 1), QSet<QRgb>{qRgb(255, 0, 0)});
    EXPECT_EQ(ColoursInRows(bitmap, top + h + gap, top + 2 * h + gap - 1),
              QSet<QRgb>{qRgb(0, 255, 0)});
    EXPECT_EQ(ColoursInRows(bitmap, top + 2 * (h + gap), top + 3 * h + 2 * gap - 1),
              QSet<QRgb>{qRgb(0, 255, 0)});
    EXPECT_TRUE(ColoursInRows(bitmap, 0, top - 1).isEmpty());
    // The carriage return cut "-cut": line 2 is as narrow as "B".
    int right = 0;
    for (int y = top + h + gap; y < top + 2 * h + gap; ++y)
        for (int x = 0; x < 80; ++x)
            if (bitmap.pixel(x, y) != qRgb(0, 0, 0))
                right = std::max(right, x);
    EXPECT_LT(right, 40 + metrics.horizontalAdvance(QStringLiteral("B")));
}

TEST(TRegionImageDrawTextTest, SingleLineSetsLinesSideBySideAndPiecesTakeTheirColours)
{
    const QFont font = testsupport::PinnedFont(10);
    const TLedColor red = TLedColor::FromRGB(255, 0, 0);
    const TLedColor green = TLedColor::FromRGB(0, 255, 0);
    QImage bitmap(120, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    // The second line has no colour list: its pieces keep the current colour, green.
    TRegionImage::DrawText(bitmap, QStringLiteral("A\tB\nC\tD"), {{red, green}}, false, 4, &font,
                           TLedColor::FromRGB(0, 0, 255));
    const QSet<QRgb> colours = ColoursInRows(bitmap, 0, 19);
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0)}));
    // Red only in the first piece, at the left of the row.
    int firstLit = 120;
    int lastRed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x) {
            if (bitmap.pixel(x, y) == qRgb(0, 0, 0))
                continue;
            firstLit = std::min(firstLit, x);
            if (bitmap.pixel(x, y) == qRgb(255, 0, 0))
                lastRed = std::max(lastRed, x);
        }
    const QFontMetrics metrics(font, &bitmap);
    const int rowWidth = metrics.horizontalAdvance(QStringLiteral("ABCD")) + 4;
    EXPECT_NEAR(firstLit, (120 - rowWidth) / 2, 2);
    EXPECT_LT(lastRed, (120 - rowWidth) / 2 + metrics.horizontalAdvance(QStringLiteral("A")) + 1);

    // Without line feeds: centred in the font colour.
    QImage plain(60, 20, QImage::Format_RGB32);
    plain.fill(Qt::black);
    TRegionImage::DrawText(plain, QStringLiteral("Hi"), {{red}}, false, 0, &font,
                           TLedColor::FromRGB(0, 0, 255));
    EXPECT_EQ(ColoursInRows(plain, 0, 19), QSet<QRgb>{qRgb(0, 0, 255)});
    QImage empty;
    TRegionImage::DrawText(empty, QStringLiteral("x"), {}, true, 0, nullptr, TLedColor());
}
