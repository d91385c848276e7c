// Hostile numbers in a real project file: every size, position, speed and index the loaders
// read, set to the extremes of its column and to seeded random values, is read back within
// what the editors allow, and the arithmetic on it (content areas, canvas sizes, border
// strips) stays defined: the sanitizer build fails the suite on any overflow.
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/project/TProjectHandler.h"
#include "core/database/DbQuery.h"
#include "core/helpers/NowSource.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTimerRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "model/resources/ResourceHelper.h"
#include "tests/core/ProjectDatabaseFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Field
{
    const char* table;
    const char* column;
};

// Every number the loaders read from the rows of screens, programs and regions.
constexpr Field kFields[] = {
    {"ScreenParams", "Width"},
    {"ScreenParams", "Height"},
    {"ScreenParams", "ColorMode"},
    {"ScreenParams", "ColorGrayed"},
    {"ScreenParams", "Threshold"},
    {"ScreenParams", "DotFrequency"},
    {"ScreenParams", "LineBlanking"},
    {"ScreenParams", "InterlaceControl"},
    {"ScreenParams", "GammaReviseValue"},
    {"ScreenParams", "ScanSetIndex"},
    {"ProgramParams", "PlayMode"},
    {"ProgramParams", "HeartInterval"},
    {"ProgramParams", "PlayWeekDays"},
    {"ProgramParams", "DynamicBackgroundStyle"},
    {"ProgramParams", "DynamicBackgroundSpeed"},
    {"FlashBorderInfo", "Style"},
    {"FlashBorderInfo", "StyleIndex"},
    {"FlashBorderInfo", "Speed"},
    {"FlashBorderInfo", "Direction"},
    {"RegionParams", "RectLeft"},
    {"RegionParams", "RectTop"},
    {"RegionParams", "RectRight"},
    {"RegionParams", "RectBottom"},
    {"RegionBaseInfo", "X"},
    {"RegionBaseInfo", "Y"},
    {"RegionBaseInfo", "Width"},
    {"RegionBaseInfo", "Height"},
    {"RegionDisplayInfo", "ModeIndex"},
    {"RegionDisplayInfo", "Style"},
    {"RegionDisplayInfo", "Speed"},
    {"RegionDisplayInfo", "Delay"},
    {"PictureRegionParams", "DisplayModeIndex"},
    {"PictureRegionParams", "DisplayDelay"},
    {"PictureRegionParams", "DisplaySpeed"},
    {"ClockRegionParams", "FontSize"},
    {"ClockRegionParams", "TextLeft"},
    {"ClockRegionParams", "TextRight"},
    {"ClockRegionParams", "FieldSpace"},
    {"WatchRegionParams", "FontSize"},
    {"WatchRegionParams", "TextTop"},
    {"WatchRegionParams", "TextBottom"},
    {"WatchRegionParams", "DrawHourTickWidth"},
    {"WatchRegionParams", "DrawMinuteHandWidth"},
    {"WatchRegionParams", "DrawSecondHandWidth"},
    {"TimingRegionParams", "FontSize"},
    {"TimingRegionParams", "TextLeft"},
    {"TempretureRegionParams", "FontSize"},
    {"TempretureRegionParams", "Delt"},
    {"FlashTextRegionParams", "FontSize"},
};

// The ends of 32 bits, -1, a value past 32 bits (it overflowed the border lookup), the
// lowest of 64 bits.
constexpr const char* kExtremes[] = {
    "-2147483648", "2147483647", "-1", "34443952169", "-9223372036854775808",
};

constexpr int kKinds[] = {rtText, rtPicture, rtClock, rtWatch, rtTiming, rtTempreture};

