// What clock, timing and temperature screens show, from their settings alone.
#include "model/regions/TimerRegionTexts.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

const std::array<QString, 4> kLabels = {QStringLiteral(u"天"), QStringLiteral(u"时"),
                                        QStringLiteral(u"分"), QStringLiteral(u"秒")};

// Each time offset keeps a sign flag (true for forward) plus hours, minutes and seconds, and
// FromSeconds and ToSeconds convert between that split form and a signed count of seconds.
TEST(TimerRegionTextsTest, TimeDeltSplitsAndJoins)
{
    // -3661 seconds splits as 3600 + 60 + 1, so it loads as a negative offset of 1 h 1 min 1 s.
    const TTimeDelt loaded = TTimeDelt::FromSeconds(-3661);
    EXPECT_EQ(loaded, (TTimeDelt{false, 1, 1, 1}));
    // A negative 2 h 30 min gives -(2 * 3600 + 30 * 60) = -9000.
    EXPECT_EQ((TTimeDelt{false, 2, 30, 0}).ToSeconds(), -9000);
    EXPECT_EQ((TTimeDelt{true, 0, 0, 59}).ToSeconds(), 59);
    // Round trips over zero, both signs of one second, the last second of a day and a span longer
    // than a day must give back the same count.
    for (const qint64 seconds : {qint64(0), qint64(1), qint64(-1), qint64(86399), qint64(-90061)})
        EXPECT_EQ(TTimeDelt::FromSeconds(seconds).ToSeconds(), seconds);
}

TEST(TimerRegionTextsTest, AdjustedNowAppliesTheOffsetsSeconds)
{
    // 23:59:30 is 30 seconds before midnight, so a forward offset of 59 seconds moves the time
    // into the next day.
    const QDateTime now(QDate(2013, 5, 20), QTime(23, 59, 30));
    // The seconds count too, so the preview shows what the offset stores.
    EXPECT_EQ((TTimeDelt{true, 0, 0, 59}).Apply(now), QDateTime(QDate(2013, 5, 21), QTime(0, 0, 29)));
    // Going back 3661 seconds from 23:59:30 gives 22:58:29.
    EXPECT_EQ((TTimeDelt{false, 1, 1, 1}).Apply(now), QDateTime(QDate(2013, 5, 20), QTime(22, 58, 29)));
    // A default offset leaves the time as it is.
    EXPECT_EQ(TTimeDelt{}.Apply(now), now);
}

TEST(TimerRegionTextsTest, RemainingSpan)
{
    const QDateTime target(QDate(2013, 5, 21), QTime(12, 0, 0));
    // The start is 1 day 2 h 3 min 4 s before the target, which is 93784 seconds.
    const QDateTime before = target.addSecs(-(86400 + 2 * 3600 + 3 * 60 + 4));
    // Mode 0 counts down to the target, so the gap is split into days, hours, minutes and seconds.
    EXPECT_EQ(TimerRegionTexts::GetRemaining(0, target, before), (TimingAmounts{1, 2, 3, 4}));
    // Past the target: nothing left.
    EXPECT_EQ(TimerRegionTexts::GetRemaining(0, target, target.addSecs(5)), TimingAmounts{});
    EXPECT_EQ(TimerRegionTexts::GetRemaining(0, target, target), TimingAmounts{});
    // Counting up from the target.
    EXPECT_EQ(TimerRegionTexts::GetRemaining(1, target, target.addSecs(3725)),
              (TimingAmounts{0, 1, 2, 5}));
    // Mode 1 counts up from the target, so a time before the target gives all zeros.
    EXPECT_EQ(TimerRegionTexts::GetRemaining(1, target, before), TimingAmounts{});
    // A part of a second does not count.
    EXPECT_EQ(TimerRegionTexts::GetRemaining(0, target, target.addMSecs(-1999)),
              (TimingAmounts{0, 0, 0, 1}));
}

TEST(TimerRegionTextsTest, HiddenUnitsCarryIntoTheNextShownUnit)
{
    // Each case gives the amounts, which units are switched on, and the expected line of numbers
    // and labels joined by tabs.
    struct Case
    {
        TimingAmounts amounts;
        TimingUnits units;
        const char16_t* line;
    };
    // Worked carries from these cases: minutes only gives 1 * 1440 + 2 * 60 + 3 = 1563; day and
    // seconds gives 2 * 60 + 5 = 125; hours only gives 24 + 2 = 26; seconds only gives 86400 +
    // 7200 + 180 + 4 = 93784. Shown units after the first take no leading zero.
    const Case cases[] = {
        {{1, 2, 3, 4}, {true, true, true, true}, u"01\t天\t02\t时\t03\t分\t04\t秒"},
        {{1, 2, 3, 0}, {false, false, true, false}, u"1563\t分"},
        {{1, 0, 2, 5}, {true, false, false, true}, u"01\t天\t125\t秒"},
        {{1, 2, 3, 4}, {false, true, false, false}, u"26\t时"},
        {{1, 2, 3, 4}, {false, false, false, true}, u"93784\t秒"},
        {{1, 2, 3, 4}, {true, false, true, false}, u"01\t天\t123\t分"},
        // Amounts below the smallest shown unit are dropped.
        {{0, 5, 59, 59}, {false, true, false, false}, u"05\t时"},
        {{}, {true, true, true, true}, u"00\t天\t00\t时\t00\t分\t00\t秒"},
        {{1, 2, 3, 4}, {false, false, false, false}, u""},
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf16(c.line);
        // Puts the expected line into any failure message, so a failing case can be told apart
        // from the others.
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(TimerRegionTexts::BuildTimingLine(c.amounts, c.units, kLabels).Line, expected);
    }
}

