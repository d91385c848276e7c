// Relay connections by handle, against the fake relay.
#include "comm/transports/GprsHelper2.h"

#include "comm/transports/GprsRelayMessage.h"
#include "tests/support/relay/FakeGprsRelay.h"
#include "tests/support/EventWait.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every test dials the fake relay on the loopback interface, so nothing leaves the machine.
const QString kHost = QStringLiteral("127.0.0.1");

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort()
{
    // Listening on port 0 lets the system choose a free port. The server is destroyed on return,
    // so nothing listens on that port by the time Init dials it.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

TEST(GprsHelper2Test, HandlesNameTheirOwnConnections)
{
    FakeGprsRelay relay;
    // Terminal "1" answers every frame with "one". Terminal "2" is offline, so the relay answers
    // for it with a status message instead of data.
    relay.AddTerminal(QStringLiteral("1"), FakeGprsRelay::TerminalState::Online,
                      [](const QByteArray&) { return QByteArrayLiteral("one"); });
    relay.AddTerminal(QStringLiteral("2"), FakeGprsRelay::TerminalState::Offline);
    // The counts are taken relative to this value because handles opened elsewhere in the process
    // also count.
    const int before = GprsHelper2::OpenConnections();
    const int first = GprsHelper2::Init(kHost, relay.Port(), 5000);
    const int second = GprsHelper2::Init(kHost, relay.Port(), 5000);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(GprsHelper2::OpenConnections(), before + 2);

    EXPECT_GT(GprsHelper2::SendMessage(first, GprsRelayMessage::PackData(QStringLiteral("1"), "?")),
              0);
    EXPECT_GT(GprsHelper2::SendMessage(second, GprsRelayMessage::PackData(QStringLiteral("2"), "?")),
              0);
    QByteArray message;
    ASSERT_GT(GprsHelper2::ReceiveMessage(first, message, 5000), 0);
    EXPECT_EQ(GprsHelper2::UnpackMessage(message), QByteArrayLiteral("one"));
    ASSERT_GT(GprsHelper2::ReceiveMessage(second, message, 5000), 0);
    // The offline terminal yields a one-byte status payload of 2, the value PackStatus writes for
    // an offline device.
    EXPECT_EQ(GprsHelper2::UnpackMessage(message), QByteArray(1, '\x02'));

    GprsHelper2::Close(first);
    GprsHelper2::Close(first); // a second close of a handle does nothing
    // After Close the handle names no connection, so both send and receive report a negative
    // result.
    EXPECT_LT(GprsHelper2::SendMessage(first, message), 0);
    EXPECT_LT(GprsHelper2::ReceiveMessage(first, message, 10), 0);
    // Closing the first handle leaves the second one working.
    EXPECT_GT(GprsHelper2::SendMessage(second, message), 0);
    GprsHelper2::Close(second);
    EXPECT_EQ(GprsHelper2::OpenConnections(), before);
    // The relay sees the sockets close asynchronously, so the test waits up to kEventWaitMs for
    // its count to reach zero.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.OpenConnections() == 0; }, kEventWaitMs));
}

TEST(GprsHelper2Test, UnreachableRelayGivesNoHandle)
{
    struct Case
    {
        const char* what;
        QString host;
        int port;
    };
    const Case cases[] = {
        {"port 0", kHost, 0},
        {"port out of range", kHost, 70000},
        {"nothing listens", kHost, ClosedPort()},
    };
    const int before = GprsHelper2::OpenConnections();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An unreachable or invalid address must give 0, which means no handle, and must not leave
        // a connection counted.
        EXPECT_EQ(GprsHelper2::Init(c.host, c.port, 1000), 0);
    }
    EXPECT_EQ(GprsHelper2::OpenConnections(), before);
    // Authenticate refuses, with a negative result, a handle that has no open connection behind
    // it.
    EXPECT_LT(GprsHelper2::Authenticate(12345, QStringLiteral("admin"), QStringLiteral("x"), 10),
              0);
}

TEST(GprsHelper2Test, PayloadHelpers)
{
    // PackPayload pads any frame to the full payload field: 1528 message bytes minus the 36-byte
    // header gives 1492.
    EXPECT_EQ(GprsHelper2::PackPayload("QBB").size(), 1492);
    QByteArray broken = GprsRelayMessage::PackData(QStringLiteral("1"), "abc");
    // Bytes 34 and 35 hold the payload length, low byte first. With 3 in byte 34, the length
    // becomes 0x0603 = 1539, which is more than the 1492-byte field holds, so unpacking gives an
    // empty result.
    broken[35] = '\x06'; // length 1539
    EXPECT_TRUE(GprsHelper2::UnpackMessage(broken).isEmpty());
}

} // namespace
