// The serial-port component over QSerialPort.
#include "comm/serial/TComm.h"

#include "platform/text/TextDecoder.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

const QString TComm::kAlreadyOpened = QStringLiteral("This serial port already opened");
const QString TComm::kOpenFailed = QStringLiteral("Error opening serial port");
const QString TComm::kNotCommHandle = QStringLiteral("File handle is not a comm handle ");

namespace {

QSerialPort::Parity ToQt(TParity parity)
{
    switch (parity) {
    case TParity::Odd:
        return QSerialPort::OddParity;
    case TParity::Even:
        return QSerialPort::EvenParity;
    case TParity::Mark:
        return QSerialPort::MarkParity;
    case TParity::Space:
        return QSerialPort::SpaceParity;
    case TParity::None:
        break;
    }
    return QSerialPort::NoParity;
}

// The device path QSerialPort opens for a name.
QString DevicePath(const QString& name)
{
    return name.startsWith(u'/') ? name : QStringLiteral("/dev/") + name;
}

// True when the path names something that exists and is no character device (a plain file,
// a folder): no serial port can be behind it.
bool IsPlainFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISCHR(info.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

TComm::TComm(QObject* parent) : QObject(parent), mCommName(QStringLiteral("COM1")) {}

TComm::~TComm()
{
    CloseNow();
}

void TComm::SetCommPort(quint8 port)
{
    if (port < 1 || port == mCommPort)
        return;
    mCommPort = port;
    mCommName = QStringLiteral("COM%1").arg(port);
}

void TComm::SetInputLen(int length)
{
    if (length == 0)
        mInputLen = mInBufferSize;
    else if (length > 0 && length <= mInBufferSize)
        mInputLen = length;
}

int TComm::BlockSize() const
{
    return std::max(1, std::min(mInputLen, mInBufferSize));
}

bool TComm::Reapply()
{
    return !PortOpen() || ApplyLineSettings();
}

bool TComm::SetBaudRate(quint32 baudRate)
{
    mBaudRate = baudRate;
    return Reapply();
}

bool TComm::SetByteSize(TByteSize size)
{
    mByteSize = size;
    return Reapply();
}

bool TComm::SetParity(TParity parity)
{
    mParity = parity;
    return Reapply();
}

bool TComm::SetParityCheck(bool check)
{
    mParityCheck = check;
    return Reapply();
}

bool TComm::SetStopBits(TStopBits stopBits)
{
    mStopBits = stopBits;
    return Reapply();
}

bool TComm::SetOutx_CtsFlow(bool on)
{
    mOutxCtsFlow = on;
    return Reapply();
}

bool TComm::SetOutx_XonXoffFlow(bool on)
{
    mOutxXonXoffFlow = on;
    return Reapply();
}

bool TComm::SetInx_XonXoffFlow(bool on)
{
    mInxXonXoffFlow = on;
    return Reapply();
}

bool TComm::SetXonChar(quint8 character)
{
    mXonChar = character;
    return Reapply();
}

bool TComm::SetXoffChar(quint8 character)
{
    mXoffChar = character;
    return Reapply();
}

bool TComm::SetDtrControl(TDtrControl control)
{
    mDtrControl = control;
    return Reapply();
}

bool TComm::SetRtsControl(TRtsControl control)
{
    mRtsControl = control;
    return Reapply();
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

    if (IsPlainFile(DevicePath(mCommName))) {
        mPortOpenError = kNotCommHandle;
        mErrorDetail = DevicePath(mCommName) + QStringLiteral(" is not a character device");
        return false;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(mCommName);
    // QSerialPort opens the device exclusively: a lock file named after the device, and
    // TIOCEXCL on the descriptor.
    if (!port->open(QIODevice::ReadWrite)) {
        mPortOpenError = kOpenFailed;
        mErrorDetail = port->errorString();
        return false;
    }
    mPort = std::move(port);
    Attach(true);
    return true;
}

QString TComm::LineSignature() const
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(mBaudRate)
        .arg(int(mByteSize))
        .arg(int(mParity))
        .arg(int(mParityCheck))
        .arg(int(mStopBits))
        .arg(QStringLiteral("%1%2%3").arg(int(mOutxCtsFlow)).arg(int(mOutxXonXoffFlow)).arg(int(mInxXonXoffFlow)))
        .arg(QStringLiteral("%1,%2").arg(mXonChar).arg(mXoffChar))
        .arg(int(mDtrControl))
        .arg(int(mRtsControl));
}

std::unique_ptr<QSerialPort> TComm::TakePort()
{
    if (!PortOpen())
        return nullptr;
    DetachPort();
    return std::move(mPort);
}

bool TComm::AdoptPort(std::unique_ptr<QSerialPort> port, const QString& appliedSignature,
                      std::optional<bool> modemLines, bool keepInput)
{
    mPortOpenError.clear();
    mErrorDetail.clear();
    if (PortOpen() || !port)
        return false;
    const QSerialPort::SerialPortError error = port->error();
    if (!port->isOpen() || (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)) {
        if (port->isOpen()) {
            port->clear(QSerialPort::AllDirections);
            port->close();
        }
        return false;
    }
    mPort = std::move(port);
    // The device keeps the settings it was given; they are applied again only when they differ.
    Attach(appliedSignature != LineSignature(), modemLines, keepInput);
    return true;
}

void TComm::Attach(bool applySettings, std::optional<bool> modemLines, bool keepInput)
{
    if (applySettings && !ApplyLineSettings())
        mErrorDetail = mPort->errorString();
    // Bytes left in the device from an earlier exchange would be taken for this one's reply,
    // unless the caller counts them.
    mPort->clear(keepInput ? QSerialPort::Output : QSerialPort::AllDirections);
    mPort->clearError();

    connect(mPort.get(), &QSerialPort::readyRead, this, &TComm::ReadArrived);
    connect(mPort.get(), &QSerialPort::bytesWritten, this, &TComm::BytesWritten);
    connect(mPort.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { HandleError(error); });

    // The modem lines are read by polling; a device without them (a pseudo-terminal) says so
    // at the first reading, and is not polled.
    mModemLinesAvailable = false;
    if (modemLines.has_value() && !*modemLines)
        return; // known to have none: not read again
    const QSerialPort::PinoutSignals lines = mPort->pinoutSignals();
    mModemLinesAvailable = mPort->error() == QSerialPort::NoError;
    mPort->clearError();
    if (mModemLinesAvailable) {
        mCarrier = lines.testFlag(QSerialPort::DataCarrierDetectSignal);
        mRing = lines.testFlag(QSerialPort::RingIndicatorSignal);
        mModemTimer = std::make_unique<QTimer>();
        connect(mModemTimer.get(), &QTimer::timeout, this, &TComm::PollModemLines);
        mModemTimer->start(kModemPollMs);
    }
}

bool TComm::ApplyLineSettings()
{
    QSerialPort& port = *mPort;
    bool ok = port.setBaudRate(static_cast<qint32>(mBaudRate));
    ok = port.setDataBits(static_cast<QSerialPort::DataBits>(int(mByteSize))) && ok;
    ok = port.setParity(ToQt(mParity)) && ok;
    ok = port.setStopBits(mStopBits == TStopBits::_2 ? QSerialPort::TwoStop
                                                     : QSerialPort::OneStop) &&
         ok;
    // A terminal's hardware flow control is both ways: output waits for CTS, input drives RTS.
    const bool hardware = mOutxCtsFlow || mRtsControl == TRtsControl::RtsHandshake;
    ok =
        port.setFlowControl(hardware ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl) &&
        ok;
    // A pseudo-terminal or an adapter without modem lines refuses these; that is no fault of
    // the link, the card listens on RX and TX only.
    if (!port.setDataTerminalReady(mDtrControl == TDtrControl::DtrEnable))
        port.clearError();
    if (!hardware && !port.setRequestToSend(mRtsControl == TRtsControl::RtsEnable))
        port.clearError();
    return ApplyTerminalFlags() && ok;
}

bool TComm::ApplyTerminalFlags()
{
#ifdef Q_OS_UNIX
    // What QSerialPort has no setting for: parity checking of input, XON/XOFF each way on
    // its own, and the two flow-control characters.
    const int fd = int(mPort->handle());
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    if (mParityCheck)
        tio.c_iflag |= INPCK | IGNPAR; // a byte with a parity error is dropped
    else
        tio.c_iflag &= ~INPCK;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (mOutxXonXoffFlow)
        tio.c_iflag |= IXON;
    if (mInxXonXoffFlow)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = cc_t(mXonChar);
    tio.c_cc[VSTOP] = cc_t(mXoffChar);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
#else
    return true;
#endif
}

bool TComm::QueueOutput(const QByteArray& bytes)
{
    return QueueOutput(bytes.constData(), static_cast<int>(bytes.size()));
}

bool TComm::QueueOutput(const char* bytes, int count)
{
    if (!PortOpen() || count <= 0)
        return false;
#ifdef Q_OS_UNIX
    // With nothing queued before them the bytes go to the device at once. The port's own
    // buffered write would arm and disarm its write notifier and raise its written signal for
    // every frame, the larger part of what a frame costs on this side of the line; what the
    // device cannot take now goes the buffered way.
    if (mPort->bytesToWrite() == 0) {
        const int fd = int(mPort->handle());
        ssize_t written = -1;
        do {
            written = ::write(fd, bytes, size_t(count));
        } while (written < 0 && errno == EINTR);
        if (written == count) {
            SendDataDrained();
            return true;
        }
        if (written > 0) {
            bytes += written;
            count -= int(written);
        }
        // A refusal other than "try again" is met again below and reported by the port.
    }
#endif
    if (mPort->write(bytes, count) != count)
        return false;
    // Hand the bytes to the device now; what it cannot take at once goes out as the
    // thread processes its events.
    mPort->flush();
    const qint64 limitMs =
        qint64(mWriteTotalTimeoutMultiplier) * mPort->bytesToWrite() + mWriteTotalTimeoutConstant;
    if (mPort->bytesToWrite() > 0 && limitMs > 0) {
        if (!mWriteTimer) {
            mWriteTimer = std::make_unique<QTimer>();
            mWriteTimer->setSingleShot(true);
            connect(mWriteTimer.get(), &QTimer::timeout, this, [this] {
                if (mPort && mPort->bytesToWrite() > 0)
                    HangUp(QStringLiteral("the bytes could not be written within the time"));
            });
        }
        mWriteTimer->start(int(std::min<qint64>(limitMs, 0x7FFFFFFF)));
    }
    return true;
}

void TComm::SetOutput(const QString& text)
{
    mOutput = text;
    if (!text.isEmpty())
        QueueOutput(TextDecoder::EncodeLegacy(text));
}

bool TComm::WaitForData(int ms)
{
    // The port announces the bytes it reads here through its ready-read signal, which this
    // component handles on this same thread.
    if (!PortOpen())
        return false;
    if (mPort->waitForReadyRead(ms))
        return true;
    // Nothing came in time: no fault of the device.
    if (mPort && mPort->error() == QSerialPort::TimeoutError)
        mPort->clearError();
    return false;
}

void TComm::DeliverWaiting()
{
    if (!PortOpen())
        return;
#ifdef Q_OS_UNIX
    // What the device holds and the port has not read yet: its notifier fires only once the
    // thread's events run, which may be after the caller has decided on the line.
    int queued = 0;
    if (::ioctl(int(mPort->handle()), FIONREAD, &queued) == 0 && queued > 0)
        mPort->waitForReadyRead(0);
#endif
    if (mPort && mPort->bytesAvailable() > 0)
        ReadArrived();
}

qint64 TComm::EmptyInput()
{
    if (!PortOpen())
        return 0;
    qint64 discarded = mPending.size() + mPort->bytesAvailable();
#ifdef Q_OS_UNIX
    int queued = 0;
    if (::ioctl(int(mPort->handle()), FIONREAD, &queued) == 0 && queued > 0)
        discarded += queued;
#endif
    mPending.clear();
    if (mIntervalTimer)
        mIntervalTimer->stop();
    if (mTotalTimer)
        mTotalTimer->stop();
    mPort->clear(QSerialPort::Input);
    mPort->readAll(); // what the port had already read from the device
    return discarded;
}

void TComm::ReadArrived()
{
    if (!mPort)
        return;
    mPending += mPort->readAll();
    const int block = BlockSize();
    while (mPort && mPending.size() >= block) {
        const QByteArray bytes = mPending.left(block);
        mPending.remove(0, block);
        if (OnReceiveData)
            OnReceiveData(bytes);
    }
    if (!mPort || mPending.isEmpty()) {
        if (mIntervalTimer)
            mIntervalTimer->stop();
        if (mTotalTimer)
            mTotalTimer->stop();
        return;
    }
    const quint64 totalMs =
        quint64(mReadTotalTimeoutMultiplier) * quint64(block) + mReadTotalTimeoutConstant;
    if (mReadIntervalTimeout == 0 && totalMs == 0) {
        DeliverPending();
        return;
    }
    if (mReadIntervalTimeout > 0) {
        if (!mIntervalTimer) {
            mIntervalTimer = std::make_unique<QTimer>();
            mIntervalTimer->setSingleShot(true);
            connect(mIntervalTimer.get(), &QTimer::timeout, this, &TComm::DeliverPending);
        }
        mIntervalTimer->start(int(std::min<quint32>(mReadIntervalTimeout, 0x7FFFFFFF)));
    }
    if (totalMs > 0 && !(mTotalTimer && mTotalTimer->isActive())) {
        if (!mTotalTimer) {
            mTotalTimer = std::make_unique<QTimer>();
            mTotalTimer->setSingleShot(true);
            connect(mTotalTimer.get(), &QTimer::timeout, this, &TComm::DeliverPending);
        }
        mTotalTimer->start(int(std::min<quint64>(totalMs, 0x7FFFFFFF)));
    }
}

void TComm::DeliverPending()
{
    if (mIntervalTimer)
        mIntervalTimer->stop();
    if (mTotalTimer)
        mTotalTimer->stop();
    const int block = BlockSize();
    while (mPort && !mPending.isEmpty()) {
        const QByteArray bytes = mPending.left(block);
        mPending.remove(0, bytes.size());
        if (OnReceiveData)
            OnReceiveData(bytes);
    }
}

void TComm::BytesWritten()
{
    if (!mPort || mPort->bytesToWrite() > 0)
        return;
    if (mWriteTimer)
        mWriteTimer->stop();
    SendDataDrained();
}

void TComm::SendDataDrained()
{
    if (!OnSendDataEmpty)
        return;
    // Raised from the thread's events, never from inside QueueOutput.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (OnSendDataEmpty && mPort && mPort->bytesToWrite() == 0)
                OnSendDataEmpty();
        },
        Qt::QueuedConnection);
}