// Builds the base project: one 128 by 32 screen with one program. The program holds one region of
// each kind in kKinds plus a flash text region, so every loader that Exercise reaches has rows to
// read. The program and each region have an enabled flash border, so the border checks have a
// style to look up.
void MakeProject(TLedFactoryList& screens)
{
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(QStringLiteral("S"));
    screen->Settings().SetWidth(128);
    screen->Settings().SetHeight(32);
    auto program = std::make_unique<TProgramInfo>(nullptr, 32, 128);
    program->FlashBorder()->SetStyleIndex(18);
    program->FlashBorder()->SetEnabled(true);
    for (const int type : kKinds) {
        std::unique_ptr<TRegionInfo> region = RegionFactory::Create(type, nullptr, 32, 128);
        // The raw pointer is taken before the move, because the unique_ptr is empty once the list
        // owns the region; the list keeps the object alive, so raw stays valid for the setters
        // below.
        TRegionInfo* raw = region.get();
        program->Regions().Add(std::move(region));
        raw->BaseInfo()->SetX(4);
        raw->BaseInfo()->SetY(4);
        raw->BaseInfo()->SetWidth(40);
        raw->BaseInfo()->SetHeight(16);
        raw->GetFlashBorder()->SetStyleIndex(8);
        raw->GetFlashBorder()->SetEnabled(true);
        if (auto* picture = dynamic_cast<TPictureRegionInfo*>(raw))
            picture->AddRtfRegion(rtfPicture, QStringLiteral("a.png"), false, false);
    }
    auto flash = std::make_unique<TFlashTextRegionInfo>(nullptr, 32, 128, nullptr);
    flash->SetText(QStringLiteral("flash"));
    program->Regions().Add(std::move(flash));
    screen->Programs().Add(std::move(program));
    screens.Add(std::move(screen));
}

// Inclusive on both ends, taking qint64 so that 32-bit and unsigned getters all convert without
// loss: Within(9999, 8, 9999) is true, Within(-1, 0, 2) is false.
bool Within(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// Reads and works with what was loaded, as the canvas, the panel and the builds do, and
// checks every value lies where the editors could have put it.
void Exercise(TLedFactory& screen)
{
    const TMonitorInfo& settings = screen.Settings();
    EXPECT_PRED3(Within, settings.Width(), 8, 9999);
    EXPECT_PRED3(Within, settings.Height(), 8, 9999);
    EXPECT_PRED3(Within, settings.ColorMode(), 0, 2);
    EXPECT_PRED3(Within, settings.ColorGrayed(), 0, 2);
    EXPECT_PRED3(Within, settings.Threshold(), 0, 255);
    EXPECT_PRED3(Within, settings.GetDotFrequency(), 0, 23);
    EXPECT_PRED3(Within, settings.GetLineBlanking(), 0, 255);
    EXPECT_PRED3(Within, settings.InterlaceControl(), -3, 3);
    // Gamma is a floating value checked by the class's own predicate rather than by a range.
    EXPECT_TRUE(TMonitorInfo::IsValidGammaReviseValue(settings.GammaReviseValue()))
        << settings.GammaReviseValue();
    for (TProgramInfo* program : screen.Programs()) {
        EXPECT_PRED3(Within, program->PlayMode(), 0, 2);
        EXPECT_PRED3(Within, program->HeartInterval(), 1, INT_MAX);
        EXPECT_PRED3(Within, program->DynamicBackgroundStyle(), 0, 11);
        EXPECT_PRED3(Within, program->DynamicBackgroundSpeed(), 1, 20);
        // The content area is computed at zoom 1 and zoom 4 after resizing to the screen. Right
        // and Bottom must mirror Left and Top: on a 128 wide screen with Left 8, Right is 128 - 8
        // - 1 = 119.
        for (const int zoom : {1, 4}) {
            program->SetZoom(zoom);
            program->SetSize(settings.Width(), settings.Height());
            const TRegionBounds area = program->GetContentRect();
            EXPECT_PRED3(Within, area.Left, 0, 8);
            EXPECT_EQ(area.Right, settings.Width() - area.Left - 1);
            EXPECT_EQ(area.Bottom, settings.Height() - area.Top - 1);
            // The negative lower bound admits an empty area, as when a border is thicker than half
            // the screen's height.
            EXPECT_PRED3(Within, program->GetContentMinSide(), -15, 9999);
        }
        const TRegionFlashBorder& border = *program->FlashBorder();
        // StyleIndex is unsigned, so this bounds it to 0..60. The lookup's result is discarded: it
        // runs only so that a bad style or index would show up in the sanitizer build.
        EXPECT_LT(border.StyleIndex(), 61u);
        EXPECT_PRED3(Within, border.Speed(), 1, 255);
        EXPECT_PRED3(Within, border.GetWidth(), 0, 8);
        ResourceHelper::GetBorderBitmap(border.Style(), int(border.StyleIndex()));
        for (TRegionInfo* region : program->Regions()) {
            SCOPED_TRACE(testing::Message() << "region type " << int(region->RegionType()));
            // Bounds are recomputed from the loaded rows before they are read, so any overflow in
            // that arithmetic happens inside this test.
            region->UpdateBounds();
            const TRegionBaseInfo& base = *region->BaseInfo();
            EXPECT_PRED3(Within, base.X(), -1, 9998); // -1: never placed
            EXPECT_PRED3(Within, base.Y(), -1, 9998);
            // Width and height may be negative, so only their size is bounded.
            EXPECT_PRED3(Within, base.Width(), -9999, 9999);
            EXPECT_PRED3(Within, base.Height(), -9999, 9999);
            const QRect content = region->GetContentRect();
            EXPECT_PRED3(Within, content.width(), -9999, 9999);
            const TRegionFlashBorder& own = *region->GetFlashBorder();
            EXPECT_LT(own.StyleIndex(), 61u);
            EXPECT_PRED3(Within, own.Speed(), 1, 255);
            ResourceHelper::GetBorderBitmap(own.Style(), int(own.StyleIndex()));
            const TRegionDisplayInfo& display = *region->DisplayInfo();
            EXPECT_PRED3(Within, display.GetModeIndex(), 0, 50);
            EXPECT_PRED3(Within, display.Style(), 0, 11);
            EXPECT_PRED3(Within, display.GetSpeed(), 1, 65535);
            EXPECT_PRED3(Within, display.GetDelay(), 0, 65535);
            EXPECT_PRED3(Within, display.GetEffectCode(), 0, 52);
            if (auto* timer = dynamic_cast<TTimerRegionInfo*>(region)) {
                // QFont::pointSize returns -1 when the font's size is set in pixels, hence the
                // lower bound.
                EXPECT_PRED3(Within, timer->Font().pointSize(), -1, 500);
                const TTextRect& text = timer->TextRect();
                for (const qint32 edge : {text.Left, text.Top, text.Right, text.Bottom}) {
                    EXPECT_PRED3(Within, edge, -9999, 9999);
                }
            }
            if (auto* watch = dynamic_cast<TWatchRegionInfo*>(region)) {
                EXPECT_PRED3(Within, watch->DrawHourTick().Width, 0, 9);
                EXPECT_PRED3(Within, watch->DrawSecondHand().Width, 0, 9);
            }
            if (auto* tempreture = dynamic_cast<TTempretureRegionInfo*>(region)) {
                EXPECT_PRED3(Within, tempreture->Font().pointSize(), -1, 500);
                // Delt is compared through fabs, so it is treated as a floating value bounded to
                // plus or minus 100.
                EXPECT_TRUE(std::fabs(tempreture->Delt()) <= 100) << tempreture->Delt();
            }
        }
    }
}

} // namespace

