// Pictures of the option frames of clock, watch, timing and temperature regions, each showing a
// region with its fixed text on and colours of a dual-colour screen.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "ui/frames/TFrameOptionClock.h"
#include "ui/frames/TFrameOptionTempreture.h"
#include "ui/frames/TFrameOptionTiming.h"
#include "ui/frames/TFrameOptionWatch.h"

namespace {

// Any Region used here must be constructible from (nullptr, 32, 128, nullptr) and have
// SetEnabledText and SetText. The context keeps the region, so the raw pointer returned stays
// valid for the shot.
template <class Region>
Region* NewRegion(ShotContext& context)
{
    auto* region = context.Keep(std::make_unique<Region>(nullptr, 32, 128, nullptr));
    region->SetEnabledText(true);
    region->SetText(QStringLiteral("欢迎光临"));
    return region;
}

// Both frame helpers set the colour mode first and hand over the region afterwards. The frame does
// not own the region.
template <class Frame, class Region>
Frame* NewFrame(Region* region)
{
    auto* frame = new Frame;
    frame->SetColorMode(1);
    frame->SetRegion(region);
    return frame;
}

} // namespace

DORVESSA_SCREENSHOT("frames/TFrameOptionClock")
{
    // Every shot changes a few properties of the shared region before building the frame, so the
    // picture shows values that were set.
    auto* clock = NewRegion<TClockRegionInfo>(context);
    clock->SetTimeFormat(QStringLiteral("HH时MM分"));
    clock->SetDateColor(0x00FFFF);
    clock->SetWeekColor(0x00FF00);
    clock->SetShowWeek(false);
    clock->SetTimeDeltHour(8);
    return NewFrame<TFrameOptionClock>(clock);
}

DORVESSA_SCREENSHOT("frames/TFrameOptionWatch")
{
    auto* watch = NewRegion<TWatchRegionInfo>(context);
    watch->SetDrawHourHand(3, 0x00FF00);
    watch->SetDrawMinuteTick(1, 0x00FFFF);
    return NewFrame<TFrameOptionWatch>(watch);
}

DORVESSA_SCREENSHOT("frames/TFrameOptionTiming")
{
    auto* timing = NewRegion<TTimingRegionInfo>(context);
    // The target is a fixed date, so every run gives the region the same value.
    timing->SetDestDateTime(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)));
    timing->SetTwoLine(true);
    timing->SetShowSecond(false);
    timing->SetUnitColor(0x00FF00);
    return NewFrame<TFrameOptionTiming>(timing);
}

DORVESSA_SCREENSHOT("frames/TFrameOptionTempreture")
{
    auto* temperature = NewRegion<TTempretureRegionInfo>(context);
    temperature->SetDelt(-1.5);
    temperature->SetUnitColor(0x00FFFF);
    return NewFrame<TFrameOptionTempreture>(temperature);
}
