// The send-wait-resend loop, with a transport kind whose link is a script, so every outcome of
// the receive path can be driven exactly.
#include "comm/transports/ProcessorBase.h"
#include "core/Exception.h"
#include "tests/support/card/RequestTiming.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray kScreenOn("QBB0001000000500002S1QBE39");
const QByteArray kReply("QBB00000001505000010QBEE9");

// A kind whose "link" runs a function for every send.
class ScriptedProcessor : public ProcessorBase
{
public:
    using Script = std::function<void(ScriptedProcessor&, int send)>;

    ScriptedProcessor(Script script, int timeoutMs) : ProcessorBase(nullptr, timeoutMs), mScript(std::move(script)) {}

    void Answer(const QByteArray& bytes)
    {
        if (DataReceived(bytes) == 0)
            ReplyEvent().Set();
    }
    void Fail(ResultCodeType state) { ReportReceiveFailure(state, QStringLiteral("link failed")); }

    void Close() override { ++mCloses; }

    int Sends() const { return mSends; }
    int Closes() const { return mCloses; }

    // Runs as a send begins, before the base part: where a reply that comes just after a wait
    // gave up lands.
    Script BeforeSend;

protected:
    void Send(const QByteArray& frame) override
    {
        if (BeforeSend)
            BeforeSend(*this, mSends + 1);
        ProcessorBase::Send(frame);
        if (!MayTransmit())
            return;
        EXPECT_EQ(frame, kScreenOn);
        mScript(*this, ++mSends);
    }

private:
    Script mScript;
    int mSends = 0;
    int mCloses = 0;
};

