// The date and time texts of clock screens: a token formatter that behaves the same on every
// machine, and the fixed week-day names.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class DateTimeFormatter
{
public:
    DateTimeFormatter() = delete;

    // The moment written in `pattern`. Tokens are runs of one ASCII letter, in either case:
    //   Y, YY: two-digit year; YYY, YYYY (or longer): four-digit year
    //   M: month 1..12; MM (or longer): two digits. When the last ASCII letter before the run
    //      was an hour token, M and MM mean minutes instead ("HH:MM", "HH时MM分").
    //   D / DD: day; H / HH: hour 0..23; N / NN: minutes; S / SS: seconds; Z / ZZZ: milliseconds
    // A single letter gives the number without padding, a longer run two digits (three for Z).
    // Text between double or single quotes is copied without its quotes. Every other character
    // is copied as it is: other ASCII letters, CJK characters such as 年 or 时, and the
    // separators, so ":" and "/" stay ":" and "/" whatever the system's separators are.
    static QString Format(const QString& pattern, const QDateTime& moment);

    // Week-day names of a clock screen, seven from Sunday: format 0 Chinese ("星期天" ...),
    // 1 short English ("Sun", "Mon", "Tues." ...), 2 long English ("Sunday" ...). Any other
    // format gives the Chinese names.
    static QStringList WeekNames(int weekFormat);
    // The name of the date's week day in that format.
    static QString FormatWeek(int weekFormat, const QDate& date);
};
