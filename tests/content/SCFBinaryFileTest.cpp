// The screen configuration, scan extension and display files against hand-worked files and the
// structural reader; address and set-file checks; reading the card's configuration back.
#include "content/cardfiles/SCFBinaryFile.h"

#include "content/cardfiles/DCFBinaryFile.h"
#include "content/cardfiles/SEFBinaryFile.h"
#include "content/cardfiles/ScanSetFiles.h"
#include "core/Exception.h"
#include "core/buffers/BufferFactory.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "tests/content/CardFileStructure.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <random>

using namespace CardFileStructure;

namespace {

// Builds the file from the screen's current settings on each call, so one file object reflects
// later changes to the screen, as the last check of the first test relies on.
QByteArray Bytes(BinaryFileBase& file)
{
    auto buffer = file.MakeBinary();
    return buffer->ToByteArray();
}

// An installation in a temporary folder: configs.xml with the built-in set and `ownSets` - 1
// further sets, and `pelvarSets` pairs of the scan tool in Pelvar/.
class SCFBinaryFileTest : public ::testing::Test
{
protected:
    // Must run first in each fixture test. It points InstallFolders at the temporary folder and
    // writes the set list and tool files there. Only then does it make the handler, so
    // LoadScanSets finds them. The tool's sets follow the own sets in the list, so
    // PelvarFirstIndex equals ownSets.
    void Load(int ownSets, int pelvarSets)
    {
        InstallFolders::SetAppPath(mFolder.Path());
        ASSERT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
        ASSERT_TRUE(QDir().mkpath(InstallFolders::PelvarPath()));
        QByteArray xml = "<ConfigsInfo><ScanSetInfos>"
                         "<ScanSetInfo><Name>ScanSetName1</Name><ScanType>4</ScanType>"
                         "<RowCount>16</RowCount><WindingDigit>8</WindingDigit>"
                         "<BitControl>32768</BitControl><DecodedMode>0</DecodedMode>"
                         "<ColorCount>1</ColorCount><DefaultTemplate>true</DefaultTemplate>"
                         "</ScanSetInfo>";
        // Each further own set gives only a name and a row count; its other fields are left out of
        // the XML.
        for (int i = 1; i < ownSets; ++i)
            xml += "<ScanSetInfo><Name>Own" + QByteArray::number(i) +
                   "</Name><RowCount>8</RowCount></ScanSetInfo>";
        xml += "</ScanSetInfos></ConfigsInfo>";
        Write(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"), xml);
        for (int i = 0; i < pelvarSets; ++i) {
            const QString base = InstallFolders::PelvarPath() + QStringLiteral("Tool%1").arg(i);
            Write(base + QStringLiteral(".SCF"), ReadHexFixture(QStringLiteral("scf_external_set_file.hex")));
            // The SEF fixture is padded to 560 bytes, the length the copied file must have in
            // ScanExtensionCopiesTheSetFile.
            QByteArray sef = ReadHexFixture(QStringLiteral("sef_set_file.hex"));
            sef.append(QByteArray(560 - sef.size(), '\x5A')); // the tool's number goes at 540
            Write(base + QStringLiteral(".SEF"), sef);
        }
        mHandler = std::make_unique<TSystemConfigHandler>();
        mHandler->LoadScanSets();
    }

    void TearDown() override
    {
        mHandler.reset();
        InstallFolders::SetAppPath(QString());
    }

    static void Write(const QString& name, const QByteArray& bytes)
    {
        // WriteOnly truncates an existing file, so writing a set file again replaces it, as the
        // 79-byte rewrite of Tool0.SCF relies on.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }

    // The screen of the hand-worked file: 128 x 32, full colour, 256 grey levels, set 0.
    std::unique_ptr<TMonitorInfo> BuiltInScreen()
    {
        auto m = std::make_unique<TMonitorInfo>();
        m->SetName(QStringLiteral("Screen 1"));
        m->SetWidth(128);
        m->SetHeight(32);
        m->SetColorMode(2);
        m->SetColorGrayed(2);
        // Set 0 is the built-in ScanSetName1 from configs.xml. SetScanSetIndex takes the handler's
        // list, so Load must have run.
        m->SetScanSetIndex(0, mHandler->ScanSets());
        return m;
    }

    TempFolder mFolder;
    std::unique_ptr<TSystemConfigHandler> mHandler;
};

} // namespace

TEST_F(SCFBinaryFileTest, BuiltInSetMatchesTheHandWorkedFile)
{
    Load(1, 0);
    auto screen = BuiltInScreen();
    ASSERT_EQ(screen->ScanSet().Name, QStringLiteral("ScanSetName1"));
    const QByteArray expected = ReadHexFixture(QStringLiteral("scf_builtin_128x32_full_256.hex"));
    // 78 bytes: the 10-byte header and the 68-byte body that the reading tests build by hand.
    ASSERT_EQ(expected.size(), 78);
    SCFBinaryFile file(screen.get(), false);
    const QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    ExpectSound(bytes, "SCF");
    // Body offset 24 is the colour byte, with the grey code in the high bits and the colour in the
    // low three. 0x43 is 8 << 3 | 3: grey code 8 for 256 levels, and full colour.
    EXPECT_EQ(quint8(bytes[10 + 24]), 0x43);

    // On the colony list: 0x400 joins the scan flags.
    SCFBinaryFile colony(screen.get(), true);
    QByteArray withColony = expected;
    // The scan flags are a little-endian word at body offset 28. The built-in set's bit control
    // 32768 puts 0x80 in its high byte, and 0x400 raises that to 0x84.
    withColony[10 + 29] = char(0x84);
    EXPECT_EQ(Bytes(colony).toHex(' '), withColony.toHex(' '));

    // A single-colour screen without grey levels writes 01.
    screen->SetColorMode(0);
    screen->SetColorGrayed(0);
    // Grey code 0 and single colour give 0 << 3 | 1. The same file object is rebuilt, so the
    // changed screen shows at once.
    EXPECT_EQ(quint8(Bytes(file)[10 + 24]), 0x01);
}

TEST_F(SCFBinaryFileTest, ScanToolSetCopiesItsFile)
{
    Load(1, 1);
    // The tool's only set comes right after the one own set, at list position 1, and its own Index
    // within the tool is 0.
    ASSERT_EQ(mHandler->PelvarFirstIndex(), 1);
    auto screen = std::make_unique<TMonitorInfo>();
    screen->SetWidth(64);
    screen->SetHeight(16);
    screen->SetScanSetIndex(1, mHandler->ScanSets());
    ASSERT_EQ(screen->ScanSet().Index, 0);
    const QByteArray setFile = ReadHexFixture(QStringLiteral("scf_external_set_file.hex"));
    const QByteArray expected = ReadHexFixture(QStringLiteral("scf_external_64x16_single.hex"));

    SCFBinaryFile file(screen.get(), true); // the colony bit does not count here
    EXPECT_THROW(file.MakeBinary(), Exception); // the set's file is not given
    // Once the 78-byte set file is handed in, the output must match the hand-worked 64 x 16 file.
    file.SetScanSetFile(setFile, QStringLiteral("Tool0.SCF"));
    const QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    ExpectSound(bytes, "SCF");

    // From the installation: the loader wrote the set's number 0 at offset 76.
    auto made = SCFBinaryFile::ForScreen(screen.get(), *mHandler);
    QByteArray numbered = expected;
    numbered[76] = 0;
    numbered[77] = 0;
    EXPECT_EQ(Bytes(*made).toHex(' '), numbered.toHex(' '));

    // Set files of any other length are refused, naming them.
    for (int size : {77, 79, 0}) {
        SCOPED_TRACE(size);
        try {
            // Traced: 77 gives the first 77 bytes, 79 gives all 78 plus one 'x', and 0 gives
            // nothing. Only exactly 78 bytes is accepted, and each refusal names the file.
            file.SetScanSetFile(setFile.left(size) + QByteArray(std::max(0, size - 78), 'x'),
                                QStringLiteral("Bad.SCF"));
            FAIL() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Bad.SCF")));
        }
    }
    // Overwrites the installed Tool0.SCF with 79 bytes. ForScreen must refuse it and name the
    // installed file, not the name given to the earlier SetScanSetFile call.
    Write(mHandler->GetScanSetScfFileName(1), setFile + "x");
    try {
        SCFBinaryFile::ForScreen(screen.get(), *mHandler);
        FAIL() << "a 79-byte set file was accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Tool0.SCF"))) << e.what();
    }
}

