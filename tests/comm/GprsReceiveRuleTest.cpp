// The GPRS transport's receive table, message by message.
#include "comm/transports/GprsReceiveRule.h"

#include "comm/transports/GprsRelayMessage.h"

#include <gtest/gtest.h>

namespace {

using Action = GprsReceiveStep::Action;

// Ten-character id. The cases below test ids that differ from it, or only begin with it.
const QString kId = QStringLiteral("1234567890");

// Overwrites the little-endian length at bytes 34 and 35 and leaves the payload as it is. For
// example, 1493 = 0x05D5 writes D5 and then 05.
QByteArray WithLength(QByteArray message, int length)
{
    message[34] = char(length & 0xFF);
    message[35] = char(length >> 8);
    return message;
}

TEST(GprsReceiveRuleTest, Table)
{
    // Reply frame used as the data payload in every case.
    const QByteArray reply = QByteArrayLiteral("QBB0000000150200001" "0QBE11");
    struct Case
    {
        const char* what;
        QByteArray message;
        Action action;
        QByteArray payload;
        bool logged;
    };
    // Ids must match exactly, so "12345678901" is ignored although it begins with kId. Status 0 is
    // ignored without a log line. Statuses 1 to 3 end the wait and are logged. An unknown status,
    // an unknown type or a length over 1492 is ignored but logged. At 1492, the payload is read to
    // its stated length, so the zero padding is delivered too.
    const Case cases[] = {
        {"data for this device", GprsRelayMessage::PackData(kId, reply), Action::Deliver, reply,
         false},
        {"data for another device", GprsRelayMessage::PackData(QStringLiteral("1234567891"), reply),
         Action::Ignore, {}, false},
        {"data for a device whose id begins like this one's",
         GprsRelayMessage::PackData(QStringLiteral("12345678901"), reply), Action::Ignore, {},
         false},
        {"status 0", GprsRelayMessage::PackStatus(kId, 0), Action::Ignore, {}, false},
        {"status 1", GprsRelayMessage::PackStatus(kId, 1), Action::NotExists, {}, true},
        {"status 2", GprsRelayMessage::PackStatus(kId, 2), Action::Offline, {}, true},
        {"status 3", GprsRelayMessage::PackStatus(kId, 3), Action::Busy, {}, true},
        {"a status this system does not know", GprsRelayMessage::PackStatus(kId, 9),
         Action::Ignore, {}, true},
        {"unknown type", GprsRelayMessage::Pack(kId, 7, reply), Action::Ignore, {}, true},
        {"payload length 1493", WithLength(GprsRelayMessage::PackData(kId, reply), 1493),
         Action::Ignore, {}, true},
        {"payload length 65535", WithLength(GprsRelayMessage::PackData(kId, reply), 65535),
         Action::Ignore, {}, true},
        {"payload length 1492", WithLength(GprsRelayMessage::PackData(kId, reply), 1492),
         Action::Deliver, reply + QByteArray(1492 - reply.size(), '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Classification needs the expected id because data for any other device is ignored.
        const GprsReceiveStep step = ClassifyRelayMessage(c.message, kId);
        EXPECT_EQ(step.action, c.action);
        EXPECT_EQ(step.payload, c.payload);
        // "logged" means a non-empty log text; the text is streamed to show what was produced.
        EXPECT_EQ(!step.logText.isEmpty(), c.logged) << step.logText.toStdString();
    }
}

TEST(GprsReceiveRuleTest, LogLinesNameWhatHappened)
{
    // The log lines are compared in full: the status text for state 2 and the type number 7, each
    // after the same prefix.
    EXPECT_EQ(ClassifyRelayMessage(GprsRelayMessage::PackStatus(kId, 2), kId).logText,
              QStringLiteral("UdpDataReceived-该DTU目前没有上线。"));
    EXPECT_EQ(ClassifyRelayMessage(GprsRelayMessage::Pack(kId, 7, "x"), kId).logText,
              QStringLiteral("UdpDataReceived-收到消息号为:7"));
    // An out-of-range length is named in the log line by its value.
    EXPECT_TRUE(ClassifyRelayMessage(WithLength(GprsRelayMessage::PackData(kId, "x"), 1500), kId)
                    .logText.contains(QStringLiteral("1500")));
}

} // namespace
