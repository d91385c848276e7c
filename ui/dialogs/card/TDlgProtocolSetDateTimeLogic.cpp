// The rules of the card clock dialog.
#include "ui/dialogs/card/TDlgProtocolSetDateTimeLogic.h"

#include "core/helpers/CommonFunctions.h"
#include "core/helpers/NowSource.h"
#include "core/settings/SettingStatus.h"
#include "core/settings/TMonitorInfo.h"

#include <QDialog>

TDlgProtocolSetDateTimeLogic::TDlgProtocolSetDateTimeLogic(TMonitorInfo* monitor, QObject* parent)
    : TCardCommandLogic(parent), mMonitor(monitor)
{}

// A timing that is invalid or equal to TDisplayInfo::ZeroDateTime() means the clock was never set,
// so the current moment is used instead.
QDateTime TDlgProtocolSetDateTimeLogic::InitialMoment() const
{
    const QDateTime timing = mMonitor->DisplayInfo().Timing();
    if (timing.isValid() && timing != TDisplayInfo::ZeroDateTime())
        return timing;
    return NowSource::Now();
}

void TDlgProtocolSetDateTimeLogic::StoreTime(const QDate& date, const QTime& time)
{
    // The pickers' texts read back as one moment, so the clock holds whole seconds.
    const QString text = date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                         time.toString(QStringLiteral("hh:mm:ss"));
    // If the text cannot be parsed, the screen's clock is left as it was.
    const QDateTime moment = StrToDateTimeAuto(text);
    if (moment.isValid())
        mMonitor->DisplayInfo().SetTiming(moment);
}

void TDlgProtocolSetDateTimeLogic::SendTime(const QDate& date, const QTime& time)
{
    // A second OK while command 5 is running is ignored.
    if (IsBusy())
        return;
    // Command 5 is sent for the screen object itself, so the picked moment must be in its clock
    // before Send.
    StoreTime(date, time);
    Send(5, mMonitor);
}

void TDlgProtocolSetDateTimeLogic::HandleResult(quint8, const TProtocolResult& result)
{
    // On failure the status is only marked and the dialog stays open, so the user can retry or
    // cancel.
    if (!result.IsSuccess()) {
        mMonitor->SetTimingStatus(SettingStatus::kFailed);
        return;
    }
    mMonitor->SetTimingStatus(SettingStatus::kApplied);
    emit CloseRequested(QDialog::Accepted);
}
