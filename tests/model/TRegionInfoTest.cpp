// The region base: clipping, content rectangle, effect codes, the border, preview feedback and
// animation, the rows and copying through a private database.
#include "model/regions/TRegionInfo.h"
#include "model/regions/TRegionList.h"
#include "model/regions/TRtfInfo.h"

#include "tests/core/ProjectDatabaseFixture.h"
#include "tests/model/FakeRegionPreview.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A region on a 64 x 32 screen with the given rectangle, counting its events.
struct RegionProbe
{
    // Sets the rectangle on a separate base info and hands it to the region, so each probe starts
    // with these values. The arguments 32 and 64 give the region the bounds 0..63 by 0..31 checked
    // below.
    explicit RegionProbe(std::uint8_t type = rtText, QRect rect = QRect(10, 5, 20, 10))
    {
        // This base info is a local that goes out of scope when the constructor returns, so
        // everything below must work on what the region took from it.
        TRegionBaseInfo source(nullptr);
        source.SetName(QStringLiteral("Region 1"));
        source.SetX(rect.x());
        source.SetY(rect.y());
        source.SetWidth(rect.width());
        source.SetHeight(rect.height());
        region = std::make_unique<TestRegion>(std::make_unique<FakeRegionPreview>(), 32, 64,
                                              &source, type);
        // The lambdas capture this, so a probe must stay where it was built; moving it would leave
        // the counters pointing at the old object.
        region->SetOnModified([this](const void*) { ++changes; });
        region->SetOnPositionChanged([this](TRegionInfo*) { ++positionChanges; });
    }
    // Zeroes both counters after setup, so a check counts only the events of the calls that
    // follow.
    void Reset() { changes = positionChanges = 0; }

    std::unique_ptr<TestRegion> region;
    int changes = 0;
    int positionChanges = 0;
};

// Hashes the whole file with SHA-256, so a change to any byte of the project file shows up. It
// returns an empty array when the file cannot be opened, and callers assert non-empty before
// comparing.
QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(TRegionInfoTest, ConstructionCopiesTheSourceAndSetsTheDefaults)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    EXPECT_EQ(r.GetRect(), QRect(10, 5, 20, 10));
    EXPECT_EQ(r.Name(), QStringLiteral("Region 1"));
    // The bounds are inclusive: a 64 by 32 screen gives a right edge of 63 and a bottom edge of
    // 31.
    EXPECT_EQ(r.Bounds(), (TRegionBounds{0, 0, 63, 31}));
    EXPECT_TRUE(r.Ready());
    EXPECT_TRUE(r.SyncPosition());
    EXPECT_EQ(r.ColorMode(), 255);
    EXPECT_EQ(r.Zoom(), 1);
    EXPECT_EQ(r.CurrentPage(), 1);
    EXPECT_EQ(r.PageCount(), 1);
    // At the default zoom of 1 the control's geometry equals the region rectangle, and its limit
    // rectangle is the whole screen.
    EXPECT_EQ(r.Fake()->Geometry(), QRect(10, 5, 20, 10));
    EXPECT_EQ(r.Fake()->limitRect, QRect(0, 0, 64, 32));
    EXPECT_TRUE(r.Fake()->shown);
    EXPECT_EQ(r.Fake()->borderSpeed, 5);
    EXPECT_EQ(r.Fake()->borderMode, 1);
    EXPECT_EQ(r.DisplayInfo()->GetModeIndex(), 3);
    EXPECT_EQ(r.DisplayInfo()->GetSpeed(), 1);
    EXPECT_FALSE(r.GetFlashBorder()->Enabled());
    EXPECT_EQ(r.FakePlayer()->FrameDelay(), 1);
    // The kind draws its content itself once it exists.
    EXPECT_EQ(r.updates, 0);

    // A region without a control works as a plain model object.
    TestRegion bare(nullptr, 16, 64, nullptr);
    // The region has no source and no control. Width 100 at x 0 on a 64-wide screen is cut to 64 -
    // 0 = 64, and previewing still toggles.
    bare.BaseInfo()->SetX(0);
    bare.BaseInfo()->SetWidth(100);
    EXPECT_EQ(bare.GetWidth(), 64);
    bare.SetPreviewing(true);
    EXPECT_TRUE(bare.Previewing());
}

