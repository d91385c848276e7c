// The colony server dialogs against a colony server on 127.0.0.1 (the simulated card speaks
// its protocol): the login's answers, refusals before anything is sent, the card list, the GPRS
// colony settings file and the terminal dialog's fields.
#include "ui/dialogs/colony/TDlgColonyAddDevice.h"
#include "core/config/InstallFolders.h"
#include "ui/dialogs/colony/TDlgColonySend.h"
#include "ui/dialogs/colony/TDlgColonyVerify.h"
#include "ui/dialogs/colony/TDlgGprsColonySetting.h"

#include "core/colony/ColonyClientInfo.h"
#include "core/colony/GprsColonySettingsInfo.h"
#include "model/project/TLedFactory.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"
#include "tests/ui/dialogs/colony/FakeScreenLookup.h"
#include "tests/ui/frames/LanguageScope.h"
#include "ui/dialogs/colony/TColonyManager.h"
#include "ui/dialogs/colony/TDlgGprsColony.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

namespace {

// The colony client is pointed at the simulated card's port with password "colony", so the card
// plays the colony server.
class ColonyServerTest : public CardDialogTest
{
protected:
    void SetUp() override
    {
        CardDialogTest::SetUp();
        mClient.Ip = QStringLiteral("127.0.0.1");
        mClient.Port = mCard.Port();
        mClient.Password = QStringLiteral("colony");
        // With the 100 ms Delay unit, a timeout of 5 is half a second.
        mClient.Timeout = 5; // half a second with the short Delay seconds
    }

    // Presses OK and waits for the answer.
    void Login(TDlgColonyVerify& dialog)
    {
        dialog.OkButton()->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
    }

