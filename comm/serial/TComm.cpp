// The serial-port component over QSerialPort.
#include "comm/serial/TComm.h"

#include <QSerialPort>

const QString TComm::kAlreadyOpened = QStringLiteral("This serial port already opened");
const QString TComm::kOpenFailed = QStringLiteral("Error opening serial port");

TComm::TComm(QObject* parent) : QObject(parent), mCommName(QStringLiteral("COM1")) {}

TComm::~TComm()
{
    CloseNow();
}

bool TComm::SetBaudRate(quint32 baudRate)
{
    mBaudRate = baudRate;
    if (!PortOpen())
        return true;
    return mPort->setBaudRate(static_cast<qint32>(baudRate));
}

bool TComm::PortOpen() const
{
    return mPort && mPort->isOpen();
}

bool TComm::SetPortOpen(bool open)
{
    mPortOpenError.clear();
    if (!open) {
        CloseNow();
        return true;
    }
    if (PortOpen()) {
        mPortOpenError = kAlreadyOpened;
        return true;
    }
    mErrorDetail.clear();

    auto port = std::make_unique<QSerialPort>();
    port->setPortName(mCommName);
    port->setBaudRate(static_cast<qint32>(mBaudRate));
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    // QSerialPort opens the device exclusively: a lock file named after the device, and
    // TIOCEXCL on the descriptor.
    if (!port->open(QIODevice::ReadWrite)) {
        mPortOpenError = kOpenFailed;
        mErrorDetail = port->errorString();
        return false;
    }
    // A pseudo-terminal or an adapter without modem lines refuses these; that is no fault of
    // the link, the card listens on RX and TX only.
    if (!port->setDataTerminalReady(false))
        port->clearError();
    if (!port->setRequestToSend(false))
        port->clearError();
    // Bytes left in the device from an earlier exchange would be taken for this one's reply.
    port->clear(QSerialPort::AllDirections);
    port->clearError();

    connect(port.get(), &QSerialPort::readyRead, this, &TComm::DeliverReceived);
    connect(port.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { HandleError(error); });
    mPort = std::move(port);
    return true;
}

bool TComm::QueueOutput(const QByteArray& bytes)
{
    return QueueOutput(bytes.constData(), static_cast<int>(bytes.size()));
}

bool TComm::QueueOutput(const char* bytes, int count)
{
    if (!PortOpen() || count <= 0)
        return false;
    if (mPort->write(bytes, count) != count)
        return false;
    // Hand the bytes to the device now; what it cannot take at once goes out as the
    // thread processes its events.
    mPort->flush();
    return true;
}

void TComm::DeliverReceived()
{
    if (!mPort)
        return;
    while (mPort && mPort->bytesAvailable() > 0) {
        const QByteArray block = mPort->read(mInBufferSize);
        if (block.isEmpty())
            break;
        if (OnReceiveData)
            OnReceiveData(block);
    }
}

void TComm::HandleError(int error)
{
    switch (error) {
    case QSerialPort::ResourceError: // the device went away: unplugged, or the peer hung up
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::UnknownError:
        break;
    default:
        return;
    }
    if (!mPort)
        return;
    mErrorDetail = mPort->errorString();
    // The error arrives from inside the port's own notifier; the port is closed once that
    // has returned, which is the next pass of this thread's events.
    disconnect(mPort.get(), nullptr, this, nullptr);
    const QString reason = mErrorDetail;
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            CloseNow();
            if (OnRequestHangup)
                OnRequestHangup(reason);
        },
        Qt::QueuedConnection);
}

void TComm::CloseNow()
{
    if (!mPort)
        return;
    disconnect(mPort.get(), nullptr, this, nullptr);
    if (mPort->isOpen()) {
        // Discard what the device still holds: closing a port with output pending waits for
        // it to drain, which on a stalled line takes the driver's full closing wait.
        mPort->clear(QSerialPort::AllDirections);
        mPort->close();
    }
    mPort.reset();
}
