// What the GPRS transport does with each relay message it receives while it waits for a reply:
// hand a data message for its own device to the frame parser, end the exchange on a device
// state, ignore the rest. Pure, so the table can be checked message by message.
#pragma once

#include <QByteArray>
#include <QString>

struct GprsReceiveStep
{
    enum class Action {
        Ignore,     // keep waiting
        Deliver,    // `payload` goes to the frame parser
        NotExists,  // the relay does not know the device: end the exchange
        Offline,    // the device is not online: end the exchange
        Busy,       // the device's link is congested: end the exchange
    };
    Action action = Action::Ignore;
    QByteArray payload;
    // A line for the log, or empty.
    QString logText;
};

GprsReceiveStep ClassifyRelayMessage(const QByteArray& message, const QString& modemId);
