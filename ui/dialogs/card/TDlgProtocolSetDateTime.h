// The card clock dialog ("校时..."): picks a date and a time, sends them to the card of the
// screen (command 5) or stores them for a USB export.
//
// Made with the screen (not owned; it must outlive the dialog) and shown modally. Its result:
// Accepted when the clock reached the card or was stored for USB, Rejected otherwise. Closing
// is refused while the command runs.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/card/TDlgProtocolSetDateTimeLogic.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class TMonitorInfo;

class TDlgProtocolSetDateTime : public TCardDialogBase
{
    Q_OBJECT

public:
    explicit TDlgProtocolSetDateTime(TMonitorInfo* monitor, QWidget* parent = nullptr);
    ~TDlgProtocolSetDateTime() override;

    TDlgProtocolSetDateTimeLogic& Logic() { return mLogic; }
    // Both pickers show the moment.
    void ShowMoment(const QDateTime& moment);

protected:
    bool MayClose(int result) const override;
    void Retranslate() override;

private:
    void SetBusy(bool busy);

    TDlgProtocolSetDateTimeLogic mLogic;
    QLabel* mLabelDate;
    QLabel* mLabelTime;
    QDateEdit* mDate;
    QTimeEdit* mTime;
    QPushButton* mOk;
    QPushButton* mCancel;
    QPushButton* mSave;
    QPushButton* mSystemTime;
    QLabel* mHelp;
};
