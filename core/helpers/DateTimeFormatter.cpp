// The date and time texts of clock screens.
#include "core/helpers/DateTimeFormatter.h"

#include <QTime>

namespace {

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Folds only ASCII a..z, so a run test on a non-ASCII character compares it unchanged.
char16_t Upper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - u'a' + u'A') : u;
}

// Pads with zeros to at least `digits` but never cuts: Number(7, 2) gives "07", Number(2024, 2)
// gives "2024".
QString Number(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

} // namespace

QString DateTimeFormatter::Format(const QString& pattern, const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    out.reserve(pattern.size() + 8);
    // The case-folded letter of the previous token run; only letter runs set it, so quotes and
    // separators between H and M do not break the minutes rule.
    char16_t lastLetter = 0;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote copies the rest of the pattern; i then becomes n + 1 and the loop
            // ends.
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        const char16_t letter = Upper(c);
        qsizetype run = 1;
        // Runs match case-insensitively, so "yY" is one two-letter year run.
        while (i + run < n && Upper(pattern[i + run]) == letter)
            ++run;
        const bool padded = run > 1;
        switch (letter) {
        case u'Y':
            // For 2024, a run of 1 or 2 gives "24" and a run of 3 or more gives "2024".
            out += run <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
            break;
        case u'M':
            // At 09:05, "HH:MM" gives "09:05" because the H run set lastLetter and ':' did not;
            // "MM/DD" has no H before it and gives the month.
            if (lastLetter == u'H')
                out += Number(time.minute(), padded ? 2 : 1);
            else
                out += Number(date.month(), padded ? 2 : 1);
            break;
        case u'D':
            out += Number(date.day(), padded ? 2 : 1);
            break;
        case u'H':
            out += Number(time.hour(), padded ? 2 : 1);
            break;
        case u'N':
            out += Number(time.minute(), padded ? 2 : 1);
            break;
        case u'S':
            out += Number(time.second(), padded ? 2 : 1);
            break;
        case u'Z':
            // Any run of two or more, including "ZZ", gives three digits.
            out += Number(time.msec(), padded ? 3 : 1);
            break;
        default:
            // Any other letter run is copied with its case, and it still becomes lastLetter, so in
            // "HtM" the M means the month.
            out += pattern.mid(i, run);
            break;
        }
        lastLetter = letter;
        i += run;
    }
    return out;
}

QStringList DateTimeFormatter::WeekNames(int weekFormat)
{
    switch (weekFormat) {
    case 1:
        return {QStringLiteral("Sun"),   QStringLiteral("Mon"),  QStringLiteral("Tues."),
                QStringLiteral("Wed."),  QStringLiteral("Thur."), QStringLiteral("Fri."),
                QStringLiteral("Sat.")};
    case 2:
        return {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                QStringLiteral("Friday"),   QStringLiteral("Saturday")};
    default:
        return {QStringLiteral(u"星期天"), QStringLiteral(u"星期一"), QStringLiteral(u"星期二"),
                QStringLiteral(u"星期三"), QStringLiteral(u"星期四"), QStringLiteral(u"星期五"),
                QStringLiteral(u"星期六")};
    }
}

QString DateTimeFormatter::FormatWeek(int weekFormat, const QDate& date)
{
    // dayOfWeek() is 0 for an invalid date, and 0 % 7 would pick Sunday without this check.
    if (!date.isValid())
        return {};
    // dayOfWeek counts Monday 1 .. Sunday 7; the names start on Sunday.
    return WeekNames(weekFormat).at(date.dayOfWeek() % 7);
}
