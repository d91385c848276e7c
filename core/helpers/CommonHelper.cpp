// Splitting helpers and the timer-mask bit table.
#include "core/helpers/CommonHelper.h"

#include "core/helpers/CommonFunctions.h"

// The shared splitter is called with skipEmpty set, so empty parts are dropped by its rule, not by
// anything here.
QStringList CommonHelper::SplitByComma(const QString& text)
{
    return ::SplitByChars(text, QStringLiteral(","), true);
}

QStringList CommonHelper::SplitByChars(const QString& text, QChar separator)
{
    return ::SplitByChars(text, QString(separator), true);
}

QStringList CommonHelper::SplitByDash(const QString& text)
{
    return ::SplitByChars(text, QStringLiteral("-"), true);
}

QList<quint16> CommonHelper::GetBitTable()
{
    QList<quint16> table;
    table.reserve(13);
    // The loop starts at bit 1, not 0, so 1 is never in the table: 13 entries from 1u << 1 = 2 up
    // to 1u << 13 = 8192.
    for (int bit = 1; bit <= 13; ++bit)
        table.append(quint16(1u << bit));
    return table;
}
