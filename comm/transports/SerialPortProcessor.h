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

    bool Open() override;
    void Close() override;

    // The handler of the component's received blocks; runs on the exchange's thread.
    void ReceiveData(const QByteArray& block);

    TComm& Comm() { return *mComm; }

protected:
    void Send(const QByteArray& frame) override;

private:
    void HangUp(const QString& reason);

    std::unique_ptr<TComm> mComm;
};
