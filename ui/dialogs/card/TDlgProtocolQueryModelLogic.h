// The rules of the card query dialog: command 6 reads the card's model, version and serial
// number into the screen's card settings; a screen not linked through GPRS takes the serial
// number as its card id (a GPRS screen keeps its device id).
#pragma once

#include "ui/dialogs/card/TCardCommandLogic.h"

#include <QString>

class TDlgProtocolQueryModelLogic : public TCardCommandLogic
{
    Q_OBJECT

public:
    explicit TDlgProtocolQueryModelLogic(TMonitorInfo* monitor, QObject* parent = nullptr);

    TMonitorInfo* Monitor() const { return mMonitor; }
    void Query();
    // The values shown after a successful query; empty before.
    const QString& Model() const { return mModel; }
    const QString& Version() const { return mVersion; }
    const QString& SerialNumber() const { return mSerialNumber; }

signals:
    void ValuesChanged();

protected:
    void HandleResult(quint8 command, const TProtocolResult& result) override;

private:
    TMonitorInfo* mMonitor;
    QString mModel;
    QString mVersion;
    QString mSerialNumber;
};
