// Reading the items of a card's reply texts: "," separated items whose first character is the
// key; numbers in decimal, dates year-month-day or month/day/year, times hours:minutes:seconds.
// Every reader raises ECardReplyError for a value it cannot read.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace CardReplyText {

// The items of a reply; empty items carry nothing and are left out.
QStringList Items(const QString& text);
int Number(const QString& value, QChar key);
// The date part of a date text, a time after it ignored.
QDate Date(const QString& value);
QTime Time(const QString& value);

} // namespace CardReplyText
