// The relay link's client against the fake relay service and against peers that misbehave.
#include "platform/gprslink/GprsRelayClient.h"
#include "platform/gprslink/GprsRelayWire.h"

#include "comm/transports/GprsRelayMessage.h"
#include "tests/support/relay/FakeGprsRelay.h"
#include "tests/support/EventWait.h"
#include "tests/support/ThreadWaits.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

using testsupport::SleepsInAWait;

const QString kHost = QStringLiteral("127.0.0.1");

// A peer on its own thread that greets every connection with `greeting` and answers every
// read with `answer`, whatever the client says.
class ScriptedPeer
{
public:
    // The worker object is moved to the thread before it starts, so the queued lambda runs there.
    // The blocking call returns only after the server listens and mPort is set, so Port() is valid
    // as soon as the constructor returns. The inner lambdas run long after the constructor has
    // gone, so they hold their own copies of greeting and answer.
    ScriptedPeer(QByteArray greeting, QByteArray answer)
    {
        mWorker.moveToThread(&mThread);
        mThread.start();
        QMetaObject::invokeMethod(
            &mWorker,
            [this, greeting, answer] {
                // Created on the worker thread, the server and the sockets it hands out belong to
                // that thread and are served by its event loop. It has no parent, so the
                // destructor deletes it.
                mServer = new QTcpServer;
                // Port 0 lets the system choose a free port, which serverPort() reads back.
                mServer->listen(QHostAddress::LocalHost, 0);
                mPort = mServer->serverPort();
                // With the server as the context object, the slot runs on the worker thread and is
                // disconnected when the server is deleted.
                QObject::connect(mServer, &QTcpServer::newConnection, mServer,
                                 [this, greeting, answer] {
                                     QTcpSocket* socket = mServer->nextPendingConnection();
                                     // The greeting goes out as soon as the connection is
                                     // accepted, before the client sends anything. An empty
                                     // greeting, as for the silent peer, writes nothing, so a
                                     // client waiting for the hello only runs out of time.
                                     socket->write(greeting);
                                     QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                                      [socket, answer] {
                                                          // What the client sent is thrown away unread. Each
                                                          // readyRead writes one more copy of answer, however
                                                          // much arrived.
                                                          socket->readAll();
                                                          socket->write(answer);
                                                      });
                                 });
            },
            Qt::BlockingQueuedConnection);
    }
    // The server is deleted on its own thread, and the call blocks until that is done. This has to
    // come before quit(): once the thread's loop has ended, nothing would serve a blocking queued
    // call.
    ~ScriptedPeer()
    {
        QMetaObject::invokeMethod(
            &mWorker, [this] { delete mServer; }, Qt::BlockingQueuedConnection);
        mThread.quit();
        mThread.wait();
    }
    quint16 Port() const { return mPort; }

private:
    QThread mThread;
    QObject mWorker;
    QTcpServer* mServer = nullptr;
    // Written on the worker thread; the blocking call in the constructor orders that write before
    // any Port() read on the test thread.
    quint16 mPort = 0;
};

// The hello record a peer sends first so that Connect accepts it. Its body comes from HelloBody
// and a 32-byte run of 'n'.
QByteArray Hello()
{
    return GprsRelayWire::Record(GprsRelayWire::kHello,
                                 GprsRelayWire::HelloBody(QByteArray(32, 'n')));
}