TEST(TRegionInfoTest, ClippingSettersKeepTheRegionInsideItsBounds)
{
    enum Op
    {
        X,
        Y,
        Width,
        Height
    };
    // Each case runs on a fresh probe with rectangle (10, 5, 20, 10) and bounds 0..63 by 0..31. A
    // value that is clipped raises the position event rather than the modified event, unless the
    // clipped value still differs from the old one.
    struct Case
    {
        const char* what;
        Op op;
        int value;
        QRect expected;
        int changes;
        int positionChanges;
    } cases[] = {
        {"x inside", X, 20, QRect(20, 5, 20, 10), 1, 0},
        {"x unchanged", X, 10, QRect(10, 5, 20, 10), 0, 0},
        {"x past the right edge is flush right", X, 50, QRect(44, 5, 20, 10), 0, 1},
        {"x left of the bounds", X, -3, QRect(0, 5, 20, 10), 0, 1},
        {"x flush right exactly", X, 44, QRect(44, 5, 20, 10), 1, 0},
        {"y past the bottom", Y, 30, QRect(10, 22, 20, 10), 0, 1},
        {"y above the bounds", Y, -1, QRect(10, 0, 20, 10), 0, 1},
        {"width inside", Width, 54, QRect(10, 5, 54, 10), 1, 0},
        {"width past the right edge is cut", Width, 60, QRect(10, 5, 54, 10), 1, 1},
        {"height past the bottom is cut", Height, 40, QRect(10, 5, 20, 27), 1, 1},
        {"height unchanged", Height, 10, QRect(10, 5, 20, 10), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegionProbe probe;
        // The base info's own events only: no resize feedback from the control.
        probe.region->Fake()->resizeEnabled = false;
        // Reset runs after resize feedback is turned off, so only the setter's own events are
        // counted.
        probe.Reset();
        TRegionBaseInfo* base = probe.region->BaseInfo();
        switch (c.op) {
        case X:
            base->SetX(c.value);
            break;
        case Y:
            base->SetY(c.value);
            break;
        case Width:
            base->SetWidth(c.value);
            break;
        case Height:
            base->SetHeight(c.value);
            break;
        }
        // Worked values: x 50 with width 20 is pulled back to 63 - 20 + 1 = 44, and y 30 with
        // height 10 becomes 31 - 10 + 1 = 22. Width 60 at x 10 is cut to 63 - 10 + 1 = 54, and
        // height 40 at y 5 is cut to 31 - 5 + 1 = 27.
        EXPECT_EQ(probe.region->GetRect(), c.expected);
        EXPECT_EQ(probe.changes, c.changes);
        EXPECT_EQ(probe.positionChanges, c.positionChanges);
        // The control follows at zoom 1.
        EXPECT_EQ(probe.region->Fake()->Geometry(), c.expected);
    }
}

TEST(TRegionInfoTest, TheControlFollowsAtZoomTimesThePosition)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    r.SetZoom(3);
    EXPECT_EQ(r.Fake()->zoom, 3);
    // UpdateBounds applies the zoom to the control: (10, 5, 20, 10) times 3 gives (30, 15, 60,
    // 30). A later SetX(12) moves the left edge to 12 * 3 = 36.
    r.UpdateBounds();
    EXPECT_EQ(r.Fake()->Geometry(), QRect(30, 15, 60, 30));
    EXPECT_TRUE(r.Fake()->resizeEnabled);
    r.BaseInfo()->SetX(12);
    EXPECT_EQ(r.Fake()->Geometry().left(), 36);

    // The user moves the control: the region takes the position back in LED pixels.
    r.Fake()->SetLeft(45);
    r.Fake()->SetTop(9);
    probe.Reset();
    // The moved event divides the control position by the zoom: 45 / 3 = 15 and 9 / 3 = 3. X and Y
    // each raise one modified event, but together they raise only one position event.
    r.Fake()->events.Moved();
    EXPECT_EQ(r.GetX(), 15);
    EXPECT_EQ(r.GetY(), 3);
    EXPECT_EQ(probe.changes, 2);
    EXPECT_EQ(probe.positionChanges, 1);

    // The user resizes it: size back through the setters, content rebuilt.
    r.updates = 0;
    // A resize is divided back the same way, 90 / 3 = 30 and 36 / 3 = 12. It rebuilds the content
    // exactly once.
    r.Fake()->SetGeometry(QRect(45, 9, 90, 36));
    EXPECT_EQ(r.GetWidth(), 30);
    EXPECT_EQ(r.GetHeight(), 12);
    EXPECT_EQ(r.updates, 1);
}

