// Pictures of the screen canvas with a program of three regions, and of the program's play and
// background option frames.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "core/helpers/NowSource.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionProgram.h"

#include <QVBoxLayout>

namespace {

// The canvas and the screen shown on it: the screen goes first, since its controls are the
// canvas's children.
class MonitorShot : public QWidget
{
public:
    // The monitor fills the widget with no margins, so the picture shows only the canvas.
    MonitorShot()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        monitor = new TFrameMonitor(this);
        layout->addWidget(monitor);
    }
    // Releases the screen in the destructor body, which runs before the QWidget base destructor
    // deletes the monitor child.
    ~MonitorShot() override { screen.reset(); }

    TFrameMonitor* monitor;
    // Set by the screenshot after construction, then handed to the monitor with SetScreen.
    std::unique_ptr<TLedFactory> screen;
};

TRegionInfo* AddRegion(TProgramInfo& program, int type, const QRect& rect)
{
    // Built with the program's preview maker and the same 64 and 192 the program is created with.
    // The program's region list takes the unique_ptr, and raw keeps pointing at the region for the
    // calls below.
    auto region = RegionFactory::Create(type, program.GetPreviewMaker()(), 64, 192);
    TRegionInfo* raw = region.get();
    program.Regions().Add(std::move(region));
    // Bounds are set first, then UpdateBounds and UpdateContent run, so the region is laid out at
    // its final place and size.
    raw->BaseInfo()->SetX(rect.x());
    raw->BaseInfo()->SetY(rect.y());
    raw->BaseInfo()->SetWidth(rect.width());
    raw->BaseInfo()->SetHeight(rect.height());
    raw->UpdateBounds();
    raw->UpdateContent(nullptr);
    return raw;
}

std::unique_ptr<TProgramInfo> NewProgram(const TFrameMonitor& monitor)
{
    // The program and its regions share the monitor's preview maker, so they render for the canvas
    // they are shown on.
    const TProgramInfo::PreviewMaker maker = monitor.PreviewMaker();
    auto program = std::make_unique<TProgramInfo>(maker(), 64, 192, maker);
    program->SetName(QStringLiteral("P1"));
    return program;
}

} // namespace

DORVESSA_SCREENSHOT("frames/TFrameMonitor-zoom2")
{
    // The fixed time is held by the context for the whole shot, so the clock and watch regions
    // show the same time on every run.
    context.Keep(std::make_unique<NowSource::FixedScope>(
        QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15))));
    auto* shot = new MonitorShot;
    // A 192 x 64 screen with a program of the same size, holding a clock on the left, the
    // temperature at top right and a watch below it.
    shot->screen = std::make_unique<TLedFactory>(shot->monitor->PreviewMaker());
    shot->screen->Settings().SetWidth(192);
    shot->screen->Settings().SetHeight(64);
    shot->screen->Programs().Add(NewProgram(*shot->monitor));
    TProgramInfo& program = *shot->screen->Programs().GetItem(0);
    program.SetSize(192, 64);
    AddRegion(program, rtClock, QRect(0, 0, 120, 64));
    auto* temperature =
        dynamic_cast<TTempretureRegionInfo*>(AddRegion(program, rtTempreture, QRect(120, 0, 72, 32)));
    // dynamic_cast gives null if the factory built another type, and the colour change is then
    // skipped.
    if (temperature)
        temperature->SetNumberColor(0x00FFFF);
    AddRegion(program, rtWatch, QRect(140, 32, 32, 32));
    shot->monitor->SetZoom(2);
    // The screen is shown only after the zoom is set and every region is in place.
    shot->monitor->SetScreen(shot->screen.get(), 0, false, 0);
    context.SetSize(QSize(460, 180));
    return shot;
}

DORVESSA_SCREENSHOT("frames/TFrameOptionProgram-timed")
{
    // Each program is given to context.Keep, which takes the unique_ptr and returns the pointer
    // the frame is given.
    auto* program = context.Keep(std::make_unique<TProgramInfo>(nullptr, 32, 128));
    // Play mode 2, with a start time, an end time and a weekday mask, so the timed controls hold
    // values.
    program->SetPlayMode(2);
    program->SetStartDateTime(QDateTime(QDate(2026, 12, 16), QTime(8, 0, 0)));
    program->SetEndDateTime(QDateTime(QDate(2026, 12, 31), QTime(18, 30, 0)));
    program->SetPlayWeekDays(0x3E);
    auto* frame = new TFrameOptionProgram;
    frame->SetProgram(program);
    return frame;
}

DORVESSA_SCREENSHOT("frames/TFrameOptionProgram-fixedLength")
{
    auto* program = context.Keep(std::make_unique<TProgramInfo>(nullptr, 32, 128));
    // Play mode 1 with an interval of 45.
    program->SetPlayMode(1);
    program->SetHeartInterval(45);
    auto* frame = new TFrameOptionProgram;
    frame->SetProgram(program);
    return frame;
}

DORVESSA_SCREENSHOT("frames/TFrameOptionDynamicBackground")
{
    auto* program = context.Keep(std::make_unique<TProgramInfo>(nullptr, 32, 128));
    // The dynamic background is switched on with a style and speed set, so its controls show
    // chosen values.
    program->SetEnabledDynamicBackground(true);
    program->SetDynamicBackgroundStyle(4);
    program->SetDynamicBackgroundSpeed(8);
    auto* frame = new TFrameOptionDynamicBackground;
    frame->SetProgram(program);
    return frame;
}
