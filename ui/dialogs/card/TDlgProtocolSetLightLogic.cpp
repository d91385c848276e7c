// The rules of the brightness dialog.
#include "ui/dialogs/card/TDlgProtocolSetLightLogic.h"

#include "core/settings/SettingStatus.h"
#include "core/settings/TMonitorInfo.h"
#include "ui/dialogs/card/ScreenWorkingCopy.h"

#include <QDialog>

// The working copy is taken from the screen when the logic is made; later edits change only the
// copy until CopyToScreen is called.
TDlgProtocolSetLightLogic::TDlgProtocolSetLightLogic(TMonitorInfo* monitor, QObject* parent)
    : TCardCommandLogic(parent), mMonitor(monitor), mWorking(MakeWorkingCopy(monitor))
{
}

TDlgProtocolSetLightLogic::~TDlgProtocolSetLightLogic() = default;

bool TDlgProtocolSetLightLogic::AutoBright() const
{
    return mWorking->DisplayInfo().AutoBright();
}

void TDlgProtocolSetLightLogic::SetAutoBright(bool value)
{
    mWorking->DisplayInfo().SetAutoBright(value);
}

int TDlgProtocolSetLightLogic::BrightValue() const
{
    return mWorking->DisplayInfo().BrightValue();
}

void TDlgProtocolSetLightLogic::SetBrightValue(int value)
{
    // Out-of-range values are clamped: for example, 20 becomes 15 and -3 becomes 0.
    mWorking->DisplayInfo().SetBrightValue(qBound(0, value, kMaxBrightness));
}

void TDlgProtocolSetLightLogic::CopyToScreen()
{
    mMonitor->DisplayInfo().SetAutoBright(AutoBright());
    mMonitor->DisplayInfo().SetBrightValue(BrightValue());
}

void TDlgProtocolSetLightLogic::SendBrightness()
{
    if (IsBusy())
        return;
    // The screen takes the values before the command is sent, and it keeps them even if the send
    // later fails.
    CopyToScreen();
    // The thread takes its own copy of the dialog's copy when it is made.
    Send(8, mWorking.get());
}

void TDlgProtocolSetLightLogic::HandleResult(quint8, const TProtocolResult& result)
{
    // The copy and the screen get the same status byte, so both read alike whatever the outcome.
    const quint8 status = result.IsSuccess() ? SettingStatus::kApplied : SettingStatus::kFailed;
    mWorking->SetBrightnessStatus(status);
    mMonitor->SetBrightnessStatus(status);
    if (!result.IsSuccess())
        return;
    // After success the two values are copied into the screen again, then the dialog is asked to
    // close as Accepted.
    CopyToScreen();
    emit CloseRequested(QDialog::Accepted);
}