int TComm::ModemStateChange(bool carrierBefore, bool ringBefore, bool carrierNow, bool ringNow)
{
    return (carrierBefore != carrierNow ? kCarrierDetectChanged : 0) |
           (!ringBefore && ringNow ? kRing : 0);
}

void TComm::PollModemLines()
{
    if (!mPort)
        return;
    const QSerialPort::PinoutSignals lines = mPort->pinoutSignals();
    if (mPort->error() != QSerialPort::NoError) {
        mPort->clearError();
        mModemLinesAvailable = false;
        mModemTimer->stop();
        return;
    }
    const bool carrier = lines.testFlag(QSerialPort::DataCarrierDetectSignal);
    const bool ring = lines.testFlag(QSerialPort::RingIndicatorSignal);
    const int state = ModemStateChange(mCarrier, mRing, carrier, ring);
    mCarrier = carrier;
    mRing = ring;
    if (state != 0 && OnModemStateChange)
        OnModemStateChange(state);
}

void TComm::HandleError(int error)
{
    switch (error) {
    case QSerialPort::ReadError:
        if (OnReceiveError)
            OnReceiveError(error);
        break;
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError: // the device went away: unplugged, or the peer hung up
        if (mPort && WriteWouldBlock()) {
            // Not gone: a line held by XOFF or CTS takes no bytes for now. The rest goes out
            // when it opens again, or the write time-out ends it.
            mPort->clearError();
            return;
        }
        break;
    case QSerialPort::UnknownError:
        break;
    default:
        return;
    }
    if (!mPort)
        return;
    HangUp(mPort->errorString());
}

