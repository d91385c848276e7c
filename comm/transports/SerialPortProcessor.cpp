// The serial-port transport.
#include "comm/transports/SerialPortProcessor.h"

#include "comm/serial/TComm.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/LinkHold.h"
#include "core/Exception.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TSerialPortParameterInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

const char* const SerialPortProcessor::kClassName = "SerialPortProcessor";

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
        // What the line brought since the last frame is kept: it is counted, not purged.
        if (mComm->AdoptPort(std::move(kept), signature, modemLines, true))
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
    mAwaiting = false;
    if (!mComm->PortOpen())
        return;
    ReplyTally& tally = Tally();
    if (tally.Owed() > 0 && mFirstSent.isValid()) {
        // A card slower than the wait answers the sends in turn, each as late after the one
        // before as the first was after its send: the owed answers are due by then, and a
        // whole reply wait later they are given up. Without a reply the run ends anyway.
        // The card's lateness is taken on the steady clock: the link clock may be moved on.
        const qint64 now = LinkTiming::NowMs();
        qint64 until = now + Timeout();
        if (mAcceptedAtMs >= 0)
            until = mAcceptedAtMs + tally.Owed() * mLateness + Timeout();
        tally.SetOwedUntilMs(std::max(until, now));
    }
    if (LinkHold::Active()) {
        // Asked before the device is taken out of the component, which forgets them.
        const QString signature = mComm->LineSignature();
        const bool modemLines = mComm->ModemLinesAvailable();
        LinkHold::KeepSerial(mComm->CommName(), signature, modemLines, mComm->TakePort());
    } else {
        mComm->SetPortOpen(false);
    }
}

ReplyTally& SerialPortProcessor::Tally()
{
    // The run's count goes with its hold; a transport that outlives it keeps its own.
    if (mTally != &mOwnTally && !LinkHold::Active())
        mTally = nullptr;
    if (!mTally) {
        mTally = LinkHold::Tally(mComm->CommName());
        if (!mTally)
            mTally = &mOwnTally;
    }
    return *mTally;
}

void SerialPortProcessor::Send(const QByteArray& frame)
{
    if (!mOwedTaken && mRefusal.isEmpty() && !Cancelled()) {
        mOwedTaken = true;
        if (mComm->PortOpen())
            TakeOwedAnswers();
    }
    ProcessorBase::Send(frame);
    if (!MayTransmit())
        return;
    if (!mRefusal.isEmpty())
        throw Exception(mRefusal);
    if (!mComm->PortOpen() && !Open())
        throw Exception(QStringLiteral("%1: %2").arg(mComm->CommName(), mComm->PortOpenError()),
                        mComm->ErrorDetail());
    // Counted before the bytes leave: the answer cannot come sooner.
    Tally().Sent();
    mAwaiting = true;
    if (!mFirstSent.isValid())
        mFirstSent.start();
    if (!mComm->QueueOutput(frame))
        throw Exception(
            QStringLiteral("%1: the frame could not be written.").arg(mComm->CommName()),
            mComm->ErrorDetail());
    TLogHandler::LogBytes(frame);
}

void SerialPortProcessor::TakeOwedAnswers()
{
    mComm->DeliverWaiting();
    ReplyTally& tally = Tally();
    if (!tally.Extra() && tally.Owed() > 0)
        Listen(tally.OwedUntilMs(), true);
    if (tally.Extra()) {
        ReportRepliesUnmatched();
        return;
    }
    if (tally.Owed() > 0) {
        TLogHandler::Log(
            QStringLiteral("%1: %2 answer(s) to an earlier frame did not come; given up")
                .arg(mComm->CommName())
                .arg(tally.Owed()));
        tally.GiveUpOwed();
    }
}

void SerialPortProcessor::Listen(qint64 untilMs, bool untilOwedCame)
{
    constexpr int kSliceMs = 1;
    ReplyTally& tally = Tally();
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (Cancelled() || tally.Extra() || !mComm->PortOpen())
            return;
        if (untilOwedCame && tally.Owed() <= 0)
            return;
        const qint64 left = untilMs - LinkTiming::NowMs();
        if (left <= 0)
            return;
        mComm->WaitForData(int(qMin<qint64>(left, kSliceMs)));
    }
}

bool SerialPortProcessor::ListenAfterRun(int timeoutMs)
{
    if (!mRefusal.isEmpty() || !mComm->PortOpen())
        return false;
    mComm->DeliverWaiting();
    ReplyTally& tally = Tally();
    qint64 until = LinkTiming::NowMs() + timeoutMs;
    if (tally.Owed() > 0)
        until = std::max(until, tally.OwedUntilMs());
    if (!tally.Extra())
        Listen(until, false);
    const bool extra = tally.Extra();
    Close();
    return extra;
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

void SerialPortProcessor::ReceiveData(const QByteArray& block)
{
    TLogHandler::LogBytes(block);
    const bool awaiting = mAwaiting && State() != ResultCodeType::Success && !RepliesUnmatched();
    if (awaiting) {
        try {
            DataReceived(block); // signals the reply event once a reply is accepted
        } catch (const std::exception& e) {
            ReportReceiveFailure(ResultCodeType::Fail, QString::fromUtf8(e.what()));
        }
        if (State() == ResultCodeType::Success) {
            mAwaiting = false;
            mAcceptedAtMs = LinkTiming::NowMs();
            mLateness = mFirstSent.isValid() ? mFirstSent.elapsed() : 0;
        }
    }

    // Every frame on the line is counted, the one just taken included. The parser empties
    // itself at a good frame, so it is fed a byte at a time to find each one.
    ReplyTally& tally = Tally();
    FrameParser& parser = tally.Parser();
    const int rejectedBefore = parser.RejectedCount();
    int good = 0;
    ReplyFrame frame;
    for (const char byte : block) {
        if (parser.Feed(QByteArray(1, byte), frame) == FrameParser::Outcome::Accepted) {
            ++good;
            tally.Replied();
        }
    }
    // A garbled answer to the frame awaited made it go again: that send had its answer.
    if (awaiting) {
        for (int k = parser.RejectedCount() - rejectedBefore; k > 0; --k)
            tally.Replied();
    }
    if (tally.Extra()) {
        if (!RepliesUnmatched())
            TLogHandler::Log(QStringLiteral("%1: the card answered more often than it was asked "
                                            "(%2 replies to %3 frames)")
                                 .arg(mComm->CommName())
                                 .arg(tally.Replies())
                                 .arg(tally.Sends()));
        ReportRepliesUnmatched();
    } else if (good > (awaiting && State() == ResultCodeType::Success ? 1 : 0)) {
        TLogHandler::Log(
            QStringLiteral("%1: the answer to an earlier send dropped").arg(mComm->CommName()));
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