// A port on 127.0.0.1 that nothing listens on.
quint16 ClosedPort()
{
    // Listening picks a free port, and closing leaves nothing listening on it, so a connect there
    // is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

TEST(GprsRelayClientTest, CarriesMessagesBothWays)
{
    FakeGprsRelay relay;
    // The terminal answers each frame with "echo:" prepended, which lets the reply be checked
    // against the request.
    relay.AddTerminal(QStringLiteral("1234567890"), FakeGprsRelay::TerminalState::Online,
                      [](const QByteArray& frame) { return QByteArrayLiteral("echo:") + frame; });
    GprsRelayClient client;
    ASSERT_TRUE(client.Connect(kHost, relay.Port(), kEventWaitMs));
    EXPECT_TRUE(client.IsConnected());

    const QByteArray request =
        GprsRelayMessage::PackData(QStringLiteral("1234567890"), QByteArrayLiteral("frame"));
    // Send and Receive report through the sign. Positive means done, 0 means a Receive wait ended
    // empty, and negative means the link is gone, as after Close below.
    EXPECT_GT(client.Send(request), 0);
    QByteArray reply;
    ASSERT_GT(client.Receive(reply, kEventWaitMs), 0);
    EXPECT_EQ(reply, GprsRelayMessage::PackData(QStringLiteral("1234567890"),
                                                QByteArrayLiteral("echo:frame")));
    // The relay records exactly one message, so the client neither split nor repeated the request.
    EXPECT_EQ(relay.MessagesFromClients(), QList<QByteArray>{request});

    // Nothing more is coming: the wait ends empty after its time, not at once.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.Receive(reply, 100), 0);
    // The bound is 90 rather than 100, so a timer that fires a little early does not fail the
    // test.
    EXPECT_GE(clock.elapsed(), 90);

    client.Close();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_LT(client.Send(request), 0);
    EXPECT_LT(client.Receive(reply, 10), 0);
    // The relay learns of the close asynchronously, so the test polls until it counts no open
    // connections.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.OpenConnections() == 0; }, kEventWaitMs));
}

TEST(GprsRelayClientTest, ARelayThatFloodsFailsTheLinkInsteadOfGrowingIt)
{
    const QByteArray message =
        GprsRelayWire::Record(GprsRelayWire::kMessage,
                              GprsRelayMessage::PackData(QStringLiteral("42"), "frame"));
    struct Case
    {
        const char* what;
        int messages;
        bool fails;
    };
    // At exactly kMaxQueuedMessages every message must arrive. Four times as many must drop the
    // link rather than grow the queue.
    const Case cases[] = {
        {"as many as are kept", GprsRelayClient::kMaxQueuedMessages, false},
        {"a flood", 4 * GprsRelayClient::kMaxQueuedMessages, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The relay answers the first message with the whole lot, before the client reads.
        ScriptedPeer peer(Hello(), message.repeated(c.messages));
        GprsRelayClient client;
        ASSERT_TRUE(client.Connect(kHost, peer.Port(), kEventWaitMs));
        // One all-zero message of kMessageSize is enough to make the peer answer. The peer
        // discards its content.
        ASSERT_GT(client.Send(QByteArray(GprsRelayClient::kMessageSize, '\0')), 0);
        QByteArray received;
        if (c.fails) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !client.IsConnected(); }, kEventWaitMs));
            EXPECT_TRUE(client.Overflowed());
            EXPECT_LT(client.Receive(received, 0), 0) << "nothing of the flood is kept";
            continue;
        }
        int count = 0;
        // Each wait is up to 1000 ms, and the loop stops on the first empty wait or failure. The
        // count must match exactly, so no message is lost or repeated.
        while (client.Receive(received, 1000) > 0)
            ++count;
        EXPECT_EQ(count, c.messages);
        EXPECT_TRUE(client.IsConnected());
        EXPECT_FALSE(client.Overflowed());
    }
}

TEST(GprsRelayClientTest, ClosingALinkWhoseThreadIsHeldUpGivesUpInTime)
{
    FakeGprsRelay relay;
    // The limit is static and is set before the client exists. It is reset to 0 at the end, so it
    // applies to every client made in between.
    GprsRelayClient::SetStopLimitMs(100);
    GprsRelayClient client;
    ASSERT_TRUE(client.Connect(kHost, relay.Port(), kEventWaitMs));
    QSemaphore holding;
    QSemaphore release;
    // The queued lambda blocks the client's own thread until release is signalled. Acquiring
    // holding guarantees the thread really is held before Close is timed.
    QMetaObject::invokeMethod(
        client.ThreadContext(),
        [&] {
            holding.release();
            release.acquire();
        },
        Qt::QueuedConnection);
    holding.acquire();

    QElapsedTimer clock;
    clock.start();
    // Close returns false when it gave up waiting for the thread.
    EXPECT_FALSE(client.Close());
    // It gives up after the limit set (100 ms), many times under the default one.
    EXPECT_LT(clock.elapsed(), GprsRelayClient::kStopLimitMs);
    EXPECT_FALSE(client.IsConnected());
    // The client connects anew at once, while the old link waits for its thread.
    EXPECT_TRUE(client.Connect(kHost, relay.Port(), kEventWaitMs));
    release.release();
    // Once its thread serves again, the old link drops its connection and is freed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return relay.OpenConnections() == 1; }, kEventWaitMs));
    EXPECT_TRUE(client.Close());
    GprsRelayClient::SetStopLimitMs(0);
}

TEST(GprsRelayClientTest, LoginProvesThePasswordWithoutSendingIt)
{
    const QString password = QStringLiteral("s3cret-Pa55");
    struct Case
    {
        const char* what;
        QString account;
        QString password;
        int answer;
    };
    const Case cases[] = {
        {"right account and password", QStringLiteral("admin"), password, 0},
        {"wrong password", QStringLiteral("admin"), QStringLiteral("s3cret-Pa56"), 1},
        {"wrong account", QStringLiteral("root"), password, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh relay, so recorded bytes and connection counts do not carry from
        // one case to the next.
        FakeGprsRelay relay;
        relay.RequireLogin(QStringLiteral("admin"), password);
        GprsRelayClient client;
        ASSERT_TRUE(client.Connect(kHost, relay.Port(), kEventWaitMs));
        EXPECT_EQ(client.Authenticate(c.account, c.password, kEventWaitMs), c.answer);
        // The password's UTF-8 bytes must appear nowhere in what the relay received, in every
        // case, including refused logins.
        EXPECT_FALSE(relay.BytesFromClients().contains(c.password.toUtf8()));
        if (c.answer != 0) {
            // The relay hangs up on a refused login.
            QByteArray message;
            EXPECT_LT(client.Receive(message, kEventWaitMs), 0);
        }
        client.Close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return relay.OpenConnections() == 0; }, kEventWaitMs));
    }
}

