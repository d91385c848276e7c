// Readers of the values in card replies.
#include "core/settings/CardReplyText.h"

#include "core/settings/ECardReplyError.h"

namespace CardReplyText {

namespace {

bool ReadInt(const QString& text, int& result)
{
    bool ok = false;
    result = text.toInt(&ok, 10);
    return ok;
}

} // namespace

QStringList Items(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

int Number(const QString& value, QChar key)
{
    int result = 0;
    if (!ReadInt(value, result))
        throw ECardReplyError(QStringLiteral("item %1: \"%2\" is not a number").arg(key, value));
    return result;
}

QDate Date(const QString& value)
{
    const QString datePart = value.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    int year = 0, month = 0, day = 0;
    bool read = false;
    if (datePart.contains(QLatin1Char('-'))) {
        const QStringList parts = datePart.split(QLatin1Char('-'));
        read = parts.size() == 3 && ReadInt(parts[0], year) && ReadInt(parts[1], month) &&
               ReadInt(parts[2], day);
    } else if (datePart.contains(QLatin1Char('/'))) {
        const QStringList parts = datePart.split(QLatin1Char('/'));
        read = parts.size() == 3 && ReadInt(parts[0], month) && ReadInt(parts[1], day) &&
               ReadInt(parts[2], year);
        if (read && parts[2].size() <= 2)
            year += 2000;
    }
    const QDate date(year, month, day);
    if (!read || !date.isValid())
        throw ECardReplyError(QStringLiteral("\"%1\" is not a date").arg(value));
    return date;
}

QTime Time(const QString& value)
{
    const QStringList parts = value.trimmed().split(QLatin1Char(':'));
    int hour = 0, minute = 0, second = 0;
    bool read = (parts.size() == 2 || parts.size() == 3) && ReadInt(parts[0], hour) &&
                ReadInt(parts[1], minute) && (parts.size() == 2 || ReadInt(parts[2], second));
    const QTime time(hour, minute, second);
    if (!read || !time.isValid())
        throw ECardReplyError(QStringLiteral("\"%1\" is not a time").arg(value));
    return time;
}

} // namespace CardReplyText
