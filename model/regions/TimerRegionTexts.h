// What clock, timing and temperature screens show, worked out from their settings alone: the
// signed time offset of a clock, the span a timing screen counts and its counting line, the
// clock's lines with the colour of each, and the temperature's sample value and unit. The
// region classes keep the settings and call these; the card builders read the same texts.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

// The offset a clock adds to the current time: a sign and hours, minutes, seconds, stored as one
// signed number of seconds.
struct TTimeDelt
{
    bool Sign = true; // true for "+"
    qint32 Hours = 0;
    qint32 Minutes = 0;
    qint32 Seconds = 0;

    // ±(hours × 3600 + minutes × 60 + seconds), negative for "-".
    qint64 ToSeconds() const;
    // A negative value gives the sign "-"; the amount is split into hours, minutes, seconds.
    static TTimeDelt FromSeconds(qint64 seconds);
    // The moment moved by the whole offset, its seconds included.
    QDateTime Apply(const QDateTime& moment) const;

    bool operator==(const TTimeDelt&) const = default;
};

// Days, hours, minutes and seconds of a span, each below its next larger unit.
struct TimingAmounts
{
    qint64 Days = 0;
    qint64 Hours = 0;
    qint64 Minutes = 0;
    qint64 Seconds = 0;

    bool operator==(const TimingAmounts&) const = default;
};

// Which units a timing screen shows.
struct TimingUnits
{
    bool Day = true;
    bool Hour = true;
    bool Minute = true;
    bool Second = true;
};

// The counting line of a timing screen: numbers and labels separated by TABs, and the same
// texts by slot (day number, day label, hour number, hour label, minute number, minute label,
// second number, second label; empty for a hidden unit).
struct TimingLine
{
    QString Line;
    std::array<QString, 8> Parts;
    int ShownUnits = 0;
};

// A clock screen's settings that decide its lines.
struct ClockLineSettings
{
    bool EnabledText = false;
    QString Text;
    quint32 FontColor = 255;
    bool DateWeekExchange = false;
    bool ShowDate = true;
    QString DateFormat = QStringLiteral("YYYY/MM/DD");
    quint32 DateColor = 255;
    bool ShowWeek = true;
    int WeekFormat = 0;
    quint32 WeekColor = 255;
    bool ShowTime = true;
    QString TimeFormat = QStringLiteral("HH:MM:SS");
    quint32 TimeColor = 255;
};

// A clock screen's lines joined by line feeds, and the first colour of each colour list from
// list 0 on (the fixed text's list, when the text is switched on, then one per shown line).
struct ClockLines
{
    QString Text;
    QList<quint32> Colours;
};

class TimerRegionTexts
{
public:
    TimerRegionTexts() = delete;

    // The span between now and the target: counting down (mode 0) to `dest`, or up (mode 1)
    // from it. All zero when the end is not later than the start.
    static TimingAmounts GetRemaining(int mode, const QDateTime& dest, const QDateTime& now);
    // The decimal number, with a leading "0" below 10.
    static QString FormatTwoDigits(qint64 number);
    // The unit labels from the language file ("天", "时", "分", "秒" by default), day first.
    static std::array<QString, 4> TimingLabels();
    // The counting line of the shown units. A hidden unit's amount is carried into the next
    // smaller shown unit; amounts below the smallest shown unit are dropped.
    static TimingLine BuildTimingLine(const TimingAmounts& amounts, const TimingUnits& units,
                                      const std::array<QString, 4>& labels);

    // The fixed text (when on and not empty), then the date and week lines (week first with
    // DateWeekExchange), then the time, each shown line after a line feed when text precedes it.
    static ClockLines BuildClockLines(const ClockLineSettings& settings, const QDateTime& moment);

    // "℃" for mode 0, "℉" for 1, "度" otherwise.
    static QString TempretureUnitText(int mode);
    // The sample the preview shows: 20 + delt for mode 0, else 68 + delt, with one decimal in
    // the user's decimal separator.
    static QString TempretureValueText(int mode, double delt);
    // The correction as the project file keeps it: rounded to two decimals.
    static double RoundDelt(double delt);
};
