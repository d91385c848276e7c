// A region on its real preview control: the control follows the region, the region follows
// the mouse, and a previewing region with a running border dies cleanly.
#include "model/regions/TRegionImagePreview.h"

#include "render/effects/RegisterAnimators.h"
#include "tests/model/FakeRegionPreview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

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
    FrameRegion region(std::make_unique<TRegionImagePreview>(&canvas), 32, 128, nullptr, &source);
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
                                                    16, 64, nullptr, &source);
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
