// The screen canvas: its geometry at every zoom, which program it shows, and the program's
// flash border.
#include "ui/frames/TFrameMonitor.h"

#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TRegionImagePreview.h"

#include <gtest/gtest.h>

namespace {

// Each test builds one or more screens with MakeScreen and hands them to the fixture's monitor.
class TFrameMonitorTest : public ::testing::Test
{
protected:
    // A screen of `programs` programs with two clock regions each, its controls on the canvas.
    std::unique_ptr<TLedFactory> MakeScreen(int width, int height, int programs)
    {
        // The screen, every program and every region take their previews from the monitor's
        // PreviewMaker.
        auto screen = std::make_unique<TLedFactory>(monitor.PreviewMaker());
        screen->Settings().SetWidth(width);
        screen->Settings().SetHeight(height);
        for (int p = 0; p < programs; ++p) {
            const TProgramInfo::PreviewMaker maker = monitor.PreviewMaker();
            // The constructor takes the height before the width, and RegionFactory::Create below
            // does the same.
            auto program = std::make_unique<TProgramInfo>(maker(), height, width, maker);
            program->SetSize(width, height);
            for (int r = 0; r < 2; ++r) {
                auto region = RegionFactory::Create(rtClock, maker(), height, width);
                program->Regions().Add(std::move(region));
            }
            screen->Programs().Add(std::move(program));
        }
        return screen;
    }

    // Counts the programs whose Visible() is true, so a test can check that only one is shown.
    static int VisibleCount(const TLedFactory& screen)
    {
        int count = 0;
        for (const TProgramInfo* program : screen.Programs())
            count += program->Visible() ? 1 : 0;
        return count;
    }

    TFrameMonitor monitor;
};

} // namespace

TEST_F(TFrameMonitorTest, CanvasGeometryFollowsTheZoom)
{
    struct Case
    {
        int zoom;
        QSize panel;
        QSize frame;
    };
    // Requests outside 1..4 leave the zoom before them.
    const Case cases[] = {
        {2, {2048, 256}, {2064, 272}}, {0, {2048, 256}, {2064, 272}},
        {4, {4096, 512}, {4112, 528}}, {5, {4096, 512}, {4112, 528}},
        {1, {1024, 128}, {1040, 144}}, {3, {3072, 384}, {3088, 400}},
    };
    const auto screen = MakeScreen(1024, 128, 1);
    monitor.SetScreen(screen.get(), 0, false, 0);
    EXPECT_EQ(monitor.PanelProgramMonitor()->size(), QSize(1024, 128));
    EXPECT_EQ(monitor.size(), QSize(1040, 144));
    // After SetScreen the zoom is 1, so that is the starting expectation.
    int expectedZoom = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        monitor.SetZoom(c.zoom);
        // Zoom values 0 and 5 are ignored, so the previous zoom and sizes stay.
        if (c.zoom >= 1 && c.zoom <= 4)
            expectedZoom = c.zoom;
        EXPECT_EQ(monitor.Zoom(), expectedZoom);
        EXPECT_EQ(monitor.PanelProgramMonitor()->size(), c.panel);
        EXPECT_EQ(monitor.size(), c.frame);
        const TProgramInfo* program = monitor.ShownProgram();
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->Zoom(), expectedZoom);
        EXPECT_EQ(QSize(program->CanvasWidth(), program->CanvasHeight()), c.panel);
        // The program's content area stays the screen's at every zoom.
        EXPECT_EQ(program->GetContentRect(), (TRegionBounds{0, 0, 1023, 127}));
    }
}

TEST_F(TFrameMonitorTest, PanelIsCentredWhenTheFrameIsLaidOutLarger)
{
    const auto screen = MakeScreen(64, 32, 1);
    monitor.SetScreen(screen.get(), 0, false, 0);
    monitor.show();
    int resized = 0;
    QObject::connect(&monitor, &TFrameMonitor::OnResized, [&] { ++resized; });
    monitor.resize(301, 200);
    EXPECT_GE(resized, 1);
    // The panel sits at ((301 - 64) / 2, (200 - 32) / 2), which is (118, 84).
    EXPECT_EQ(monitor.PanelProgramMonitor()->pos(), QPoint((301 - 64) / 2, (200 - 32) / 2));
    // Never laid out smaller than the panel and its margin.
    EXPECT_EQ(monitor.minimumSize(), QSize(80, 48));
    // A zoom re-centres the panel through the frame's own resize.
    monitor.SetZoom(2);
    // At zoom 2 the 128 x 64 panel sets the frame back to 144 x 80, replacing the earlier 301 x
    // 200. The panel then sits at half of the 16 margin, (8, 8).
    EXPECT_EQ(monitor.size(), QSize(144, 80));
    EXPECT_EQ(monitor.PanelProgramMonitor()->pos(), QPoint(8, 8));
}

