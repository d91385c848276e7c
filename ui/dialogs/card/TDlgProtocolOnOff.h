// The screen on/off dialog ("软件开关屏"): switches the screen on or off at once, or sets its
// daily on/off timer.
//
// Made with the screen (not owned; it must outlive the dialog) and shown modally; the dialog
// edits a copy and writes the screen's timer only when it sends or saves it. Its result:
// Accepted after the card took the timer or the timer was stored for USB, Rejected otherwise.
// Closing is refused while a command runs and posts status 0.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/card/TDlgProtocolOnOffLogic.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;
class QWidget;

class TDlgProtocolOnOff : public TCardDialogBase
{
    Q_OBJECT

public:
    explicit TDlgProtocolOnOff(TMonitorInfo* monitor, QWidget* parent = nullptr);
    ~TDlgProtocolOnOff() override;

    TDlgProtocolOnOffLogic& Logic() { return mLogic; }

protected:
    void showEvent(QShowEvent* event) override;
    bool MayClose(int result) const override;
    void Closing(int result) override;
    void Retranslate() override;

private:
    void SetBusy(bool busy);
    // The check box's rule for the timer panel.
    void ApplyAutoRule();

    TDlgProtocolOnOffLogic mLogic;
    QWidget* mPanelManual;
    QPushButton* mOn;
    QPushButton* mOffButton;
    QCheckBox* mAutoOnOff;
    QWidget* mPanelAuto;
    QLabel* mLabelOn;
    QLabel* mLabelOff;
    QTimeEdit* mOnTime;
    QTimeEdit* mOffTime;
    QPushButton* mOk;
    QPushButton* mCancel;
    QPushButton* mSave;
    QLabel* mHelp;
};
