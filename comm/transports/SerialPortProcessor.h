// The transport of the serial-port link: one frame exchange over the screen's serial device.
//
// A serial line carries no ports: whatever the card sends arrives on the one line, and a reply
// names neither its request nor, for the file packets, anything that tells one packet's status
// from the next. So a frame leaves only once the line has been quiet for kSettleMs since the last
// byte it brought, and what arrives before is dropped, on a line kept from the last frame of a
// run as on one opened afresh: a card's repeated or late reply to an earlier frame that comes
// within that time is never taken for this frame's. One that comes later still cannot be told
// from the answer by anything on the line.
#pragma once

#include "comm/transports/ProcessorBase.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TComm;
class TSerialPortParameterInfo;

class SerialPortProcessor : public ProcessorBase
{
public:
    static const char* const kClassName;
    // How long the line must have been quiet before a frame leaves.
    static constexpr int kSettleMs = 50;

    // Takes the device name (`PortName`) and baud rate of the serial settings; raises when
    // the settings are not serial settings or name no device.
    SerialPortProcessor(ProtocolParameterInfo* parameterInfo, int timeoutMs);
    ~SerialPortProcessor() override;

    // A Windows port name (COM1, com3) kept from an older project names no device here: the
    // text that refuses it, naming the port; empty for any other name.
    static QString WindowsPortNameRefusal(const QString& portName);

    // False, with a line in the log, when the port cannot be opened or has a Windows name.
    bool Open() override;
    void Close() override;

    // The handler of the component's received blocks; runs on the exchange's thread.
    void ReceiveData(const QByteArray& block);

    TComm& Comm() { return *mComm; }

protected:
    void Send(const QByteArray& frame) override;
    // Sleeps on the device itself, so received bytes are parsed the moment they arrive; the
    // thread's other events are delivered between slices.
    bool WaitForReply(int timeoutMs) override;

private:
    void HangUp(const QString& reason);
    // Empties the line and waits until it has been quiet for kSettleMs (at most one reply
    // wait), dropping what comes meanwhile.
    void SettleLine();

    std::unique_ptr<TComm> mComm;
    QString mRefusal;        // why the named port is never opened; empty when it may be
    bool mSettled = false;   // the line was settled before this exchange's first send
    bool mSettling = false;  // bytes that arrive now came before the frame: dropped
    qint64 mDroppedWhileSettling = 0;
};
