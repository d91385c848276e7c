// Readers of the values in card replies.
#include "core/settings/CardReplyText.h"

#include "core/helpers/CommonFunctions.h"
#include "core/settings/ECardReplyError.h"

namespace CardReplyText {

namespace {

// Reads base 10 only, and the return value reports whether the whole text was read.
bool ReadInt(const QString& text, int& result)
{
    bool ok = false;
    result = text.toInt(&ok, 10);
    return ok;
}

} // namespace

// Empty pieces are dropped, so "1,,2," yields the two items "1" and "2".
QStringList Items(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The key only names the item in the error message.
int Number(const QString& value, QChar key)
{
    int result = 0;
    if (!ReadInt(value, result))
        throw ECardReplyError(QStringLiteral("item %1: \"%2\" is not a number").arg(key, value));
    return result;
}

QDate Date(const QString& value)
{
    // Read as every date text of the system is read, two-digit years included.
    const QString datePart = value.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // Only the text before the first blank is parsed, so a trailing time part is ignored.
    const QDate date = StrToDateTimeAuto(datePart).date();
    if (!date.isValid())
        throw ECardReplyError(QStringLiteral("\"%1\" is not a date").arg(value));
    return date;
}

QTime Time(const QString& value)
{
    // Accepts "h:m" or "h:m:s", with seconds defaulting to 0. Example: "8:05" gives 08:05:00.
    // Out-of-range fields such as "25:00" make an invalid QTime and raise.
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