TEST(GprsRelayClientTest, ARelayThatRequiresALoginDropsAClientWithout)
{
    FakeGprsRelay relay;
    relay.RequireLogin(QStringLiteral("admin"), QStringLiteral("729"));
    GprsRelayClient client;
    ASSERT_TRUE(client.Connect(kHost, relay.Port(), kEventWaitMs));
    // Send succeeds even without a login; the refusal shows only when Receive fails and the link
    // is found closed.
    EXPECT_GT(client.Send(GprsRelayMessage::PackData(QStringLiteral("1"), "x")), 0);
    QByteArray message;
    EXPECT_LT(client.Receive(message, kEventWaitMs), 0);
    EXPECT_FALSE(client.IsConnected());
}

TEST(GprsRelayClientTest, ConnectFailures)
{
    ScriptedPeer silent{QByteArray(), QByteArray()};
    ScriptedPeer stranger(QByteArrayLiteral("HTTP/1.1 400 Bad Request\r\n\r\n"), QByteArray());
    // Built like Hello() but with a body of its own, which the client must refuse as a relay it
    // does not speak.
    ScriptedPeer newerRelay(GprsRelayWire::Record(GprsRelayWire::kHello,
                                                  QByteArrayLiteral("DRLY\x02") +
                                                      QByteArray(32, 'n')),
                            QByteArray());
    struct Case
    {
        const char* what;
        quint16 port;
    };
    const Case cases[] = {
        {"nothing listens", ClosedPort()},
        {"a peer that never greets", silent.Port()},
        {"a peer that speaks another protocol", stranger.Port()},
        {"a relay of a version this client does not speak", newerRelay.Port()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GprsRelayClient client;
        // Each failure has to show within the 300 ms given. After a failed Connect, Send reports a
        // closed link.
        EXPECT_FALSE(client.Connect(kHost, c.port, 300));
        EXPECT_FALSE(client.IsConnected());
        EXPECT_LT(client.Send(QByteArray(GprsRelayClient::kMessageSize, '\0')), 0);
    }
}

// Whatever the client sends, the impostor answers with an accepted result and a proof of
// kProofSize 'x' bytes. The client must find that proof wrong and report a refusal, 1, despite the
// acceptance.
TEST(GprsRelayClientTest, ARelayThatCannotProveThePasswordIsRefused)
{
    // Accepts any login, but with a proof made without the password.
    ScriptedPeer impostor(Hello(),
                          GprsRelayWire::Record(GprsRelayWire::kAuthResult,
                                                QByteArray(1, GprsRelayWire::kAccepted) +
                                                    QByteArray(GprsRelayWire::kProofSize, 'x')));
    GprsRelayClient client;
    ASSERT_TRUE(client.Connect(kHost, impostor.Port(), kEventWaitMs));
    EXPECT_EQ(client.Authenticate(QStringLiteral("admin"), QStringLiteral("729"), kEventWaitMs), 1);
}

TEST(GprsRelayClientTest, MalformedRecordsEndTheConnection)
{
    struct Case
    {
        const char* what;
        QByteArray answer;
    };
    // The peer sends its bad record in answer to the client's first message. Each case must fail
    // the next Receive and drop the link.
    const Case cases[] = {
        {"a message of the wrong size",
         GprsRelayWire::Record(GprsRelayWire::kMessage, QByteArray(100, '\0'))},
        {"an unknown record kind", GprsRelayWire::Record(0x7F, QByteArrayLiteral("?"))},
        {"a body longer than any record", QByteArrayLiteral("\x10\xFF\xFF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer(Hello(), c.answer);
        GprsRelayClient client;
        ASSERT_TRUE(client.Connect(kHost, peer.Port(), kEventWaitMs));
        EXPECT_GT(client.Send(QByteArray(GprsRelayClient::kMessageSize, '\0')), 0);
        QByteArray message;
        EXPECT_LT(client.Receive(message, kEventWaitMs), 0);
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST(GprsRelayClientTest, CloseReleasesAWaitingReceiver)
{
    FakeGprsRelay relay;
    GprsRelayClient client;
    ASSERT_TRUE(client.Connect(kHost, relay.Port(), kEventWaitMs));
    // Starts at 1, so a receiver that never stored an answer would fail the negative check.
    int answer = 1;
    std::atomic<pid_t> receiverTid{0};
    QElapsedTimer clock;
    clock.start();
    std::thread receiver([&] {
        QByteArray message;
        // The system thread id lets the test see, from outside, when this thread is asleep inside
        // Receive.
        receiverTid = ::gettid();
        answer = client.Receive(message, kEventWaitMs);
    });
    // Closed only once the receiver sleeps in its receive, waiting for a message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiverTid != 0 && SleepsInAWait(receiverTid); },
                                kEventWaitMs));
    client.Close();
    // Joining before answer is read orders the receiver's write before the check.
    receiver.join();
    EXPECT_LT(answer, 0);
    // Woken by the close, not by the end of its wait.
    EXPECT_LT(clock.elapsed(), kEventWaitMs / 2);
}

} // namespace