// SetUp saves one base project per test and then detaches the database. Each test copies that base
// file and mutates only its copy.
class ProjectRowsFuzzTest : public ProjectDatabaseTest
{
protected:
    void SetUp() override
    {
        ProjectDatabaseTest::SetUp();
        // The clock stays fixed until SetUp returns, which covers the save.
        const NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
        mBase = FilePath(QStringLiteral("base.pvz"));
        TLedFactoryList screens;
        MakeProject(screens);
        GetProjectHandler().SaveProject(screens, mBase);
        // An empty file name detaches the database, so each test opens the file it needs.
        dm.SetDatabaseFile(QString());
    }

    // Opens a copy of the project for mutations. The copy is scratch: its changes are never
    // kept, so they need not reach the disk.
    void OpenCopy(const QString& name)
    {
        const QString file = FilePath(name);
        // QFile::copy fails if the target already exists, and the ASSERT then ends the test.
        ASSERT_TRUE(QFile::copy(mBase, file));
        dm.SetDatabaseFile(file);
        // These SQLite settings skip flushing to disk and keep the rollback journal in memory,
        // which speeds up the hundreds of transactions that follow.
        dm.Connection().ExecuteScript(
            QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;"));
    }

    // Each mutation on the open copy of the project, inside a transaction rolled back after:
    // the rows are set, the screen is read through its loaders and exercised.
    void LoadMutated(const QString& statements)
    {
        SCOPED_TRACE(statements.toStdString());
        // Each script runs inside a transaction that is rolled back at the end, so mutations never
        // add up: every script starts from the base project's rows.
        dm.StartTransaction();
        dm.Connection().ExecuteScript(statements);
        {
            // The inner block ends the screen's life before the rollback.
            TLedFactory screen;
            screen.LoadFrom(ScreenId(), {});
            // A failed ASSERT returns only from this method, so callers that loop must check
            // HasFatalFailure themselves.
            ASSERT_EQ(screen.Programs().Count(), 1);
            Exercise(screen);
        }
        dm.RollBack();
    }

    static int ScreenId()
    {
        DbQuery query(dm.Connection(), QStringLiteral("select ID from ScreenInfo"));
        // Reads the first screen row; the base project has exactly one. Returns -1 when the table
        // is empty.
        return query.Next() ? query.Int(QStringLiteral("ID")) : -1;
    }

    QString mBase;
};

// Each field at each extreme on its own.
TEST_F(ProjectRowsFuzzTest, ExtremeValuesOfEachFieldLoadWithinTheEditorsLimits)
{
    // 49 fields times 5 extremes gives 245 separate loads. Each update has no where clause, so it
    // sets the column on every row of its table, for example the base info of all seven regions at
    // once.
    OpenCopy(QStringLiteral("extremes.pvz"));
    for (const Field& field : kFields)
        for (const char* value : kExtremes)
            LoadMutated(QStringLiteral("update %1 set %2 = %3;")
                            .arg(QLatin1String(field.table), QLatin1String(field.column),
                                 QLatin1String(value)));
}

// Every field at an extreme at once, through the project's own open of the file: field i
// holds extreme i + shift, so each file mixes them.
TEST_F(ProjectRowsFuzzTest, FilesOfExtremeValuesOpenWithinTheEditorsLimits)
{
    // Field i gets extreme (i + shift) mod 5. With shift 0 the first field, screen Width, gets
    // -2147483648; with shift 3 it gets 34443952169.
    for (const std::size_t shift : {std::size_t(0), std::size_t(3)}) {
        SCOPED_TRACE(shift);
        const QString copy = FilePath(QStringLiteral("all%1.pvz").arg(shift));
        ASSERT_TRUE(QFile::copy(mBase, copy));
        QString script;
        std::size_t i = shift;
        for (const Field& field : kFields)
            script += QStringLiteral("update %1 set %2 = %3;")
                          .arg(QLatin1String(field.table), QLatin1String(field.column),
                               QLatin1String(kExtremes[i++ % std::size(kExtremes)]));
        MakeKeyedFile(copy, script);
        TProjectHandler handler;
        TLedFactoryList screens;
        // The file is opened through the project handler, the path the application takes, rather
        // than through the screen loader.
        handler.OpenProject(screens, copy, {});
        ASSERT_EQ(screens.Count(), 1);
        Exercise(*screens.GetItem(0));
        // The file is detached before the next shift copies and opens another.
        dm.SetDatabaseFile(QString());
    }
}

// Seeded random values in a few fields at a time.
TEST_F(ProjectRowsFuzzTest, RandomValuesLoadWithinTheEditorsLimits)
{
    OpenCopy(QStringLiteral("random.pvz"));
    // A fixed seed makes the runs repeat, so a failing script, printed by the trace in
    // LoadMutated, can be replayed.
    std::mt19937_64 random(20261216);
    // Picks uniformly from 0 to count - 1; count must not be zero, or count - 1 wraps.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto value = [&]() -> QString {
        // Five kinds of value, each with equal chance: a listed extreme, a full 64-bit draw, a
        // 32-bit draw, a small value, or one a little past 16 bits.
        switch (pick(5)) {
        case 0:
            return QLatin1String(kExtremes[pick(std::size(kExtremes))]);
        case 1:
            // The 64-bit draw is reinterpreted as signed, so about half of these are negative.
            return QString::number(qint64(random()));
        case 2:
            // Keeps the low 32 bits of the draw as a signed value.
            return QString::number(qint32(random()));
        case 3:
            return QString::number(std::uniform_int_distribution<int>(-300, 300)(random));
        default:
            return QString::number(std::uniform_int_distribution<int>(-70000, 70000)(random));
        }
    };
    // 200 scripts of one to four updates. A field can be picked twice, and then the later update
    // wins.
    for (int run = 0; run < 200; ++run) {
        QString script;
        const std::size_t fields = 1 + pick(4);
        for (std::size_t f = 0; f < fields; ++f) {
            const Field& field = kFields[pick(std::size(kFields))];
            script += QStringLiteral("update %1 set %2 = %3;")
                          .arg(QLatin1String(field.table), QLatin1String(field.column), value());
        }
        LoadMutated(script);
        // Stops after a fatal failure, which otherwise ends only the failing LoadMutated call and
        // lets the loop go on.
        if (HasFatalFailure())
            return;
    }
}