TEST_F(SCFBinaryFileTest, ScanExtensionCopiesTheSetFile)
{
    Load(1, 1);
    auto screen = std::make_unique<TMonitorInfo>();
    const QByteArray setFile = ReadHexFixture(QStringLiteral("sef_set_file.hex"));
    // Built from a name and the set file's bytes given directly; the output must match the
    // hand-worked SEF.
    SEFBinaryFile file(screen.get(), QStringLiteral("Tool0.SEF"), setFile);
    const QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), ReadHexFixture(QStringLiteral("sef_from_set_file.hex")).toHex(' '));
    ExpectSound(bytes, "SEF");

    // Set files of 0 or 9 bytes are refused with the name in the message; exactly 10 bytes is
    // accepted and gives a 10-byte file.
    for (int size : {0, 9}) {
        try {
            SEFBinaryFile short_(screen.get(), QStringLiteral("Short.SEF"), setFile.left(size));
            FAIL() << "a set file of " << size << " bytes was accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Short.SEF")));
        }
    }
    SEFBinaryFile exact(screen.get(), QStringLiteral("Empty.SEF"), setFile.left(10));
    EXPECT_EQ(Bytes(exact).size(), 10);

    // From the file: read once, so the body is what was read.
    screen->SetScanSetIndex(1, mHandler->ScanSets());
    ASSERT_TRUE(ScanSetFiles::HasScanExtension(*screen, *mHandler));
    const QString name = ScanSetFiles::SefFileName(*mHandler, 1);
    SEFBinaryFile fromFile(screen.get(), name);
    const QByteArray copied = Bytes(fromFile);
    // The installed SEF is the 24-byte fixture padded to 560 with 0x5A. So the output is 560
    // bytes, and its bytes 10 to 23 equal the fixture's after its first 10.
    EXPECT_EQ(copied.size(), 560);
    EXPECT_EQ(copied.mid(10, 14), setFile.mid(10));
    ExpectSound(copied, "SEF");
    // A set file that does not exist makes the constructor throw.
    EXPECT_THROW(SEFBinaryFile(screen.get(), mFolder.File(QStringLiteral("missing.SEF"))),
                 Exception);

    screen->SetScanSetIndex(0, mHandler->ScanSets()); // the built-in set has no extension
    EXPECT_FALSE(ScanSetFiles::HasScanExtension(*screen, *mHandler));
}

