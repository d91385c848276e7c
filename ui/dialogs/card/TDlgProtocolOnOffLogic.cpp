// The rules of the screen on/off dialog.
#include "ui/dialogs/card/TDlgProtocolOnOffLogic.h"

#include "core/Exception.h"
#include "core/helpers/StatusPoster.h"
#include "core/log/TLogHandler.h"
#include "core/settings/SettingStatus.h"
#include "core/settings/TMonitorInfo.h"
#include "ui/dialogs/card/CardStatusCodes.h"
#include "ui/dialogs/card/ScreenWorkingCopy.h"

#include <QDialog>

// The check box starts from the copy's auto-open enable alone.
TDlgProtocolOnOffLogic::TDlgProtocolOnOffLogic(TMonitorInfo* monitor, QObject* parent)
    : TCardCommandLogic(parent), mMonitor(monitor), mWorking(MakeWorkingCopy(monitor))
{
    mAutoOnOff = mWorking->DisplayInfo().EnableAutoOpenScreen();
}

TDlgProtocolOnOffLogic::~TDlgProtocolOnOffLogic() = default;

void TDlgProtocolOnOffLogic::SetAutoOnOff(bool checked)
{
    // Kept apart from the copy so CopyTimerToScreen can apply it again.
    mAutoOnOff = checked;
    TDisplayInfo& display = mWorking->DisplayInfo();
    display.SetEnableAutoOpenScreen(checked);
    display.SetEnableAutoCloseScreen(checked);
    // Unchecking only clears both enables; the masks stay as they were.
    if (checked) {
        display.SetAutoOpenScreenBitControl(kTimerMask);
        display.SetAutoCloseScreenBitControl(kTimerMask);
    }
}

QDateTime TDlgProtocolOnOffLogic::OnTime() const
{
    return mWorking->DisplayInfo().AutoOpenScreenTime();
}

QDateTime TDlgProtocolOnOffLogic::OffTime() const
{
    return mWorking->DisplayInfo().AutoCloseScreenTime();
}

void TDlgProtocolOnOffLogic::SetOnTime(const QDateTime& value)
{
    // A refused time is logged and the copy keeps its previous time.
    try {
        mWorking->DisplayInfo().SetAutoOpenScreenTime(value);
    } catch (const Exception& e) {
        TLogHandler::Log(e.Message());
    }
}

void TDlgProtocolOnOffLogic::SetOffTime(const QDateTime& value)
{
    try {
        mWorking->DisplayInfo().SetAutoCloseScreenTime(value);
    } catch (const Exception& e) {
        TLogHandler::Log(e.Message());
    }
}

void TDlgProtocolOnOffLogic::CopyTimerToScreen()
{
    TDisplayInfo& working = mWorking->DisplayInfo();
    // The copy's enables are taken from the check box first, so the screen gets the check box's
    // state.
    working.SetEnableAutoOpenScreen(mAutoOnOff);
    working.SetEnableAutoCloseScreen(mAutoOnOff);
    // mMonitor is dereferenced here without a check.
    TDisplayInfo& screen = mMonitor->DisplayInfo();
    screen.SetEnableAutoOpenScreen(working.EnableAutoOpenScreen());
    screen.SetEnableAutoCloseScreen(working.EnableAutoCloseScreen());
    screen.SetAutoOpenScreenBitControl(working.AutoOpenScreenBitControl());
    screen.SetAutoCloseScreenBitControl(working.AutoCloseScreenBitControl());
    // The copy's times passed the same check when they were set.
    try {
        // If the open time throws, the close time is not written.
        screen.SetAutoOpenScreenTime(working.AutoOpenScreenTime());
        screen.SetAutoCloseScreenTime(working.AutoCloseScreenTime());
    } catch (const Exception& e) {
        TLogHandler::Log(e.Message());
    }
}

void TDlgProtocolOnOffLogic::SwitchOn()
{
    if (IsBusy())
        return;
    // The runner copies the screen when the command starts, so later edits do not reach this
    // command.
    mWorking->DisplayInfo().SetOpenScreen(true);
    Send(0, mWorking.get());
}

void TDlgProtocolOnOffLogic::SwitchOff()
{
    if (IsBusy())
        return;
    mWorking->DisplayInfo().SetOpenScreen(false);
    Send(1, mWorking.get());
}

void TDlgProtocolOnOffLogic::SendTimer()
{
    if (IsBusy())
        return;
    // The screen's timer is written before the card answers, so it holds the new timer even when
    // sending fails.
    CopyTimerToScreen();
    Send(4, mWorking.get());
}

void TDlgProtocolOnOffLogic::HandleResult(quint8 command, const TProtocolResult& result)
{
    if (!result.IsSuccess()) {
        // After any failed command the statuses turn to failed only if the copy's auto-open timer
        // is on; example: switching on with the timer unchecked fails and both statuses stay as
        // they were.
        if (mWorking->DisplayInfo().EnableAutoOpenScreen()) {
            mWorking->SetOcStatus(SettingStatus::kFailed);
            mMonitor->SetOcStatus(SettingStatus::kFailed);
        }
        return;
    }
    switch (command) {
    case 0:
        StatusPoster::Post(CardStatus::kScreenOn);
        // A successful switch also copies the timer to the screen, but the dialog stays open.
        CopyTimerToScreen();
        break;
    case 1:
        StatusPoster::Post(CardStatus::kScreenOff);
        CopyTimerToScreen();
        break;
    case 4:
        StatusPoster::Post(CardStatus::kTimerSet);
        mWorking->SetOcStatus(SettingStatus::kApplied);
        mMonitor->SetOcStatus(SettingStatus::kApplied);
        CopyTimerToScreen();
        // Only a set timer closes the dialog, with Accepted.
        emit CloseRequested(QDialog::Accepted);
        break;
    default:
        // Other commands are never sent from here and do nothing.
        break;
    }
}