TEST(ProcessorBaseTest, OutcomesOfTheReceivePath)
{
    struct Case
    {
        const char* name;
        ScriptedProcessor::Script script;
        ResultCodeType state;
        int sends;
    };
    const Case cases[] = {
        {"answer at once", [](ScriptedProcessor& p, int) { p.Answer(kReply); }, ResultCodeType::Success, 1},
        {"answer in two pieces",
         [](ScriptedProcessor& p, int) {
             p.Answer(kReply.left(7));
             p.Answer(kReply.mid(7));
         },
         ResultCodeType::Success, 1},
        {"answer to the third send only",
         [](ScriptedProcessor& p, int send) {
             if (send == 3)
                 p.Answer(kReply);
         },
         ResultCodeType::Success, 3},
        {"silence", [](ScriptedProcessor&, int) {}, ResultCodeType::UnauthorizedAccessReplyPacket, 3},
        {"rejected frame, then the good one in the same delivery",
         [](ScriptedProcessor& p, int) {
             p.Answer("QBB00010000505000010QBEE9");
             p.Answer(kReply);
         },
         ResultCodeType::Success, 1},
        {"receive failure sends again",
         [](ScriptedProcessor& p, int send) {
             if (send == 1)
                 p.Fail(ResultCodeType::Fail);
             else
                 p.Answer(kReply);
         },
         ResultCodeType::Success, 2},
        {"socket error ends at once",
         [](ScriptedProcessor& p, int) { p.Fail(ResultCodeType::SocketError); },
         ResultCodeType::SocketError, 1},
        {"colony busy ends at once",
         [](ScriptedProcessor& p, int) { p.Fail(ResultCodeType::ColonyBusy); },
         ResultCodeType::ColonyBusy, 1},
        {"exception while sending",
         [](ScriptedProcessor&, int) { throw Exception(QStringLiteral("port gone")); },
         ResultCodeType::OpenPortFail, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProcessor processor(c.script, 5);
        const std::unique_ptr<TProtocolResult> result = processor.ExecuteBytes(kScreenOn);
        EXPECT_EQ(result->State(), c.state);
        EXPECT_EQ(processor.Sends(), c.sends);
        EXPECT_EQ(processor.Closes(), 1) << "the link is always closed";
        if (c.state == ResultCodeType::Success) {
            EXPECT_EQ(result->ReplyCode(), 5050);
            EXPECT_EQ(result->ReplyData(), "0");
        }
    }
}

TEST(ProcessorBaseTest, ARejectedFrameEndsTheWaitAndTheFrameGoesAgain)
{
    // The wait is far longer than the test may take; the watchdog ends an exchange that sits
    // it out, which then fails on its sends.
    constexpr int kLongWaitMs = 60000;
    const QByteArray badChecksum("QBB00000001505000010QBEE8");
    struct Case
    {
        const char* name;
        int goodAtSend; // 0: every reply is rejected
        ResultCodeType state;
        int sends;
    };
    const Case cases[] = {
        {"answered properly to the resend", 2, ResultCodeType::Success, 2},
        {"answered properly to the last send", 3, ResultCodeType::Success, 3},
        {"every reply rejected", 0, ResultCodeType::UnauthorizedAccessReplyPacket, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProcessor processor(
            [&](ScriptedProcessor& p, int send) {
                EXPECT_EQ(p.DataReceived(send == c.goodAtSend ? kReply : badChecksum),
                          send == c.goodAtSend ? 0 : 1);
            },
            kLongWaitMs);
        simcard::ExchangeWatchdog watchdog([&] { processor.Cancel(); }, 15000);
        const auto result = processor.ExecuteBytes(kScreenOn);
        EXPECT_FALSE(watchdog.Fired()) << "the exchange waited out its time";
        EXPECT_EQ(result->State(), c.state);
        EXPECT_EQ(processor.Sends(), c.sends);
        EXPECT_EQ(processor.ReplyGeneration(), c.goodAtSend);
    }
}

TEST(ProcessorBaseTest, AReplyThatComesAsTheResendBeginsIsKept)
{
    // The card answers the first send late: the wait has given up, and the reply is accepted
    // just as the resend begins. The receive side, like the UDP one, takes nothing more once
    // it has handed over a reply, so losing this one would fail the exchange after three waits.
    bool replyTaken = false;
    ScriptedProcessor processor([](ScriptedProcessor&, int) {}, 5);
    processor.BeforeSend = [&](ScriptedProcessor& p, int send) {
        if (send == 2 && !replyTaken)
            replyTaken = p.DataReceived(kReply) == 0;
    };
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyCode(), 5050);
    EXPECT_EQ(processor.Sends(), 1) << "the reply was here: nothing is sent again";
    EXPECT_EQ(processor.SendGeneration(), 1);
    EXPECT_EQ(processor.ReplyGeneration(), 1);
}

TEST(ProcessorBaseTest, AReplyAfterTheResendCountsForIt)
{
    ScriptedProcessor processor(
        [](ScriptedProcessor& p, int send) {
            if (send == 2)
                p.Answer(kReply);
        },
        5);
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(processor.Sends(), 2);
    EXPECT_EQ(processor.ReplyGeneration(), 2);
}

TEST(ProcessorBaseTest, ExceptionTextReachesTheResult)
{
    ScriptedProcessor processor([](ScriptedProcessor&, int) { throw Exception(QStringLiteral("port gone")); }, 5);
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::OpenPortFail);
    EXPECT_EQ(result->ErrorText(), QStringLiteral("port gone"));
}

TEST(ProcessorBaseTest, CancelDuringTheFirstWaitSendsNothingMore)
{
    ScriptedProcessor processor([](ScriptedProcessor& p, int) { p.Cancel(); }, 60000);
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    EXPECT_EQ(processor.Sends(), 1);
    EXPECT_EQ(processor.Closes(), 1);

    // The flag is cleared afterwards, so the transport could carry another frame.
    ScriptedProcessor again([](ScriptedProcessor& p, int) { p.Answer(kReply); }, 60000);
    again.Cancel();
    EXPECT_EQ(again.ExecuteBytes(kScreenOn)->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    EXPECT_EQ(again.ExecuteBytes(kScreenOn)->State(), ResultCodeType::Success);
}

TEST(ProcessorBaseTest, CopyBytes)
{
    QByteArray destination("old");
    ProcessorBase::CopyBytes("0123456789", 2, destination, 4);
    EXPECT_EQ(destination, "2345");
}

} // namespace
