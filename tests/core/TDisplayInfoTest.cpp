// Display settings: defaults, events, the on/off timer text and the card's display reply,
// malformed replies included.
#include "core/database/EDatabaseError.h"
#include "core/helpers/CommonFunctions.h"
#include "core/settings/ECardReplyError.h"
#include "core/settings/TDisplayInfo.h"
#include "tests/core/ProjectDatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a local date and time from its six parts; every expected value in these tests is made
// this way.
QDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Every value of the object as one text, to see that a reply changed nothing.
QString Snapshot(const TDisplayInfo& info)
{
    // Joins the ten values in a fixed order with '|' between them, so two objects give the same
    // text only when all ten agree; the tests use this to see that a failed parse or load left the
    // object as it was.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
        .arg(info.OpenScreen())
        .arg(info.Timing().toString(Qt::ISODate))
        .arg(info.AutoBright())
        .arg(info.BrightValue())
        .arg(info.EnableAutoOpenScreen())
        .arg(info.EnableAutoCloseScreen())
        .arg(info.AutoOpenScreenTime().toString(Qt::ISODate))
        .arg(info.AutoCloseScreenTime().toString(Qt::ISODate))
        .arg(info.AutoOpenScreenBitControl())
        .arg(info.AutoCloseScreenBitControl());
}

// Builds the body of a timer item, the text after its N or F letter: "1-", then thirteen mask
// digits each followed by '-', then the time as year-month-day-hour-minute-second joined by '-'.
QString Timer(const char* bits, const char* time)
{
    return QStringLiteral("1-") + QString::fromLatin1(bits) + QString::fromLatin1(time);
}

} // namespace

TEST(TDisplayInfoTest, NewDisplaySettingsHaveTheirDefaults)
{
    // A fresh object: both masks are 0x3FFE, which sets bits 1 to 13 and clears bit 0, and both
    // timers are off.
    const TDisplayInfo info;
    EXPECT_FALSE(info.OpenScreen());
    EXPECT_EQ(info.Timing(), TDisplayInfo::ZeroDateTime());
    EXPECT_EQ(info.BrightValue(), 15);
    EXPECT_EQ(info.AutoOpenScreenBitControl(), 0x3FFE);
    EXPECT_EQ(info.AutoCloseScreenBitControl(), 0x3FFE);
    EXPECT_FALSE(info.EnableAutoOpenScreen());
    EXPECT_FALSE(info.EnableAutoCloseScreen());
}

TEST(TDisplayInfoTest, AssignFiresTenEventsAndCopiesEveryValue)
{
    TDisplayInfo source;
    source.SetOpenScreen(true);
    source.SetTiming(At(2024, 3, 4, 5, 6, 7));
    source.SetAutoBright(true);
    source.SetBrightValue(3);
    source.SetEnableAutoOpenScreen(true);
    source.SetEnableAutoCloseScreen(true);
    source.SetAutoOpenScreenTime(At(2024, 1, 1, 7, 0, 0));
    source.SetAutoCloseScreenTime(At(2024, 1, 1, 22, 30, 0));
    source.SetAutoOpenScreenBitControl(0x3FF0);
    source.SetAutoCloseScreenBitControl(0x0006);

    TDisplayInfo target;
    int events = 0;
    // Each call of the callback is counted; its pointer argument is not used here.
    target.SetOnChange([&events](const void*) { ++events; });
    target.Assign(source);

    // Ten events for the ten values Assign copies.
    EXPECT_EQ(events, 10);
    EXPECT_EQ(Snapshot(target), Snapshot(source));
    // The copy constructor is checked by snapshot only; its events are not counted.
    EXPECT_EQ(Snapshot(TDisplayInfo(source)), Snapshot(source));
}

TEST(TDisplayInfoTest, TimerTextOfTheDefaultAndTheDialogMasks)
{
    TDisplayInfo info;
    info.SetAutoOpenScreenTime(At(2024, 5, 6, 7, 8, 9));
    info.SetAutoCloseScreenTime(At(2024, 12, 31, 23, 59, 58));
    // Each timer is written as its letter (N for the open timer, F for the close timer), "1-",
    // mask bits 1 to 13 lowest first as 0 or 1 each followed by '-', the time as
    // yyyy-MM-dd-hh-mm-ss and a comma; 0x3FFE prints thirteen 1s, and the text starts with "1-"
    // although both timers are disabled.
    EXPECT_EQ(info.GetScreenTimerText(),
              QStringLiteral("N1-1-1-1-1-1-1-1-1-1-1-1-1-1-2024-05-06-07-08-09,"
                             "F1-1-1-1-1-1-1-1-1-1-1-1-1-1-2024-12-31-23-59-58,"));

    // 0x3FF0 clears bits 1 to 3, so the three digits after "N1-" turn to 0 while the other ten
    // stay 1.
    info.SetAutoOpenScreenBitControl(0x3FF0);
    EXPECT_TRUE(info.GetScreenTimerText().startsWith(
        QStringLiteral("N1-0-0-0-1-1-1-1-1-1-1-1-1-1-2024-05-06-07-08-09,")));
}