TEST(TRegionInfoTest, AlignmentsPutTheRegionAgainstTheEdges)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    // Aligning right or bottom uses the same edge arithmetic as clipping: 63 - 20 + 1 = 44 and 31
    // - 10 + 1 = 22.
    r.AlignRight();
    EXPECT_EQ(r.GetX(), 44);
    r.AlignBottom();
    EXPECT_EQ(r.GetY(), 22);
    r.AlignLeft();
    r.AlignTop();
    EXPECT_EQ(r.GetRect().topLeft(), QPoint(0, 0));
}

TEST(TRegionInfoTest, ContentRectangleLeavesRoomForAnEnabledBorder)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    TRegionFlashBorder* border = r.GetFlashBorder();
    border->SetStyleIndex(8); // "wb1_2_8": 2 pixels thick
    EXPECT_EQ(border->GetWidth(), 2);
    EXPECT_EQ(r.GetContentRect(), r.GetRect()); // not enabled
    int borderChanges = 0;
    border->SetOnBorderChanged([&] { ++borderChanges; });
    border->SetEnabled(true);
    EXPECT_EQ(borderChanges, 1);
    EXPECT_TRUE(r.Fake()->borderVisible);
    // The border strip spans the full 64-pixel screen width and is as tall as the border is thick.
    EXPECT_EQ(r.Fake()->strip.size(), QSize(64, 2));
    // An enabled border of width 2 shrinks each side: (10 + 2, 5 + 2, 20 - 4, 10 - 4) = (12, 7,
    // 16, 6).
    EXPECT_EQ(r.GetContentRect(), QRect(12, 7, 16, 6));
}

TEST(TRegionInfoTest, FlashBorderSettersAndTheirEvents)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    TRegionFlashBorder* border = r.GetFlashBorder();
    probe.Reset();
    const int stripsBefore = r.Fake()->stripsSet;
    // A negative style index is ignored. No event fires, the control gets no new strip, and the
    // index stays 0.
    border->SetStyleIndex(-1);
    EXPECT_EQ(probe.changes, 0);
    EXPECT_EQ(r.Fake()->stripsSet, stripsBefore);
    EXPECT_EQ(border->StyleIndex(), 0u);

    border->SetStyle(2);
    EXPECT_EQ(probe.changes, 1);
    border->SetStyle(2); // stored and reloaded even when unchanged
    EXPECT_EQ(probe.changes, 2);
    EXPECT_FALSE(border->IsOneColor());
    // Index 60 is the last entry that gives a pattern, here 8 pixels thick.
    border->SetStyleIndex(60);
    EXPECT_EQ(border->GetWidth(), 8);
    // An index beyond the table leaves no pattern, and the control no strip.
    border->SetStyleIndex(61);
    EXPECT_EQ(border->GetWidth(), 0);
    EXPECT_TRUE(r.Fake()->strip.isNull());

    probe.Reset();
    border->SetSpeed(9);
    border->SetDirection(4);
    // Setting the same direction twice counts once, so speed plus one direction change gives two
    // events.
    border->SetDirection(4);
    EXPECT_EQ(probe.changes, 2);
    EXPECT_EQ(r.Fake()->borderSpeed, 9);
    EXPECT_EQ(r.Fake()->borderMode, 4);
}

