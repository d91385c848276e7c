// Clock, watch, timing and temperature regions: defaults, change events, what they show at a
// pinned time, their preview frames and their rows.
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"

#include "core/helpers/NowSource.h"
#include "tests/core/ProjectDatabaseFixture.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/PinnedFont.h"

#include <QSet>

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Monday 20 May 2013, 08:09:10.
const QDateTime kNow(QDate(2013, 5, 20), QTime(8, 9, 10));

// A region of kind T at (2, 3) 64 x 32 on a 128 x 64 screen, counting its change events, with
// a content bitmap the size of the region.
template <typename T> struct Probe
{
    // Builds a plain base region as the source of name, position and size, then builds the region
    // of kind T from it. The raw pointer to the fake preview is taken before ownership moves into
    // the region, because the unique_ptr is empty after the move.
    Probe()
    {
        TRegionBaseInfo source(nullptr);
        source.SetName(QStringLiteral("R"));
        source.SetX(2);
        source.SetY(3);
        source.SetWidth(64);
        source.SetHeight(32);
        auto preview = std::make_unique<FakeRegionPreview>();
        fake = preview.get();
        fake->content = QImage(64, 32, QImage::Format_ARGB32);
        region = std::make_unique<T>(std::move(preview), 64, 128, &source);
        // The callback captures this, so a Probe must stay where it was built for its counter to
        // be updated.
        region->SetOnModified([this](const void*) { ++changes; });
    }
    // The region owns the fake preview that fake points to, so fake is valid only while region
    // exists.
    std::unique_ptr<T> region;
    FakeRegionPreview* fake = nullptr;
    int changes = 0;
};

