// A region on its real preview control: the control follows the region, the region follows
// the mouse, and a previewing region with a running border dies cleanly.
#include "model/regions/TRegionImagePreview.h"

#include "model/regions/PreviewControlDeferral.h"
#include "render/effects/RegisterAnimators.h"
#include "tests/model/FakeRegionPreview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <random>

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A region that draws a frame for the player.
class FrameRegion : public TestRegion
{
public:
    using TestRegion::TestRegion;
    std::unique_ptr<TLedBitmap> GetNextFrame() override
    {
        auto frame =
            std::make_unique<TLedBitmap>(std::max(1, GetWidth()), std::max(1, GetHeight()));
        frame->fill(qRgb(255, 0, 0));
        return frame;
    }
    std::unique_ptr<TRegionInfo> Clone() const override { return CloneAs<FrameRegion>(); }
};

} // namespace

TEST(TRegionImagePreviewTest, RegionAndControlFollowEachOther)
{
    QWidget canvas;
    canvas.resize(400, 200);
    TRegionBaseInfo source(nullptr);
    source.SetX(4);
    source.SetY(2);
    source.SetWidth(30);
    source.SetHeight(12);
    FrameRegion region(std::make_unique<TRegionImagePreview>(&canvas), 32, 128, &source);
    auto* preview = static_cast<TRegionImagePreview*>(region.Preview());
    TRegionImage* control = preview->Control();
    EXPECT_EQ(control->parentWidget(), &canvas);
    EXPECT_EQ(control->geometry(), QRect(4, 2, 30, 12));
    int changes = 0;
    region.SetOnModified([&](const void*) { ++changes; });

    region.SetZoom(2);
    region.UpdateBounds();
    EXPECT_EQ(control->geometry(), QRect(8, 4, 60, 24));
    region.BaseInfo()->SetX(10);
    EXPECT_EQ(control->x(), 20);

    // The user drags the control 6 screen pixels right and 4 down: 3 and 2 LEDs.
    SendMouse(control, QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::NoButton);
    SendMouse(control, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton);
    SendMouse(control, QEvent::MouseMove, QPoint(26, 14), Qt::LeftButton, Qt::NoButton);
    SendMouse(control, QEvent::MouseButtonRelease, QPoint(26, 14), Qt::NoButton);
    EXPECT_EQ(region.GetRect(), QRect(13, 4, 30, 12));
    EXPECT_GT(changes, 0);

    // Narrower bounds pull both inside.
    region.SetBounds(TRegionBounds{0, 0, 31, 15});
    EXPECT_LE(control->geometry().right(), 63);
    EXPECT_EQ(region.GetX(), 2);
    EXPECT_EQ(region.GetWidth(), 30);

    // A copy lands on the same canvas.
    const auto copy = region.Clone();
    auto* copied = static_cast<TRegionImagePreview*>(copy->Preview());
    EXPECT_EQ(copied->Control()->parentWidget(), &canvas);
}

TEST(TRegionImagePreviewTest, PreviewWithARunningBorderStopsAndDiesCleanly)
{
    RegisterAnimators();
    QWidget canvas;
    canvas.resize(200, 100);
    TRegionBaseInfo source(nullptr);
    source.SetX(0);
    source.SetY(0);
    source.SetWidth(64);
    source.SetHeight(16);
    for (int round = 0; round < 3; ++round) {
        auto region = std::make_unique<FrameRegion>(std::make_unique<TRegionImagePreview>(&canvas),
                                                    16, 64, &source);
        region->GetFlashBorder()->SetStyleIndex(8);
        region->GetFlashBorder()->SetEnabled(true);
        region->GetFlashBorder()->SetDirection(1 + round);
        region->DisplayInfo()->SetModeIndex(2);
        region->SetPreviewing(true);
        TRegionImage* control = static_cast<TRegionImagePreview*>(region->Preview())->Control();
        ASSERT_TRUE(control->Playing());
        ASSERT_TRUE(control->SidePlayer(0));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        if (round == 1)
            region->SetPreviewing(false);
        region.reset(); // round 0 and 2: destroyed while everything runs
    }
}