    // The fake box service records each message box instead of showing it, so tests check its
    // text, icon and caption.
    FakeMessageBoxService mBoxes;
    ColonyClientInfo mClient;
};

TEST_F(ColonyServerTest, LoginAnswersCloseOnlyOnZeroAndAlwaysEnableTheControlsAgain)
{
    struct Case
    {
        const char* name;
        QByteArray reply;
        bool accepted;
        QString message;
    };
    // The reply to code 84 decides the login: only a result field of zero accepts ("R00," too); 1
    // and 2 have their own warnings, and any other result, a missing R field or an empty reply all
    // give the unrecognised-answer warning.
    const Case cases[] = {
        {"zero", "R0,", true, QString()},
        {"zero and more", "R00,", true, QString()},
        {"wrong password", "R1,", false, QStringLiteral("密码不正确。")},
        {"server failure", "R2,", false, QStringLiteral("服务器处理失败。")},
        {"unknown answer", "R3,", false, QStringLiteral("无法识别集群服务器的应答。")},
        {"no result field", "X5,", false, QStringLiteral("无法识别集群服务器的应答。")},
        {"empty answer", "", false, QStringLiteral("无法识别集群服务器的应答。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card().SetReplyBody(84, c.reply);
        mBoxes.Clear();
        mStatus.Clear();
        TDlgColonyVerify dialog(mClient);
        dialog.show();
        Login(dialog);
        // The dialog closes only on acceptance; every refusal leaves it open.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        // Whatever the answer, OK and the password field are enabled again once the exchange ends.
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        EXPECT_TRUE(dialog.PasswordEdit()->isEnabled());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(mBoxes.Shown().isEmpty());
        } else {
            ASSERT_EQ(mBoxes.Shown().size(), 1);
            EXPECT_EQ(mBoxes.Last().text, c.message);
            EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
            EXPECT_EQ(mBoxes.Last().caption, QStringLiteral("登录验证"));
        }
        // Connecting, then connected.
        EXPECT_EQ(mStatus.Codes(), (QList<int>{19, 17}));
    }
    // The password went to the server as the login's body.
    EXPECT_EQ(Card().Requests().constLast().frame.body, QByteArray("Pcolony,"));
}

// A blank password or server, even one of only spaces, is refused with a box before any frame is
// sent; the password is checked first, so both empty gives the password message.
TEST_F(ColonyServerTest, EmptyPasswordOrServerIsRefusedBeforeAnyFrame)
{
    struct Case
    {
        const char* name;
        QString password;
        QString server;
        QString message;
    };
    const Case cases[] = {
        {"password", QStringLiteral("   "), QStringLiteral("127.0.0.1"),
         QStringLiteral("服务器密码不能为空！")},
        {"server", QStringLiteral("colony"), QStringLiteral(" "),
         QStringLiteral("服务器地址不能为空！")},
        {"both", QString(), QString(), QStringLiteral("服务器密码不能为空！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mBoxes.Clear();
        TDlgColonyVerify dialog(mClient);
        dialog.show();
        dialog.PasswordEdit()->setText(c.password);
        dialog.ServerIpEdit()->setText(c.server);
        // Enter anywhere in the dialog is OK.
        QTest::keyClick(dialog.ServerIpEdit(), Qt::Key_Return);
        EXPECT_FALSE(dialog.IsBusy());
        ASSERT_EQ(mBoxes.Shown().size(), 1);
        EXPECT_EQ(mBoxes.Last().text, c.message);
        EXPECT_TRUE(dialog.isVisible());
    }
    // No case reached the card, and the refused logins left the client's stored password
    // unchanged.
    EXPECT_EQ(Card().RequestCount(), 0);
    EXPECT_EQ(mClient.Password, QStringLiteral("colony"));
}

// Against a silent card the login must stay open through every close attempt while it waits, then
// report the failure once.
TEST_F(ColonyServerTest, LoginStoresTheFieldsRefusesToCloseWhileBusyAndReportsASilentServer)
{
    Card().SetSilent(true);
    TDlgColonyVerify dialog(mClient);
    dialog.show();
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("colony"));
    EXPECT_EQ(dialog.PortEdit()->maximum(), 65535);
    EXPECT_EQ(dialog.PortEdit()->minimum(), 1);
    dialog.PasswordEdit()->setText(QStringLiteral("  secret "));
    dialog.OkButton()->click();
    ASSERT_TRUE(dialog.IsBusy());
    EXPECT_FALSE(dialog.PasswordEdit()->isEnabled());
    // The password is trimmed ("  secret " becomes "secret") and stored in the client as soon as
    // OK is pressed, before any answer.
    EXPECT_EQ(mClient.Password, QStringLiteral("secret"));
    dialog.reject();
    dialog.close();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("连接集群服务器失败。"));
    // Connecting only: a failed exchange never says connected.
    EXPECT_EQ(mStatus.Codes(), (QList<int>{19}));
    // Once the failure is reported, reject closes the dialog again.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ColonyServerTest, CardListShowsOneRowPerIdAndFollowsTheCheckBoxes)
{
    // The list has a repeated 0001 and an empty record; the result has one row per id, and the
    // first record of an id is kept (MA2, width 64).
    Card().SetColonyCardList(
        "S0001,MMA2,W64,H32,T0,B-1,A0,U4096;S0001,MMB,W1;;S0002,MMX,W128,H16;");
    TDlgColonySend dialog(mClient);
    // SelectAll is ticked before show, so every row starts checked and every card starts selected.
    dialog.SelectAll()->setChecked(true);
    dialog.show();
    // The list query starts on show, and reject is refused while it runs.
    EXPECT_TRUE(dialog.IsBusy());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
    EXPECT_TRUE(mBoxes.Shown().isEmpty());

    QStandardItemModel& rows = *dialog.Rows();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.item(0, TColonyManager::kId)->text(), QStringLiteral("0001"));
    EXPECT_EQ(rows.item(0, TColonyManager::kModel)->text(), QStringLiteral("MA2"));
    EXPECT_EQ(rows.item(0, TColonyManager::kWidth)->text(), QStringLiteral("64"));
    EXPECT_EQ(rows.item(1, TColonyManager::kId)->text(), QStringLiteral("0002"));
    // The clone combo lists one entry per row, its second entry being 0002.
    EXPECT_EQ(dialog.CloneScreens()->count(), 2);
    EXPECT_EQ(dialog.CloneScreens()->itemText(1), QStringLiteral("0002"));
    ASSERT_NE(dialog.Cards().FindCard(QStringLiteral("0001")), nullptr);
    EXPECT_TRUE(dialog.Cards().FindCard(QStringLiteral("0001"))->Selected);
    EXPECT_EQ(rows.item(0, TColonyManager::kRowNumber)->checkState(), Qt::Checked);

    // Unticking a row clears only that card's Selected flag; unticking SelectAll clears all of
    // them.
    rows.item(1, TColonyManager::kRowNumber)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dialog.Cards().FindCard(QStringLiteral("0002"))->Selected);
    EXPECT_TRUE(dialog.Cards().FindCard(QStringLiteral("0001"))->Selected);
    dialog.SelectAll()->setChecked(false);
    EXPECT_FALSE(dialog.Cards().FindCard(QStringLiteral("0001"))->Selected);
}

TEST_F(ColonyServerTest, CardListShowsTheLinkUnderItsHeadingWhenTheServerGivesIt)
{
    // The C field fills the link column: C3 shows "GPRS" and C1 "网口", and the later 0003 record
    // with C0 is dropped because its id repeats.
    Card().SetColonyCardList("S0001,MMA2,W64,H32,T0,C3,B-1,A0;S0002,MMX,W128,H16,B5,A0;"
                             "S0003,MMB,C1,W256;S0003,MMB,C0");
    TDlgColonySend dialog(mClient);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
    QStandardItemModel& rows = *dialog.Rows();
    const int link = ColonyCardListModel::kLinkColumn;
    // The link column is inserted, so there is one column more than kColumnCount and the columns
    // after it move up by one, hence kBrightness + 1.
    ASSERT_EQ(rows.columnCount(), TColonyManager::kColumnCount + 1);
    EXPECT_EQ(rows.horizontalHeaderItem(link - 1)->text(), QStringLiteral("单元板类型"));
    EXPECT_EQ(rows.horizontalHeaderItem(link)->text(), QStringLiteral("通讯方式"));
    EXPECT_EQ(rows.horizontalHeaderItem(link + 1)->text(), QStringLiteral("亮度"));
    struct Case
    {
        const char* link;
        const char* width;
        const char* brightness;
    };
    // A record without "C" leaves the link empty; the other columns keep their places.
    const Case cases[] = {{"GPRS", "64", "自动调节亮度"},
                          {"", "128", "手动调节亮度：5级"},
                          {"网口", "256", "手动调节亮度：0级"}};
    ASSERT_EQ(rows.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows.item(row, link)->text(), QString::fromUtf8(cases[row].link));
        EXPECT_EQ(rows.item(row, TColonyManager::kWidth)->text(),
                  QString::fromUtf8(cases[row].width));
        EXPECT_EQ(rows.item(row, TColonyManager::kBrightness + 1)->text(),
                  QString::fromUtf8(cases[row].brightness));
    }
}