TEST(ScanSetFilesTest, NamesThatLeaveTheFolderAreRefused)
{
    // Refused: any slash or backslash, '..' anywhere in the name even between letters, and the
    // empty name.
    for (const char* name : {"../config/configs", "a/b", "a\\b", "..", "x..y", ""})
        EXPECT_THROW(ScanSetFiles::CheckSetName(QString::fromLatin1(name)), Exception) << name;
    // Dots and spaces are allowed once the slash is replaced by a dash.
    EXPECT_NO_THROW(ScanSetFiles::CheckSetName(QStringLiteral("P10 1/16 scan.v2")
                                                   .replace(QLatin1Char('/'), QLatin1Char('-'))));
}

TEST_F(SCFBinaryFileTest, AddressesAreFourPartsOfOneByte)
{
    struct Case
    {
        const char* text;
        bool good;
    };
    // Accepted: four dot-separated parts, each 0 to 255, with surrounding spaces allowed. Refused:
    // a part over 255, three or five parts, letters, an empty part, a sign, and the four-digit
    // part 0256.
    const Case cases[] = {{"192.168.1.133", true}, {" 10.0.0.1 ", true}, {"0.0.0.0", true},
                          {"255.255.255.255", true}, {"300.1.1.1", false}, {"1.2.3", false},
                          {"1.2.3.4.5", false},     {"a.b.c.d", false},  {"", false},
                          {"1..2.3", false},        {"-1.2.3.4", false}, {"+1.2.3.4", false},
                          {"1.2.3.0256", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.good)
            EXPECT_NO_THROW(SCFBinaryFile::ParseAddress(QString::fromLatin1(c.text),
                                                        QStringLiteral("IP")));
        else
            EXPECT_THROW(SCFBinaryFile::ParseAddress(QString::fromLatin1(c.text),
                                                     QStringLiteral("IP")),
                         Exception);
    }
    // Parts convert in written order: 192, 168, 1 and 133 are 0xC0, 0xA8, 0x01 and 0x85.
    EXPECT_EQ(SCFBinaryFile::ParseAddress(QStringLiteral("192.168.1.133"), QString()),
              (std::array<quint8, 4>{0xC0, 0xA8, 0x01, 0x85}));

    // A bad address refuses the whole file with a message naming it; no truncated file.
    Load(1, 0);
    auto screen = BuiltInScreen();
    // Only the gateway is bad; building must throw with the bad text in its message rather than
    // return partial bytes.
    screen->CommunicationParameter().NetWork().SetGateway(QStringLiteral("192.168.1.300"));
    SCFBinaryFile file(screen.get(), false);
    try {
        file.MakeBinary();
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("192.168.1.300"))) << e.what();
    }
    // A screen without a scan set, and a scan value too large for its byte, likewise.
    TMonitorInfo none;
    // A default TMonitorInfo has no scan set, which also stops the build.
    SCFBinaryFile noSet(&none, false);
    EXPECT_THROW(noSet.MakeBinary(), Exception);
    // The gateway is made good again first, so the next build's throw comes from interlace 256
    // alone, one more than a byte holds.
    screen->CommunicationParameter().NetWork().SetGateway(QStringLiteral("192.168.1.1"));
    screen->SetInterlaceControl(256);
    EXPECT_THROW(file.MakeBinary(), Exception);
}

