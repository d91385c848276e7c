// The serial leg of the simulated card: answers over a pseudo-terminal pair, at line rate when
// paced, so the serial transport's tests and benchmark see a link that behaves like a cable.
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"

#include "comm/serial/TComm.h"
#include "tests/support/EventWait.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SimulatedSerialCardTest, AnswersAtLineRateWhenPaced)
{
    struct Case
    {
        int baudRate;
        int bodySize;
    };
    const Case cases[] = {{0, 2}, {57600, 492}, {115200, 492}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baudRate);
        PtyPair pair;
        ASSERT_TRUE(pair.IsValid()) << pair.ErrorText().toStdString();
        simcard::SimulatedSerialCard card;
        card.SetLineRate(c.baudRate);
        ASSERT_TRUE(card.Start(pair.PortB()));

        TComm comm;
        comm.SetCommName(pair.PortA());
        QByteArray received;
        comm.OnReceiveData = [&](const QByteArray& block) { received += block; };
        ASSERT_TRUE(comm.SetPortOpen(true));

        const QByteArray request =
            simcard::WriteFrame("0001", "0000", 4,
                                QByteArray("A.ACF").leftJustified(16, '\0') +
                                    QByteArray(4, '\0') + QByteArray(c.bodySize - 20, 'x'));
        const QByteArray reply = simcard::WriteFrame("0000", "0001", 5004, "0");
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(comm.QueueOutput(request));
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= reply.size(); }, kEventWaitMs));
        const qint64 elapsedMs = clock.elapsed();
        EXPECT_EQ(received, reply);
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(QLatin1Char('\n')).toStdString();
        if (c.baudRate > 0) {
            const double lineMs = (request.size() + reply.size()) * 10.0 * 1000.0 / c.baudRate;
            EXPECT_GE(elapsedMs, lineMs - 1.0);
        }
    }
}

TEST(SimulatedSerialCardTest, ASplitReplyArrivesInPiecesTheDelayApart)
{
    PtyPair pair;
    ASSERT_TRUE(pair.IsValid()) << pair.ErrorText().toStdString();
    simcard::SimulatedSerialCard card;
    ASSERT_TRUE(card.Start(pair.PortB()));
    simcard::Fault split;
    split.kind = simcard::FaultKind::Split;
    split.parts = 2;
    split.delayMs = 150;
    card.Card().QueueFault(split);

    TComm comm;
    comm.SetCommName(pair.PortA());
    QList<qint64> arrivals;
    QByteArray received;
    QElapsedTimer clock;
    comm.OnReceiveData = [&](const QByteArray& block) {
        arrivals << clock.elapsed();
        received += block;
    };
    ASSERT_TRUE(comm.SetPortOpen(true));
    clock.start();
    ASSERT_TRUE(comm.QueueOutput(simcard::WriteFrame("0001", "0000", 50, "S1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 25; }, kEventWaitMs));
    // The device may hand a piece over in more than one block; the pieces stay apart: the
    // second leaves the card the delay after the first, so it cannot arrive before it. (The
    // first block's own arrival may be late on a busy machine, so the gap between the two
    // arrivals is no measure.)
    ASSERT_GE(arrivals.size(), 2);
    EXPECT_LT(arrivals.first(), arrivals.last());
    EXPECT_GE(arrivals.last(), 149);
}

TEST(SimulatedSerialCardTest, MissingDeviceIsReported)
{
    simcard::SimulatedSerialCard card;
    QString error;
    EXPECT_FALSE(card.Start(QStringLiteral("/nonexistent/ttyB"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
