// What every transport shares: the result of the exchange, the reply event, the frame parser
// over the received bytes, the send-wait-resend loop, cancelling and the closing of the link.
// A kind adds how its link opens, how bytes leave and how received bytes reach DataReceived.
#pragma once

#include "comm/frames/FrameParser.h"
#include "comm/frames/TProtocolResult.h"
#include "comm/transports/IProcessor.h"
#include "core/ClassRegistry.h"
#include "core/types/ManualResetEvent.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>

class ProtocolParameterInfo;

class ProcessorBase : public IProcessor
{
public:
    // A frame is sent at most this many times, each send followed by one wait of Timeout.
    static constexpr int kSendAttempts = 3;

    // `parameterInfo` is the link's settings (serial, network or GPRS), read and not owned.
    ProcessorBase(ProtocolParameterInfo* parameterInfo, int timeoutMs);
    ~ProcessorBase() override;

    std::unique_ptr<TProtocolResult> Execute(const IBuffer& frame) override;
    std::unique_ptr<TProtocolResult> ExecuteNamed(const IBuffer& frame, const QString& name,
                                                  int number) override;
    // The same exchange for a frame already taken out of its buffer.
    std::unique_ptr<TProtocolResult> ExecuteBytes(const QByteArray& frame);

    bool Open() override { return false; }
    void Close() override {}
    void Cancel() override;
    void SetTimeout(int timeoutMs) override { mTimeoutMs.store(timeoutMs); }
    int Timeout() const { return mTimeoutMs.load(); }

    // Received bytes from the kind's receive path, on any thread. 0 when a reply frame has been
    // accepted (the reply event is then signalled), 1 to take more bytes. A frame that fails a
    // check is dropped and logged; bytes that follow it are still parsed, and a good reply
    // among them is accepted. When the dropped frame is the card's garbled reply to this
    // request, the wait for this send ends (the event is signalled with the state left at
    // UnauthorizedAccessReplyPacket), so the frame is sent again at once; any other dropped
    // frame leaves the wait running.
    int DataReceived(const QByteArray& bytes);

    // Sends begun in the exchange in progress (or the last one), and the send during which
    // the reply was accepted (0: none was).
    int SendGeneration() const;
    int ReplyGeneration() const;

    // After the last exchange of a run has ended, listens up to `timeoutMs` for a reply that
    // nothing asked for; true when one came (the card answered more often than it was asked,
    // so the run's replies cannot be trusted to answer their frames). A link that gives each
    // frame a socket or connection of its own has nothing to listen to: false at once.
    virtual bool ListenAfterRun(int timeoutMs);

    // `destination` becomes `count` bytes of `source` from `start`.
    static void CopyBytes(const QByteArray& source, int start, QByteArray& destination, int count);

protected:
    // Transmits the frame. Every kind calls this base first, then transmits only when
    // MayTransmit(). The base begins the next send in one guarded step with the receive path:
    // when a reply has already been accepted (it came after the last wait gave up) it is kept
    // and nothing is sent again; otherwise the reply event is reset, the state put at
    // UnauthorizedAccessReplyPacket and the send counted.
    virtual void Send(const QByteArray& frame);

    // One wait for the reply event, the calling thread's events flowing, until `timeoutMs`
    // after the last send began (by the link clock, LinkTiming::NowMs); true when the event
    // was set. A kind whose link can wake the waiting thread itself receives there instead of
    // on another thread.
    virtual bool WaitForReply(int timeoutMs);
    // When the wait for the reply to the last send ends.
    qint64 ReplyDeadlineMs(int timeoutMs) const;

    // True when everything the link receives comes from the card the frame went to (a serial
    // line, a UDP link to the card's address, a relay terminal): a frame that fails its check
    // is then the card's garbled reply. False where anyone may answer (a broadcast, the direct
    // link): a dropped frame counts as this request's garbled reply only when it carries a
    // reply's address pair and the request's code. Asked by the receive path.
    virtual bool RepliesComeFromTheCardAlone() const { return true; }
    bool Cancelled() const { return mCancelled.load(); }
    // False when cancelled, or when the reply is already here and a resend would be wasted.
    bool MayTransmit() const;
    ProtocolParameterInfo* ParameterInfo() const { return mParameterInfo; }
    ManualResetEvent& ReplyEvent() { return mReplyEvent; }
    ResultCodeType State() const;
    // A receive path that failed: the state and error text, then the reply event. A state
    // that ends the exchange (SocketError, a colony state) stops the resends; Fail sends again.
    void ReportReceiveFailure(ResultCodeType state, const QString& errorText);
    // Forgets bytes buffered from earlier deliveries.
    void ClearReceived();
    // The card answered more often than it was asked: the exchange ends at once as a failure
    // that says so (TProtocolResult::RepliesUnmatched), whatever reply it took, and nothing
    // more is sent.
    void ReportRepliesUnmatched();
    bool RepliesUnmatched() const;

private:
    static bool EndsExchange(ResultCodeType state);
    // An exception ended the exchange: OpenPortFail with its text, and a line in the log.
    void EndWithError(const QString& message, const QString& detail);

    // The state and the reply event are changed together under mLock, so a reply is either
    // accepted before a send begins (and ends the exchange) or counts for that send.
    int mGeneration = 0;
    int mReplyGeneration = 0;
    // A reply to this request failed its check during the exchange.
    bool mGarbledReply = false;
    bool mRepliesUnmatched = false;
    // When the last send began, by the link clock: its wait counts from there, so the time
    // spent transmitting is part of it.
    qint64 mSentAtMs = 0;

    ProtocolParameterInfo* mParameterInfo;
    std::atomic<int> mTimeoutMs;
    std::atomic<bool> mCancelled{false};
    ManualResetEvent mReplyEvent;

    // The receive path writes the result and the parser from its own thread.
    mutable QMutex mLock;
    TProtocolResult mResult{ResultCodeType::UnauthorizedAccessReplyPacket};
    FrameParser mParser;
};

// The transports by class name ("%sProcessor" of the link type), each made through this
// constructor signature: link settings and the time-out of one wait in milliseconds.
using ProcessorRegistry = ClassRegistry<ProcessorBase, ProtocolParameterInfo*, int>;
