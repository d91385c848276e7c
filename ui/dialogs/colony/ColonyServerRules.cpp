// The rules of the colony server dialogs.
#include "ui/dialogs/colony/ColonyServerRules.h"

#include "comm/colony/ColonyCardList.h"
#include "comm/frames/ProtocolHelper.h"
#include "comm/frames/TProtocolResult.h"
#include "core/language/TextSection.h"
#include "ui/dialogs/colony/TColonyManager.h"

#include "core/language/TLanguageHandler.h"

#include <QStandardItemModel>

namespace {

// Whether the record of each id names the card's link (an item "C"); the first record of an id
// counts, as for the rows.
QHash<QString, bool> LinkKnown(const QString& text)
{
    QHash<QString, bool> known;
    // Records are split on ';' and items on ','; empty pieces are dropped. For example,
    // "S12,C1;S34" maps 12 to true and 34 to false.
    for (const QString& record : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList items = record.split(u',', Qt::SkipEmptyParts);
        QString id;
        bool hasLink = false;
        for (const QString& item : items) {
            // The id is the text after 'S', cut to kIdLength characters; if a record has a later
            // 'S' item, that item's id replaces the earlier one.
            if (item.startsWith(u'S'))
                id = item.mid(1).left(ColonyCardList::kIdLength);
            // A 'C' item anywhere in the record counts, before or after the 'S' item.
            hasLink = hasLink || item.startsWith(u'C');
        }
        // A record with no 'S' item is filed under an empty id; only the first record seen for
        // each id is kept.
        if (!items.isEmpty() && !known.contains(id))
            known.insert(id, hasLink);
    }
    return known;
}

} // namespace

QString ColonyServerRules::CheckLoginInput(const QString& password, const QString& serverIp)
{
    // The password is checked before the address, and text made only of spaces counts as empty.
    if (password.trimmed().isEmpty())
        return TextSection::Messages().Text(QStringLiteral("Comm.PromptColonyVetifyNullPassword"),
                                            QStringLiteral("服务器密码不能为空！"));
    if (serverIp.trimmed().isEmpty())
        return TextSection::Messages().Text(QStringLiteral("Comm.PromptColonyVetifyNullIp"),
                                            QStringLiteral("服务器地址不能为空！"));
    return QString();
}

ColonyServerRules::LoginOutcome ColonyServerRules::ReadLoginResult(const TProtocolResult& result)
{
    if (!result.IsSuccess())
        return LoginOutcome::ConnectFail;
    // The answer is read from the "R" field of the reply data.
    const QString value =
        ProtocolHelper::GetFieldValue(result.ReplyData(), GetResultFieldTag().at(0));
    // Any value that begins with '0' is accepted, such as "0" or "01". "1" and "2" must match
    // exactly, so "10" reads as NotUnderstood.
    if (value.startsWith(QLatin1Char('0')))
        return LoginOutcome::Accepted;
    if (value == QLatin1String("1"))
        return LoginOutcome::InvalidPassword;
    if (value == QLatin1String("2"))
        return LoginOutcome::ServerError;
    return LoginOutcome::NotUnderstood;
}

QString ColonyServerRules::LoginOutcomeText(LoginOutcome outcome)
{
    switch (outcome) {
    case LoginOutcome::Accepted:
        return QString();
    case LoginOutcome::InvalidPassword:
        return TextSection::Messages().Text(QStringLiteral("Comm.ColonyVetifyInvalidPassword"),
                                            QStringLiteral("密码不正确。"));
    case LoginOutcome::ServerError:
        return TextSection::Messages().Text(QStringLiteral("Comm.ColonyVetiryServerError"),
                                            QStringLiteral("服务器处理失败。"));
    case LoginOutcome::NotUnderstood:
        return TextSection::Messages().Text(QStringLiteral("Comm.ColonyVetifyUnknownReply"),
                                            QStringLiteral("无法识别集群服务器的应答。"));
    case LoginOutcome::ConnectFail:
        return ConnectFailText();
    }
    // This is reached only for a value outside the enum's cases.
    return QString();
}

QString ColonyServerRules::ConnectFailText()
{
    return TextSection::Messages().Text(QStringLiteral("Comm.ConnectColonyServerFail"),
                                        QStringLiteral("连接集群服务器失败。"));
}

QString ColonyServerRules::NoCardsText()
{
    return TextSection::Messages().Text(QStringLiteral("Comm.ColonyServerNoCards"),
                                        QStringLiteral("集群服务器上还没有记录控制卡列表。"));
}

ColonyCardListModel::ColonyCardListModel(QStandardItemModel& rows) : mRows(rows) {}

ColonyCardListModel::~ColonyCardListModel() = default;

bool ColonyCardListModel::Fill(const QString& replyText, bool checked)
{
    const QString text = replyText.trimmed();
    // An empty reply returns before anything is cleared, so the earlier rows and cards stay.
    if (text.isEmpty())
        return false;
    // The lookup hash and the rows are cleared before mCards releases the cards that the hash
    // points into.
    mCardsById.clear();
    mCloneIds.clear();
    mRows.removeRows(0, mRows.rowCount());
    mCards.clear();
    QStringList problems;
    const QHash<QString, bool> linkKnown = LinkKnown(text);
    for (auto& card : ColonyCardList::Parse(text, &problems)) {
        // A repeated id is skipped, so the first record of each id wins, as it does in LinkKnown.
        if (mCardsById.contains(card->Id))
            continue;
        card->Selected = checked;
        // The raw pointer is taken before the move; mCards owns the card, and the hash only points
        // into it.
        TColonyCardInfo* raw = card.get();
        mCards.push_back(std::move(card));
        mCardsById.insert(raw->Id, raw);
        // The colony row is made apart and moved in, its later columns one place on.
        QStandardItemModel made;
        TColonyManager::AddCardRow(made, *raw, checked);
        const int row = mRows.rowCount();
        mRows.insertRow(row);
        // Columns before kLinkColumn keep their index, and each later one moves one place on.
        // takeItem moves ownership out of the temporary model, so that model can be destroyed at
        // the end of the loop step.
        for (int column = 0; column < made.columnCount(); ++column)
            mRows.setItem(row, column < kLinkColumn ? column : column + 1,
                          made.takeItem(0, column));
        // Made alone, the row was numbered as the first; it takes its place in the list.
        mRows.item(row, TColonyManager::kRowNumber)->setText(QString::number(row + 1));
        // A link name is shown only when the id's first record had a 'C' item; an id missing from
        // the hash reads as false.
        auto* link = new QStandardItem(
            linkKnown.value(raw->Id)
                ? TLanguageHandler::Current().GetProtocolTypeName(raw->CommunicationType)
                : QString());
        link->setEditable(false);
        mRows.setItem(row, kLinkColumn, link);
        // The clone ids follow row order.
        mCloneIds.append(raw->Id);
    }
    return true;
}

void ColonyCardListModel::RowCheckChanged(int row)
{
    // The check box lives in the row-number column, and the id lives in the id column.
    const QStandardItem* idItem = mRows.item(row, TColonyManager::kId);
    const QStandardItem* checkItem = mRows.item(row, TColonyManager::kRowNumber);
    // A row outside the model yields null items, so nothing changes.
    if (!idItem || !checkItem)
        return;
    // An id with no card gives a null pointer, so the change is ignored.
    if (TColonyCardInfo* card = mCardsById.value(idItem->text()))
        card->Selected = checkItem->checkState() == Qt::Checked;
}
