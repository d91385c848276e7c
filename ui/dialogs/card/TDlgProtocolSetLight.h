// The brightness dialog ("亮度调节"): automatic (the card's light sensor) or a manual value
// 0 .. 15, sent to the card (command 8) and saved there.
//
// Made with the screen (not owned; it must outlive the dialog) and shown modally; the dialog
// edits a copy and writes the screen's brightness when it sends. Its result: Accepted after the
// card took the brightness, Rejected otherwise. Closing is refused while the command runs and
// posts status 0.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/card/TDlgProtocolSetLightLogic.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

class TDlgProtocolSetLight : public TCardDialogBase
{
    Q_OBJECT

public:
    explicit TDlgProtocolSetLight(TMonitorInfo* monitor, QWidget* parent = nullptr);
    ~TDlgProtocolSetLight() override;

    TDlgProtocolSetLightLogic& Logic() { return mLogic; }

protected:
    bool MayClose(int result) const override;
    void Closing(int result) override;
    void Retranslate() override;

private:
    void SetBusy(bool busy);

    TDlgProtocolSetLightLogic mLogic;
    QRadioButton* mAuto;
    QRadioButton* mManual;
    QSlider* mValue;
    QLabel* mValueText;
    QPushButton* mOk;
    QPushButton* mCancel;
    QPushButton* mSave;
    QLabel* mHelp;
};
