// The colony server's list of cards (the reply to the card-list request): records separated by
// ";", items by ",", each item a one-letter tag followed by its value.
//
//   S  Id (its first 14 characters)   M  Model   W  Width   H  Height   T  ScanSetIndex
//   C  CommunicationType   B  BrightValue   A  IsTimingSwitchScreen   U  Capcity
//
// Other tags are ignored and tags are case-sensitive. Of records with the same Id the first
// counts. Pure: text in, cards out.
#pragma once

#include "core/colony/TColonyCardInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ColonyCardList
{
public:
    ColonyCardList() = delete;

    static constexpr int kIdLength = 14;

    // The cards of the list, in record order; they carry no Name. A number that cannot be read
    // leaves its field at the card's default and is described in `problems` (when given), so
    // one bad field never costs the other cards.
    static std::vector<std::unique_ptr<TColonyCardInfo>> Parse(const QString& text,
                                                               QStringList* problems = nullptr);
    static std::vector<std::unique_ptr<TColonyCardInfo>> Parse(const QByteArray& reply,
                                                               QStringList* problems = nullptr);
};