TEST(TDisplayInfoTest, TimerTextParsesBackToTheSameMasksAndTimes)
{
    TDisplayInfo source;
    source.SetAutoOpenScreenBitControl(0x3FF0);
    // 0x2AAA sets only the odd bits 1, 3 and so on up to 13, so the round trip also proves the
    // digits keep their order.
    source.SetAutoCloseScreenBitControl(0x2AAA);
    source.SetAutoOpenScreenTime(At(2025, 2, 28, 6, 5, 4));
    source.SetAutoCloseScreenTime(At(2025, 3, 1, 21, 0, 59));

    TDisplayInfo target;
    // The timer text goes through the same parser as a card's status reply.
    target.ParseStatusText(source.GetScreenTimerText());

    EXPECT_EQ(target.AutoOpenScreenBitControl(), 0x3FF0);
    EXPECT_EQ(target.AutoCloseScreenBitControl(), 0x2AAA);
    EXPECT_EQ(target.AutoOpenScreenTime(), source.AutoOpenScreenTime());
    EXPECT_EQ(target.AutoCloseScreenTime(), source.AutoCloseScreenTime());
    // Parsing turns each timer on because its mask is not zero, although both were off in the
    // source; the all-zero test below shows the other side.
    EXPECT_TRUE(target.EnableAutoOpenScreen());
    EXPECT_TRUE(target.EnableAutoCloseScreen());
}

TEST(TDisplayInfoTest, StatusReplyItemsSetOnlyTheirFields)
{
    TDisplayInfo info;
    info.SetTiming(At(2024, 6, 1, 12, 0, 0));
    const QString before = Snapshot(info);
    int events = 0;
    info.SetOnChange([&events](const void*) { ++events; });

    // S1 sets OpenScreen and L9 sets BrightValue; each item fires one event, two here.
    info.ParseStatusText(QStringLiteral("S1,L9,"));

    EXPECT_TRUE(info.OpenScreen());
    EXPECT_EQ(info.BrightValue(), 9);
    EXPECT_EQ(events, 2);
    TDisplayInfo expected;
    expected.SetTiming(At(2024, 6, 1, 12, 0, 0));
    expected.SetOpenScreen(true);
    expected.SetBrightValue(9);
    // Comparing with an object built by setters proves that no other value moved, the clock
    // included.
    EXPECT_EQ(Snapshot(info), Snapshot(expected));
    EXPECT_NE(Snapshot(info), before);
}

TEST(TDisplayInfoTest, ClockDateAndTimeItemsEachKeepTheOtherHalf)
{
    TDisplayInfo info;
    info.SetTiming(At(2024, 6, 1, 12, 0, 0));
    // A T item replaces only the clock's time of day and keeps its date.
    info.ParseStatusText(QStringLiteral("T08:30:00,"));
    EXPECT_EQ(info.Timing(), At(2024, 6, 1, 8, 30, 0));
    // A D item replaces only the date and keeps the time just set.
    info.ParseStatusText(QStringLiteral("D2025-01-02,"));
    EXPECT_EQ(info.Timing(), At(2025, 1, 2, 8, 30, 0));
    // The date may also come as month/day/year (03/04/2026 is March 4), a lower-case l item sets
    // AutoBright, and items are applied from left to right.
    info.ParseStatusText(QStringLiteral("D03/04/2026,T23:59:59,l1,"));
    EXPECT_EQ(info.Timing(), At(2026, 3, 4, 23, 59, 59));
    EXPECT_TRUE(info.AutoBright());
}

TEST(TDisplayInfoTest, TwoDigitYearsReadLikeEveryOtherDateText)
{
    // A two-digit year lies in the hundred years from fifty years back, in a card's reply as in
    // every date text the system reads.
    const int current = QDate::currentDate().year();
    // Worked case: in 2025 this is 1980 % 100 = 80, and "80" must read as 1980, inside the window
    // from 1975 to 2074, not as 2080.
    const int farBack = (current - 45) % 100; // 45 years ago, not 55 years ahead
    const QString yy = QStringLiteral("%1").arg(farBack, 2, 10, QLatin1Char('0'));
    // Both date forms a D item takes are tried: month/day/year and year-month-day.
    for (const QString& text : {QStringLiteral("03/04/") + yy, yy + QStringLiteral("-03-04")}) {
        SCOPED_TRACE(text.toStdString());
        TDisplayInfo info;
        info.SetTiming(At(2024, 6, 1, 12, 0, 0));
        info.ParseStatusText(QStringLiteral("D") + text + QLatin1Char(','));
        // The card's reply must read the date exactly as StrToDateTimeAuto reads the same text.
        EXPECT_EQ(info.Timing().date(), StrToDateTimeAuto(text).date());
        EXPECT_EQ(info.Timing().date(), QDate(current - 45, 3, 4));
    }
}