namespace {

// What a preview reported, in order: R resized, M moved.
struct Reports
{
    QString log;
    IRegionPreview::Events Events()
    {
        IRegionPreview::Events events;
        events.Resized = [this] { log += QLatin1Char('R'); };
        events.Moved = [this] { log += QLatin1Char('M'); };
        return events;
    }
};

// One call a region makes on its preview, with its arguments drawn from `random`.
using Step = std::function<void(IRegionPreview&)>;

Step RandomStep(std::mt19937& random)
{
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int a = between(-20, 200), b = between(-20, 120), c = between(-5, 150),
              d = between(-5, 90);
    switch (between(0, 13)) {
    case 0:
        return [=](IRegionPreview& p) { p.SetGeometry(QRect(a, b, c, d)); };
    case 1:
        return [=](IRegionPreview& p) { p.SetLeft(a); };
    case 2:
        return [=](IRegionPreview& p) { p.SetTop(b); };
    case 3:
        return [=](IRegionPreview& p) { p.SetWidth(c); };
    case 4:
        return [=](IRegionPreview& p) { p.SetHeight(d); };
    case 5:
        return [=](IRegionPreview& p) { p.SetMinimumSize(std::abs(c) % 40, std::abs(d) % 40); };
    case 6:
        return [=](IRegionPreview& p) { p.SetMaximumSize(c, d); };
    case 7: {
        const int left = std::abs(a) % 40, top = std::abs(b) % 30;
        return [=](IRegionPreview& p) {
            p.SetLimitRect(QRect(QPoint(left, top), QPoint(left + std::abs(c), top + std::abs(d))));
        };
    }
    case 8:
        return [=](IRegionPreview& p) { p.SetZoom(1 + std::abs(a) % 4); };
    case 9:
        return [=](IRegionPreview& p) { p.SetFlashBorderVisible(a % 2 == 0); };
    case 10: {
        const int height = std::abs(b) % 5;
        return [=](IRegionPreview& p) {
            QImage strip;
            if (height > 0) {
                strip = QImage(16, height, QImage::Format_ARGB32);
                strip.fill(Qt::red);
            }
            p.SetFlashBorderBitmap(strip);
        };
    }
    case 11:
        return [=](IRegionPreview& p) { p.SetResizeEventEnabled(a % 3 != 0); };
    case 12:
        return [=](IRegionPreview& p) { p.SetSelected(a % 2 == 0); };
    default:
        return [](IRegionPreview& p) { p.UpdateBitmapSizes(); };
    }
}

void ExpectSameControls(TRegionImage& made, TRegionImage& later)
{
    EXPECT_EQ(later.geometry(), made.geometry());
    EXPECT_EQ(later.minimumSize(), made.minimumSize());
    EXPECT_EQ(later.maximumSize(), made.maximumSize());
    EXPECT_EQ(later.LimitRect(), made.LimitRect());
    EXPECT_EQ(later.Zoom(), made.Zoom());
    EXPECT_EQ(later.Selected(), made.Selected());
    EXPECT_EQ(later.BorderVisible(), made.BorderVisible());
    EXPECT_EQ(later.BorderStrip().size(), made.BorderStrip().size());
    EXPECT_EQ(later.BorderSpeed(), made.BorderSpeed());
    EXPECT_EQ(later.BorderDirection(), made.BorderDirection());
}

} // namespace

