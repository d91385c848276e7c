// The card query dialog ("请求型号"): when shown it reads the card's model, hardware version
// and serial number (command 6) and shows them.
//
// Made with the screen (not owned; it must outlive the dialog) and shown modally; the query
// fills the screen's card settings (and, off GPRS, its card id). Its result is always Accepted
// (OK) or Rejected (close box); closing is refused while the query runs and posts status 0.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/card/TDlgProtocolQueryModelLogic.h"

class QLabel;
class QPushButton;

class TDlgProtocolQueryModel : public TCardDialogBase
{
    Q_OBJECT

public:
    explicit TDlgProtocolQueryModel(TMonitorInfo* monitor, QWidget* parent = nullptr);
    ~TDlgProtocolQueryModel() override;

    TDlgProtocolQueryModelLogic& Logic() { return mLogic; }

protected:
    void showEvent(QShowEvent* event) override;
    bool MayClose(int result) const override;
    void Closing(int result) override;
    void Retranslate() override;

private:
    void ShowValues();

    TDlgProtocolQueryModelLogic mLogic;
    bool mQueried = false;
    QLabel* mLabelModel;
    QLabel* mLabelVersion;
    QLabel* mLabelGuid;
    QLabel* mModel;
    QLabel* mVersion;
    QLabel* mGuid;
    QPushButton* mOk;
};