// Reading back: a body by hand with the scan-tool flag 0x10 and index 2, the tool's first set
// at list position 5, selects set 7.
TEST_F(SCFBinaryFileTest, ReadBodySelectsTheScanToolSetByItsNumber)
{
    // Five own sets put the tool's first set at 5; the three tool sets make eight in all.
    Load(5, 3);
    ASSERT_EQ(mHandler->PelvarFirstIndex(), 5);
    ASSERT_EQ(mHandler->ScanSets().size(), 8);
    // Width and height are little-endian words at 16 and 18. The IP address takes bytes 30 to 33
    // in written order, and byte 66 holds the set index.
    QByteArray body(68, '\0');
    body[16] = char(0x40); // width 64
    body[18] = char(0x10); // height 16
    body[24] = char(0x2A); // grey code 5, dual colour
    body[28] = char(0x10); // scan flags: a set of the scan tool
    body[30] = 10;         // 10.0.0.7
    body[33] = 7;
    body[66] = 2; // index 2
    TMonitorInfo screen;
    SCFBinaryFile file(&screen, false);
    file.SetPelvarFirstIndex(mHandler->PelvarFirstIndex());
    file.SetScanSets(mHandler->ScanSets());
    // The header's fifth byte, 0x4E, is 78: the header plus the 68-byte body. Flag 0x10 makes
    // index 2 count from the tool's first set, so 5 + 2 = 7.
    file.LoadFromBytes(QByteArray("SCF\x01\x4E\0\0\0\0\0", 10) + body);
    EXPECT_EQ(screen.ScanSetIndex(), 7);
    EXPECT_EQ(screen.Width(), 64);
    EXPECT_EQ(screen.Height(), 16);
    // Grey code 5 reads back as ColorGrayed 1, and colour bits 2 as ColorMode 1.
    EXPECT_EQ(screen.ColorMode(), 1);
    EXPECT_EQ(screen.ColorGrayed(), 1);
    EXPECT_EQ(screen.CommunicationParameter().NetWork().Ip(), QStringLiteral("10.0.0.7"));

    // Without the flag the index is the list index.
    body[28] = 0;
    TMonitorInfo plain;
    SCFBinaryFile plainFile(&plain, false);
    plainFile.SetScanSets(mHandler->ScanSets());
    // ReadBody takes a buffer holding the body alone, without the header. The buffer is set
    // little-endian before the bytes go in, and flipped for reading.
    auto buffer = BufferFactory::Allocate(68);
    buffer->SetBigEndian(false);
    buffer->PutBytes(body);
    buffer->Flip();
    plainFile.ReadBody(*buffer);
    EXPECT_EQ(plain.ScanSetIndex(), 2);
}