TEST(TDisplayInfoTest, AnInvalidTimerTimeIsRefusedAndKeepsTheValue)
{
    // Three values the setters refuse: an invalid date-time, year 10000 and year -5, outside the
    // years 1 to 9999 that the round trip below accepts.
    const QDateTime bad[] = {QDateTime(), QDateTime(QDate(10000, 1, 1), QTime(0, 0)),
                             QDateTime(QDate(-5, 1, 1), QTime(0, 0))};
    for (const QDateTime& value : bad) {
        SCOPED_TRACE(value.toString(Qt::ISODate).toStdString());
        TDisplayInfo info;
        const QString before = Snapshot(info);
        const QString text = info.GetScreenTimerText();
        int events = 0;
        info.SetOnChange([&events](const void*) { ++events; });
        // Each setter must throw before it stores or reports anything, so the snapshot, the event
        // count and the timer text all stay the same.
        EXPECT_THROW(info.SetAutoOpenScreenTime(value), Exception);
        EXPECT_THROW(info.SetAutoCloseScreenTime(value), Exception);
        EXPECT_EQ(Snapshot(info), before);
        EXPECT_EQ(events, 0);
        EXPECT_EQ(info.GetScreenTimerText(), text);
    }
    // Every time the setters take gives a text that reads back.
    TDisplayInfo info;
    // The extreme years 9999 and 1 are accepted and survive writing and parsing.
    info.SetAutoOpenScreenTime(At(9999, 12, 31, 23, 59, 59));
    info.SetAutoCloseScreenTime(At(1, 1, 1, 0, 0, 0));
    TDisplayInfo back;
    back.ParseStatusText(info.GetScreenTimerText());
    EXPECT_EQ(back.AutoOpenScreenTime(), info.AutoOpenScreenTime());
    EXPECT_EQ(back.AutoCloseScreenTime(), info.AutoCloseScreenTime());
}

TEST(TDisplayInfoTest, OnTimerWithNoBitsSetSwitchesTheTimerOff)
{
    TDisplayInfo info;
    info.SetEnableAutoOpenScreen(true);
    // The second argument true selects the open timer; thirteen zero digits make its mask 0 and
    // switch it off although it was on, and its time is still taken.
    info.ParseTimerText(Timer("0-0-0-0-0-0-0-0-0-0-0-0-0-", "2024-01-01-06-00-00"), true);
    EXPECT_FALSE(info.EnableAutoOpenScreen());
    EXPECT_EQ(info.AutoOpenScreenBitControl(), 0);
    EXPECT_EQ(info.AutoOpenScreenTime(), At(2024, 1, 1, 6, 0, 0));
    // The close timer was not parsed and keeps its default mask.
    EXPECT_EQ(info.AutoCloseScreenBitControl(), 0x3FFE);
}

