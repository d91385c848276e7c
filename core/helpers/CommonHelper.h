// Splitting helpers with empty parts skipped, and the bit table of the on/off timer masks. The
// display settings and the card's reply texts split with QString::split and test the mask bits
// themselves, so nothing in the program includes this header; only its test does.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CommonHelper
{
public:
    CommonHelper() = delete;

    // All three skip empty parts, except an empty last part, which is kept.
    static QStringList SplitByComma(const QString& text);
    static QStringList SplitByChars(const QString& text, QChar separator);
    static QStringList SplitByDash(const QString& text);

    // 2, 4, 8, ..., 8192: the 13 bits of an on/off timer mask.
    static QList<quint16> GetBitTable();
};