// The reader runs on a worker and knows only what it was handed: the installation's handler
// of this process holds other sets (the tool's from position 5) and is never asked.
TEST_F(SCFBinaryFileTest, ReadBodyTakesOnlyTheHandedScanSets)
{
    Load(5, 3);
    // The handler made by Load is the process-wide instance. A reader that consulted it would
    // count the tool's sets from 5 and select index 6.
    ASSERT_EQ(TSystemConfigHandler::Instance(), mHandler.get());
    QByteArray body(68, '\0');
    body[16] = char(0x40); // width 64
    body[18] = char(0x10); // height 16
    body[24] = char(0x01); // single colour, no grey
    body[28] = char(0x10); // scan flags: a set of the scan tool
    body[66] = 1;          // the tool's set 1
    const QByteArray file = QByteArray("SCF\x01\x4E\0\0\0\0\0", 10) + body;
    QList<TScanSetInfo> handed;
    for (const char* name : {"H0", "H1", "H2", "H3"})
        handed.append(TScanSetInfo::CreateFull(QString::fromLatin1(name), 2, false, 1, 0, 0, 8, 4));
    handed[3].Index = 1;

    struct Case
    {
        const char* what;
        bool giveSets;
        int pelvarFirstIndex; // -1: none handed
        int expectedIndex;
        const char* expectedName;
    };
    // Tool number 1 comes from byte 66. With start 2 it selects 2 + 1 = 3; with no start it
    // selects 0 + 1 = 1; with no list the index stays 0 and the name stays Kept.
    const Case cases[] = {
        {"list and start handed", true, 2, 3, "H3"},
        // The tool's numbers count from 0 without a start, not from the handler's 5.
        {"list only", true, -1, 1, "H1"},
        // Without a list the screen keeps the set it has.
        {"nothing handed", false, 2, 0, "Kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMonitorInfo screen;
        // Each screen starts on a one-set list whose set is named Kept, so an unchanged selection
        // shows by name.
        screen.SetScanSetIndex(0, {TScanSetInfo::Create(QStringLiteral("Kept"))});
        SCFBinaryFile reader(&screen, false);
        if (c.giveSets)
            reader.SetScanSets(handed);
        if (c.pelvarFirstIndex >= 0)
            reader.SetPelvarFirstIndex(c.pelvarFirstIndex);
        reader.LoadFromBytes(file);
        EXPECT_EQ(screen.Width(), 64);
        EXPECT_EQ(screen.ScanSetIndex(), c.expectedIndex);
        EXPECT_EQ(screen.ScanSet().Name, QString::fromLatin1(c.expectedName));
    }
}

TEST_F(SCFBinaryFileTest, WriteThenReadBackGivesTheSameScreen)
{
    Load(2, 0);
    auto screen = BuiltInScreen();
    screen->SetScanSetIndex(1, mHandler->ScanSets());
    // Interlace, a manual dot frequency and the whole network block are set here, so the read-back
    // checks that each one travels through the file.
    screen->SetInterlaceControl(3);
    screen->SetAutoDotFrequency(false);
    screen->SetDotFrequency(4);
    TNetWorkParameterInfo& network = screen->CommunicationParameter().NetWork();
    network.SetIp(QStringLiteral("10.1.2.3"));
    network.SetSubnetMask(QStringLiteral("255.255.0.0"));
    network.SetGateway(QStringLiteral("10.1.0.1"));
    network.SetPort(6000);
    SCFBinaryFile writer(screen.get(), false);
    const QByteArray bytes = Bytes(writer);
    ExpectSound(bytes, "SCF");

    TMonitorInfo back;
    SCFBinaryFile reader(&back, false);
    // The reader gets only the list and no tool start. Set 1 here is the own set Own1, not a tool
    // set, so the list index alone selects it.
    reader.SetScanSets(mHandler->ScanSets());
    reader.LoadFromBytes(bytes);
    EXPECT_EQ(back.Width(), 128);
    EXPECT_EQ(back.Height(), 32);
    EXPECT_EQ(back.ColorMode(), 2);
    EXPECT_EQ(back.ColorGrayed(), 2);
    EXPECT_EQ(back.InterlaceControl(), 3);
    EXPECT_EQ(back.DotFrequency(), 4);
    // LineBlanking is never set above, yet 20 must come back from the written file.
    EXPECT_EQ(back.LineBlanking(), 20);
    EXPECT_EQ(back.ScanSetIndex(), 1);
    const TNetWorkParameterInfo& read = back.CommunicationParameter().NetWork();
    EXPECT_EQ(read.Ip(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(read.SubnetMask(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(read.Gateway(), QStringLiteral("10.1.0.1"));
    EXPECT_EQ(read.Port(), 6000);
}

// Random and truncated bodies: never a crash; a refused body leaves the screen as it was, an
// accepted one leaves valid settings.
TEST_F(SCFBinaryFileTest, ReadBodyRefusesMalformedReplies)
{
    Load(2, 1);
    // Six fields are compared before and after a refused read; any difference means the reader
    // changed the screen before refusing.
    const auto snapshot = [](const TMonitorInfo& m) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(m.Width())
            .arg(m.Height())
            .arg(m.ColorMode())
            .arg(m.ColorGrayed())
            .arg(m.ScanSetIndex())
            .arg(m.CommunicationParameter().NetWork().Ip());
    };
    // Colour bytes with low bits 0 or 4..7, or grey codes other than 0, 5, 8.
    for (int colourByte : {0x00, 0x04, 0x07, 0x40, 0x0B, 0x1A}) {
        SCOPED_TRACE(colourByte);
        QByteArray body(68, '\0');
        body[24] = char(colourByte);
        TMonitorInfo screen;
        const QString before = snapshot(screen);
        SCFBinaryFile file(&screen, false);
        auto buffer = BufferFactory::Allocate(68);
        buffer->PutBytes(body);
        buffer->Flip();
        EXPECT_THROW(file.ReadBody(*buffer), Exception);
        EXPECT_EQ(snapshot(screen), before);
    }

    // A fixed seed makes every run read the same bodies.
    std::mt19937 random(42);
    const QByteArray good =
        ReadHexFixture(QStringLiteral("scf_builtin_128x32_full_256.hex")).mid(10);
    for (int round = 0; round < 400; ++round) {
        QByteArray body;
        // Rounds 0 to 67 read each proper prefix of the 68-byte good body, the empty one included;
        // later rounds read random bytes of length 0 to 79.
        if (round < 68) {
            body = good.left(round); // every truncation of a good body
        } else {
            body.resize(int(random() % 80));
            for (char& c : body)
                c = char(random());
        }
        TMonitorInfo screen;
        const QString before = snapshot(screen);
        SCFBinaryFile file(&screen, false);
        file.SetScanSets(mHandler->ScanSets());
        // At least one byte is allocated because the body can be empty.
        auto buffer = BufferFactory::Allocate(std::max<qint64>(body.size(), 1));
        buffer->PutBytes(body);
        buffer->Flip();
        // Either outcome is allowed, but an accepted body must leave colour mode and grey code
        // within 0 to 2 and a non-negative set index.
        try {
            file.ReadBody(*buffer);
            EXPECT_LE(screen.ColorMode(), 2);
            EXPECT_LE(screen.ColorGrayed(), 2);
            EXPECT_GE(screen.ScanSetIndex(), 0);
        } catch (const Exception&) {
            EXPECT_EQ(snapshot(screen), before) << "round " << round;
        }
    }
}

TEST(DCFBinaryFileTest, MatchesTheHandWorkedFiles)
{
    TMonitorInfo screen;
    TDisplayInfo& display = screen.DisplayInfo();
    display.SetAutoOpenScreenTime(QDateTime(QDate(2020, 1, 1), QTime(7, 30, 0)));
    display.SetAutoCloseScreenTime(QDateTime(QDate(2020, 1, 1), QTime(22, 15, 30)));
    display.SetTiming(QDateTime(QDate(2026, 12, 15), QTime(20, 49, 5)));
    // The same file is built twice; the second build reflects the statuses and times changed in
    // between.
    DCFBinaryFile file(&screen);
    QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), ReadHexFixture(QStringLiteral("dcf_all_statuses_0.hex")).toHex(' '));
    ExpectSound(bytes, "DCF");

    screen.SetBrightnessStatus(2);
    screen.SetTimingStatus(2);
    screen.SetOcStatus(2);
    display.SetAutoBright(true);
    display.SetEnableAutoOpenScreen(true);
    display.SetBrightValue(7);
    display.SetAutoOpenScreenTime(QDateTime(QDate(2020, 1, 1), QTime(6, 0, 0)));
    display.SetAutoCloseScreenTime(QDateTime(QDate(2020, 1, 1), QTime(23, 59, 59)));
    display.SetTiming(QDateTime(QDate(2027, 1, 3), QTime(0, 0, 1)));
    bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), ReadHexFixture(QStringLiteral("dcf_all_statuses_2.hex")).toHex(' '));
    ExpectSound(bytes, "DCF");

    // Reading a display file back is not supported: ReadFromBuffer throws with exactly this
    // message.
    try {
        auto buffer = BufferFactory::Allocate(42);
        buffer->PutBytes(bytes);
        buffer->Flip();
        file.ReadFromBuffer(*buffer);
        FAIL() << "read back";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("System.NotImplemented"));
    }
}