TEST(TRegionInfoTest, EffectCodeAndStayTimeOfTheContinuousMoves)
{
    RegionProbe text(rtText);
    TRegionDisplayInfo* display = text.region->DisplayInfo();
    display->SetDelay(7);
    display->SetContinuousLeft(true);
    // A text region with the continuous move left reports code 51 and stays 0. Turning it off
    // gives back the mode index 3 and the stored delay 7 as the stay time.
    EXPECT_EQ(display->GetEffectCode(), 51);
    EXPECT_EQ(display->GetStayTime(), 0);
    display->SetContinuousLeft(false);
    EXPECT_EQ(display->GetEffectCode(), 3);
    EXPECT_EQ(display->GetStayTime(), 7);
    display->SetContinuousLeft(true);
    // Any mode other than 3 keeps its own code even when continuous left is on.
    display->SetModeIndex(4);
    EXPECT_EQ(display->GetEffectCode(), 4);

    // Other kinds have no continuous move left.
    RegionProbe flash(rtFlashText);
    flash.region->DisplayInfo()->SetContinuousLeft(true);
    EXPECT_FALSE(flash.region->DisplayInfo()->GetContinuousLeft());
    // Continuous left cannot be set on a flash-text region, so its code stays the plain mode index
    // 3.
    EXPECT_EQ(flash.region->DisplayInfo()->GetEffectCode(), 3);
    EXPECT_FALSE(flash.region->DisplayInfo()->GetContinuousTop());

    // Every mode is its own code; a stored mode outside the table plays the random effect.
    for (int mode : {0, 1, 17, 50}) {
        display->SetModeIndex(mode);
        EXPECT_EQ(display->GetEffectCode(), mode);
    }
    // Mode 77 is outside the table and reports 0, the same code as mode 0.
    display->SetModeIndex(77);
    EXPECT_EQ(display->GetEffectCode(), 0);
}

TEST(TRegionInfoTest, DisplaySettersFireOnlyOnChange)
{
    RegionProbe probe;
    TRegionDisplayInfo* display = probe.region->DisplayInfo();
    probe.Reset();
    display->SetModeIndex(3);
    display->SetSpeed(1);
    display->SetDelay(0);
    display->SetStyle(0);
    display->SetClearMode(0);
    EXPECT_EQ(probe.changes, 0);
    display->SetModeIndex(9);
    display->SetSpeed(4);
    display->SetDelay(2);
    display->SetStyle(1);
    display->SetClearMode(1);
    display->SetContinuousLeft(true);
    // Setting each value to its current default raises nothing. Six real changes, continuous left
    // included, raise exactly six events.
    EXPECT_EQ(probe.changes, 6);
}

TEST(TRegionInfoTest, RandomEffectOfModeZeroRunsFrom6To46)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    r.DisplayInfo()->SetModeIndex(0);
    std::vector<int> bounds;
    int draw = 0;
    // The random source receives a bound and returns the draw. Mode 0 asks with bound 41 and adds
    // 6 to the draw, so draws 0 and 40 give codes 6 and 46.
    r.SetRandomSource([&](int bound) {
        bounds.push_back(bound);
        return draw;
    });
    EXPECT_EQ(r.PreviewEffectCode(), 6);
    draw = 40;
    EXPECT_EQ(r.PreviewEffectCode(), 46);
    EXPECT_EQ(bounds, (std::vector<int>{41, 41}));
}

TEST(TRegionInfoTest, PreviewPlaysTheEffectAndRestartsWhenFinished)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    r.DisplayInfo()->SetSpeed(30);
    r.DisplayInfo()->SetDelay(4);
    r.DisplayInfo()->SetContinuousLeft(true);
    r.SetPreviewing(true);
    EXPECT_TRUE(r.Fake()->playing);
    FakeRegionPlayer* player = r.FakePlayer();
    ASSERT_EQ(player->plays.size(), 1u);
    EXPECT_EQ(player->plays[0].type, 3); // continuous left previews as 3
    EXPECT_EQ(player->plays[0].frameDelay, 30);
    EXPECT_EQ(player->plays[0].stayTime, 4);
    EXPECT_TRUE(player->plays[0].hadFirstPage);
    ASSERT_TRUE(player->source);
    // The player is given a page source that returns a page for page 1.
    EXPECT_TRUE(player->source(1));

    // Frames go to the control; the end of an effect starts the next.
    player->onFrame(TLedBitmap(4, 4), -1);
    EXPECT_EQ(r.Fake()->frames.size(), 1u);
    // The end of one effect starts the next play while previewing, giving a second recorded play.
    player->onFinished();
    EXPECT_EQ(player->plays.size(), 2u);

    // Stopping the preview stops the player once and clears playing. An end that arrives
    // afterwards must not restart it.
    r.SetPreviewing(false);
    EXPECT_EQ(player->stops, 1);
    EXPECT_FALSE(r.Fake()->playing);
    player->onFinished(); // a late end after stopping starts nothing
    EXPECT_EQ(player->plays.size(), 2u);
}

