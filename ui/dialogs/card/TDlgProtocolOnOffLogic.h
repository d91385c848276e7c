// The rules of the screen on/off dialog: switching the screen on (command 0) or off (command 1)
// and setting its on/off timer (command 4, the timer text then "SAVE_DISPLAY_PARA"), all sent
// from a copy of the screen; the timer reaches the screen itself only by the copy steps here.
#pragma once

#include "ui/dialogs/card/TCardCommandLogic.h"

#include <QDateTime>

#include <memory>

class TDlgProtocolOnOffLogic : public TCardCommandLogic
{
    Q_OBJECT

public:
    // The days mask both timers get when the timer is switched on.
    static constexpr quint16 kTimerMask = 0x3FF0;

    explicit TDlgProtocolOnOffLogic(TMonitorInfo* monitor, QObject* parent = nullptr);
    ~TDlgProtocolOnOffLogic() override;

    TMonitorInfo* Monitor() const { return mMonitor; }
    TMonitorInfo& Working() { return *mWorking; }

    bool AutoOnOff() const { return mAutoOnOff; }
    // The check box's rule: checked switches both timers on with the full mask, unchecked
    // switches both off and keeps the masks.
    void SetAutoOnOff(bool checked);
    QDateTime OnTime() const;
    QDateTime OffTime() const;
    // Refused (the copy keeps its time) when the card could not read the time.
    void SetOnTime(const QDateTime& value);
    void SetOffTime(const QDateTime& value);

    // The copy's enables from the check box, then the screen's enables, masks and times
    // from the copy (the "save for USB" button).
    void CopyTimerToScreen();
    void SwitchOn();
    void SwitchOff();
    void SendTimer();

protected:
    void HandleResult(quint8 command, const TProtocolResult& result) override;

private:
    TMonitorInfo* mMonitor;
    std::unique_ptr<TMonitorInfo> mWorking;
    bool mAutoOnOff = false;
};
