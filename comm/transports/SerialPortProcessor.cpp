// The serial-port transport.
#include "comm/transports/SerialPortProcessor.h"

#include "comm/serial/TComm.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/LinkHold.h"
#include "core/Exception.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TSerialPortParameterInfo.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSerialPort>
#include <QRegularExpression>

#include <chrono>
#include <exception>

const char* const SerialPortProcessor::kClassName = "SerialPortProcessor";

namespace {

qint64 SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When each device last brought a byte, on the steady clock: the next transport of the device
// (a fresh one opens the line again, or takes it over within a run) settles from there.
class LastBytes
{
public:
    void Note(const QString& device, qint64 atMs)
    {
        QMutexLocker lock(&mLock);
        mAt.insert(device, atMs);
    }
    // -1 when the device brought nothing yet.
    qint64 At(const QString& device) const
    {
        QMutexLocker lock(&mLock);
        return mAt.value(device, -1);
    }

private:
    mutable QMutex mLock;
    QHash<QString, qint64> mAt;
};

LastBytes& Last()
{
    static LastBytes last;
    return last;
}

} // namespace

SerialPortProcessor::SerialPortProcessor(ProtocolParameterInfo* parameterInfo, int timeoutMs)
    : ProcessorBase(parameterInfo, timeoutMs), mComm(std::make_unique<TComm>())
{
    if (parameterInfo) {
        const auto* serial = dynamic_cast<const TSerialPortParameterInfo*>(parameterInfo);
        if (!serial)
            throw Exception(QStringLiteral("The serial transport needs serial port settings."));
        if (serial->PortName().trimmed().isEmpty())
            throw Exception(QStringLiteral("No serial port is named in the link settings."));
        if (serial->BaudRate() <= 0)
            throw Exception(
                QStringLiteral("The baud rate %1 is not valid.").arg(serial->BaudRate()));
        mComm->SetCommName(serial->PortName().trimmed());
        mRefusal = WindowsPortNameRefusal(serial->PortName().trimmed());
        mComm->SetBaudRate(static_cast<quint32>(serial->BaudRate()));
    }
    mComm->SetInBufferSize(2048);
    mComm->SetInputLen(0); // reads use the whole buffer
    // The parser takes a reply in any number of blocks, so a block goes at once rather than
    // after a quiet interval on the line.
    mComm->SetReadIntervalTimeout(0);
    mComm->OnReceiveData = [this](const QByteArray& block) { ReceiveData(block); };
    mComm->OnRequestHangup = [this](const QString& reason) { HangUp(reason); };
}

SerialPortProcessor::~SerialPortProcessor()
{
    Close();
}

