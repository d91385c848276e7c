// Reading the colony server's card list.
#include "comm/colony/ColonyCardList.h"

#include "comm/frames/ProtocolHelper.h"

#include <QSet>

namespace {

bool ReadNumber(const QString& value, int& field)
{
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    if (ok)
        field = number;
    return ok;
}

} // namespace

std::vector<std::unique_ptr<TColonyCardInfo>> ColonyCardList::Parse(const QByteArray& reply,
                                                                    QStringList* problems)
{
    return Parse(ProtocolHelper::BytesToString(reply), problems);
}

std::vector<std::unique_ptr<TColonyCardInfo>> ColonyCardList::Parse(const QString& text,
                                                                    QStringList* problems)
{
    std::vector<std::unique_ptr<TColonyCardInfo>> cards;
    QSet<QString> ids;
    const auto problem = [&](const QString& what) {
        if (problems)
            problems->append(what);
    };
    const QStringList records = text.split(u';', Qt::SkipEmptyParts);
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QStringList items = records[r].split(u',', Qt::SkipEmptyParts);
        // A record of separators only is as empty as an empty one.
        if (items.isEmpty())
            continue;
        auto card = std::make_unique<TColonyCardInfo>();
        for (const QString& item : items) {
            const QString value = item.mid(1);
            bool ok = true;
            switch (item.at(0).unicode()) {
            case 'S':
                card->Id = value.left(kIdLength);
                break;
            case 'M':
                card->Model = value;
                break;
            case 'W':
                ok = ReadNumber(value, card->Width);
                break;
            case 'H':
                ok = ReadNumber(value, card->Height);
                break;
            case 'T':
                ok = ReadNumber(value, card->ScanSetIndex);
                break;
            case 'C':
                ok = ReadNumber(value, card->CommunicationType);
                break;
            case 'B':
                ok = ReadNumber(value, card->BrightValue);
                break;
            case 'A':
                ok = ReadNumber(value, card->IsTimingSwitchScreen);
                break;
            case 'U':
                ok = ReadNumber(value, card->Capcity);
                break;
            default:
                break;
            }
            if (!ok)
                problem(QStringLiteral("record %1: '%2' is not a number").arg(r + 1).arg(item));
        }
        if (ids.contains(card->Id)) {
            problem(QStringLiteral("record %1: card %2 listed again, dropped")
                        .arg(r + 1)
                        .arg(card->Id));
            continue;
        }
        ids.insert(card->Id);
        cards.push_back(std::move(card));
    }
    return cards;
}
