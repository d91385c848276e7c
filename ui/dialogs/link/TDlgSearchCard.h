// The card search dialog ("查屏"): looks for the card on every serial port at once and shows
// where it answered.
//
// Made with the screen (not owned, may be null: the found card is then only shown) and shown
// modally; the search starts once the dialog is up. Its result: Accepted after "设置屏体参数"
// (the caller opens the screen parameters), kResultRetry after "自定义" (the caller opens the
// link settings), Rejected otherwise. The screen's serial link is already set when a card
// answered. Closing is refused while search threads run.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/link/TDlgSearchCardLogic.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

class TDlgSearchCard : public TCardDialogBase
{
    Q_OBJECT

public:
    static constexpr int kResultRetry = 2;

    explicit TDlgSearchCard(TMonitorInfo* monitor, QWidget* parent = nullptr);
    ~TDlgSearchCard() override;

    TDlgSearchCardLogic& Logic() { return mLogic; }
    int CurrentPage() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool MayClose(int result) const override;
    void Retranslate() override;

private:
    void OnPageChanged(int page);

    TDlgSearchCardLogic mLogic;
    QTimer* mStartTimer;
    QStackedWidget* mPages;
    QLabel* mFinding;
    QLabel* mPrompt;
    QPushButton* mCancel;
    QLabel* mSuccess;
    QLabel* mLabelType;
    QLabel* mLabelPort;
    QLabel* mLabelCardType;
    QLabel* mType;
    QLabel* mPort;
    QLabel* mCardType;
    QPushButton* mSave;
    QPushButton* mSetMonitor;
    QLabel* mFail;
    QPushButton* mSearchAgain;
    QPushButton* mManual;
    QLabel* mIncDelay;
    QLabel* mManualInfo;
};
