// gcsettings.xml, gprsgroups.xml, GprsFilters.dll and the colony client, on a temporary base
// folder.
#include "core/config/TSystemConfigHandler.h"

#include "core/colony/GprsColonySettingsInfo.h"
#include "core/colony/TGprsColonyCardGroupsInfo.h"
#include "core/config/InstallFolders.h"
#include "core/config/TXmlHandler.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/security/PasswordProtection.h"
#include "tests/support/DefaultProjectKey.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads the whole file at path. A failed open is recorded as a non-fatal failure naming the path,
// and Qt's readAll on an unopened file then returns an empty array, so the caller's later
// comparison fails as well instead of the test stopping here.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Each test gets a fresh temporary base folder set as the application path, so
// InstallFolders::ConfigPath points inside it and every file the handler reads or writes lives
// there. TearDown clears the path again so no later test inherits it.
class Colony : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before SetAppPath when the temporary folder could not be made.
        ASSERT_TRUE(mBase.IsValid());
        InstallFolders::SetAppPath(mBase.Path());
        // The config folder must exist before Write or CopyShipped open files in it, since QFile
        // does not create folders.
        ASSERT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
    }
    void TearDown() override { InstallFolders::SetAppPath(QString()); }

    // No separator is added between the folder and the name, so this relies on ConfigPath ending
    // with one. The unreadable-groups test asserts that Config("gprsgroups.xml") equals the
    // handler's own GprsGroupsFileName.
    static QString Config(const char* name)
    {
        return InstallFolders::ConfigPath() + QString::fromLatin1(name);
    }
    // WriteOnly truncates, so each call replaces the file's whole content, and an empty array
    // leaves a zero-length file. An ASSERT inside this void helper only returns from the helper,
    // so the calling test goes on after a failed open.
    static void Write(const char* name, const QByteArray& bytes)
    {
        QFile file(Config(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // QFile::copy fails when the target exists, so each name can be copied once per test. A copy
    // takes over the source file's permissions, which is why owner read and write are set
    // afterwards, so that the handler can rewrite the copy.
    static void CopyShipped(const char* name)
    {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(DORVESSA_DATA_DIR "/config/") + QString::fromLatin1(name),
                        Config(name)));
        QFile::setPermissions(Config(name), QFile::ReadOwner | QFile::WriteOwner);
    }

    // Declared before mHandler, so it is constructed first and destroyed last.
    TempFolder mBase;
    TSystemConfigHandler mHandler;
};

} // namespace