// Collects every distinct pixel value, so a test can check which colours were drawn and that no
// others were.
QSet<quint32> Colours(const QImage& image)
{
    QSet<quint32> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// The first row holding the colour, -1 when none does.
int FirstRowOf(const QImage& image, const QColor& colour)
{
    // Scans rows from the top and stops at the first pixel that matches, which gives the top edge
    // of whatever was drawn in that colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgba())
                return y;
    return -1;
}

class TimerRegionsTest : public ::testing::Test
{
protected:
    // Pins the current time to kNow for each test, so clock and timing texts and default target
    // times do not depend on when the test runs.
    NowSource::FixedScope mNow{kNow};
};

TEST_F(TimerRegionsTest, Defaults)
{
    Probe<TClockRegionInfo> clock;
    EXPECT_EQ(clock.region->RegionType(), rtClock);
    // By default a clock uses display mode 1 with a 1000 ms delay, and it has four colour lists.
    EXPECT_EQ(clock.region->DisplayInfo()->GetModeIndex(), 1);
    EXPECT_EQ(clock.region->DisplayInfo()->GetDelay(), 1000);
    EXPECT_TRUE(clock.region->MultiLine());
    EXPECT_EQ(clock.region->DateFormat(), QStringLiteral("YYYY/MM/DD"));
    EXPECT_EQ(clock.region->TimeFormat(), QStringLiteral("HH:MM:SS"));
    EXPECT_EQ(clock.region->ColourLists().size(), 4);
    EXPECT_EQ(clock.region->FontColor(), 255u);

    Probe<TWatchRegionInfo> watch;
    EXPECT_EQ(watch.region->RegionType(), rtWatch);
    EXPECT_EQ(watch.region->DrawHourTick(), (TWidthColor{2, 255}));
    EXPECT_EQ(watch.region->DrawMinuteTick(), (TWidthColor{0, 255}));
    EXPECT_EQ(watch.region->DrawSecondHand(), (TWidthColor{1, 255}));

    Probe<TTimingRegionInfo> timing;
    EXPECT_EQ(timing.region->RegionType(), rtTiming);
    // A new timing region's target is the pinned current time.
    EXPECT_EQ(timing.region->DestDateTime(), kNow);
    EXPECT_EQ(timing.region->ColourLists().size(), 2);
    // List 1 of a timing region holds 9 colours, and list 1 of a temperature region holds 2.
    EXPECT_EQ(timing.region->ColourLists()[1].size(), 9);

    Probe<TTempretureRegionInfo> temperature;
    EXPECT_EQ(temperature.region->RegionType(), rtTempreture);
    EXPECT_EQ(temperature.region->ColourLists()[1].size(), 2);
    // Building the regions fires no change events.
    EXPECT_EQ(temperature.changes + timing.changes + watch.changes + clock.changes, 0);
}

TEST_F(TimerRegionsTest, SettersFireOnceOnlyWhenTheValueChanges)
{
    Probe<TClockRegionInfo> clock;
    Probe<TWatchRegionInfo> watch;
    Probe<TTimingRegionInfo> timing;
    Probe<TTempretureRegionInfo> temperature;
    // Each case names a setter, points to the change counter of the region it belongs to, and
    // calls the setter with a value that differs from the default.
    struct Case
    {
        const char* name;
        int* changes;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"clock text", &clock.changes, [&] { clock.region->SetText(QStringLiteral("A")); }},
        {"clock offset hour", &clock.changes, [&] { clock.region->SetTimeDeltHour(2); }},
        {"clock offset sign", &clock.changes, [&] { clock.region->SetTimeDeltSign(false); }},
        {"clock text rect", &clock.changes,
         [&] { clock.region->SetTextRect(TTextRect{1, 2, 3, 4}); }},
        {"clock date format", &clock.changes,
         [&] { clock.region->SetDateFormat(QStringLiteral("MM/DD/YYYY")); }},
        {"clock field space", &clock.changes, [&] { clock.region->SetFieldSpace(3); }},
        {"watch style", &watch.changes, [&] { watch.region->SetStyle(2); }},
        {"watch hour hand", &watch.changes, [&] { watch.region->SetDrawHourHand(3, 255); }},
        {"watch hand colour", &watch.changes, [&] { watch.region->SetDrawMinuteHand(1, 7); }},
        {"timing mode", &timing.changes, [&] { timing.region->SetMode(1); }},
        {"timing two line", &timing.changes, [&] { timing.region->SetTwoLine(true); }},
        {"timing show day", &timing.changes, [&] { timing.region->SetShowDay(false); }},
        {"temperature delt", &temperature.changes, [&] { temperature.region->SetDelt(-1.5); }},
        {"temperature mode", &temperature.changes, [&] { temperature.region->SetMode(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are taken per case, because several cases share one region's counter.
        const int before = *c.changes;
        c.set();
        EXPECT_EQ(*c.changes, before + 1);
        // Calling the setter again with the same value must leave the counter where it was.
        c.set();
        EXPECT_EQ(*c.changes, before + 1) << "the same value again fires nothing";
    }
    // A font is applied every time.
    const int before = clock.changes;
    // Setting the same font twice still fires twice, unlike the other setters.
    clock.region->SetFont(testsupport::PinnedFont(9), 255);
    clock.region->SetFont(testsupport::PinnedFont(9), 255);
    EXPECT_EQ(clock.changes, before + 2);
}

TEST_F(TimerRegionsTest, AdjustedNowAppliesTheWholeOffset)
{
    Probe<TClockRegionInfo> clock;
    EXPECT_EQ(clock.region->GetAdjustedNow(), kNow);
    // A negative offset of 1 h 30 min moves the clock back 3600 + 1800 = 5400 seconds.
    clock.region->SetTimeDeltSign(false);
    clock.region->SetTimeDeltHour(1);
    clock.region->SetTimeDeltMinute(30);
    EXPECT_EQ(clock.region->GetAdjustedNow(), kNow.addSecs(-5400));
}

TEST_F(TimerRegionsTest, ClockLinesColoursAndWeekNames)
{
    Probe<TClockRegionInfo> probe;
    TClockRegionInfo& clock = *probe.region;
    // Colours use 0xBBGGRR order, so 0x0000FF is red and 0xFF0000 is blue.
    clock.SetDateColor(0x0000FF);
    clock.SetWeekColor(0x00FF00);
    clock.SetTimeColor(0xFF0000);
    clock.SetDateWeekExchange(true);
    // With date and week swapped, the week line comes first and colour list 0 takes the week
    // colour.
    EXPECT_EQ(clock.GetDisplayText(), QStringLiteral(u"星期一\n2013/05/20\n08:09:10"));
    EXPECT_EQ(clock.ColourLists()[0][0], TLedColor::Create(0x00FF00));
    EXPECT_EQ(clock.ColourLists()[1][0], TLedColor::Create(0x0000FF));
    EXPECT_EQ(clock.ColourLists()[2][0], TLedColor::Create(0xFF0000));

    // A switched-on but empty text keeps list 0: the week takes list 1.
    clock.SetFont(testsupport::PinnedFont(9), 0x00FFFF);
    clock.SetEnabledText(true);
    EXPECT_EQ(clock.GetDisplayText(), QStringLiteral(u"星期一\n2013/05/20\n08:09:10"));
    EXPECT_EQ(clock.ColourLists()[0][0], TLedColor::Create(0x00FFFF));
    EXPECT_EQ(clock.ColourLists()[1][0], TLedColor::Create(0x00FF00));
    // The reserved text list pushes the others down one place, so the time moves from list 2 to
    // list 3.
    EXPECT_EQ(clock.ColourLists()[3][0], TLedColor::Create(0xFF0000));

    clock.SetTimeFormat(QStringLiteral(u"HH时MM分"));
    // FormatTime fills HH and MM in the pattern and keeps the other characters as they are.
    EXPECT_EQ(clock.FormatTime(kNow), QStringLiteral(u"08时09分"));
    // The default week names are single Chinese characters, starting with Sunday at index 0.
    EXPECT_EQ(clock.GetWeekNames(),
              (QStringList{QStringLiteral(u"日"), QStringLiteral(u"一"), QStringLiteral(u"二"),
                           QStringLiteral(u"三"), QStringLiteral(u"四"), QStringLiteral(u"五"),
                           QStringLiteral(u"六")}));
    clock.SetWeekFormat(2);
    // WeekFormat 2 gives full English names, and index 4 is Thursday because index 0 is Sunday.
    EXPECT_EQ(clock.GetWeekNames().at(4), QStringLiteral("Thursday"));
    EXPECT_EQ(clock.TextSettings().WeekFormat, 2);
}

TEST_F(TimerRegionsTest, ClockDrawsTheWeekAboveTheDateWhenExchanged)
{
    Probe<TClockRegionInfo> probe;
    TClockRegionInfo& clock = *probe.region;
    clock.SetFont(testsupport::PinnedFont(6), 255);
    // With the time hidden, only the date (red) and the week (green) lines are drawn. WeekFormat 1
    // keeps the week line short.
    clock.SetShowTime(false);
    clock.SetWeekFormat(1);
    clock.SetDateColor(0x0000FF); // red
    clock.SetWeekColor(0x00FF00); // green
    // The reference follows the fake's content, which the region redraws after each change, so it
    // is read again after the swap.
    const QImage& shown = probe.fake->content;
    const int dateRow = FirstRowOf(shown, Qt::red);
    const int weekRow = FirstRowOf(shown, Qt::green);
    ASSERT_GE(dateRow, 0);
    ASSERT_GE(weekRow, 0);
    // Without the swap the date line is drawn above the week line.
    EXPECT_LT(dateRow, weekRow);
    clock.SetDateWeekExchange(true);
    EXPECT_GT(FirstRowOf(shown, Qt::red), FirstRowOf(shown, Qt::green));
    // Only the black background and the two line colours appear, so the hidden time line draws
    // nothing.
    EXPECT_EQ(Colours(shown), (QSet<quint32>{QColor(Qt::black).rgba(), QColor(Qt::red).rgba(),
                                             QColor(Qt::green).rgba()}));
    EXPECT_GT(probe.fake->repaints, 0);

    // The preview's frames are the content area drawn afresh.
    const auto frame = clock.GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(64, 32));
    EXPECT_EQ(*frame, shown.convertToFormat(frame->format()));
}

TEST_F(TimerRegionsTest, PreviewLeavesTheStoredEntryEffect)
{
    Probe<TClockRegionInfo> probe;
    // The stored entry effect is 7, but the preview plays type 1 with a first page, and the stored
    // index stays 7 afterwards.
    probe.region->DisplayInfo()->SetModeIndex(7);
    probe.region->SetPreviewing(true);
    ASSERT_NE(probe.fake->player, nullptr);
    ASSERT_FALSE(probe.fake->player->plays.empty());
    EXPECT_EQ(probe.fake->player->plays.back().type, 1);
    EXPECT_TRUE(probe.fake->player->plays.back().hadFirstPage);
    EXPECT_EQ(probe.region->DisplayInfo()->GetModeIndex(), 7);
    // Turns the preview off before the probe is destroyed.
    probe.region->SetPreviewing(false);
}

TEST_F(TimerRegionsTest, WatchDrawsItsDial)
{
    Probe<TWatchRegionInfo> probe;
    // The minute hand is set to green. Red also appears because the ticks and the other hands
    // default to colour 255, which is red in 0xBBGGRR order.
    probe.region->SetDrawMinuteHand(1, 0x00FF00);
    const QImage& shown = probe.fake->content;
    EXPECT_EQ(shown.size(), QSize(64, 32));
    EXPECT_TRUE(Colours(shown).contains(QColor(Qt::green).rgba()));
    EXPECT_TRUE(Colours(shown).contains(QColor(Qt::red).rgba()));
    EXPECT_EQ(probe.region->GetWatchSettings().DrawMinuteHandColor, 0x00FF00u);
    // The watch maker takes the region's size. Its radius of 16 equals half of the 32-pixel
    // height.
    const TWatchMaker maker = probe.region->CreateWatchMaker();
    EXPECT_EQ(QSize(maker.Width(), maker.Height()), QSize(64, 32));
    EXPECT_EQ(maker.Radius(), 16);
}

TEST_F(TimerRegionsTest, TimingCountsWithCarryAndTabs)
{
    Probe<TTimingRegionInfo> probe;
    TTimingRegionInfo& timing = *probe.region;
    // The target is 1 day 2 h 3 min ahead. With only minutes shown, everything carries into 1440 +
    // 120 + 3 = 1563 minutes.
    timing.SetDestDateTime(kNow.addSecs(86400 + 2 * 3600 + 3 * 60));
    timing.SetShowDay(false);
    timing.SetShowHour(false);
    timing.SetShowSecond(false);
    EXPECT_EQ(timing.GetDisplayText(), QStringLiteral(u"1563\t分"));

    // The target is 1 day 2 min 5 s ahead. With day and seconds shown, the minutes carry into
    // seconds: 2 * 60 + 5 = 125.
    timing.SetDestDateTime(kNow.addSecs(86400 + 2 * 60 + 5));
    timing.SetShowDay(true);
    timing.SetShowMinute(false);
    timing.SetShowSecond(true);
    timing.SetNumberColor(0x0000FF);
    timing.SetUnitColor(0x00FF00);
    // GetDisplayText also fills the eight number and label slots when given this array.
    std::array<QString, 8> parts;
    EXPECT_EQ(timing.GetDisplayText(&parts), QStringLiteral(u"01\t天\t125\t秒"));
    EXPECT_EQ(parts[0], QStringLiteral("01"));
    EXPECT_EQ(parts[6], QStringLiteral("125"));
    EXPECT_TRUE(parts[2].isEmpty());
    // Colour list 1 has one entry per drawn piece, taking the number and unit colours in turn. The
    // entry after the four shown pieces keeps the default 255.
    const QList<TLedColor>& pieces = timing.ColourLists()[1];
    EXPECT_EQ(pieces[0], TLedColor::Create(0x0000FF));
    EXPECT_EQ(pieces[1], TLedColor::Create(0x00FF00));
    EXPECT_EQ(pieces[2], TLedColor::Create(0x0000FF));
    EXPECT_EQ(pieces[3], TLedColor::Create(0x00FF00));
    EXPECT_EQ(pieces[4], TLedColor::Create(255));

    // A target in the past shows zeros; with the fixed text it comes first.
    timing.SetDestDateTime(kNow.addSecs(-10));
    timing.SetText(QStringLiteral("Left"));
    timing.SetEnabledText(true);
    EXPECT_EQ(timing.GetDisplayText(), QStringLiteral(u"Left\n00\t天\t00\t秒"));
    // Counting up from that target.
    timing.SetMode(1);
    EXPECT_EQ(timing.GetRemaining(), (TimingAmounts{0, 0, 0, 10}));
    // Green is the unit colour, so the redrawn content shows the labels were drawn.
    EXPECT_TRUE(Colours(probe.fake->content).contains(QColor(Qt::green).rgba()));
}

// The preview's draw thread makes frames of a timer region (its content rectangle reads the
// border's width) while the UI thread changes the border's pattern: nothing the thread reads
// may be freed under it (the sanitizers catch a read of a replaced pattern).
TEST_F(TimerRegionsTest, FramesMadeWhileTheBorderPatternChanges)
{
    // The flashing border is switched on so that frame making reads the border's settings while
    // the UI thread changes them.
    Probe<TClockRegionInfo> probe;
    TClockRegionInfo& clock = *probe.region;
    clock.GetFlashBorder()->SetEnabled(true);
    // Both flags are atomic because two threads read and write them without a lock.
    std::atomic<bool> stop = false;
    std::atomic<int> frames = 0;
    // The player thread keeps asking for frames and counts those that were made.
    std::thread player([&] {
        while (!stop) {
            if (clock.GetNextFrame())
                ++frames;
        }
    });
    // The pattern keeps changing until the player has made frames meanwhile: changing it is
    // quick enough to finish before a busy machine starts the player's thread.
    for (int i = 0; i < 400 || (frames.load() < 20 && i < 20000000); ++i)
        clock.GetFlashBorder()->SetStyleIndex(i % 40);
    // The thread must be stopped and joined before the probe, and the region the thread reads, go
    // out of scope.
    stop = true;
    player.join();
    // The player must have made at least one frame while the pattern was changing.
    EXPECT_GT(frames.load(), 0);
}

TEST_F(TimerRegionsTest, TemperatureSampleAndUnit)
{
    // The sample carries the system's decimal point (the German one is tested beside the
    // texts); here the C locale's, whatever the machine runs under.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // The guard restores the locale on every way out of the test, including an ASSERT that returns
    // early.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    Probe<TTempretureRegionInfo> probe;
    TTempretureRegionInfo& t = *probe.region;
    // By default mode 0 with no offset gives the value and the unit separated by a tab.
    EXPECT_EQ(t.GetDisplayText(), QStringLiteral(u"20.0\t℃"));
    t.SetMode(1);
    // Mode 1 with a -1.5 offset gives 66.5, the same value checked in the texts test.
    t.SetDelt(-1.5);
    // The two slots receive the value text and the unit text.
    std::array<QString, 2> parts;
    EXPECT_EQ(t.GetDisplayText(&parts), QStringLiteral(u"66.5\t℉"));
    EXPECT_EQ(parts[0], QStringLiteral("66.5"));
    EXPECT_EQ(parts[1], QStringLiteral(u"℉"));
    // Mode 2 changes only the unit. The value stays 66.5.
    t.SetMode(2);
    EXPECT_EQ(t.GetDisplayText(), QStringLiteral(u"66.5\t度"));
    t.SetText(QStringLiteral("Temp"));
    t.SetEnabledText(true);
    t.SetNumberColor(0x00FF00);
    EXPECT_EQ(t.GetDisplayText(), QStringLiteral(u"Temp\n66.5\t度"));
    // List 1 of a temperature region starts with the number colour, and green then shows up in the
    // redrawn content.
    EXPECT_EQ(t.ColourLists()[1][0], TLedColor::Create(0x00FF00));
    EXPECT_TRUE(Colours(probe.fake->content).contains(QColor(Qt::green).rgba()));
    // No preview animation.
    t.SetPreviewing(true);
    ASSERT_NE(probe.fake->player, nullptr);
    // A temperature region starts no animation when previewing, unlike the clock.
    EXPECT_TRUE(probe.fake->player->plays.empty());
    t.SetPreviewing(false);
}

// Uses the project database fixture, so the regions can be saved to and loaded from real tables.
class TimerRegionRowsTest : public ProjectDatabaseTest
{
protected:
    NowSource::FixedScope mNow{kNow};

    // Saves the source under the next free RegionParams id, then loads that id into a new region
    // with no source, so only the stored values carry over.
    template <typename T> std::unique_ptr<T> RoundTrip(const T& source)
    {
        const int id = dm.GetNextId(QStringLiteral("RegionParams"));
        source.SaveTo(id);
        auto loaded = std::make_unique<T>(std::make_unique<FakeRegionPreview>(), 64, 128,
                                          nullptr);
        loaded->LoadFrom(id);
        return loaded;
    }
};

TEST_F(TimerRegionRowsTest, ClockRowAndTimeDelt)
{
    // Creates a new project so the parameter tables exist before anything is saved.
    OpenNewProject();
    Probe<TClockRegionInfo> probe;
    TClockRegionInfo& c = *probe.region;
    QFont font = testsupport::PinnedFont(14);
    font.setBold(true);
    c.SetFont(font, 0x123456);
    c.SetText(QStringLiteral(u"北京时间"));
    c.SetEnabledText(true);
    c.SetTextRect(TTextRect{1, 2, 3, 4});
    c.SetTimeDeltSign(false);
    c.SetTimeDeltHour(2);
    c.SetTimeDeltMinute(30);
    c.SetMultiLine(false);
    c.SetFieldSpace(4);
    c.SetDateWeekExchange(true);
    c.SetShowDate(false);
    c.SetDateFormat(QStringLiteral(u"YYYY年MM月DD日"));
    c.SetDateFormatIndex(3);
    c.SetDateColor(0xAABBCC);
    c.SetShowWeek(false);
    c.SetWeekFormat(2);
    c.SetWeekColor(0x00FF00);
    c.SetShowTime(false);
    c.SetTimeFormat(QStringLiteral("HH:MM"));
    c.SetTimeFormatIndex(1);
    c.SetTimeColor(0xFF0000);

    // The size and position passed to the loaded region are not used. The checks below show every
    // setting, including the rect, comes back from the row.
    const auto l = RoundTrip(c);
    EXPECT_EQ(l->Font().family(), font.family());
    EXPECT_EQ(l->Font().pointSize(), 14);
    EXPECT_TRUE(l->Font().bold());
    EXPECT_EQ(l->FontColor(), 0x123456u);
    EXPECT_EQ(l->Text(), QStringLiteral(u"北京时间"));
    EXPECT_TRUE(l->EnabledText());
    EXPECT_EQ(l->TextRect(), (TTextRect{1, 2, 3, 4}));
    EXPECT_EQ(l->TimeDelt(), (TTimeDelt{false, 2, 30, 0}));
    EXPECT_FALSE(l->MultiLine());
    EXPECT_EQ(l->FieldSpace(), 4);
    EXPECT_TRUE(l->DateWeekExchange());
    EXPECT_FALSE(l->ShowDate());
    EXPECT_EQ(l->DateFormat(), QStringLiteral(u"YYYY年MM月DD日"));
    EXPECT_EQ(l->DateFormatIndex(), 3);
    EXPECT_EQ(l->DateColor(), 0xAABBCCu);
    EXPECT_FALSE(l->ShowWeek());
    EXPECT_EQ(l->WeekFormat(), 2);
    EXPECT_EQ(l->WeekColor(), 0x00FF00u);
    EXPECT_FALSE(l->ShowTime());
    EXPECT_EQ(l->TimeFormat(), QStringLiteral("HH:MM"));
    EXPECT_EQ(l->TimeFormatIndex(), 1);
    EXPECT_EQ(l->TimeColor(), 0xFF0000u);
    EXPECT_EQ(l->GetRect(), QRect(2, 3, 64, 32));

    // "-", 2 h 30 min is stored as -9000; -3661 loads as "-", 1:01:01 and moves the clock by
    // all of it.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("select TimeDelt from ClockRegionParams;")),
              QStringLiteral("-9000\n"));
    // Writes a raw offset into the stored row to test loading on its own.
    dm.ExecSQL(QStringLiteral("update ClockRegionParams set TimeDelt = -3661"));
    // The row saved by RoundTrip has the id just below the next free one.
    const int id = dm.GetNextId(QStringLiteral("RegionParams")) - 1;
    TClockRegionInfo shifted(std::make_unique<FakeRegionPreview>(), 64, 128, nullptr);
    shifted.LoadFrom(id);
    EXPECT_EQ(shifted.TimeDelt(), (TTimeDelt{false, 1, 1, 1}));
    // The whole loaded offset, seconds included, is applied to the pinned time.
    EXPECT_EQ(shifted.GetAdjustedNow(), kNow.addSecs(-3661));

    // A stored field space beyond what a face can use (it overflowed the layout's int sums)
    // loads clamped to 0 .. 100; the clock then still draws.
    struct Case
    {
        qint64 stored;
        int loaded;
    };
    // The largest int and another large value load as 100, the smallest int loads as 0, and a
    // value in range such as 37 is kept.
    for (const Case& k : {Case{2147483647, 100}, Case{1147751685, 100}, Case{-2147483648LL, 0},
                          Case{37, 37}}) {
        SCOPED_TRACE(k.stored);
        // Each case overwrites the stored FieldSpace and loads it into a new clock.
        dm.ExecSQL(QStringLiteral("update ClockRegionParams set FieldSpace = %1").arg(k.stored));
        TClockRegionInfo spaced(std::make_unique<FakeRegionPreview>(), 64, 128, nullptr);
        spaced.LoadFrom(id);
        EXPECT_EQ(spaced.FieldSpace(), k.loaded);
    }
}

TEST_F(TimerRegionRowsTest, WatchRowKeepsTheSecondHandsWidth)
{
    OpenNewProject();
    // A second-hand width of 0 must come back as 0, just like a nonzero width.
    for (const int secondWidth : {0, 3}) {
        SCOPED_TRACE(secondWidth);
        Probe<TWatchRegionInfo> probe;
        TWatchRegionInfo& w = *probe.region;
        w.SetStyle(1);
        w.SetDrawHourTick(3, 1);
        w.SetDraw369Tick(4, 2);
        w.SetDrawMinuteTick(1, 3);
        w.SetDrawHourHand(2, 4);
        w.SetDrawMinuteHand(5, 5);
        w.SetDrawSecondHand(secondWidth, 6);
        // Only the minute is set and the sign stays at its positive default, so the offset loads
        // as +0:15:00.
        w.SetTimeDeltMinute(15);
        const auto l = RoundTrip(w);
        EXPECT_EQ(l->Style(), 1);
        EXPECT_EQ(l->DrawHourTick(), (TWidthColor{3, 1}));
        EXPECT_EQ(l->Draw369Tick(), (TWidthColor{4, 2}));
        EXPECT_EQ(l->DrawMinuteTick(), (TWidthColor{1, 3}));
        EXPECT_EQ(l->DrawHourHand(), (TWidthColor{2, 4}));
        EXPECT_EQ(l->DrawMinuteHand(), (TWidthColor{5, 5}));
        EXPECT_EQ(l->DrawSecondHand(), (TWidthColor{secondWidth, 6}));
        EXPECT_EQ(l->TimeDelt(), (TTimeDelt{true, 0, 15, 0}));
    }
}

TEST_F(TimerRegionRowsTest, TimingRow)
{
    OpenNewProject();
    Probe<TTimingRegionInfo> probe;
    TTimingRegionInfo& t = *probe.region;
    const QDateTime dest(QDate(2014, 1, 31), QTime(23, 59, 58));
    t.SetMode(1);
    t.SetDestDateTime(dest);
    t.SetShowDay(false);
    t.SetShowSecond(false);
    t.SetNumberColor(0x010203);
    t.SetUnitColor(0x040506);
    t.SetTwoLine(true);
    t.SetText(QStringLiteral("Since"));
    const auto l = RoundTrip(t);
    EXPECT_EQ(l->Mode(), 1);
    EXPECT_EQ(l->DestDateTime(), dest);
    EXPECT_FALSE(l->ShowDay());
    EXPECT_TRUE(l->ShowHour());
    EXPECT_TRUE(l->ShowMinute());
    EXPECT_FALSE(l->ShowSecond());
    EXPECT_EQ(l->NumberColor(), 0x010203u);
    EXPECT_EQ(l->UnitColor(), 0x040506u);
    EXPECT_TRUE(l->TwoLine());
    EXPECT_EQ(l->Text(), QStringLiteral("Since"));
    // The target is stored in the row as text in year-month-day hour:minute:second form.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("select DestDateTime from TimingRegionParams;")),
              QStringLiteral("2014-01-31 23:59:58\n"));
}