TEST(TDisplayInfoTest, MalformedRepliesChangeNothing)
{
    // A complete timer body with all thirteen bits set; left(size - 3) drops the "-00" seconds
    // from it.
    const QString goodTimer = Timer("1-1-1-1-1-1-1-1-1-1-1-1-1-", "2024-01-01-06-00-00");
    struct Case
    {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"number is text", QStringLiteral("S1,Lbright,")},
        {"empty number", QStringLiteral("S1,L,")},
        {"garbled date", QStringLiteral("S1,D2024-13-40,")},
        {"date without separators", QStringLiteral("S1,D20240101,")},
        {"garbled time", QStringLiteral("S1,T25:00:00,")},
        {"time of one part", QStringLiteral("S1,T8,")},
        {"short timer", QStringLiteral("S1,N1-1-1-1,")},
        {"timer cut before its seconds",
         QStringLiteral("S1,N") + goodTimer.left(goodTimer.size() - 3)},
        {"timer bit not 0 or 1",
         QStringLiteral("S1,N") + Timer("1-1-1-1-1-1-1-2-1-1-1-1-1-", "2024-01-01-06-00-00")},
        {"timer with an impossible date",
         QStringLiteral("S1,F") + Timer("1-1-1-1-1-1-1-1-1-1-1-1-1-", "2024-02-30-06-00-00")},
        {"good items before a bad last one",
         QStringLiteral("S1,L3,N") + goodTimer + QStringLiteral(",Lx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDisplayInfo info;
        const QString before = Snapshot(info);
        int events = 0;
        info.SetOnChange([&events](const void*) { ++events; });
        // Each case starts with a valid S1 item, and the last one also has L3 and a good timer
        // before it: a reply is applied whole or not at all, so no value and no event may result
        // from the items ahead of the bad one.
        EXPECT_THROW(info.ParseStatusText(c.text), ECardReplyError);
        EXPECT_EQ(Snapshot(info), before);
        EXPECT_EQ(events, 0);
    }
}

TEST(TDisplayInfoTest, EmptyAndUnknownItemsAreIgnored)
{
    TDisplayInfo info;
    const QString before = Snapshot(info);
    // An empty text, empty items between commas and items whose letter the parser does not know
    // (Z, x) are skipped whatever follows them, without an error.
    info.ParseStatusText(QString());
    info.ParseStatusText(QStringLiteral(",,,Zgarbage,x,"));
    EXPECT_EQ(Snapshot(info), before);
}

// --- Rows in the project file.

class TDisplayInfoRowsTest : public ProjectDatabaseTest
{};

TEST_F(TDisplayInfoRowsTest, SavedDisplaySettingsLoadBackWithoutEvents)
{
    OpenNewProject();
    TDisplayInfo source;
    source.SetOpenScreen(true);
    source.SetTiming(At(2024, 7, 8, 9, 10, 11));
    source.SetAutoBright(true);
    source.SetBrightValue(4);
    source.SetEnableAutoOpenScreen(true);
    source.SetEnableAutoCloseScreen(false);
    source.SetAutoOpenScreenTime(At(2024, 1, 1, 6, 30, 0));
    source.SetAutoCloseScreenTime(At(2024, 1, 1, 23, 0, 5));
    source.SetAutoOpenScreenBitControl(0x3FF0);
    source.SetAutoCloseScreenBitControl(0x0002);
    // Rows are keyed by the given ID: row 3 holds the set values and row 4 the defaults.
    source.SaveToDb(3);
    TDisplayInfo defaults;
    defaults.SaveToDb(4);

    TDisplayInfo loaded;
    int events = 0;
    loaded.SetOnChange([&events](const void*) { ++events; });
    // Loading fires no change events, unlike Assign.
    loaded.LoadFromDb(3);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Snapshot(loaded), Snapshot(source));
    TDisplayInfo loadedDefaults;
    // BrightValue is changed first so that loading row 4 must write the default 15 back.
    loadedDefaults.SetBrightValue(1);
    loadedDefaults.LoadFromDb(4);
    EXPECT_EQ(Snapshot(loadedDefaults), Snapshot(defaults));

    dm.SetDatabaseFile(QString());
    // The row as the shell prints it, with '|' between columns: the ID and then the ten values in
    // Snapshot's order; flags are stored as 1 and 0, times as "yyyy-MM-dd hh:mm:ss" and masks in
    // decimal, where 16368 is 0x3FF0.
    EXPECT_EQ(
        RunShell(FilePath(), QStringLiteral("SELECT * FROM DisplayInfo WHERE ID = 3;")).trimmed(),
        QStringLiteral("3|1|2024-07-08 09:10:11|1|4|1|0|2024-01-01 06:30:00|"
                       "2024-01-01 23:00:05|16368|2"));
}

TEST_F(TDisplayInfoRowsTest, UnreadableRowLeavesEveryValue)
{
    OpenNewProject();
    // Row 1 has a Timing text that is not a date, row 2 a mask of 70000, above 0xFFFF, and no row
    // 99 exists; loading any of them must leave all ten values and take no part of the row.
    dm.ExecSQL(QStringLiteral("insert into DisplayInfo (ID, OpenScreen, Timing, BrightValue) "
                              "values (?, ?, ?, ?)"),
               {1, 1, QStringLiteral("yesterday"), 3});
    dm.ExecSQL(QStringLiteral("insert into DisplayInfo (ID, AutoOpenScreenBitControl) "
                              "values (?, ?)"),
               {2, 70000});
    for (int id : {1, 2, 99}) {
        SCOPED_TRACE(id);
        TDisplayInfo info;
        const QString before = Snapshot(info);
        info.LoadFromDb(id);
        EXPECT_EQ(Snapshot(info), before);
    }
}

TEST_F(TDisplayInfoRowsTest, AFailedInsertReachesTheCaller)
{
    OpenNewProject();
    TDisplayInfo info;
    info.SaveToDb(1);
    // A second save under the same ID fails in the database, and its EDatabaseError comes out of
    // SaveToDb.
    EXPECT_THROW(info.SaveToDb(1), EDatabaseError);
}