TEST(TimerRegionTextsTest, TimingPartsBySlot)
{
    // Parts has two slots per unit, the number and then its label, in day, hour, minute, second
    // order. A hidden unit leaves both of its slots empty.
    const TimingLine line =
        TimerRegionTexts::BuildTimingLine({1, 0, 2, 5}, {true, false, false, true}, kLabels);
    // Only the day and the second are switched on, so two units are counted.
    EXPECT_EQ(line.ShownUnits, 2);
    EXPECT_EQ(line.Parts[0], QStringLiteral("01"));
    EXPECT_EQ(line.Parts[1], QStringLiteral(u"天"));
    EXPECT_TRUE(line.Parts[2].isEmpty());
    EXPECT_TRUE(line.Parts[5].isEmpty());
    EXPECT_EQ(line.Parts[6], QStringLiteral("125"));
    EXPECT_EQ(line.Parts[7], QStringLiteral(u"秒"));
    // FormatTwoDigits pads a value below 10 with a leading zero and leaves 10 as it is.
    EXPECT_EQ(TimerRegionTexts::FormatTwoDigits(7), QStringLiteral("07"));
    EXPECT_EQ(TimerRegionTexts::FormatTwoDigits(10), QStringLiteral("10"));
    // Labels from the language file fall back to the Chinese defaults.
    EXPECT_EQ(TimerRegionTexts::TimingLabels()[3].isEmpty(), false);
}

TEST(TimerRegionTextsTest, ClockLinesAndColourOrder)
{
    const QDateTime monday(QDate(2013, 5, 20), QTime(8, 9, 10));
    // Colours here are plain numbers, so the test can follow which setting ends up in which list.
    ClockLineSettings s;
    s.DateColor = 1;
    s.WeekColor = 2;
    s.TimeColor = 3;
    s.FontColor = 9;

    // With the default settings the lines come out as date, week and time, and the colour lists
    // follow that order.
    ClockLines lines = TimerRegionTexts::BuildClockLines(s, monday);
    EXPECT_EQ(lines.Text, QStringLiteral(u"2013/05/20\n星期一\n08:09:10"));
    EXPECT_EQ(lines.Colours, (QList<quint32>{1, 2, 3}));

    // Swapping date and week also swaps their colour lists. WeekFormat 1 gives short English day
    // names.
    s.DateWeekExchange = true;
    s.WeekFormat = 1;
    lines = TimerRegionTexts::BuildClockLines(s, monday);
    EXPECT_EQ(lines.Text, QStringLiteral("Mon\n2013/05/20\n08:09:10"));
    EXPECT_EQ(lines.Colours, (QList<quint32>{2, 1, 3}));

    // The fixed text takes list 0 in the font's colour.
    s.EnabledText = true;
    s.Text = QStringLiteral("Time");
    s.ShowWeek = false;
    lines = TimerRegionTexts::BuildClockLines(s, monday);
    EXPECT_EQ(lines.Text, QStringLiteral("Time\n2013/05/20\n08:09:10"));
    EXPECT_EQ(lines.Colours, (QList<quint32>{9, 1, 3}));

    // Switched on but empty: no text, yet list 0 stays the text's, so the date takes list 1.
    s.Text.clear();
    lines = TimerRegionTexts::BuildClockLines(s, monday);
    EXPECT_EQ(lines.Text, QStringLiteral("2013/05/20\n08:09:10"));
    EXPECT_EQ(lines.Colours, (QList<quint32>{9, 1, 3}));

    // A line that formats to nothing keeps its place.
    s.EnabledText = false;
    s.DateFormat.clear();
    lines = TimerRegionTexts::BuildClockLines(s, monday);
    EXPECT_EQ(lines.Text, QStringLiteral("\n08:09:10"));
    EXPECT_EQ(lines.Colours, (QList<quint32>{1, 3}));
}

TEST(TimerRegionTextsTest, TemperatureTexts)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // Mode 0 with no offset shows 20.0. The -1.5 offset in mode 1 gives 66.5, and mode 2 with 0.26
    // gives 68.3, which shows the offset is rounded to one decimal place.
    EXPECT_EQ(TimerRegionTexts::TempretureValueText(0, 0), QStringLiteral("20.0"));
    EXPECT_EQ(TimerRegionTexts::TempretureValueText(1, -1.5), QStringLiteral("66.5"));
    EXPECT_EQ(TimerRegionTexts::TempretureValueText(2, 0.26), QStringLiteral("68.3"));
    EXPECT_EQ(TimerRegionTexts::TempretureValueText(0, 1234.0), QStringLiteral("1254.0"))
        << "no group separators";
    // With a German default locale the decimal point becomes a comma, so the text follows the
    // default locale.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(TimerRegionTexts::TempretureValueText(1, -1.5), QStringLiteral("66,5"));
    // Puts the saved locale back so later tests are not affected. This is skipped if an assertion
    // above aborts the test.
    QLocale::setDefault(saved);

    EXPECT_EQ(TimerRegionTexts::TempretureUnitText(0), QStringLiteral(u"℃"));
    EXPECT_EQ(TimerRegionTexts::TempretureUnitText(1), QStringLiteral(u"℉"));
    // Mode 2 and any larger mode, such as 200, show the same unit.
    EXPECT_EQ(TimerRegionTexts::TempretureUnitText(2), QStringLiteral(u"度"));
    EXPECT_EQ(TimerRegionTexts::TempretureUnitText(200), QStringLiteral(u"度"));
    // RoundDelt keeps two decimal places and rounds halves away from zero in both directions.
    EXPECT_DOUBLE_EQ(TimerRegionTexts::RoundDelt(1.234), 1.23);
    EXPECT_DOUBLE_EQ(TimerRegionTexts::RoundDelt(-1.236), -1.24);
}

} // namespace