TEST(TRegionInfoTest, PreviewOfTimerKindsUsesModeOneWithoutChangingTheProject)
{
    for (std::uint8_t type : {rtClock, rtWatch, rtTiming}) {
        SCOPED_TRACE(int(type));
        RegionProbe probe(type);
        TestRegion& r = *probe.region;
        r.DisplayInfo()->SetModeIndex(12);
        r.DisplayInfo()->SetSpeed(40);
        probe.Reset();
        r.SetPreviewing(true);
        ASSERT_EQ(r.FakePlayer()->plays.size(), 1u);
        // Clock, watch and timing regions preview with code 1 and frame delay 1 whatever their
        // mode and speed. The stored mode 12 stays, and no modified event fires.
        EXPECT_EQ(r.FakePlayer()->plays[0].type, 1);
        EXPECT_EQ(r.FakePlayer()->plays[0].frameDelay, 1);
        EXPECT_EQ(r.DisplayInfo()->GetModeIndex(), 12);
        EXPECT_EQ(probe.changes, 0);
    }
    // A flash-text region plays code 1; a temperature region plays nothing.
    RegionProbe flash(rtFlashText);
    flash.region->SetPreviewing(true);
    EXPECT_EQ(flash.region->FakePlayer()->plays.at(0).type, 1);
    RegionProbe temperature(rtTempreture);
    temperature.region->SetPreviewing(true);
    EXPECT_TRUE(temperature.region->FakePlayer()->plays.empty());
}

TEST(TRegionInfoTest, SelectionVisibilityAndControlEvents)
{
    RegionProbe probe;
    TestRegion& r = *probe.region;
    // Deselecting and then hiding hides the control. Selecting again shows it and rebuilds the
    // content once.
    r.SetSelected(false);
    EXPECT_FALSE(r.Fake()->selected);
    r.SetVisible(false);
    EXPECT_FALSE(r.Fake()->shown);
    r.updates = 0;
    r.SetSelected(true); // selecting shows it again, with its content
    EXPECT_TRUE(r.Fake()->shown);
    EXPECT_EQ(r.updates, 1);

    TRegionInfo* reported = nullptr;
    r.SetOnSelect([&](TRegionInfo* region) { reported = region; });
    r.Fake()->events.Selected();
    EXPECT_EQ(reported, &r);
    TRegionInfo* doubleClicked = nullptr;
    r.SetOnDblClick([&](TRegionInfo* region) { doubleClicked = region; });
    r.Fake()->events.DblClick();
    EXPECT_EQ(doubleClicked, &r);

    probe.Reset();
    // Setting the same name still raises the position event but no modified event.
    r.SetName(QStringLiteral("Region 1"));
    EXPECT_EQ(probe.positionChanges, 1); // fired in any case
    EXPECT_EQ(probe.changes, 0);
}

TEST(TRegionInfoTest, RegionListSelectsOneAndReportsAddsAndRemovals)
{
    TRegionList list;
    int modified = 0;
    list.SetOnModified([&](const void*) { ++modified; });
    // Each Add raises the list's modified event and gives the region the list's callback, so a
    // later change in a region also reaches the list.
    for (int i = 0; i < 3; ++i)
        list.Add(std::make_unique<TestRegion>(std::make_unique<FakeRegionPreview>(), 32, 64,
                                              nullptr));
    EXPECT_EQ(modified, 3);
    // The regions got the callback.
    list.GetItem(1)->DisplayInfo()->SetDelay(3);
    EXPECT_EQ(modified, 4);

    list.SetSelectedIndex(1);
    auto selected = [&](int i) { return list.GetItem(i)->Preview()->Selected(); };
    EXPECT_FALSE(selected(0));
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(2));
    // Indexes past the end and -1 leave the current selection as it was.
    list.SetSelectedIndex(list.Count());
    list.SetSelectedIndex(-1);
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(0));

    // Deleting a region raises modified once more.
    list.Delete(0);
    EXPECT_EQ(modified, 5);
}

class TRegionInfoRowsTest : public ProjectDatabaseTest
{};

