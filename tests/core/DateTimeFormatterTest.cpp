// The token formatter of clock screens and the week-day names.
#include "core/helpers/DateTimeFormatter.h"

#include <gtest/gtest.h>

namespace {

// Monday 20 May 2013, 14:07:09.045: month, minute and second all differ.
const QDateTime kMoment(QDate(2013, 5, 20), QTime(14, 7, 9, 45));

TEST(DateTimeFormatterTest, FormatsTheScreenFormatsAndTokenRules)
{
    struct Case
    {
        const char16_t* pattern;
        const char16_t* expected;
    };
    const Case cases[] = {
        // The date and time formats a clock screen offers.
        {u"YYYY/MM/DD", u"2013/05/20"},
        {u"MM/DD/YYYY", u"05/20/2013"},
        {u"DD/MM/YYYY", u"20/05/2013"},
        {u"YYYY年MM月DD日", u"2013年05月20日"},
        {u"HH:MM:SS", u"14:07:09"},
        {u"HH:MM", u"14:07"},
        {u"HH时MM分SS秒", u"14时07分09秒"},
        {u"HH时MM分", u"14时07分"},
        {u"HH時MM分SS秒", u"14時07分09秒"},
        {u"HH時MM分", u"14時07分"},
        // Either case, N for minutes, single letters unpadded, two-digit years.
        {u"yyyy-mm-dd hh:nn:ss", u"2013-05-20 14:07:09"},
        {u"YY.M.D H:M:S", u"13.5.20 14:7:9"},
        {u"ZZZ", u"045"},
        // Only the last ASCII letter decides what MM means; quoted text is copied.
        {u"HHTMM", u"14T05"},
        {u"MM HH MM", u"05 14 07"},
        {u"'Today' DD", u"Today 20"},
        {u"\"HH\"HH", u"HH14"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        SCOPED_TRACE(pattern.toStdString());
        EXPECT_EQ(DateTimeFormatter::Format(pattern, kMoment), QString::fromUtf16(c.expected));
    }
}

TEST(DateTimeFormatterTest, WeekNamesAreSpelledWithoutStrayBlanks)
{
    const QStringList shortNames = DateTimeFormatter::WeekNames(1);
    const QStringList longNames = DateTimeFormatter::WeekNames(2);
    ASSERT_EQ(shortNames.size(), 7);
    ASSERT_EQ(longNames.size(), 7);
    EXPECT_EQ(shortNames.at(2), QStringLiteral("Tues."));
    EXPECT_EQ(shortNames.at(5), QStringLiteral("Fri."));
    EXPECT_EQ(longNames.at(4), QStringLiteral("Thursday"));
    for (const QString& name : shortNames + longNames)
        EXPECT_EQ(name, name.trimmed());
    EXPECT_EQ(DateTimeFormatter::WeekNames(0).at(0), QStringLiteral(u"星期天"));
    // Unknown formats fall back to the Chinese names.
    EXPECT_EQ(DateTimeFormatter::WeekNames(7), DateTimeFormatter::WeekNames(0));
}

TEST(DateTimeFormatterTest, FormatWeekStartsOnSunday)
{
    const QDate monday(2013, 5, 20);
    const QDate sunday(2013, 5, 26);
    EXPECT_EQ(DateTimeFormatter::FormatWeek(0, monday), QStringLiteral(u"星期一"));
    EXPECT_EQ(DateTimeFormatter::FormatWeek(1, monday), QStringLiteral("Mon"));
    EXPECT_EQ(DateTimeFormatter::FormatWeek(2, sunday), QStringLiteral("Sunday"));
    EXPECT_EQ(DateTimeFormatter::FormatWeek(0, sunday), QStringLiteral(u"星期天"));
    EXPECT_TRUE(DateTimeFormatter::FormatWeek(0, QDate()).isEmpty());
}

} // namespace
