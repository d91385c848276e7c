// The send-wait-resend loop shared by every transport.
#include "comm/transports/ProcessorBase.h"

#include "comm/frames/FrameFormat.h"
#include "comm/transports/LinkTiming.h"
#include "core/Exception.h"
#include "core/buffers/IBuffer.h"
#include "core/log/TLogHandler.h"

#include <exception>

ProcessorBase::ProcessorBase(ProtocolParameterInfo* parameterInfo, int timeoutMs)
    : mParameterInfo(parameterInfo), mTimeoutMs(timeoutMs)
{}

ProcessorBase::~ProcessorBase() = default;

std::unique_ptr<TProtocolResult> ProcessorBase::Execute(const IBuffer& frame)
{
    return ExecuteBytes(frame.BytesAt(0, frame.Position()));
}

std::unique_ptr<TProtocolResult> ProcessorBase::ExecuteNamed(const IBuffer& frame,
                                                             const QString& name, int number)
{
    {
        QMutexLocker lock(&mLock);
        mResult.SetName(name);
        mResult.SetNumber(number);
    }
    return Execute(frame);
}

std::unique_ptr<TProtocolResult> ProcessorBase::ExecuteBytes(const QByteArray& frame)
{
    {
        QMutexLocker lock(&mLock);
        mGeneration = 0;
        mReplyGeneration = 0;
        mGarbledReply = false;
        mRepliesUnmatched = false;
        mResult.SetReplyGarbled(false);
        mSentAtMs = LinkTiming::NowMs();
        // Replies carry the request's code (or it + 5000); any code for a frame too short
        // to say. The code only tells which dropped frames were garbled replies to this
        // request: a good reply is the answer whatever its code.
        int code = 0;
        const bool coded = frame.size() >= FrameFormat::kHeaderLength &&
                           FrameFormat::ReadFourDigits(frame.constData() + 11, code);
        mParser.SetAwaitedCode(coded ? code : -1);
    }
    try {
        Send(frame);
        for (int attempt = 1; attempt <= kSendAttempts && !Cancelled(); ++attempt) {
            WaitForReply(Timeout());
            // The state, not the event, decides: a reply accepted just after the wait gave up
            // still counts, and one accepted later still is kept by the next Send.
            if (Cancelled() || EndsExchange(State()) || RepliesUnmatched())
                break;
            if (attempt < kSendAttempts)
                Send(frame);
        }
    } catch (const Exception& e) {
        EndWithError(e.Message(), e.Detail());
    } catch (const std::exception& e) {
        EndWithError(QString::fromUtf8(e.what()), QString());
    }
    try {
        Close();
    } catch (const std::exception& e) {
        TLogHandler::Log(QString::fromUtf8(e.what()));
    }
    mCancelled.store(false);

    QMutexLocker lock(&mLock);
    // No reply was accepted, but the card did answer: say so rather than that it was silent.
    if (mGarbledReply && mResult.State() == ResultCodeType::UnauthorizedAccessReplyPacket)
        mResult.SetReplyGarbled(true);
    return mResult.Clone();
}

qint64 ProcessorBase::ReplyDeadlineMs(int timeoutMs) const
{
    QMutexLocker lock(&mLock);
    // The link clock counts whole milliseconds and the send may have left up to one after the
    // tick it read: one more keeps every wait at least as long as the delay.
    return mSentAtMs + timeoutMs + 1;
}

bool ProcessorBase::WaitForReply(int timeoutMs)
{
    // The event's own wait runs the thread's events; it is taken in short slices so that a
    // moved link clock is seen at once.
    constexpr int kSliceMs = 1;
    const qint64 deadline = ReplyDeadlineMs(timeoutMs);
    for (;;) {
        const qint64 left = deadline - LinkTiming::NowMs();
        if (left <= 0)
            return mReplyEvent.WaitOne(-1); // one last look
        if (mReplyEvent.WaitOne(int(qMin<qint64>(left, kSliceMs))))
            return true;
    }
}

void ProcessorBase::EndWithError(const QString& message, const QString& detail)
{
    {
        QMutexLocker lock(&mLock);
        mResult.SetState(ResultCodeType::OpenPortFail);
        mResult.SetErrorText(message);
    }
    TLogHandler::Log(detail.isEmpty() ? message : message + QStringLiteral(" (") + detail + u')');
}