TEST(DCFBinaryFileTest, FlagsByStatus)
{
    struct Case
    {
        int brightness, timing, onOff;
        bool autoBright, autoOpen;
        int flags;
    };
    // Traced from the cases: brightness status 2 gives 0x080, plus 0x100 with auto brightness.
    // Timing status 2 gives 0x048. On-off status 2 gives 0x030, but only with auto open. All three
    // give 0x080 + 0x048 + 0x030 = 0x0F8. Status 1, or an auto setting without its status 2, adds
    // nothing.
    const Case cases[] = {
        {0, 0, 0, true, true, 0x000},   {2, 0, 0, false, false, 0x080},
        {2, 0, 0, true, false, 0x180},  {1, 0, 0, true, false, 0x000},
        {0, 2, 0, false, false, 0x048}, {0, 0, 2, false, true, 0x030},
        {0, 0, 2, false, false, 0x000}, {2, 2, 2, false, true, 0x0F8},
    };
    for (const Case& c : cases) {
        TMonitorInfo screen;
        screen.SetBrightnessStatus(uint8_t(c.brightness));
        screen.SetTimingStatus(uint8_t(c.timing));
        screen.SetOcStatus(uint8_t(c.onOff));
        screen.DisplayInfo().SetAutoBright(c.autoBright);
        screen.DisplayInfo().SetEnableAutoOpenScreen(c.autoOpen);
        DCFBinaryFile file(&screen);
        EXPECT_EQ(file.Flags(), c.flags) << c.brightness << c.timing << c.onOff;
        const QByteArray bytes = Bytes(file);
        // The flags are written as the word at offset 10, right after the header.
        EXPECT_EQ(U16(bytes, 10), c.flags);
        ExpectSound(bytes, "DCF");
    }
}
