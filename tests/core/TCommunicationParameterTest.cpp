// Link settings: defaults, change events, Assign, clone and the status-bar port text.
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TRelayDefaults.h"

#include <gtest/gtest.h>

namespace {

struct EventCounter
{
    int count = 0;
    std::vector<const void*> senders;
    TChangeHandler Handler()
    {
        return [this](const void* sender) {
            ++count;
            senders.push_back(sender);
        };
    }
};

} // namespace

TEST(TCommunicationParameterTest, NewLinkHasTheDocumentedDefaults)
{
    TCommunicationParameter link;
    EXPECT_EQ(link.ProtocolType(), TCommunicationParameter::kSerialPort);
    EXPECT_EQ(link.Delay(), 6);
    EXPECT_EQ(link.FrameLength(), 512);
    EXPECT_EQ(link.SerialPort().PortName(), QStringLiteral("COM1"));
    EXPECT_EQ(link.SerialPort().BaudRate(), 57600);
    EXPECT_EQ(link.NetWork().Ip(), QStringLiteral("192.168.1.133"));
    EXPECT_EQ(link.NetWork().Port(), 5050);
    EXPECT_EQ(link.NetWork().Gateway(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(link.NetWork().SubnetMask(), QStringLiteral("255.255.255.0"));
    EXPECT_TRUE(link.Gprs().ModemId().isEmpty());
    EXPECT_EQ(link.Gprs().Port(), 5050);
    EXPECT_EQ(link.Gprs().Account(), QStringLiteral("admin"));
    EXPECT_EQ(link.Gprs().Password(), QStringLiteral("729"));
    EXPECT_EQ(link.Gprs().Ip(), TRelayDefaults::DefaultHost());
    EXPECT_FALSE(link.Gprs().EnableAuth());
}

TEST(TCommunicationParameterTest, NewScreensTakeTheInstallationsRelaySettings)
{
    TRelayDefaults& defaults = GetRelayDefaults();
    defaults.SetHost(QStringLiteral("relay.example.test"));
    defaults.SetPort(6060);
    defaults.SetAccount(QStringLiteral("site7"));
    defaults.SetPassword(QStringLiteral("s3cret"));
    TGprsParameterInfo gprs;
    defaults.Reset();

    EXPECT_EQ(gprs.Ip(), QStringLiteral("relay.example.test"));
    EXPECT_EQ(gprs.Port(), 6060);
    EXPECT_EQ(gprs.Account(), QStringLiteral("site7"));
    EXPECT_EQ(gprs.Password(), QStringLiteral("s3cret"));
    EXPECT_EQ(TGprsParameterInfo().Account(), QStringLiteral("admin"));
}

TEST(TCommunicationParameterTest, AssignFromAnEqualLinkStillFiresFifteenEvents)
{
    TCommunicationParameter link;
    EventCounter events;
    link.SetOnChange(events.Handler());
    const TCommunicationParameter other;

    link.Assign(other);

    EXPECT_EQ(events.count, 15);
    // Each settings object reports itself as the sender.
    EXPECT_EQ(events.senders.front(), static_cast<const void*>(&link));
    EXPECT_EQ(events.senders[3], static_cast<const void*>(&link.SerialPort()));
    EXPECT_EQ(events.senders[5], static_cast<const void*>(&link.NetWork()));
    EXPECT_EQ(events.senders.back(), static_cast<const void*>(&link.Gprs()));
}

TEST(TCommunicationParameterTest, AssignCopiesEveryValue)
{
    TCommunicationParameter source;
    source.SetDelay(9);
    source.SetFrameLength(1024);
    source.SetProtocolType(TCommunicationParameter::kGprs);
    source.SerialPort().SetPortName(QStringLiteral("/dev/ttyUSB3"));
    source.SerialPort().SetBaudRate(9600);
    source.NetWork().SetIp(QStringLiteral("10.0.0.9"));
    source.NetWork().SetPort(7070);
    source.NetWork().SetGateway(QStringLiteral("10.0.0.1"));
    source.NetWork().SetSubnetMask(QStringLiteral("255.0.0.0"));
    source.Gprs().SetModemId(QStringLiteral("M123"));
    source.Gprs().SetIp(QStringLiteral("relay.test"));
    source.Gprs().SetPort(1234);
    source.Gprs().SetAccount(QStringLiteral("acc"));
    source.Gprs().SetPassword(QStringLiteral("pw"));
    source.Gprs().SetEnableAuth(true);

    TCommunicationParameter target;
    target.Assign(source);
    const TCommunicationParameter copy(source);

    const TCommunicationParameter* links[] = {&target, &copy};
    for (const TCommunicationParameter* link : links) {
        EXPECT_EQ(link->Delay(), 9);
        EXPECT_EQ(link->FrameLength(), 1024);
        EXPECT_EQ(link->ProtocolType(), TCommunicationParameter::kGprs);
        EXPECT_EQ(link->SerialPort().PortName(), QStringLiteral("/dev/ttyUSB3"));
        EXPECT_EQ(link->SerialPort().BaudRate(), 9600);
        EXPECT_EQ(link->NetWork().Ip(), QStringLiteral("10.0.0.9"));
        EXPECT_EQ(link->NetWork().Port(), 7070);
        EXPECT_EQ(link->NetWork().Gateway(), QStringLiteral("10.0.0.1"));
        EXPECT_EQ(link->NetWork().SubnetMask(), QStringLiteral("255.0.0.0"));
        EXPECT_EQ(link->Gprs().ModemId(), QStringLiteral("M123"));
        EXPECT_EQ(link->Gprs().Ip(), QStringLiteral("relay.test"));
        EXPECT_EQ(link->Gprs().Port(), 1234);
        EXPECT_EQ(link->Gprs().Account(), QStringLiteral("acc"));
        EXPECT_EQ(link->Gprs().Password(), QStringLiteral("pw"));
        EXPECT_TRUE(link->Gprs().EnableAuth());
    }
}

TEST(TCommunicationParameterTest, CopiesForWorkersCarryNoHandler)
{
    TCommunicationParameter link;
    EventCounter events;
    link.SetOnChange(events.Handler());
    TCommunicationParameter copy(link);
    copy.SetDelay(3);
    copy.NetWork().SetPort(1);
    EXPECT_EQ(events.count, 0);
}

TEST(TCommunicationParameterTest, SearchDefaultsFireOnlyTheTwoNetworkEvents)
{
    TCommunicationParameter link;
    link.SetDelay(20);
    link.SetFrameLength(2048);
    EventCounter events;
    link.SetOnChange(events.Handler());

    link.SetSearchDefaults();

    EXPECT_EQ(events.count, 2);
    EXPECT_EQ(link.NetWork().Ip(), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(link.NetWork().Port(), 8888);
    EXPECT_EQ(link.Delay(), 6);
    EXPECT_EQ(link.FrameLength(), 512);
}

TEST(TCommunicationParameterTest, PortTextFollowsTheLinkKind)
{
    struct Case
    {
        std::uint8_t type;
        const char* expected;
    };
    const Case cases[] = {{0, "COM4"}, {1, "5050"}, {2, "5050"}, {3, "6001"}, {7, ""}};
    TCommunicationParameter link;
    link.SerialPort().SetPortName(QStringLiteral("COM4"));
    link.Gprs().SetPort(6001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        link.SetProtocolType(c.type);
        EXPECT_EQ(link.GetPortText(), QString::fromLatin1(c.expected));
    }
}

TEST(TCommunicationParameterTest, GprsCloneKeepsValuesAndHandlerWithoutFiring)
{
    TGprsParameterInfo gprs;
    gprs.SetModemId(QStringLiteral("ABC"));
    gprs.SetEnableAuth(true);
    EventCounter events;
    gprs.SetOnChange(events.Handler());

    const auto clone = gprs.Clone();

    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(clone->ModemId(), QStringLiteral("ABC"));
    EXPECT_TRUE(clone->EnableAuth());
    clone->SetPort(1);
    EXPECT_EQ(events.count, 1);
}

TEST(TCommunicationParameterTest, NetworkSettingsForAGivenAddressKeepDefaultGatewayAndMask)
{
    const TNetWorkParameterInfo network(QStringLiteral("127.0.0.1"), 9000);
    EXPECT_EQ(network.Ip(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(network.Port(), 9000);
    EXPECT_EQ(network.Gateway(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(network.SubnetMask(), QStringLiteral("255.255.255.0"));
}