bool TComm::WriteWouldBlock() const
{
#ifdef Q_OS_UNIX
    // QSerialPort reports a write the device refused for now as an error with the system's
    // text of "try again".
    const QString text = mPort->errorString();
    return text == qt_error_string(EAGAIN) || text == qt_error_string(EWOULDBLOCK);
#else
    return false;
#endif
}

void TComm::HangUp(const QString& reason)
{
    if (!mPort)
        return;
    mErrorDetail = reason;
    // The error arrives from inside the port's own notifier; the port is closed once that
    // has returned, which is the next pass of this thread's events.
    disconnect(mPort.get(), nullptr, this, nullptr);
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            CloseNow();
            if (OnRequestHangup)
                OnRequestHangup(reason);
        },
        Qt::QueuedConnection);
}

void TComm::DetachPort()
{
    mPending.clear();
    mIntervalTimer.reset();
    mTotalTimer.reset();
    mWriteTimer.reset();
    mModemTimer.reset();
    mModemLinesAvailable = false;
    if (mPort)
        disconnect(mPort.get(), nullptr, this, nullptr);
}

void TComm::CloseNow()
{
    DetachPort();
    if (!mPort)
        return;
    if (mPort->isOpen()) {
        // Discard what the device still holds: closing a port with output pending waits for
        // it to drain, which on a stalled line takes the driver's full closing wait.
        mPort->clear(QSerialPort::AllDirections);
        mPort->close();
    }
    mPort.reset();
}