// The send list numbers its rows 1..n in list order, a repeated id taking no number, and a new
// list starts again at 1.
TEST(ColonyCardListModelTest, RowsAreNumberedFromOneInListOrder)
{
    QStandardItemModel rows;
    ColonyCardListModel list(rows);
    // The repeated 0001 takes no row and no number, so 0003 becomes row 3; with true every row
    // starts checked.
    ASSERT_TRUE(list.Fill(QStringLiteral("S0001,MMA2,W64;S0002,MMX,W128;S0001,MMB;S0003,MMB,W256"),
                          true));
    const char* const numbers[] = {"1", "2", "3"};
    ASSERT_EQ(rows.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows.item(row, TColonyManager::kRowNumber)->text(),
                  QString::fromLatin1(numbers[row]));
        EXPECT_EQ(rows.item(row, TColonyManager::kRowNumber)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(rows.item(2, TColonyManager::kId)->text(), QStringLiteral("0003"));

    // A second Fill replaces the rows and numbers them from 1 again.
    ASSERT_TRUE(list.Fill(QStringLiteral("S0007,MMA2;S0008,MMX"), false));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.item(0, TColonyManager::kRowNumber)->text(), QStringLiteral("1"));
    EXPECT_EQ(rows.item(1, TColonyManager::kRowNumber)->text(), QStringLiteral("2"));
}

