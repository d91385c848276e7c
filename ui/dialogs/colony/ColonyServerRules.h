// The rules of the colony server dialogs, apart from their widgets: what the login needs before
// a frame is sent, how the server's login answer reads, and the card list the server sends.
#pragma once

#include "core/colony/TColonyCardInfo.h"
#include "ui/dialogs/colony/TColonyManager.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QStandardItemModel;
class TProtocolResult;

class ColonyServerRules
{
public:
    ColonyServerRules() = delete;

    enum class LoginOutcome
    {
        Accepted,        // "R" starts with "0"
        InvalidPassword, // "1"
        ServerError,     // "2"
        NotUnderstood,   // any other answer, an empty one or none included
        ConnectFail,     // the exchange itself failed
    };

    // The tag of the result field of the colony server's replies.
    static QString GetResultFieldTag() { return QStringLiteral("R"); }

    // The warning that refuses the login before anything is sent (the trimmed password, then
    // the trimmed address, must not be empty); empty when the login may start.
    static QString CheckLoginInput(const QString& password, const QString& serverIp);

    static LoginOutcome ReadLoginResult(const TProtocolResult& result);
    // The warning of an outcome; empty for Accepted.
    static QString LoginOutcomeText(LoginOutcome outcome);

    static QString ConnectFailText();
    static QString NoCardsText();
};

// The cards of the colony server's list as the card-list dialog shows them: one row per
// terminal id (the first record of an id counts), each row's check box the card's Selected.
// The rows have the colony rows' columns with the card's link after the board type, empty when
// the server's record does not give it.
class ColonyCardListModel
{
public:
    static constexpr int kLinkColumn = TColonyManager::kBoardType + 1;

    explicit ColonyCardListModel(QStandardItemModel& rows);
    ~ColonyCardListModel();
    ColonyCardListModel(const ColonyCardListModel&) = delete;
    ColonyCardListModel& operator=(const ColonyCardListModel&) = delete;

    // Reads the server's reply text (trimmed); false for an empty list, which changes nothing.
    // Otherwise the cards, the rows and the clone ids are replaced.
    bool Fill(const QString& replyText, bool checked);

    // A row's check box changed: the card of the id in its id column follows.
    void RowCheckChanged(int row);

    const QStringList& CloneIds() const { return mCloneIds; }
    TColonyCardInfo* FindCard(const QString& id) const { return mCardsById.value(id); }
    int CardCount() const { return int(mCards.size()); }

private:
    QStandardItemModel& mRows;
    std::vector<std::unique_ptr<TColonyCardInfo>> mCards;
    QHash<QString, TColonyCardInfo*> mCardsById;
    QStringList mCloneIds;
};