TEST_F(TRegionInfoRowsTest, EveryPartRowSurvivesASaveAndLoad)
{
    OpenNewProject();
    RegionProbe probe;
    TestRegion& source = *probe.region;
    source.SetName(QStringLiteral("区域 A"));
    // Wider bounds let the width of 70 at x 10 fit without clipping, since 10 + 70 - 1 = 79 is at
    // most 127.
    source.SetBounds(TRegionBounds{0, 0, 127, 31});
    source.BaseInfo()->SetWidth(70);
    source.DisplayInfo()->SetModeIndex(17);
    source.DisplayInfo()->SetStyle(2);
    source.DisplayInfo()->SetClearMode(1);
    source.DisplayInfo()->SetSpeed(12);
    source.DisplayInfo()->SetDelay(30);
    TRegionFlashBorder* border = source.GetFlashBorder();
    border->SetEnabled(true);
    border->SetStyle(2);
    border->SetStyleIndex(20);
    border->SetSpeed(8);
    border->SetDirection(5);
    source.horzAlignment = 2;

    // The next free id of RegionParams becomes the id that SaveTo writes under.
    const int id = dm.GetNextId(QStringLiteral("RegionParams"));
    source.SaveTo(id);

    // The loaded region starts on an 8 by 8 screen, so the bounds of 127 by 31 and the rectangle
    // can only come from the rows.
    TestRegion loaded(std::make_unique<FakeRegionPreview>(), 8, 8, nullptr);
    loaded.LoadFrom(id);
    EXPECT_EQ(loaded.Name(), QStringLiteral("区域 A"));
    EXPECT_EQ(loaded.Bounds(), (TRegionBounds{0, 0, 127, 31}));
    EXPECT_EQ(loaded.GetRect(), QRect(10, 5, 70, 10));
    EXPECT_EQ(loaded.DisplayInfo()->GetModeIndex(), 17);
    EXPECT_EQ(loaded.DisplayInfo()->Style(), 2);
    EXPECT_EQ(loaded.DisplayInfo()->ClearMode(), 1);
    EXPECT_EQ(loaded.DisplayInfo()->GetSpeed(), 12);
    EXPECT_EQ(loaded.DisplayInfo()->GetDelay(), 30);
    TRegionFlashBorder* loadedBorder = loaded.GetFlashBorder();
    EXPECT_TRUE(loadedBorder->Enabled());
    EXPECT_EQ(loadedBorder->Style(), 2);
    EXPECT_EQ(loadedBorder->StyleIndex(), 20u);
    EXPECT_EQ(loadedBorder->GetWidth(), 3);
    EXPECT_EQ(loadedBorder->Speed(), 8);
    EXPECT_EQ(loadedBorder->Direction(), 5u);
    EXPECT_EQ(loaded.horzAlignment, 2);
    // The border is shown on the control as loaded.
    EXPECT_TRUE(loaded.Fake()->borderVisible);
    EXPECT_EQ(loaded.Fake()->strip.size(), QSize(64, 3));
    EXPECT_EQ(loaded.Fake()->borderMode, 5);
    EXPECT_TRUE(loaded.SyncPosition());

    // The rows as an independent reader sees them.
    const QString rows = RunShell(
        FilePath(), QStringLiteral("select ID, Type, RectRight, BaseInfoId, DisplayInfoId, "
                                   "FlashBorderId from RegionParams;\n"
                                   "select Name, X, Y, Width, Height from RegionBaseInfo;\n"
                                   "select ModeIndex, Style, ClearMode, Speed, Delay from "
                                   "RegionDisplayInfo;\n"
                                   "select Enabled, Style, StyleIndex, Speed, Direction from "
                                   "FlashBorderInfo;"));
    // One row per table: params id 1 with type 0, right edge 127 and each part id 1, followed by
    // the base, display and border rows with the values set above.
    EXPECT_EQ(rows, QStringLiteral("1|0|127|1|1|1\n区域 A|10|5|70|10\n17|2|1|12|30\n1|2|20|8|5\n"));
}

TEST_F(TRegionInfoRowsTest, MissingRowsLeaveTheValuesAndABadDirectionFallsBack)
{
    OpenNewProject();
    TestRegion region(std::make_unique<FakeRegionPreview>(), 32, 64, nullptr);
    // LoadParams returns 0 for an id with no row, and the defaults, such as mode 3, stay.
    EXPECT_EQ(region.LoadParams(99), 0);
    EXPECT_EQ(region.DisplayInfo()->GetModeIndex(), 3);

    // Direction 9 is outside the accepted range and falls back to 1. An enabled value of 2 reads
    // as true.
    dm.ExecSQL(QStringLiteral("insert into FlashBorderInfo (ID, Enabled, Style, StyleIndex, "
                              "Speed, Direction) values (1, 2, 1, 3, 6, 9)"));
    TRegionFlashBorder* border = region.GetFlashBorder();
    border->LoadFrom(1);
    EXPECT_TRUE(border->Enabled()); // 2 counts as true
    EXPECT_EQ(border->Direction(), 1u);
    EXPECT_EQ(border->Speed(), 6);
    dm.ExecSQL(QStringLiteral("insert into FlashBorderInfo (ID, Enabled, Style, StyleIndex, "
                              "Speed, Direction) values (2, 0, 1, 3, 6, -2)"));
    // Setting 3 first shows that the fallback replaces the current value rather than keeping it.
    border->SetDirection(3);
    border->LoadFrom(2);
    EXPECT_EQ(border->Direction(), 1u);
}