TEST_F(ColonyServerTest, AnEmptyCardListKeepsTheRowsAndSaysSo)
{
    // A list of only spaces counts as empty: a box says so, no rows are added, and SelectAll stays
    // enabled.
    Card().SetColonyCardList("   ");
    TDlgColonySend dialog(mClient);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("集群服务器上还没有记录控制卡列表。"));
    EXPECT_EQ(dialog.Rows()->rowCount(), 0);
    EXPECT_TRUE(dialog.SelectAll()->isEnabled());
}

class GprsSettingsTest : public ::testing::Test
{
protected:
    // Each test writes these settings into a temporary config folder, so the dialog reads and
    // writes a known file there.
    void SetUp() override
    {
        ASSERT_TRUE(mBase.IsValid());
        InstallFolders::SetAppPath(mBase.Path());
        ASSERT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
        mSettings.Ip = QStringLiteral("10.0.0.9");
        mSettings.Port = 5050;
        mSettings.Account = QStringLiteral("acc");
        mSettings.Password = QStringLiteral("relay-secret");
        mSettings.EnableAuthen = true;
        mSettings.EnableAutoFillScreen = true;
        mConfig.SaveGprsColonySettings(mSettings);
    }
    void TearDown() override { InstallFolders::SetAppPath(QString()); }