TEST_F(TFrameMonitorTest, SwitchingScreensHidesTheOldScreensPrograms)
{
    const auto first = MakeScreen(128, 32, 3);
    const auto second = MakeScreen(64, 16, 2);
    // Program 1 is shown, and region 1 of that program is selected while region 0 is not.
    monitor.SetScreen(first.get(), 1, false, 1);
    EXPECT_EQ(monitor.LedFactory(), first.get());
    EXPECT_EQ(monitor.ProgramIndex(), 1);
    EXPECT_EQ(VisibleCount(*first), 1);
    EXPECT_TRUE(first->Programs().GetItem(1)->Visible());
    EXPECT_EQ(first->CurrentProgramIndex(), 1);
    EXPECT_TRUE(first->Programs().GetItem(1)->Regions().GetItem(1)->Preview()->Selected());
    EXPECT_FALSE(first->Programs().GetItem(1)->Regions().GetItem(0)->Preview()->Selected());

    // Arguments of -1 for a new screen still show its first program, and every program of the old
    // screen is hidden.
    monitor.SetScreen(second.get(), -1, false, -1);
    EXPECT_EQ(VisibleCount(*first), 0);
    EXPECT_EQ(VisibleCount(*second), 1);
    EXPECT_EQ(monitor.ProgramIndex(), 0);
    EXPECT_EQ(monitor.PanelProgramMonitor()->size(), QSize(64, 16));

    // The shown screen again changes nothing.
    monitor.SetScreen(second.get(), 1, false, 0);
    EXPECT_EQ(monitor.ProgramIndex(), 0);

    // A new size of the shown screen is taken with a refresh.
    second->Settings().SetWidth(96);
    // The true argument makes the monitor take the new width of 96 for both the panel and the
    // program's canvas.
    monitor.SetScreen(second.get(), 0, true, 0);
    EXPECT_EQ(monitor.PanelProgramMonitor()->size(), QSize(96, 16));
    EXPECT_EQ(second->Programs().GetItem(0)->CanvasWidth(), 96);

    // Without a screen, the old programs are hidden and the index becomes -1.
    monitor.SetScreen(nullptr, 0, false, 0);
    EXPECT_EQ(VisibleCount(*second), 0);
    EXPECT_EQ(monitor.ProgramIndex(), -1);
}

TEST_F(TFrameMonitorTest, ExactlyOneProgramIsShown)
{
    const auto screen = MakeScreen(128, 32, 3);
    // The zoom is set before the screen is given and still applies: 128 x 2 gives a canvas width
    // of 256.
    monitor.SetZoom(2);
    monitor.SetScreen(screen.get(), 0, false, 0);
    // Index 1 appears twice to show the same program again. Each step must leave exactly one
    // program visible.
    for (int index : {2, 1, 1, 0}) {
        SCOPED_TRACE(index);
        monitor.ShowProgram(index, 0);
        EXPECT_EQ(monitor.ProgramIndex(), index);
        EXPECT_EQ(VisibleCount(*screen), 1);
        EXPECT_TRUE(screen->Programs().GetItem(index)->Visible());
        EXPECT_EQ(screen->CurrentProgramIndex(), index);
        // A program shown after a zoom change comes at the frame's zoom.
        EXPECT_EQ(screen->Programs().GetItem(index)->Zoom(), 2);
        EXPECT_EQ(screen->Programs().GetItem(index)->CanvasWidth(), 256);
    }

    // The shown program again keeps its region selection.
    TRegionList& regions = screen->Programs().GetItem(0)->Regions();
    regions.SetSelectedIndex(1);
    monitor.ShowProgram(0, 0);
    EXPECT_TRUE(regions.GetItem(1)->Preview()->Selected());

    // An index beyond the list leaves no program shown, and none recorded as shown.
    monitor.ShowProgram(7, 0);
    EXPECT_EQ(VisibleCount(*screen), 0);
    EXPECT_EQ(monitor.ProgramIndex(), -1);
    EXPECT_EQ(monitor.ShownProgram(), nullptr);
    // After an index that is out of range, a valid index shows a program again.
    monitor.ShowProgram(2, 0);
    EXPECT_EQ(VisibleCount(*screen), 1);
    EXPECT_EQ(monitor.ProgramIndex(), 2);
}

TEST_F(TFrameMonitorTest, ProgramBorderResizesTheCanvas)
{
    const auto screen = MakeScreen(128, 32, 2);
    monitor.SetScreen(screen.get(), 0, false, 0);
    TProgramInfo* shown = screen->Programs().GetItem(0);
    TRegionInfo* region = shown->Regions().GetItem(0);
    EXPECT_EQ(region->Bounds(), (TRegionBounds{0, 0, 127, 31}));

    // At style 8 the border is 2 pixels wide. Once enabled, it moves the region's bounds in by 2
    // on every side, from 0..127 to 2..125.
    shown->FlashBorder()->SetStyleIndex(8); // a pattern two pixels thick
    ASSERT_EQ(shown->FlashBorder()->GetWidth(), 2);
    shown->FlashBorder()->SetEnabled(true);
    EXPECT_EQ(region->Bounds(), (TRegionBounds{2, 2, 125, 29}));

    // A hidden program's border no longer reaches the canvas.
    monitor.ShowProgram(1, 0);
    TRegionInfo* other = screen->Programs().GetItem(1)->Regions().GetItem(0);
    const int panelWidth = monitor.PanelProgramMonitor()->width();
    // Disabling the hidden program's border changes neither the shown program's region nor the
    // panel.
    shown->FlashBorder()->SetEnabled(false);
    EXPECT_EQ(other->Bounds(), (TRegionBounds{0, 0, 127, 31}));
    EXPECT_EQ(monitor.PanelProgramMonitor()->width(), panelWidth);
}

TEST_F(TFrameMonitorTest, ControlsLieOnThePanelUnderTheirRegions)
{
    const auto screen = MakeScreen(64, 32, 1);
    monitor.SetScreen(screen.get(), 0, false, 0);
    TProgramInfo* program = screen->Programs().GetItem(0);
    auto* canvas = dynamic_cast<TRegionImagePreview*>(program->Canvas());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Control()->parentWidget(), monitor.PanelProgramMonitor());
    const QObjectList& children = monitor.PanelProgramMonitor()->children();
    // In Qt the first child is drawn lowest among its siblings, so the canvas control lies beneath
    // every region's control.
    EXPECT_EQ(children.first(), canvas->Control());
    for (TRegionInfo* region : program->Regions()) {
        auto* preview = dynamic_cast<TRegionImagePreview*>(region->Preview());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Control()->parentWidget(), monitor.PanelProgramMonitor());
    }
}