// Saves a card carrying its own relay and login, then shows that loading replaces them with the
// shared colony settings and sets the card id as modem id.
TEST_F(Colony, GroupsRoundTripAndEveryCardTakesTheColonysRelay)
{
    TGprsColonyCardGroupsInfo groups;
    auto* card = new TColonyCardInfo;
    card->Id = QStringLiteral("13800000001");
    card->GroupId = 2;
    card->Name = QStringLiteral("东门屏");
    card->Model = QStringLiteral("MA2");
    card->Width = 256;
    card->Height = 64;
    card->ScanSetIndex = 3;
    card->CommunicationType = 1;
    // Negative values are used to show that they survive the save and load unchanged.
    card->BrightValue = -1;
    card->IsTimingSwitchScreen = -1;
    card->Capcity = 4096;
    card->Selected = true;
    card->GprsParameter().SetModemId(QStringLiteral("M-77"));
    card->GprsParameter().SetIp(QStringLiteral("relay.example"));
    card->GprsParameter().SetPort(6060);
    card->GprsParameter().SetAccount(QStringLiteral("acc"));
    card->GprsParameter().SetPassword(QStringLiteral("s3cret-pw"));
    card->GprsParameter().SetEnableAuth(true);
    groups.AddCard(card);
    // A default card has an empty name, which shows up as an empty entry in ColonyCardNames.
    groups.AddCard(new TColonyCardInfo);
    // Group 5 has no card in it, yet the loaded group list must still equal this one.
    groups.Groups() = {{2, QStringLiteral("南区")}, {5, QStringLiteral("x")}};

    // Saving writes each card's own values, the password protected.
    mHandler.SaveGprsGroups(groups);
    // SaveGprsGroups refreshes the handler's card-name list in card order, with no separate
    // LoadColonyCardNames call.
    EXPECT_EQ(mHandler.ColonyCardNames(), (QStringList{QStringLiteral("东门屏"), QString()}));
    EXPECT_TRUE(mHandler.IsColonyCardName(QStringLiteral("东门屏")));
    const QByteArray saved = ReadAll(Config("gprsgroups.xml"));
    EXPECT_TRUE(saved.contains("<Ip>relay.example</Ip>"));
    EXPECT_TRUE(saved.contains("<ModemId>M-77</ModemId>"));
    // The Ip and ModemId elements are written as given, but the plain password must not appear
    // anywhere in the saved bytes.
    EXPECT_FALSE(saved.contains("s3cret-pw"));

    // Loading puts the colony's relay and login in place of them, and the card id as modem.
    GprsColonySettingsInfo& global = DorvessaHelper::GetGprsColonySettings();
    // The global settings object is shared and returned by reference, so the test resets it at its
    // end to let other tests start from defaults.
    global.Ip = QStringLiteral("global.example");
    global.Port = 7001;
    global.Account = QStringLiteral("colony");
    global.Password = QStringLiteral("colony-pw");
    global.EnableAuthen = false;

    TGprsColonyCardGroupsInfo back;
    back.Load(mHandler);
    ASSERT_EQ(back.Cards().Count(), 2);
    const TColonyCardInfo* loaded = back.FindCardById(QStringLiteral("13800000001"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GroupId, 2);
    EXPECT_EQ(loaded->Name, QStringLiteral("东门屏"));
    EXPECT_EQ(loaded->Model, QStringLiteral("MA2"));
    EXPECT_EQ(loaded->Width, 256);
    EXPECT_EQ(loaded->Height, 64);
    EXPECT_EQ(loaded->ScanSetIndex, 3);
    EXPECT_EQ(loaded->CommunicationType, 1);
    EXPECT_EQ(loaded->BrightValue, -1);
    EXPECT_EQ(loaded->IsTimingSwitchScreen, -1);
    EXPECT_EQ(loaded->Capcity, 4096);
    EXPECT_TRUE(loaded->Selected);
    struct Expected
    {
        QString modemId, ip, account, password;
        int port;
        bool enableAuth;
    };
    // Compares every GPRS field in one place, so that both loads below are checked alike.
    auto check = [](const TColonyCardInfo& c, const Expected& e) {
        const TGprsParameterInfo& gprs = c.GprsParameter();
        EXPECT_EQ(gprs.ModemId(), e.modemId);
        EXPECT_EQ(gprs.Ip(), e.ip);
        EXPECT_EQ(gprs.Port(), e.port);
        EXPECT_EQ(gprs.Account(), e.account);
        EXPECT_EQ(gprs.Password(), e.password);
        EXPECT_EQ(gprs.EnableAuth(), e.enableAuth);
    };
    // Each value differs from what was saved: modem id "13800000001" instead of "M-77", port 7001
    // instead of 6060, and auth false although the card was saved with true.
    check(*loaded, {QStringLiteral("13800000001"), QStringLiteral("global.example"),
                    QStringLiteral("colony"), QStringLiteral("colony-pw"), 7001, false});
    EXPECT_EQ(back.Groups(), groups.Groups());
    // Both lookups return the same pointer, so they reach one object inside back.
    EXPECT_EQ(back.FindCardByName(QStringLiteral("东门屏")), loaded);

    // A change of relay server reaches every card at the next load, saved or not.
    mHandler.SaveGprsGroups(back);
    global.Ip = QStringLiteral("moved.example");
    global.EnableAuthen = true;
    back.Load(mHandler);
    for (const TColonyCardInfo* c : back.Cards()) {
        SCOPED_TRACE(c->Id.toStdString());
        check(*c, {c->Id, QStringLiteral("moved.example"), QStringLiteral("colony"),
                   QStringLiteral("colony-pw"), 7001, true});
    }
    // Restores the shared settings changed above.
    global = GprsColonySettingsInfo();
}

TEST_F(Colony, GroupsFileReadingRules)
{
    GprsColonySettingsInfo& global = DorvessaHelper::GetGprsColonySettings();
    // Only Port and Password are set, to show which global fields reach a card.
    global.Port = 7070;
    global.Password = QStringLiteral("colony-pw");
    // The Note elements inside both lists carry Id and Name but must be skipped. The second card
    // has a non-numeric GroupId, a capitalised "True", and a clear password and port inside its
    // GprsParameter.
    Write("gprsgroups.xml",
          "<GprsGroups><ColonyCardInfos>"
          "<ColonyCardInfo><Id>1</Id><Name>bare</Name></ColonyCardInfo>"
          "<Note><Id>9</Id><Name>not a card</Name></Note>"
          "<ColonyCardInfo><Id>2</Id><GroupId>x</GroupId><Selected>True</Selected>"
          "<GprsParameter><Password>clear-pw</Password><Port>1</Port></GprsParameter>"
          "</ColonyCardInfo>"
          "</ColonyCardInfos><ColonyCardGroupInfos><ColonyCardGroupInfo><Id>3</Id>"
          "<Name>g</Name></ColonyCardGroupInfo><Note><Id>8</Id></Note>"
          "</ColonyCardGroupInfos></GprsGroups>");
    TGprsColonyCardGroupsInfo groups;
    groups.Load(mHandler);
    // Only ColonyCardInfo and ColonyCardGroupInfo elements are cards and groups, as for the
    // card names.
    ASSERT_EQ(groups.Cards().Count(), 2);
    // The second card has no Name element, so its entry in the name list is an empty string.
    mHandler.LoadColonyCardNames();
    EXPECT_EQ(mHandler.ColonyCardNames(), (QStringList{QStringLiteral("bare"), QString()}));
    const TColonyCardInfo* bare = groups.Cards()[0];
    // A missing GroupId gives -1, and so does the non-numeric "x" below.
    EXPECT_EQ(bare->GroupId, -1);
    EXPECT_TRUE(bare->GprsParameter().ModemId().isEmpty());
    // The first card has no GprsParameter element, so its parameters stay at the
    // TGprsParameterInfo defaults. It gets no modem id, and its port is not the global 7070,
    // unlike the second card.
    EXPECT_EQ(bare->GprsParameter().Port(), TGprsParameterInfo().Port());
    const TColonyCardInfo* second = groups.Cards()[1];
    EXPECT_EQ(second->GroupId, -1);
    EXPECT_TRUE(second->Selected);
    // The stored "clear-pw" and Port 1 are both replaced by the global values.
    EXPECT_EQ(second->GprsParameter().Password(), QStringLiteral("colony-pw"));
    EXPECT_EQ(second->GprsParameter().ModemId(), QStringLiteral("2"));
    EXPECT_EQ(second->GprsParameter().Port(), 7070);
    // Only the group with Id 3 is read; the Note with Id 8 is skipped.
    EXPECT_EQ(groups.Groups(), (QList<TColonyCardGroupInfo>{{3, QStringLiteral("g")}}));
    global = GprsColonySettingsInfo();

    // A malformed file gives empty lists and is not overwritten by a rename.
    Write("gprsgroups.xml", "<GprsGroups><ColonyCardInfos><ColonyCardInfo>");
    groups.Load(mHandler);
    EXPECT_EQ(groups.Cards().Count(), 0);
    EXPECT_FALSE(mHandler.RenameColonyCard(QStringLiteral("bare"), QStringLiteral("x")));
    EXPECT_EQ(ReadAll(Config("gprsgroups.xml")),
              QByteArray("<GprsGroups><ColonyCardInfos><ColonyCardInfo>"));
}

TEST_F(Colony, RenameColonyCard)
{
    Write("gprsgroups.xml", "<GprsGroups><ColonyCardInfos><ColonyCardInfo><Id>1</Id>"
                            "<Name>Old</Name></ColonyCardInfo></ColonyCardInfos></GprsGroups>");
    mHandler.LoadColonyCardNames();
    const QByteArray before = ReadAll(Config("gprsgroups.xml"));
    // Name matching is case-sensitive: "old" does not find "Old", so the result is false and the
    // file is unchanged.
    EXPECT_FALSE(mHandler.RenameColonyCard(QStringLiteral("old"), QStringLiteral("New")));
    EXPECT_EQ(ReadAll(Config("gprsgroups.xml")), before);

    // A successful rename also updates the in-memory name list, so the old name is no longer
    // known.
    EXPECT_TRUE(mHandler.RenameColonyCard(QStringLiteral("Old"), QStringLiteral("New")));
    EXPECT_EQ(mHandler.ColonyCardNames(), QStringList{QStringLiteral("New")});
    EXPECT_FALSE(mHandler.IsColonyCardName(QStringLiteral("Old")));

    // With the file gone the rename fails even though "New" is still in the list, and it does not
    // create the file.
    QFile::remove(Config("gprsgroups.xml"));
    EXPECT_FALSE(mHandler.RenameColonyCard(QStringLiteral("New"), QStringLiteral("Other")));
    EXPECT_FALSE(QFile::exists(Config("gprsgroups.xml")));
}

TEST_F(Colony, SettingsKeepTheFontListAndProtectThePassword)
{
    // Both font entries are read from the list whatever their element names. The one with Size 0
    // is dropped on load, which leaves {24, 12}.
    Write("gcsettings.xml",
          "<GprsColonySettingsInfo><Ip>10.1.1.1</Ip><Port>5050</Port><Account>a</Account>"
          "<Password>plain</Password><EnableAuthen>true</EnableAuthen>"
          "<GprsColonyFontInfos><F><Height>16</Height><Size>0</Size></F>"
          "<G><Height>24</Height><Size>12</Size></G></GprsColonyFontInfos>"
          "</GprsColonySettingsInfo>");
    GprsColonySettingsInfo settings;
    mHandler.LoadGprsColonySettings(settings);
    EXPECT_EQ(settings.Ip, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(settings.Port, 5050);
    EXPECT_EQ(settings.Account, QStringLiteral("a"));
    // A plain password in the file is read as it stands.
    EXPECT_EQ(settings.Password, QStringLiteral("plain"));
    EXPECT_TRUE(settings.EnableAuthen);
    // EnableAutoFillScreen is absent from the file, so it stays false.
    EXPECT_FALSE(settings.EnableAutoFillScreen);
    EXPECT_EQ(settings.GprsColonyFontInfos, (std::vector<GprsColonyFontInfo>{{24, 12}}));

    settings.Password = QStringLiteral("n3w-secret");
    settings.EnableAutoFillScreen = true;
    // The list is cleared before saving, yet the saved file still holds the Size-0 entry and the
    // reload gives {24, 12}. The save therefore keeps the file's font list instead of writing the
    // in-memory one.
    settings.GprsColonyFontInfos.clear();
    mHandler.SaveGprsColonySettings(settings);
    const QByteArray saved = ReadAll(Config("gcsettings.xml"));
    EXPECT_FALSE(saved.contains("n3w-secret"));
    EXPECT_TRUE(saved.contains("<Height>16</Height>"));

    GprsColonySettingsInfo back;
    mHandler.LoadGprsColonySettings(back);
    // The protected form in the file is turned back into the plain password on load.
    EXPECT_EQ(back.Password, QStringLiteral("n3w-secret"));
    EXPECT_TRUE(back.EnableAutoFillScreen);
    EXPECT_EQ(back.GprsColonyFontInfos, (std::vector<GprsColonyFontInfo>{{24, 12}}));
    // A reload replaces the list instead of adding to it.
    mHandler.LoadGprsColonySettings(back);
    EXPECT_EQ(back.GprsColonyFontInfos, (std::vector<GprsColonyFontInfo>{{24, 12}}));

    // A new file when there was none.
    QFile::remove(Config("gcsettings.xml"));
    // With no file present, the save creates one from the settings alone.
    mHandler.SaveGprsColonySettings(back);
    GprsColonySettingsInfo fresh;
    mHandler.LoadGprsColonySettings(fresh);
    EXPECT_EQ(fresh.Ip, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(fresh.Password, QStringLiteral("n3w-secret"));
}

TEST_F(Colony, ColonyClientRoundTrip)
{
    // ScanSetInfos is empty, yet both handlers report one scan set after loading it.
    Write("configs.xml", "<ConfigsInfo><ScanSetInfos/></ConfigsInfo>");
    mHandler.LoadScanSets();
    mHandler.ColonyClient().Ip = QStringLiteral("127.0.0.1");
    mHandler.ColonyClient().Port = 9100;
    mHandler.ColonyClient().Password = QStringLiteral("colony-pw");
    // The client details go into configs.xml, and the password is not stored in plain form.
    mHandler.SaveColonyClientInfo();
    EXPECT_FALSE(ReadAll(Config("configs.xml")).contains("colony-pw"));

    // A second handler reads from disk, so these values come from the file and not from the first
    // handler's memory.
    TSystemConfigHandler other;
    other.LoadScanSets();
    other.LoadColonyClientInfo();
    EXPECT_EQ(other.ColonyClient().Ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(other.ColonyClient().Port, 9100);
    EXPECT_EQ(other.ColonyClient().Password, QStringLiteral("colony-pw"));
    EXPECT_EQ(other.ScanSets().size(), 1);
}

TEST_F(Colony, FilterFile)
{
    // Every byte of one is 0x3C. two is zero except its first byte and byte 59.
    GprsIdFilter one{};
    one.fill(0x3C);
    GprsIdFilter two{};
    two[0] = 0xFF;
    two[59] = 0x01;
    // The assert shows a 5-byte header plus 60 bytes per record: 5 + 2 × 60 = 125.
    const QByteArray good = TGprsIdFilterManager::ToBytes({one, two});
    ASSERT_EQ(good.size(), 5 + 120);

    // Byte 0 is recomputed as the XOR of every later byte, so a header edited by the test still
    // passes the check. That leaves the record count as the only thing under test.
    auto withCheck = [](QByteArray bytes) {
        uint8_t check = 0;
        for (qsizetype i = 1; i < bytes.size(); ++i)
            check ^= static_cast<uint8_t>(bytes.at(i));
        bytes[0] = static_cast<char>(check);
        return bytes;
    };
    QByteArray flipped = good;
    // Byte 70 falls in the second record (bytes 65 to 124). Flipping one bit without recomputing
    // byte 0 fails the check, and nothing is loaded.
    flipped[70] = static_cast<char>(flipped.at(70) ^ 0x04);
    QByteArray tooMany = good;
    // Byte 1 acts as the record count. Claiming 3 over only two records still loads 2, as the
    // cases below expect.
    tooMany[1] = 3;
    tooMany = withCheck(tooMany);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        size_t records;
    };
    // A header alone with count 0, a count of 3 with no record bytes, and an empty file all give
    // zero records without stopping the loop.
    const Case cases[] = {
        {"two records", good, 2},
        {"count 0", withCheck(QByteArray(5, '\0')), 0},
        {"count 3 over no records", withCheck(QByteArray("\0\3\0\0\0", 5)), 0},
        {"count 3 over two records", tooMany, 2},
        {"a flipped bit", flipped, 0},
        {"empty file", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("GprsFilters.dll", c.bytes);
        // Each load replaces the previous list. After the two-record case, the next cases expect
        // 0, so earlier filters do not carry over.
        mHandler.LoadGprsFilters();
        EXPECT_EQ(mHandler.GprsIdFilters().Filters().size(), c.records);
    }
    Write("GprsFilters.dll", good);
    mHandler.LoadGprsFilters();
    ASSERT_EQ(mHandler.GprsIdFilters().Filters().size(), 2u);
    // The second record equals two, so record order and bytes come through.
    EXPECT_EQ(mHandler.GprsIdFilters().Filters()[1], two);
}

TEST_F(Colony, ShippedFilesLoad)
{
    for (const char* name : {"configs.xml", "gcsettings.xml", "gprsgroups.xml", "GprsFilters.dll"})
        CopyShipped(name);
    // The shipped filter file is five zero bytes: count 0, and a check byte of 0, the XOR of four
    // zeros.
    EXPECT_EQ(ReadAll(Config("GprsFilters.dll")), QByteArray(5, '\0'));
    // One call fills the filters, card names, scan sets and the shared colony settings checked
    // below.
    ASSERT_TRUE(mHandler.LoadConfigs());
    EXPECT_TRUE(mHandler.GprsIdFilters().Filters().empty());
    EXPECT_TRUE(mHandler.ColonyCardNames().isEmpty());
    EXPECT_EQ(mHandler.ScanSets().size(), 1);
    const GprsColonySettingsInfo& settings = DorvessaHelper::GetGprsColonySettings();
    EXPECT_TRUE(settings.Password.isEmpty());
    EXPECT_EQ(settings.GprsColonyFontInfos.size(), 2u);
    TGprsColonyCardGroupsInfo groups;
    groups.Load(mHandler);
    EXPECT_EQ(groups.Cards().Count(), 0);

    // Every password element the installation ships is empty or protected.
    for (const char* name : {"configs.xml", "gcsettings.xml", "gprsgroups.xml"}) {
        SCOPED_TRACE(name);
        QDomDocument document;
        // Every Password element in each shipped XML file must be empty or pass IsProtected.
        ASSERT_TRUE(TXmlHandler::LoadFile(Config(name), document));
        const QDomNodeList passwords = document.elementsByTagName(QStringLiteral("Password"));
        for (int i = 0; i < passwords.count(); ++i) {
            const QString text = passwords.at(i).toElement().text();
            EXPECT_TRUE(text.isEmpty() || PasswordProtection::IsProtected(text));
        }
    }
    // LoadConfigs changed the shared settings, so they are reset for later tests.
    DorvessaHelper::GetGprsColonySettings() = GprsColonySettingsInfo();
}

TEST_F(Colony, StoredPasswordsAreReadProtectedOrClearAndSavedProtected)
{
    struct Case
    {
        const char* fixture;
        QString password;
    };
    const Case cases[] = {
        {"gcsettings-protected.xml", QStringLiteral(u"relay 密码")},
        {"gcsettings-clear.xml", QStringLiteral("clear-729")},
    };
    // The protected fixture reads back only under the default project key, so without it both
    // cases are skipped.
    if (!testsupport::BuiltWithDefaultProjectKey())
        GTEST_SKIP() << "the protected fixture was made with the default project key";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The old file is removed first because QFile::copy does not overwrite.
        QFile::remove(Config("gcsettings.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVESSA_FIXTURES_DIR "/core/colony/") +
                                    QString::fromLatin1(c.fixture),
                                Config("gcsettings.xml")));
        QFile::setPermissions(Config("gcsettings.xml"), QFile::ReadOwner | QFile::WriteOwner);
        GprsColonySettingsInfo settings;
        mHandler.LoadGprsColonySettings(settings);
        // The protected fixture decodes to a non-ASCII password, while the clear fixture is read
        // as it stands.
        EXPECT_EQ(settings.Password, c.password);
        EXPECT_EQ(settings.Ip, QStringLiteral("127.0.0.1"));

        mHandler.SaveGprsColonySettings(settings);
        const QByteArray saved = ReadAll(Config("gcsettings.xml"));
        EXPECT_FALSE(saved.contains(c.password.toUtf8())) << saved.toStdString();
        QDomDocument document;
        ASSERT_TRUE(TXmlHandler::LoadFile(Config("gcsettings.xml"), document));
        // After saving, the first Password element is protected, whichever form was read.
        EXPECT_TRUE(PasswordProtection::IsProtected(
            document.elementsByTagName(QStringLiteral("Password")).at(0).toElement().text()));
        GprsColonySettingsInfo reread;
        mHandler.LoadGprsColonySettings(reread);
        EXPECT_EQ(reread.Password, c.password);
    }
}

TEST_F(Colony, AnUnreadableGroupsFileIsLeftAloneOrKeptBesideANewOne)
{
    using Outcome = TSystemConfigHandler::FileWrite::Outcome;
    // Two hundred unclosed ColonyCardInfos tags under GprsGroups, so the file never ends properly.
    QByteArray deep = "<GprsGroups>";
    for (int i = 0; i < 200; ++i)
        deep += "<ColonyCardInfos>";
    // Not XML, mismatched tags, binary bytes with a NUL, and deep unclosed nesting must all be
    // refused alike.
    const QByteArray unreadable[] = {
        "this is not XML <",
        "<GprsGroups><ColonyCardInfos></GprsGroups>",
        QByteArray("\x00\x01\xff\xfe<", 5),
        deep,
    };
    TGprsColonyCardGroupsInfo groups;
    auto* card = new TColonyCardInfo;
    card->Id = QStringLiteral("1001");
    card->Name = QStringLiteral("东门屏");
    groups.AddCard(card);
    const QString file = TSystemConfigHandler::GprsGroupsFileName();
    ASSERT_EQ(file, Config("gprsgroups.xml"));
    for (const QByteArray& bytes : unreadable) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        // Clears both backup names left by the previous case.
        for (const char* kept : {"gprsgroups.xml.damaged", "gprsgroups.xml.damaged-2"})
            QFile::remove(Config(kept));
        // A name taken already is passed over.
        Write("gprsgroups.xml.damaged", "an older copy");
        Write("gprsgroups.xml", bytes);

        // By default the save refuses. The error names the file, nothing is kept aside, the bytes
        // are untouched, and the name list does not take the new card.
        const TSystemConfigHandler::FileWrite refused = mHandler.SaveGprsGroups(groups);
        EXPECT_EQ(refused.Result, Outcome::Unreadable);
        EXPECT_TRUE(refused.Error.contains(file)) << refused.Error.toStdString();
        EXPECT_TRUE(refused.KeptAs.isEmpty());
        EXPECT_EQ(ReadAll(file), bytes);
        EXPECT_FALSE(mHandler.IsColonyCardName(QStringLiteral("东门屏")));

        // Passing true moves the unreadable file to a free backup name first. Since ".damaged" is
        // taken, it becomes ".damaged-2", the older copy is left as it was, and the new file is
        // written.
        const TSystemConfigHandler::FileWrite replaced = mHandler.SaveGprsGroups(groups, true);
        EXPECT_EQ(replaced.Result, Outcome::Written);
        EXPECT_TRUE(replaced.Error.isEmpty());
        EXPECT_EQ(replaced.KeptAs, Config("gprsgroups.xml.damaged-2"));
        EXPECT_EQ(ReadAll(replaced.KeptAs), bytes);
        EXPECT_EQ(ReadAll(Config("gprsgroups.xml.damaged")), QByteArray("an older copy"));
        TGprsColonyCardGroupsInfo read;
        // The new file reads back with the one card, and the name list now knows it.
        mHandler.LoadGprsGroups(read);
        ASSERT_EQ(read.Cards().Count(), 1);
        EXPECT_EQ(read.Cards().First()->Id, QStringLiteral("1001"));
        EXPECT_TRUE(mHandler.IsColonyCardName(QStringLiteral("东门屏")));
    }
}

TEST_F(Colony, DeepOrEmptyFiles)
{
    // Builds well-formed XML with 5000 nested ColonyCardInfos under the given root.
    auto deep = [](const char* root) {
        QByteArray xml = QByteArray("<") + root + ">";
        for (int i = 0; i < 5000; ++i)
            xml += "<ColonyCardInfos>";
        for (int i = 0; i < 5000; ++i)
            xml += "</ColonyCardInfos>";
        return xml + "</" + root + ">";
    };
    const QByteArray settingsXml = deep("GprsColonySettingsInfo");
    const QByteArray groupsXml = deep("GprsGroups");
    Write("gcsettings.xml", settingsXml);
    Write("gprsgroups.xml", groupsXml);

    GprsColonySettingsInfo settings;
    // Loading and saving both deep files leaves them byte for byte, as checked below, and the
    // groups load gives no cards.
    mHandler.LoadGprsColonySettings(settings);
    mHandler.SaveGprsColonySettings(settings);
    TGprsColonyCardGroupsInfo groups;
    mHandler.LoadGprsGroups(groups);
    EXPECT_TRUE(groups.Cards().IsEmpty());
    groups.AddCard(new TColonyCardInfo());
    mHandler.SaveGprsGroups(groups);
    // A rename from an empty name fails and changes nothing.
    EXPECT_FALSE(mHandler.RenameColonyCard(QString(), QStringLiteral("new")));
    EXPECT_EQ(ReadAll(Config("gcsettings.xml")), settingsXml);
    EXPECT_EQ(ReadAll(Config("gprsgroups.xml")), groupsXml);

    // A file cut to nothing is written anew.
    Write("gcsettings.xml", QByteArray());
    Write("gprsgroups.xml", QByteArray());
    settings.Ip = QStringLiteral("relay.test");
    mHandler.SaveGprsColonySettings(settings);
    groups.Cards().First()->Name = QStringLiteral("Screen 1");
    mHandler.SaveGprsGroups(groups);
    GprsColonySettingsInfo back;
    mHandler.LoadGprsColonySettings(back);
    EXPECT_EQ(back.Ip, QStringLiteral("relay.test"));
    EXPECT_TRUE(mHandler.IsColonyCardName(QStringLiteral("Screen 1")));
}
