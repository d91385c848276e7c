// What clock, timing and temperature screens show.
#include "model/regions/TimerRegionTexts.h"

#include "core/helpers/DateTimeFormatter.h"
#include "core/language/TLanguageHandler.h"

#include <QLocale>

#include <cmath>

qint64 TTimeDelt::ToSeconds() const
{
    // The parts are widened to 64 bits before multiplying, so a large hour count cannot overflow.
    // For example, 1 h 2 min 3 s gives 3723, or -3723 when Sign is false.
    const qint64 amount = qint64(Hours) * 3600 + qint64(Minutes) * 60 + qint64(Seconds);
    return Sign ? amount : -amount;
}

TTimeDelt TTimeDelt::FromSeconds(qint64 seconds)
{
    TTimeDelt delt;
    // Sign stays "+" for zero. After negating, the split works on a non-negative amount: -3723
    // gives "-", 1 h, 2 min, 3 s.
    if (seconds < 0) {
        delt.Sign = false;
        seconds = -seconds;
    }
    delt.Hours = qint32(seconds / 3600);
    delt.Minutes = qint32((seconds % 3600) / 60);
    delt.Seconds = qint32(seconds % 60);
    return delt;
}

QDateTime TTimeDelt::Apply(const QDateTime& moment) const
{
    return moment.addSecs(ToSeconds());
}

TimingAmounts TimerRegionTexts::GetRemaining(int mode, const QDateTime& dest, const QDateTime& now)
{
    // Mode 1 swaps the ends, so both modes measure from the earlier expected moment to the later
    // one. Any mode other than 1 counts down.
    const QDateTime& from = mode == 1 ? dest : now;
    const QDateTime& to = mode == 1 ? now : dest;
    TimingAmounts amounts;
    if (!from.isValid() || !to.isValid())
        return amounts;
    // Whole seconds of the span; a part of a second does not count.
    const qint64 seconds = from.msecsTo(to) / 1000;
    // A passed target while counting down, or a target still ahead while counting up, gives all
    // zeros rather than negative amounts.
    if (seconds <= 0)
        return amounts;
    // Each amount is its unit's total less what the next larger unit already holds. For example,
    // 90061 s gives 1 day, 25 - 24 = 1 h, 1501 - 1500 = 1 min and 90061 - 90060 = 1 s.
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    const qint64 days = seconds / 86400;
    amounts.Days = days;
    amounts.Hours = hours - 24 * days;
    amounts.Minutes = minutes - 60 * hours;
    amounts.Seconds = seconds - 60 * minutes;
    return amounts;
}

QString TimerRegionTexts::FormatTwoDigits(qint64 number)
{
    const QString digits = QString::number(number);
    // Only 0..9 get the leading zero: -5 stays "-5" and 123 stays "123".
    return number >= 0 && number < 10 ? QStringLiteral("0") + digits : digits;
}

std::array<QString, 4> TimerRegionTexts::TimingLabels()
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    return {
        language.GetMessage(QStringLiteral("Comm.TimingDayLabel"), QStringLiteral(u"天")),
        language.GetMessage(QStringLiteral("Comm.TimingHourLabel"), QStringLiteral(u"时")),
        language.GetMessage(QStringLiteral("Comm.TimingMinuteLabel"), QStringLiteral(u"分")),
        language.GetMessage(QStringLiteral("Comm.TimingSecondLabel"), QStringLiteral(u"秒")),
    };
}

TimingLine TimerRegionTexts::BuildTimingLine(const TimingAmounts& a, const TimingUnits& units,
                                             const std::array<QString, 4>& labels)
{
    // `shown`, `amount` and `labels` all use the same day, hour, minute, second order.
    const bool shown[4] = {units.Day, units.Hour, units.Minute, units.Second};
    qint64 amount[4] = {a.Days, a.Hours, a.Minutes, a.Seconds};
    // A hidden unit's amount goes into the next smaller shown unit.
    if (units.Hour && !units.Day)
        amount[1] = a.Hours + 24 * a.Days;
    if (units.Minute) {
        amount[2] = a.Minutes;
        if (!units.Hour) {
            amount[2] += 60 * a.Hours;
            if (!units.Day)
                amount[2] += 1440 * a.Days;
        }
    }
    if (units.Second) {
        amount[3] = a.Seconds;
        if (!units.Minute) {
            amount[3] += 60 * a.Minutes;
            if (!units.Hour) {
                amount[3] += 3600 * a.Hours;
                if (!units.Day)
                    amount[3] += 86400 * a.Days;
            }
        }
    }

    TimingLine line;
    // A TAB goes between units only after the first shown one, so day and hour give
    // "01\t天\t02\t时". The slots of a hidden unit stay empty.
    for (int unit = 0; unit < 4; ++unit) {
        if (!shown[unit])
            continue;
        const QString number = FormatTwoDigits(amount[unit]);
        if (line.ShownUnits > 0)
            line.Line += QLatin1Char('\t');
        line.Line += number + QLatin1Char('\t') + labels[std::size_t(unit)];
        line.Parts[std::size_t(2 * unit)] = number;
        line.Parts[std::size_t(2 * unit + 1)] = labels[std::size_t(unit)];
        ++line.ShownUnits;
    }
    return line;
}

ClockLines TimerRegionTexts::BuildClockLines(const ClockLineSettings& s, const QDateTime& moment)
{
    ClockLines lines;
    // With the text switched on but empty, FontColor still comes first in Colours, while the first
    // shown line gets no line feed before it.
    if (s.EnabledText) {
        lines.Text = s.Text;
        lines.Colours.append(s.FontColor);
    }
    // A line that formats to nothing still takes its place, so lines and colour lists stay
    // aligned.
    bool anyText = !lines.Text.isEmpty();
    const auto append = [&lines, &anyText](const QString& line, quint32 colour) {
        if (anyText)
            lines.Text += QLatin1Char('\n');
        lines.Text += line;
        lines.Colours.append(colour);
        anyText = true;
    };
    const auto date = [&] {
        if (s.ShowDate)
            append(DateTimeFormatter::Format(s.DateFormat, moment), s.DateColor);
    };
    const auto week = [&] {
        if (s.ShowWeek)
            append(DateTimeFormatter::FormatWeek(s.WeekFormat, moment.date()), s.WeekColor);
    };
    // The date and week steps are lambdas, so DateWeekExchange only swaps their order. The time
    // always comes last.
    if (s.DateWeekExchange) {
        week();
        date();
    } else {
        date();
        week();
    }
    if (s.ShowTime)
        append(DateTimeFormatter::Format(s.TimeFormat, moment), s.TimeColor);
    return lines;
}

QString TimerRegionTexts::TempretureUnitText(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral(u"℃");
    case 1:
        return QStringLiteral(u"℉");
    default:
        return QStringLiteral(u"度");
    }
}

QString TimerRegionTexts::TempretureValueText(int mode, double delt)
{
    // Mode 0 samples 20 and every other mode 68, which is 20 × 9 / 5 + 32. For example, mode 1
    // with delt -1.5 gives "66.5".
    const double value = (mode == 0 ? 20.0 : 68.0) + delt;
    QString text = QString::number(value, 'f', 1);
    // QString::number always writes '.', so it is replaced by the system locale's separator, e.g.
    // "66,5".
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

double TimerRegionTexts::RoundDelt(double delt)
{
    // NaN and infinities become 0. Otherwise 0.456 becomes 45.6, rounds to 46 and gives 0.46.
    if (!std::isfinite(delt))
        return 0;
    return std::round(delt * 100.0) / 100.0;
}