void ProcessorBase::Cancel()
{
    mCancelled.store(true);
    mReplyEvent.Set();
}

void ProcessorBase::Send(const QByteArray& /*frame*/)
{
    QMutexLocker lock(&mLock);
    if (mRepliesUnmatched)
        return;
    if (mGeneration > 0 && EndsExchange(mResult.State()))
        return; // the reply to an earlier send is here: keep it, send nothing
    ++mGeneration;
    mSentAtMs = LinkTiming::NowMs();
    mReplyEvent.Reset();
    mResult.SetState(ResultCodeType::UnauthorizedAccessReplyPacket);
}

bool ProcessorBase::MayTransmit() const
{
    if (Cancelled())
        return false;
    QMutexLocker lock(&mLock);
    return !mRepliesUnmatched && !EndsExchange(mResult.State());
}

int ProcessorBase::SendGeneration() const
{
    QMutexLocker lock(&mLock);
    return mGeneration;
}

int ProcessorBase::ReplyGeneration() const
{
    QMutexLocker lock(&mLock);
    return mReplyGeneration;
}

int ProcessorBase::DataReceived(const QByteArray& bytes)
{
    QMutexLocker lock(&mLock);
    if (mRepliesUnmatched)
        return 0;
    const int rejectedBefore = mParser.RejectedCount();
    const int garbledBefore = mParser.GarbledReplyCount();
    ReplyFrame frame;
    const FrameParser::Outcome outcome = mParser.Feed(bytes, frame);
    const bool rejected = mParser.RejectedCount() != rejectedBefore;
    if (rejected)
        TLogHandler::Log(QStringLiteral("Reply frame dropped: ") + mParser.LastRejection());
    if (outcome != FrameParser::Outcome::Accepted) {
        // The card answered, but not with a reply that can be used: waiting on would only
        // wait out the time, so the wait ends and the frame goes again. The state stays
        // UnauthorizedAccessReplyPacket; a good reply fed after this one still counts. A
        // frame that may be someone else's leaves the wait running.
        const bool garbledReply =
            RepliesComeFromTheCardAlone() ? rejected : mParser.GarbledReplyCount() != garbledBefore;
        if (garbledReply) {
            mGarbledReply = true;
            mReplyEvent.Set();
        }
        return 1;
    }
    mResult.SetReplyCode(frame.code);
    mResult.SetReplyData(frame.body);
    mResult.SetState(ResultCodeType::Success);
    mReplyGeneration = mGeneration;
    mReplyEvent.Set();
    return 0;
}

void ProcessorBase::CopyBytes(const QByteArray& source, int start, QByteArray& destination,
                              int count)
{
    destination = source.mid(start, count);
}

ResultCodeType ProcessorBase::State() const
{
    QMutexLocker lock(&mLock);
    return mResult.State();
}

void ProcessorBase::ReportReceiveFailure(ResultCodeType state, const QString& errorText)
{
    QMutexLocker lock(&mLock);
    mResult.SetState(state);
    mResult.SetErrorText(errorText);
    mReplyEvent.Set();
}

void ProcessorBase::ReportRepliesUnmatched()
{
    QMutexLocker lock(&mLock);
    mRepliesUnmatched = true;
    mResult.SetRepliesUnmatched();
    mReplyEvent.Set();
}

bool ProcessorBase::RepliesUnmatched() const
{
    QMutexLocker lock(&mLock);
    return mRepliesUnmatched;
}

bool ProcessorBase::ListenAfterRun(int /*timeoutMs*/)
{
    return false;
}

void ProcessorBase::ClearReceived()
{
    QMutexLocker lock(&mLock);
    mParser.Clear();
}

bool ProcessorBase::EndsExchange(ResultCodeType state)
{
    switch (state) {
    case ResultCodeType::Success:
    case ResultCodeType::SocketError:
    case ResultCodeType::ColonyNotExists:
    case ResultCodeType::ColonyOffline:
    case ResultCodeType::ColonyBusy:
        return true;
    default:
        return false;
    }
}
