// Link settings: defaults, change events, Assign, clone and the status-bar port text.
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TRelayDefaults.h"
#include "core/settings/TSerialPortParameterInfo.h"
#include "tests/core/ProjectDatabaseFixture.h"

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

// A freshly constructed link, with no handler and no database, already holds these values; the
// later tests compare against them as the baseline.
TEST(TCommunicationParameterTest, NewLinkHasTheDocumentedDefaults)
{
    TCommunicationParameter link;
    EXPECT_EQ(link.ProtocolType(), TCommunicationParameter::kSerialPort);
    EXPECT_EQ(link.Delay(), 6);
    EXPECT_EQ(link.FrameLength(), 512);
    // The platform's first serial port, named without listing the ports.
    EXPECT_EQ(link.SerialPort().PortName(), TSerialPortParameterInfo::DefaultPortName());
    EXPECT_EQ(link.SerialPort().BaudRate(), 57600);
    // The network and GPRS sides both start on port 5050, so the port text for types 1 and 2 in
    // the port-text test below reads "5050" without any setter being called.
    EXPECT_EQ(link.NetWork().Ip(), QStringLiteral("192.168.1.133"));
    EXPECT_EQ(link.NetWork().Port(), 5050);
    EXPECT_EQ(link.NetWork().Gateway(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(link.NetWork().SubnetMask(), QStringLiteral("255.255.255.0"));
    EXPECT_TRUE(link.Gprs().ModemId().isEmpty());
    EXPECT_EQ(link.Gprs().Port(), 5050);
    EXPECT_EQ(link.Gprs().Account(), QStringLiteral("admin"));
    EXPECT_EQ(link.Gprs().Password(), QStringLiteral("729"));
    // The GPRS host is read from TRelayDefaults rather than fixed here; the next test shows that
    // changing those installation settings changes what a new object gets.
    EXPECT_EQ(link.Gprs().Ip(), TRelayDefaults::DefaultHost());
    EXPECT_FALSE(link.Gprs().EnableAuth());
}

TEST(TCommunicationParameterTest, NewScreensTakeTheInstallationsRelaySettings)
{
    // GetRelayDefaults hands back one shared object, so Reset runs before any expectation; a
    // failing check then cannot leave the changed host, port, account and password in place for
    // later tests.
    TRelayDefaults& defaults = GetRelayDefaults();
    defaults.SetHost(QStringLiteral("relay.example.test"));
    defaults.SetPort(6060);
    defaults.SetAccount(QStringLiteral("site7"));
    defaults.SetPassword(QStringLiteral("s3cret"));
    // The values are taken when this object is constructed, so the Reset on the next line does not
    // alter them, as the expectations below confirm.
    TGprsParameterInfo gprs;
    defaults.Reset();

    EXPECT_EQ(gprs.Ip(), QStringLiteral("relay.example.test"));
    EXPECT_EQ(gprs.Port(), 6060);
    EXPECT_EQ(gprs.Account(), QStringLiteral("site7"));
    EXPECT_EQ(gprs.Password(), QStringLiteral("s3cret"));
    // A GPRS object built after Reset gets the stock account "admin" again, so Reset restored the
    // shared defaults.
    EXPECT_EQ(TGprsParameterInfo().Account(), QStringLiteral("admin"));
}

// Assign notifies once per value even when nothing changes: 3 link values (delay, frame length,
// protocol type) + 2 serial + 4 network + 6 GPRS = 15. The handler set on the link also hears its
// three child objects.
TEST(TCommunicationParameterTest, AssignFromAnEqualLinkStillFiresFifteenEvents)
{
    TCommunicationParameter link;
    EventCounter events;
    link.SetOnChange(events.Handler());
    const TCommunicationParameter other;

    link.Assign(other);

    // Events 0 to 2 come from the link itself, 3 to 4 from the serial port, 5 to 8 from the
    // network and 9 to 14 from GPRS. That is why the serial port's first event is at index 3 and
    // the network's first is at index 5.
    EXPECT_EQ(events.count, 15);
    // Each settings object reports itself as the sender.
    EXPECT_EQ(events.senders.front(), static_cast<const void*>(&link));
    EXPECT_EQ(events.senders[3], static_cast<const void*>(&link.SerialPort()));
    EXPECT_EQ(events.senders[5], static_cast<const void*>(&link.NetWork()));
    EXPECT_EQ(events.senders.back(), static_cast<const void*>(&link.Gprs()));
}

// Every value is moved off its default, so a value that Assign or the copy constructor skipped
// would show up as a failed expectation.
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

    // Both the assigned target and the copy-constructed link go through the same checks.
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

// The copy constructor does not take over the handler. Changes made on the copy reach no one, and
// the original link is not told about them either.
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

// The delay and frame length are changed before the handler is attached, so these two calls are
// not counted.
TEST(TCommunicationParameterTest, SearchDefaultsFireOnlyTheTwoNetworkEvents)
{
    TCommunicationParameter link;
    link.SetDelay(20);
    link.SetFrameLength(2048);
    EventCounter events;
    link.SetOnChange(events.Handler());

    link.SetSearchDefaults();

    // Only two events arrive in all, even though the delay, frame length, network IP and network
    // port all end up different from before the call.
    EXPECT_EQ(events.count, 2);
    EXPECT_EQ(link.NetWork().Ip(), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(link.NetWork().Port(), 8888);
    EXPECT_EQ(link.Delay(), 6);
    EXPECT_EQ(link.FrameLength(), 512);
}

// GetPortText picks its source by protocol type. Type 0 gives the serial port name, types 1 and 2
// give the network port, and type 3 gives the GPRS port. Type 7, which has no meaning here, gives
// an empty string.
TEST(TCommunicationParameterTest, PortTextFollowsTheLinkKind)
{
    struct Case
    {
        std::uint8_t type;
        const char* expected;
    };
    // The serial name and GPRS port are set to non-default values so each case can be told apart.
    // The network port stays at its default 5050.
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

// Clone copies both the values and the handler, and the copying itself raises no event. A setter
// on the clone then reaches the original's counter, which moves from 0 to 1.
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
    // The two-argument constructor sets only the IP and port. The gateway and mask keep the same
    // defaults as a new link.
    const TNetWorkParameterInfo network(QStringLiteral("127.0.0.1"), 9000);
    EXPECT_EQ(network.Ip(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(network.Port(), 9000);
    EXPECT_EQ(network.Gateway(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(network.SubnetMask(), QStringLiteral("255.255.255.0"));
}

// --- Rows in the project file.

class TCommunicationParameterRowsTest : public ProjectDatabaseTest
{};

// SaveToDb writes one ConnunicationParams row plus one row each for the serial, network and GPRS
// settings. All four rows use the id it is given, as the shell output at the end shows
// (1|...|1|1|1).
TEST_F(TCommunicationParameterRowsTest, SavedLinkLoadsBackWithItsPasswordProtected)
{
    OpenNewProject();
    TCommunicationParameter source;
    source.SetDelay(11);
    source.SetFrameLength(256);
    source.SetProtocolType(TCommunicationParameter::kGprs);
    source.SerialPort().SetPortName(QStringLiteral("COM9"));
    source.SerialPort().SetBaudRate(115200);
    source.NetWork().SetIp(QStringLiteral("127.0.0.7"));
    source.NetWork().SetPort(6000);
    source.NetWork().SetGateway(QStringLiteral("127.0.0.1"));
    source.NetWork().SetSubnetMask(QStringLiteral("255.255.0.0"));
    source.Gprs().SetModemId(QStringLiteral("MODEM-42"));
    source.Gprs().SetIp(QStringLiteral("relay.test"));
    source.Gprs().SetPort(7000);
    source.Gprs().SetAccount(QStringLiteral("site"));
    source.Gprs().SetPassword(QStringLiteral("p@ss 密"));
    source.Gprs().SetEnableAuth(true);

    // The id is fetched before each SaveToDb. In a new project the first link gets 1 and the
    // second gets 2, which is what the load of id + 1 and the final row text depend on.
    dm.StartTransaction();
    const int id = dm.GetNextId(QStringLiteral("ConnunicationParams"));
    source.SaveToDb(id);
    TCommunicationParameter second;
    second.SaveToDb(dm.GetNextId(QStringLiteral("ConnunicationParams")));
    dm.Commit();

    TCommunicationParameter loaded;
    int events = 0;
    // The handler is attached before LoadFromDb, so events == 0 shows that loading sets the values
    // without notifying.
    loaded.SetOnChange([&events](const void*) { ++events; });
    loaded.LoadFromDb(id);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(loaded.Delay(), 11);
    EXPECT_EQ(loaded.FrameLength(), 256);
    EXPECT_EQ(loaded.ProtocolType(), TCommunicationParameter::kGprs);
    EXPECT_EQ(loaded.SerialPort().PortName(), QStringLiteral("COM9"));
    EXPECT_EQ(loaded.SerialPort().BaudRate(), 115200);
    EXPECT_EQ(loaded.NetWork().Ip(), QStringLiteral("127.0.0.7"));
    EXPECT_EQ(loaded.NetWork().Port(), 6000);
    EXPECT_EQ(loaded.NetWork().Gateway(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(loaded.NetWork().SubnetMask(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(loaded.Gprs().ModemId(), QStringLiteral("MODEM-42"));
    EXPECT_EQ(loaded.Gprs().Ip(), QStringLiteral("relay.test"));
    EXPECT_EQ(loaded.Gprs().Port(), 7000);
    EXPECT_EQ(loaded.Gprs().Account(), QStringLiteral("site"));
    EXPECT_EQ(loaded.Gprs().Password(), QStringLiteral("p@ss 密"));
    EXPECT_TRUE(loaded.Gprs().EnableAuth());

    // The second link's rows got the next ids and their own values.
    TCommunicationParameter other;
    // The second link was saved with default values, so it loads back the default port name and
    // the default password "729".
    other.LoadFromDb(id + 1);
    EXPECT_EQ(other.SerialPort().PortName(), TSerialPortParameterInfo::DefaultPortName());
    EXPECT_EQ(other.Gprs().Password(), QStringLiteral("729"));

    // The project file is let go here, before it is read from outside through RunShell.
    dm.SetDatabaseFile(QString());
    const QString stored =
        RunShell(FilePath(), QStringLiteral("SELECT Password FROM GprsParams;")).trimmed();
    // Neither row's stored Password column contains its plain text, not even the default "729".
    // The load above still returned the original text, including the non-ASCII character.
    EXPECT_FALSE(stored.contains(QStringLiteral("p@ss")));
    EXPECT_FALSE(stored.contains(QStringLiteral("729")));
    // Columns are ID|Delay|FrameLength|ProtocolType|serial id|network id|GPRS id. kGprs is stored
    // as 3 and the default kSerialPort as 0.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("SELECT ID, Delay, FrameLength, ProtocolType, "
                                                  "SerialPortParamId, NetWorkParamId, "
                                                  "GprsParamId FROM ConnunicationParams;"))
                  .trimmed(),
              QStringLiteral("1|11|256|3|1|1|1\n2|6|512|0|2|2|2"));
}

// Rows written directly with a plain-text password still load that text as it is. EnableAuth reads
// true for 2 and 1 and false for 0 and -1.
TEST_F(TCommunicationParameterRowsTest, ClearPasswordAndAuthFlagOfOlderRowsAreRead)
{
    OpenNewProject();
    struct Case
    {
        int id;
        int enableAuth;
        bool expected;
    };
    // Each case uses its own row id, so the inserts never collide inside the loop.
    const Case cases[] = {{1, 2, true}, {2, 1, true}, {3, 0, false}, {4, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        dm.ExecSQL(QStringLiteral("insert into GprsParams (ID, ModemId, Ip, Port, Account, "
                                  "Password, EnableAuth) values (?, ?, ?, ?, ?, ?, ?)"),
                   {c.id, QStringLiteral("M"), QStringLiteral("h"), 1, QStringLiteral("a"),
                    QStringLiteral("clear"), c.enableAuth});
        TGprsParameterInfo gprs;
        gprs.LoadFromDb(c.id);
        EXPECT_EQ(gprs.EnableAuth(), c.expected);
        EXPECT_EQ(gprs.Password(), QStringLiteral("clear"));
    }
    // Saved again, the password is protected.
    TGprsParameterInfo gprs;
    gprs.LoadFromDb(1);
    // Saving again under a new id, 10, writes the password in its protected form, so the column no
    // longer holds "clear".
    gprs.SaveToDb(10);
    DbQuery query(dm.Connection(), QStringLiteral("select Password from GprsParams where ID = 10"));
    ASSERT_TRUE(query.Next());
    EXPECT_NE(query.Text(QStringLiteral("Password")), QStringLiteral("clear"));
}

// Row 5 exists but has the text "soon" in Delay, and row 99 does not exist. In both cases the
// delay of 4 set before loading survives, and the frame length stays at 512.
TEST_F(TCommunicationParameterRowsTest, MissingOrUnreadableRowsLeaveTheValues)
{
    OpenNewProject();
    dm.ExecSQL(QStringLiteral("insert into ConnunicationParams (ID, Delay, FrameLength, "
                              "ProtocolType) values (?, ?, ?, ?)"),
               {5, QStringLiteral("soon"), 1, 0});
    for (int id : {5, 99}) {
        SCOPED_TRACE(id);
        TCommunicationParameter link;
        link.SetDelay(4);
        link.LoadFromDb(id);
        EXPECT_EQ(link.Delay(), 4);
        EXPECT_EQ(link.FrameLength(), 512);
    }
}

// A stored frame length that fails IsValidFrameLength falls back to 512, while the delay in the
// same row is still read. The value 513 is refused even though it lies between the accepted 256
// and 1024.
TEST_F(TCommunicationParameterRowsTest, AStoredFrameLengthNoLinkTakesIsRefused)
{
    OpenNewProject();
    struct Case
    {
        int frameLength;
        int expected;
    };
    // 44 leaves no packet data, 1493 overflows a relay message, 10024 the length field.
    const Case cases[] = {{256, 256}, {1024, 1024}, {44, 512},   {0, 512},
                          {-1, 512},  {1493, 512},  {10024, 512}, {513, 512}};
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameLength);
        dm.ExecSQL(QStringLiteral("insert into ConnunicationParams (ID, Delay, FrameLength, "
                                  "ProtocolType) values (?, ?, ?, ?)"),
                   {id, 9, c.frameLength, 1});
        TCommunicationParameter link;
        link.LoadFromDb(id++);
        EXPECT_EQ(link.FrameLength(), c.expected);
        EXPECT_EQ(link.Delay(), 9); // the rest of the row is read
        // IsValidFrameLength is true exactly for the values the load kept (256 and 1024), and
        // false for every value that fell back.
        EXPECT_EQ(TCommunicationParameter::IsValidFrameLength(c.frameLength),
                  c.frameLength == c.expected);
    }
    // The error text names the rejected value itself.
    EXPECT_TRUE(TCommunicationParameter::FrameLengthErrorText(44).contains(QStringLiteral("44")));
}

TEST_F(TCommunicationParameterRowsTest, AFailedInsertReachesTheCaller)
{
    OpenNewProject();
    TCommunicationParameter link;
    // This first save fills id 1 in all four tables, so saving any part again at id 1 hits an
    // existing primary key.
    link.SaveToDb(1);
    // The same ids again: every insert collides with its primary key.
    EXPECT_THROW(link.SerialPort().SaveToDb(1), EDatabaseError);
    EXPECT_THROW(link.NetWork().SaveToDb(1), EDatabaseError);
    EXPECT_THROW(link.Gprs().SaveToDb(1), EDatabaseError);
    EXPECT_THROW(link.SaveToDb(1), EDatabaseError);
    // With no project file open, even a save under the unused id 2 raises EDatabaseError.
    dm.SetDatabaseFile(QString());
    EXPECT_THROW(link.SaveToDb(2), EDatabaseError);
}

// The default name differs by platform: COM1 on Windows and ttyS0 elsewhere.
TEST(TCommunicationParameterTest, ANewScreenNamesThePlatformsFirstPortAndACopyKeepsItsOwn)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(TSerialPortParameterInfo::DefaultPortName(), QStringLiteral("COM1"));
#else
    EXPECT_EQ(TSerialPortParameterInfo::DefaultPortName(), QStringLiteral("ttyS0"));
#endif
    TCommunicationParameter link;
    EXPECT_EQ(link.SerialPort().PortName(), TSerialPortParameterInfo::DefaultPortName());
    link.SerialPort().SetPortName(QStringLiteral("ttyUSB0"));
    // A copy keeps the name the port was changed to, not the platform default.
    const TSerialPortParameterInfo copy(link.SerialPort());
    EXPECT_EQ(copy.PortName(), QStringLiteral("ttyUSB0"));
}