TEST_F(TRegionInfoRowsTest, CloneCopiesWithoutTouchingTheProjectFile)
{
    OpenNewProject();
    RegionProbe probe;
    TestRegion& source = *probe.region;
    source.DisplayInfo()->SetModeIndex(21);
    source.GetFlashBorder()->SetEnabled(true);
    source.GetFlashBorder()->SetStyleIndex(30);
    source.horzAlignment = 1;
    const int id = dm.GetNextId(QStringLiteral("RegionParams"));
    source.SaveTo(id); // the project holds rows already
    // The hash of the project file after the save is the reference. The checks after cloning,
    // successful or failing, compare against it.
    const QByteArray before = FileHash(FilePath());
    ASSERT_FALSE(before.isEmpty());

    // A failed clone is reported with its detail text rather than ending the run with an uncaught
    // exception.
    std::unique_ptr<TRegionInfo> copy;
    try {
        copy = source.Clone();
    } catch (const Exception& e) {
        FAIL() << e.Detail().toStdString();
    }
    ASSERT_TRUE(copy);
    auto* copied = static_cast<TestRegion*>(copy.get());
    EXPECT_EQ(copied->GetRect(), source.GetRect());
    EXPECT_EQ(copied->Name(), source.Name());
    EXPECT_EQ(copied->DisplayInfo()->GetModeIndex(), 21);
    EXPECT_EQ(copied->GetFlashBorder()->GetWidth(), 4);
    EXPECT_EQ(copied->horzAlignment, 1);
    // The copy has its own preview control, not the source's.
    EXPECT_NE(copied->Preview(), source.Preview());

    EXPECT_EQ(FileHash(FilePath()), before);
    // The project connection is back and holds only its own rows.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("RegionParams")), id + 1);

    // With failSave set, Clone must throw ERegionCloneError carrying the save's message. Even then
    // the project file and its next id stay unchanged.
    source.failSave = true;
    try {
        source.Clone();
        ADD_FAILURE() << "no error";
    } catch (const ERegionCloneError& e) {
        EXPECT_TRUE(e.Detail().contains(QStringLiteral("disk full"))) << e.Detail().toStdString();
    }
    EXPECT_EQ(FileHash(FilePath()), before);
    EXPECT_EQ(dm.GetNextId(QStringLiteral("RegionParams")), id + 1);
}

TEST(TRegionInfoCloneTest, CloneWorksWithoutAnOpenProject)
{
    // With no database file set, Clone still copies the delay, and no connection is left open
    // afterwards.
    dm.SetDatabaseFile(QString());
    RegionProbe probe;
    probe.region->DisplayInfo()->SetDelay(9);
    const std::unique_ptr<TRegionInfo> copy = probe.region->Clone();
    EXPECT_EQ(copy->DisplayInfo()->GetDelay(), 9);
    EXPECT_FALSE(dm.Connected());
}

TEST(TRtfInfoTest, AlignmentSettersFireOnlyOnChange)
{
    TRtfInfo info;
    EXPECT_EQ(info.HorzAlignment(), 0);
    EXPECT_EQ(info.VertAlignment(), vaCenter);
    int changes = 0;
    info.SetOnChange([&](const void*) { ++changes; });
    // Setting values equal to the defaults, 0 and vaCenter, raises nothing. Two real changes raise
    // two events.
    info.SetVertAlignment(vaCenter);
    info.SetHorzAlignment(0);
    EXPECT_EQ(changes, 0);
    info.SetVertAlignment(vaBottom);
    info.SetHorzAlignment(2);
    EXPECT_EQ(changes, 2);
}
