// The colony server's card list ("集群发送管理"): asks the server for its cards when shown and
// lists them with check boxes. The send choices and the command button below the list are
// shown but do nothing: the colony server takes no commands from this dialog.
#pragma once

#include "ui/dialogs/colony/ColonyServerRules.h"

#include <QDialog>

class ColonyClientInfo;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTreeView;
class TProtocolResult;

class TDlgColonySend : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgColonySend(ColonyClientInfo& client, QWidget* parent = nullptr);
    ~TDlgColonySend() override;

    bool IsBusy() const { return mBusy; }
    const ColonyCardListModel& Cards() const { return *mCards; }
    QStandardItemModel* Rows() const { return mRows; }
    QComboBox* CloneScreens() const { return cmbCloneScreens; }
    QCheckBox* SelectAll() const { return chkSelectAll; }

    // Asks the server for its card list (the dialog does so when it is first shown, unless
    // told not to).
    void RequestCards();
    void SetRequestOnShow(bool request) { mRequested = !request; }
    // Shows the cards of the server's reply text; false (nothing changed) for an empty list.
    bool ShowCards(const QString& replyText);
    void Translate();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetControlsEnabled(bool enabled);
    void HandleResult(const TProtocolResult& result);
    void SetHeaders();

    ColonyClientInfo& mClient;
    QStandardItemModel* mRows;
    std::unique_ptr<ColonyCardListModel> mCards;
    bool mBusy = false;
    bool mRequested = false;

    QCheckBox* chkSelectAll;
    QTreeView* ListViewCards;
    QPlainTextEdit* MemoNote;
    QComboBox* cmbCloneScreens;
    QLabel* LabelCloneScreens;
    QRadioButton* optRegularSend;
    QRadioButton* optCloneSend;
    QRadioButton* optOpenScreen;
    QRadioButton* optCloseScreen;
    QRadioButton* optTiming;
    QPushButton* btnSendProtocol;
};
