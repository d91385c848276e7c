// The serial-port component of the serial transport: one named device, opened exclusively at
// 8 data bits, no parity, one stop bit and no flow control, with DTR and RTS off.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSerialPort;

// Lives on the thread that runs the exchange: received blocks, hang-ups and device errors are
// delivered on that thread while it processes its events (the transport's reply wait does).
// Not thread-safe; create, use and destroy it on one thread.
class TComm : public QObject
{
    Q_OBJECT

public:
    // Open failures, as `PortOpenError` holds them.
    static const QString kAlreadyOpened;
    static const QString kOpenFailed;

    using ReceiveHandler = std::function<void(const QByteArray& block)>;
    using HangupHandler = std::function<void(const QString& reason)>;

    explicit TComm(QObject* parent = nullptr);
    ~TComm() override;

    TComm(const TComm&) = delete;
    TComm& operator=(const TComm&) = delete;

    // The device: an absolute path, or a name under /dev/ ("ttyUSB0").
    const QString& CommName() const { return mCommName; }
    void SetCommName(const QString& name) { mCommName = name; }

    quint32 BaudRate() const { return mBaudRate; }
    // Applied at the next open, or at once to an open port (false when the device refuses it).
    bool SetBaudRate(quint32 baudRate);

    // The largest block handed to `OnReceiveData`; 0 is stored as 1.
    int InBufferSize() const { return mInBufferSize; }
    void SetInBufferSize(int size) { mInBufferSize = size > 0 ? size : 1; }

    bool PortOpen() const;
    // Opens (true) or closes (false) the port; false when the open failed.
    bool SetPortOpen(bool open);
    // The text of the last failed open; cleared at every open and close.
    const QString& PortOpenError() const { return mPortOpenError; }
    // The device's own account of the last failure (for the log).
    const QString& ErrorDetail() const { return mErrorDetail; }

    // Queues the bytes for the device and starts writing them; false when the port is not
    // open, there is nothing to write or the device refused the bytes.
    bool QueueOutput(const QByteArray& bytes);
    bool QueueOutput(const char* bytes, int count);

    // Received bytes, in blocks of at most `InBufferSize`.
    ReceiveHandler OnReceiveData;
    // The device went away (adapter unplugged, the other end hung up) or failed; the port is
    // closed before the handler runs.
    HangupHandler OnRequestHangup;

private:
    void DeliverReceived();
    void HandleError(int error);
    void CloseNow();

    QString mCommName;
    quint32 mBaudRate = 9600;
    int mInBufferSize = 2048;
    QString mPortOpenError;
    QString mErrorDetail;
    std::unique_ptr<QSerialPort> mPort;
};
