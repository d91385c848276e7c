// The rules of the brightness dialog: the dialog edits a copy of the screen; sending copies
// the automatic flag and the value into the screen and sends command 8 ("l<auto>,L<value>,"
// then "SAVE_DISPLAY_PARA") from the copy; the outcome goes into BrightnessStatus of both.
#pragma once

#include "ui/dialogs/card/TCardCommandLogic.h"

#include <memory>

class TDlgProtocolSetLightLogic : public TCardCommandLogic
{
    Q_OBJECT

public:
    static constexpr int kMaxBrightness = 15;

    explicit TDlgProtocolSetLightLogic(TMonitorInfo* monitor, QObject* parent = nullptr);
    ~TDlgProtocolSetLightLogic() override;

    TMonitorInfo* Monitor() const { return mMonitor; }
    TMonitorInfo& Working() { return *mWorking; }

    bool AutoBright() const;
    void SetAutoBright(bool value);
    int BrightValue() const;
    void SetBrightValue(int value);

    // The two values into the screen (the "save for USB" button), without sending.
    void CopyToScreen();
    // CopyToScreen, then command 8 for the copy.
    void SendBrightness();

protected:
    void HandleResult(quint8 command, const TProtocolResult& result) override;

private:
    TMonitorInfo* mMonitor;
    std::unique_ptr<TMonitorInfo> mWorking;
};