TEST_F(TimerRegionRowsTest, TemperatureRowRoundsDeltToTwoDecimals)
{
    OpenNewProject();
    Probe<TTempretureRegionInfo> probe;
    TTempretureRegionInfo& t = *probe.region;
    t.SetFont(testsupport::PinnedFont(10), 0x0000FF);
    t.SetText(QStringLiteral(u"室温"));
    t.SetEnabledText(true);
    t.SetMode(1);
    // 1.234 is stored rounded to two decimal places, so it reads back as 1.23.
    t.SetDelt(1.234);
    t.SetNumberColor(0x111111);
    t.SetUnitColor(0x222222);
    t.SetTwoLine(true);
    const auto l = RoundTrip(t);
    EXPECT_DOUBLE_EQ(l->Delt(), 1.23);
    EXPECT_EQ(l->Text(), QStringLiteral(u"室温"));
    EXPECT_TRUE(l->EnabledText());
    EXPECT_EQ(l->Mode(), 1);
    EXPECT_EQ(l->NumberColor(), 0x111111u);
    EXPECT_EQ(l->UnitColor(), 0x222222u);
    EXPECT_TRUE(l->TwoLine());
    EXPECT_EQ(l->FontColor(), 0x0000FFu);
    // The row holds the rounded offset, and its ModeText column is null.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("select Delt, ModeText is null from "
                                                  "TempretureRegionParams;")),
              QStringLiteral("1.23|1\n"));
}

TEST_F(TimerRegionRowsTest, CloneCopiesAClock)
{
    OpenNewProject();
    Probe<TClockRegionInfo> probe;
    probe.region->SetTimeFormat(QStringLiteral("HH:MM"));
    probe.region->SetTimeDeltHour(3);
    // Clone returns a base pointer, and dynamic_cast checks that the copy is still a clock.
    const auto copy = probe.region->Clone();
    auto* clock = dynamic_cast<TClockRegionInfo*>(copy.get());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->TimeFormat(), QStringLiteral("HH:MM"));
    EXPECT_EQ(clock->TimeDelt().Hours, 3);
    // The copy keeps the source region's position and size.
    EXPECT_EQ(clock->GetRect(), QRect(2, 3, 64, 32));
}

} // namespace
