// The transport of the GPRS link: one frame exchange with a screen's modem through the relay
// service, over a relay connection made for the exchange.
#pragma once

#include "comm/transports/ProcessorBase.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QThread;
class TGprsParameterInfo;

class GprsProcessor : public ProcessorBase
{
public:
    static const char* const kClassName;
    // How long one receive waits on the relay connection before it looks at StopRequested.
    static constexpr int kReceiveSliceMs = 50;

    // Connects to the relay (and logs in when the settings ask for it); raises with the
    // language texts of a failed connection or login, or when the device id cannot be used.
    GprsProcessor(ProtocolParameterInfo* parameterInfo, int timeoutMs);
    ~GprsProcessor() override;

    bool Open() override;
    void Close() override;

    int Handle() const { return mHandle; }

protected:
    void Send(const QByteArray& frame) override;

private:
    void ReceiveLoop();
    void StopReceiving();
    // Drops what the relay delivered before the first send (a stale reply for the device is no
    // answer to this frame), then lets the receive thread take messages.
    void Arm();
    bool WaitUntilArmed();

    QString mModemId;
    int mHandle = 0;
    std::unique_ptr<QThread> mReceiveThread;
    std::atomic<bool> mStopRequested{false};
    QMutex mArmLock;
    QWaitCondition mArmChanged;
    bool mArmed = false;
};