// What the editors write loads unchanged.
TEST_F(ProjectRowsFuzzTest, ValuesTheEditorsWriteLoadUnchanged)
{
    // No transaction here: the copy keeps the values, and a single load reads them.
    const QString file = FilePath(QStringLiteral("valid.pvz"));
    ASSERT_TRUE(QFile::copy(mBase, file));
    dm.SetDatabaseFile(file);
    // Each value is at the edge the editors accept, and each is expected back unchanged.
    dm.Connection().ExecuteScript(QStringLiteral(
        "update ScreenParams set Width = 9999, Height = 8, Threshold = 255, DotFrequency = 23, "
        "LineBlanking = 0, InterlaceControl = -3, GammaReviseValue = 4.0;"
        "update ProgramParams set PlayMode = 2, HeartInterval = 2147483647, "
        "DynamicBackgroundStyle = 11, DynamicBackgroundSpeed = 20;"
        "update FlashBorderInfo set StyleIndex = 60, Speed = 1;"
        "update RegionBaseInfo set X = 0, Y = 0, Width = 9999, Height = 8;"
        "update RegionDisplayInfo set ModeIndex = 50, Style = 11, Speed = 65535, Delay = 65535;"
        "update WatchRegionParams set DrawHourTickWidth = 9, FontSize = 500;"
        "update TempretureRegionParams set Delt = -100;"));
    TLedFactory screen;
    screen.LoadFrom(ScreenId(), {});
    const TMonitorInfo& settings = screen.Settings();
    EXPECT_EQ(settings.Width(), 9999);
    EXPECT_EQ(settings.Height(), 8);
    EXPECT_EQ(settings.Threshold(), 255);
    EXPECT_EQ(settings.DotFrequency(), 23);
    EXPECT_EQ(settings.LineBlanking(), 0);
    EXPECT_EQ(settings.InterlaceControl(), -3);
    EXPECT_FLOAT_EQ(settings.GammaReviseValue(), 4.0f);
    ASSERT_EQ(screen.Programs().Count(), 1);
    TProgramInfo* program = screen.Programs().GetItem(0);
    EXPECT_EQ(program->PlayMode(), 2);
    EXPECT_EQ(program->HeartInterval(), 2147483647);
    EXPECT_EQ(program->DynamicBackgroundStyle(), 11);
    EXPECT_EQ(program->DynamicBackgroundSpeed(), 20);
    EXPECT_EQ(program->FlashBorder()->StyleIndex(), 60u);
    EXPECT_EQ(program->FlashBorder()->Speed(), 1);
    // Pattern 60 is 8 pixels thick: the area inside it on a 9999 x 8 screen is empty.
    const TRegionBounds area = program->GetContentRect();
    // With a border 8 thick on a 9999 by 8 screen: Right = 9999 - 8 - 1 = 9990, and Bottom = 8 - 8
    // - 1 = -1.
    EXPECT_EQ(area.Left, 8);
    EXPECT_EQ(area.Right, 9990);
    EXPECT_EQ(area.Bottom, -1);
    // The display info update applies to every region, so each one is expected to carry style 11.
    for (TRegionInfo* region : program->Regions()) {
        SCOPED_TRACE(int(region->RegionType()));
        EXPECT_EQ(region->DisplayInfo()->Style(), 11);
        // A picture region's mode, speed and delay are its current entry's.
        if (region->RegionType() != rtPicture) {
            EXPECT_EQ(region->DisplayInfo()->GetModeIndex(), 50);
            EXPECT_EQ(region->DisplayInfo()->GetSpeed(), 65535);
            EXPECT_EQ(region->DisplayInfo()->GetDelay(), 65535);
        }
        if (auto* watch = dynamic_cast<TWatchRegionInfo*>(region)) {
            EXPECT_EQ(watch->DrawHourTick().Width, 9);
            // The watch's font size comes from the FontSize column set above.
            EXPECT_EQ(watch->Font().pointSize(), 500);
        }
        if (auto* tempreture = dynamic_cast<TTempretureRegionInfo*>(region)) {
            EXPECT_EQ(tempreture->Delt(), -100);
        }
    }
}
