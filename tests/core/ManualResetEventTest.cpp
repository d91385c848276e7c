/*
 * Checks a manual-reset event whose WaitOne keeps servicing the waiting thread's Qt events while
 * it blocks. A successful wait leaves the event set, and only Reset clears it. Queued calls,
 * timers and socket notifications owned by the waiting thread can run during the wait and set the
 * event from inside it. Set from a plain std::thread also wakes it. The DatagramWaiter worker
 * creates its socket inside run, so the socket's notification has to be delivered by the worker's
 * own wait.
 */
#include "core/types/ManualResetEvent.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(ManualResetEventTest, InitialStateSetAndReset)
{
    ManualResetEvent event(true);
    EXPECT_TRUE(event.IsSet());
    // With the event already set, a zero timeout answers true at once.
    EXPECT_TRUE(event.WaitOne(0));
    EXPECT_TRUE(event.IsSet()); // the wait never resets
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    event.Set();
    EXPECT_TRUE(event.WaitOne(-1));
}

TEST(ManualResetEventTest, UnsignalledWaitsReturnFalse)
{
    struct Case
    {
        int timeoutMs;
    };
    // Every case, -1 included, must answer false within a second. Only the non-negative ones must
    // first let more than their timeout pass; for example, 5 needs an elapsed time above 5 ms.
    const Case cases[] = {{-1}, {0}, {5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeoutMs);
        ManualResetEvent event;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(event.WaitOne(c.timeoutMs));
        if (c.timeoutMs >= 0) {
            EXPECT_GT(clock.elapsed(), c.timeoutMs);
        }
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

TEST(ManualResetEventTest, WaitDeliversQueuedEventsOfTheWaitingThread)
{
    ManualResetEvent event;
    QObject receiver;
    // Queued to this thread: it can only run while the wait processes events.
    QMetaObject::invokeMethod(
        &receiver, [&event] { event.Set(); }, Qt::QueuedConnection);
    // Set runs only if WaitOne dispatches this thread's posted events; otherwise the wait times
    // out and answers false.
    EXPECT_TRUE(event.WaitOne(kEventWaitMs));
}

TEST(ManualResetEventTest, WaitDeliversTimers)
{
    ManualResetEvent event;
    // The 2 ms timer belongs to this thread, so it fires only while the wait services timers.
    QTimer::singleShot(2, [&event] { event.Set(); });
    EXPECT_TRUE(event.WaitOne(kEventWaitMs));
}

TEST(ManualResetEventTest, SetFromAnotherThreadWakesTheWait)
{
    ManualResetEvent event;
    std::thread setter([&event] {
        // The 5 ms sleep makes it likely that the main thread is already blocked in WaitOne when
        // Set arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        event.Set();
    });
    const bool signalled = event.WaitOne(kEventWaitMs);
    // The thread is joined before the check, so the std::thread is not destroyed while still
    // joinable.
    setter.join();
    EXPECT_TRUE(signalled);
}

namespace {

// A worker that owns a UDP socket and waits for a datagram the way a transport waits for a
// card's reply: the socket's notification must reach it during the wait.
class DatagramWaiter : public QThread
{
public:
    quint16 Port() const { return mPort.load(); }
    bool Received() const { return mReceived.load(); }
    // Set once the port is known, or when bind fails. The test waits on it before reading Port.
    ManualResetEvent Ready;

protected:
    void run() override
    {
        QUdpSocket socket;
        ManualResetEvent reply;
        // Port 0 lets the system choose a free port. On failure Ready is still set, so the test
        // does not hang and sees Port 0.
        if (!socket.bind(QHostAddress::LocalHost, 0)) {
            Ready.Set();
            return;
        }
        // Drains every pending datagram and then sets reply from within the worker's own wait.
        QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
            while (socket.hasPendingDatagrams())
                socket.receiveDatagram();
            reply.Set();
        });
        // Stored before Ready.Set, so the test reads a real port once its wait returns.
        mPort = socket.localPort();
        Ready.Set();
        mReceived = reply.WaitOne(kEventWaitMs);
    }

private:
    // Atomic because the worker writes these fields while the test thread reads them.
    std::atomic<quint16> mPort{0};
    std::atomic<bool> mReceived{false};
};

} // namespace

TEST(ManualResetEventTest, WaitDeliversADatagramOnTheWaitingWorker)
{
    DatagramWaiter waiter;
    waiter.start();
    ASSERT_TRUE(waiter.Ready.WaitOne(kEventWaitMs));
    ASSERT_NE(waiter.Port(), 0);

    QUdpSocket sender;
    // writeDatagram answers the number of bytes sent, 3 here.
    ASSERT_EQ(sender.writeDatagram(QByteArray("QBB"), QHostAddress::LocalHost, waiter.Port()), 3);
    // Waits up to ten seconds for run to finish, so Received is final when read.
    ASSERT_TRUE(waiter.wait(10000));
    EXPECT_TRUE(waiter.Received());
}

TEST(ManualResetEventTest, WaitDeliversADatagramOnTheUiThread)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    ManualResetEvent reply;
    // The receiver lives on the main thread, so its readyRead must be delivered by the WaitOne
    // below.
    QObject::connect(&receiver, &QUdpSocket::readyRead, [&] {
        while (receiver.hasPendingDatagrams())
            receiver.receiveDatagram();
        reply.Set();
    });
    QUdpSocket sender;
    ASSERT_EQ(
        sender.writeDatagram(QByteArray("QBB"), QHostAddress::LocalHost, receiver.localPort()), 3);
    EXPECT_TRUE(reply.WaitOne(kEventWaitMs));
}
