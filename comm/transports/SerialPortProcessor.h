// The transport of the serial-port link: one frame exchange over the screen's serial device.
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
    bool LinkServedEarlierFrames() const override { return mTakenOver; }
    // Sleeps on the device itself, so received bytes are parsed the moment they arrive; the
    // thread's other events are delivered between slices.
    bool WaitForReply(int timeoutMs) override;

private:
    void HangUp(const QString& reason);

    std::unique_ptr<TComm> mComm;
    QString mRefusal;        // why the named port is never opened; empty when it may be
    bool mTakenOver = false; // the line was kept open by an earlier frame of the run
};