QString SerialPortProcessor::WindowsPortNameRefusal(const QString& portName)
{
    static const QRegularExpression windowsName(QStringLiteral("^COM[0-9]+$"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!windowsName.match(portName).hasMatch())
        return QString();
    return QStringLiteral("The serial port \"%1\" is a Windows port name and names no device "
                          "here; choose a serial port such as /dev/ttyUSB0 in the screen's "
                          "link settings.")
        .arg(portName);
}

bool SerialPortProcessor::Open()
{
    if (!mRefusal.isEmpty()) {
        TLogHandler::Log(mRefusal);
        return false;
    }
    // A line kept open by the run this frame belongs to is taken over, not opened again.
    QString signature;
    bool modemLines = false;
    if (std::unique_ptr<QSerialPort> kept =
            LinkHold::TakeSerial(mComm->CommName(), signature, modemLines)) {
        if (mComm->AdoptPort(std::move(kept), signature, modemLines))
            return true;
    }
    if (mComm->SetPortOpen(true))
        return true;
    TLogHandler::Log(QStringLiteral("%1: %2 (%3)")
                         .arg(mComm->CommName(), mComm->PortOpenError(), mComm->ErrorDetail()));
    return false;
}

void SerialPortProcessor::Close()
{
    if (!mComm->PortOpen())
        return;
    if (LinkHold::Active()) {
        // Asked before the device is taken out of the component, which forgets them.
        const QString signature = mComm->LineSignature();
        const bool modemLines = mComm->ModemLinesAvailable();
        LinkHold::KeepSerial(mComm->CommName(), signature, modemLines, mComm->TakePort());
    } else {
        mComm->SetPortOpen(false);
    }
}

void SerialPortProcessor::Send(const QByteArray& frame)
{
    // Resends of the frame need no settling: a late reply to the first send answers them too.
    if (!mSettled && mRefusal.isEmpty() && mComm->PortOpen() && !Cancelled()) {
        mSettled = true;
        SettleLine();
    }
    ProcessorBase::Send(frame);
    if (!MayTransmit())
        return;
    if (!mRefusal.isEmpty())
        throw Exception(mRefusal);
    if (!mComm->PortOpen() && !Open())
        throw Exception(QStringLiteral("%1: %2").arg(mComm->CommName(), mComm->PortOpenError()),
                        mComm->ErrorDetail());
    if (!mComm->QueueOutput(frame))
        throw Exception(
            QStringLiteral("%1: the frame could not be written.").arg(mComm->CommName()),
            mComm->ErrorDetail());
    TLogHandler::LogBytes(frame);
}

bool SerialPortProcessor::WaitForReply(int timeoutMs)
{
    constexpr int kSliceMs = 1;
    const qint64 deadline = ReplyDeadlineMs(timeoutMs);
    for (;;) {
        // A hang-up, a write time-out and a cancel arrive as events or through the reply event.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (ReplyEvent().IsSet())
            return true;
        const qint64 left = deadline - LinkTiming::NowMs();
        if (left <= 0)
            return false;
        const int slice = int(qMin<qint64>(left, kSliceMs));
        if (!mComm->PortOpen()) {
            if (ReplyEvent().WaitOne(slice))
                return true;
            continue;
        }
        mComm->WaitForData(slice);
        if (ReplyEvent().IsSet())
            return true;
    }
}

void SerialPortProcessor::SettleLine()
{
    const QString& device = mComm->CommName();
    if (mComm->EmptyInput() > 0)
        Last().Note(device, SteadyMs());
    const qint64 last = Last().At(device);
    if (last < 0)
        return;
    constexpr int kSliceMs = 1;
    const qint64 giveUpAt = SteadyMs() + Timeout();
    qint64 dropped = 0;
    mSettling = true;
    for (;;) {
        const qint64 now = SteadyMs();
        const qint64 quietUntil = Last().At(device) + kSettleMs;
        if (now >= quietUntil || now >= giveUpAt || Cancelled() || !mComm->PortOpen())
            break;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 before = mComm->EmptyInput(); // a block the read time-outs held back
        if (before > 0) {
            dropped += before;
            Last().Note(device, SteadyMs());
        }
        mComm->WaitForData(kSliceMs);
    }
    mSettling = false;
    if (dropped > 0 || mDroppedWhileSettling > 0)
        TLogHandler::Log(QStringLiteral("%1: %2 byte(s) that came before the frame dropped")
                             .arg(device)
                             .arg(dropped + mDroppedWhileSettling));
    mDroppedWhileSettling = 0;
}

void SerialPortProcessor::ReceiveData(const QByteArray& block)
{
    Last().Note(mComm->CommName(), SteadyMs());
    if (mSettling) {
        // Sent before this frame left: no answer to it.
        mDroppedWhileSettling += block.size();
        return;
    }
    TLogHandler::LogBytes(block);
    try {
        DataReceived(block); // signals the reply event once a reply is accepted
    } catch (const std::exception& e) {
        ReportReceiveFailure(ResultCodeType::Fail, QString::fromUtf8(e.what()));
    }
}

void SerialPortProcessor::HangUp(const QString& reason)
{
    // An unplugged adapter or a line that hung up will not answer a resend either: end the
    // exchange now with the failure rather than after every wait.
    const QString text =
        QStringLiteral("%1: the serial port went away (%2).").arg(mComm->CommName(), reason);
    TLogHandler::Log(text);
    ReportReceiveFailure(ResultCodeType::Fail, text);
    Cancel();
}
