// The rules of the card clock dialog: which moment the pickers open at, storing the picked
// moment in the screen's clock, and command 5 with its status byte.
#pragma once

#include "ui/dialogs/card/TCardCommandLogic.h"

#include <QDateTime>

class TDlgProtocolSetDateTimeLogic : public TCardCommandLogic
{
    Q_OBJECT

public:
    // The screen is not owned and must outlive the dialog.
    explicit TDlgProtocolSetDateTimeLogic(TMonitorInfo* monitor, QObject* parent = nullptr);

    TMonitorInfo* Monitor() const { return mMonitor; }
    // The screen's clock when it was ever set, else "now".
    QDateTime InitialMoment() const;
    // The picked date and time (to the second) into the screen's clock.
    void StoreTime(const QDate& date, const QTime& time);
    // Stores the moment and sends command 5 for the screen.
    void SendTime(const QDate& date, const QTime& time);

protected:
    // Success: TimingStatus 1 and the dialog closes; failure: TimingStatus 2.
    void HandleResult(quint8 command, const TProtocolResult& result) override;

private:
    TMonitorInfo* mMonitor;
};