// A preview keeps what its control would hold until the control is made: for every call a
// region makes, one without a control answers and reports as one with its control does, and
// the control made later holds the same and reports nothing as it is made.
TEST(TRegionImagePreviewTest, WithoutItsControlAPreviewAnswersAsTheControlWould)
{
    QWidget canvas;
    canvas.resize(800, 400);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        TRegionImagePreview made(&canvas);
        TRegionImagePreview later(&canvas);
        ASSERT_NE(made.Control(), nullptr);
        Reports madeReports, laterReports;
        made.SetEvents(madeReports.Events());
        later.SetEvents(laterReports.Events());
        made.SetBorderSpeed(int(seed % 9));
        later.SetBorderSpeed(int(seed % 9));
        made.SetBorderMode(int(seed % 6));
        later.SetBorderMode(int(seed % 6));
        for (int i = 0; i < 60; ++i) {
            const Step step = RandomStep(random);
            step(made);
            step(later);
            ASSERT_EQ(later.Geometry(), made.Geometry()) << "step " << i;
            ASSERT_EQ(later.Selected(), made.Selected()) << "step " << i;
            ASSERT_EQ(laterReports.log, madeReports.log) << "step " << i;
        }
        EXPECT_FALSE(later.HasControl());
        ASSERT_NE(later.Control(), nullptr);
        EXPECT_EQ(laterReports.log, madeReports.log);
        {
            SCOPED_TRACE("as the control is made");
            ExpectSameControls(*made.Control(), *later.Control());
        }
        // From then on both are the same control.
        for (int i = 0; i < 20; ++i) {
            const Step step = RandomStep(random);
            step(made);
            step(later);
        }
        EXPECT_EQ(laterReports.log, madeReports.log);
        ExpectSameControls(*made.Control(), *later.Control());
    }
}

// Controls made late take the place among the canvas's controls they would have had: in the
// order their previews were made, a selected one raised, a lowered one (the program's area)
// under all.
TEST(TRegionImagePreviewTest, ControlsMadeLateStackAsIfMadeAtOnce)
{
    const auto stack = [](QWidget& canvas, std::vector<std::unique_ptr<TRegionImagePreview>>& all) {
        QStringList order;
        for (QObject* child : canvas.children())
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i]->HasControl() && child == all[i]->Control())
                    order << QString::number(i);
        return order.join(QLatin1Char(' '));
    };
    QWidget eagerCanvas, lazyCanvas;
    std::vector<std::unique_ptr<TRegionImagePreview>> eager, lazy;
    for (int i = 0; i < 5; ++i) {
        eager.push_back(std::make_unique<TRegionImagePreview>(&eagerCanvas));
        eager.back()->Control();
        lazy.push_back(std::make_unique<TRegionImagePreview>(&lazyCanvas));
    }
    for (auto* all : {&eager, &lazy}) {
        for (auto& preview : *all)
            preview->SetSelected(false);
        (*all)[1]->SetSelected(true);
        (*all)[3]->Lower();
    }
    // Made in an order of their own, one of them by showing it.
    for (int i : {4, 1, 0})
        lazy[std::size_t(i)]->Control();
    lazy[3]->SetShown(true);
    lazy[2]->Control();
    EXPECT_EQ(stack(eagerCanvas, eager), QStringLiteral("3 0 2 4 1"));
    EXPECT_EQ(stack(lazyCanvas, lazy), stack(eagerCanvas, eager));
    EXPECT_TRUE(lazy[3]->Control()->isVisibleTo(&lazyCanvas));
}

// While a scope is open a shown preview makes no control; at its end the previews still shown
// make theirs, the others none.
TEST(TRegionImagePreviewTest, ADeferredShowMakesTheControlAtTheEndOfTheScope)
{
    QWidget canvas;
    TRegionImagePreview kept(&canvas), hidden(&canvas), gone(&canvas);
    std::unique_ptr<TRegionImagePreview> freed = std::make_unique<TRegionImagePreview>(&canvas);
    {
        const PreviewControlDeferral outer;
        {
            const PreviewControlDeferral inner;
            kept.SetShown(true);
            hidden.SetShown(true);
            hidden.SetShown(false);
            freed->SetShown(true);
            freed.reset();
        }
        EXPECT_FALSE(kept.HasControl());
        gone.SetShown(true);
    }
    EXPECT_TRUE(kept.HasControl());
    EXPECT_TRUE(kept.Control()->isVisibleTo(&canvas));
    EXPECT_TRUE(gone.HasControl());
    EXPECT_FALSE(hidden.HasControl());
    EXPECT_FALSE(hidden.IsShown());
    // Outside a scope a shown preview makes its control at once.
    hidden.SetShown(true);
    EXPECT_TRUE(hidden.HasControl());
}