    static QByteArray FileBytes()
    {
        QFile file(InstallFolders::ConfigPath() + QStringLiteral("gcsettings.xml"));
        // An unreadable or missing file gives empty bytes, so the non-empty check below proves
        // SetUp really wrote it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempFolder mBase;
    TSystemConfigHandler mConfig;
    GprsColonySettingsInfo mSettings;
};

// Reject writes nothing and leaves the settings object alone; accept writes the new server and
// port while keeping the account, password and flags the dialog does not show.
TEST_F(GprsSettingsTest, CancelWritesNothingAndOkWritesTheServerKeepingTheHiddenValues)
{
    const QByteArray before = FileBytes();
    ASSERT_FALSE(before.isEmpty());
    {
        TDlgGprsColonySetting dialog(mSettings, mConfig);
        dialog.ServerIpEdit()->setText(QStringLiteral("127.0.0.1"));
        dialog.ServerPortEdit()->setValue(6000);
        dialog.reject();
    }
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(mSettings.Ip, QStringLiteral("10.0.0.9"));

    TDlgGprsColonySetting dialog(mSettings, mConfig);
    EXPECT_EQ(dialog.ServerIpEdit()->text(), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(dialog.ServerPortEdit()->maximum(), 65535);
    dialog.ServerIpEdit()->setText(QStringLiteral("127.0.0.1"));
    dialog.ServerPortEdit()->setValue(6000);
    dialog.accept();
    GprsColonySettingsInfo read;
    mConfig.LoadGprsColonySettings(read);
    EXPECT_EQ(read.Ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(read.Port, 6000);
    EXPECT_EQ(read.Account, QStringLiteral("acc"));
    EXPECT_EQ(read.Password, QStringLiteral("relay-secret"));
    EXPECT_TRUE(read.EnableAuthen);
    EXPECT_TRUE(read.EnableAutoFillScreen);
    // The password round-trips through Load, yet its plain text never appears in the file's bytes.
    EXPECT_FALSE(FileBytes().contains("relay-secret"));
}

TEST(TDlgColonyAddDeviceTest, IdTakesDigitsOnlyAndOkNeedsAnIdAndAScreen)
{
    FakeScreenLookup screens;
    screens.Add(QStringLiteral("东门"), 64, 32)->Settings().SetCardId(QStringLiteral("139001"));
    screens.Add(QStringLiteral("西门"), 64, 32);
    TDlgColonyAddDevice dialog(&screens);
    dialog.SetGroups({QStringLiteral("全部屏幕"), QStringLiteral("一组")}, 1);
    // The screen names are listed with 西门 first, so index 1 picks 东门, the screen carrying card id
    // 139001.
    dialog.SetScreens({QStringLiteral("西门"), QStringLiteral("东门")}, 0);
    dialog.show();
    EXPECT_TRUE(dialog.DeviceId().isEmpty());

    // The id field drops every non-digit, so typing "12a3-" leaves "123".
    QTest::keyClicks(dialog.DeviceIdEdit(), QStringLiteral("12a3-"));
    EXPECT_EQ(dialog.DeviceIdEdit()->text(), QStringLiteral("123"));
    QTest::keyClick(dialog.DeviceIdEdit(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.DeviceIdEdit()->text(), QStringLiteral("12"));
    dialog.DeviceIdEdit()->clear();

    // A screen with a card id fills an empty id.
    dialog.ScreenNames()->setCurrentIndex(1);
    EXPECT_EQ(dialog.DeviceId(), QStringLiteral("139001"));
    dialog.DeviceIdEdit()->clear();
    // An empty id is refused and the dialog stays open.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // With no screens a set id is still refused; only an id together with a chosen screen accepts.
    dialog.SetScreens({}, -1);
    dialog.SetDeviceId(QStringLiteral("77"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetScreens({QStringLiteral("西门")}, 0);
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting keeps the group index 1 given to SetGroups and the chosen screen's name.
    EXPECT_EQ(dialog.GroupIndex(), 1);
    EXPECT_EQ(dialog.ScreenName(), QStringLiteral("西门"));
}

} // namespace

namespace {

TEST(ColonyDialogsLanguageTest, TheDialogsFollowALanguageSwitch)
{
    // LanguageScope switches the application language for this test only, so both dialogs are
    // checked before and after each switch.
    LanguageScope language;
    TSystemConfigHandler config;
    FakeScreenLookup screens;
    GprsColonySettingsInfo gprs;
    ColonyClientInfo client;
    TDlgColonyVerify verify(client);
    TDlgGprsColony colony(config, gprs, &screens);
    EXPECT_EQ(verify.windowTitle(), QStringLiteral("登录验证"));
    EXPECT_EQ(colony.GroupList()->itemText(0), QStringLiteral("全部屏幕"));

    // After switching to English, the titles, the first group entry, the online column header and
    // the popup menu's first action are all re-translated.
    language.Switch(QStringLiteral("en"));
    EXPECT_EQ(verify.windowTitle(), QStringLiteral("Colony Server Login"));
    EXPECT_EQ(colony.windowTitle(), QStringLiteral("GPRS Colony"));
    EXPECT_EQ(colony.GroupList()->itemText(0), QStringLiteral("All screens"));
    EXPECT_EQ(colony.Controller().Rows().headerData(TColonyManager::kOnlineState, Qt::Horizontal),
              QStringLiteral("Online"));
    EXPECT_EQ(colony.PopupMenu()->actions().constFirst()->text(), QStringLiteral("Add terminal"));

    // Switching back to Chinese restores the first group entry and the login title.
    language.Switch(QStringLiteral("zh-CN"));
    EXPECT_EQ(colony.GroupList()->itemText(0), QStringLiteral("全部屏幕"));
    EXPECT_EQ(verify.windowTitle(), QStringLiteral("登录验证"));
}

} // namespace
