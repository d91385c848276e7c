// The link settings wizard: the pages and pictures of each link type, the input checks (IPv4
// address, GPRS device id, a chosen port), the link test against the simulated card over UDP
// and over a pseudo-terminal, what saving copies into the screen, and closing refused during a
// test.
#include "ui/dialogs/link/TDlgNetworkSetting.h"

#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/link/SerialPortNames.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

const char kCardInfo[] = "PMA3,V9,D2048,S123456789012345,c3,g5,";

// Builds on CardDialogTest, which supplies the simulated UDP card reached through mCard and Card()
// and the status recorder mStatus that the tests below read.
class TDlgNetworkSettingTest : public CardDialogTest
{
protected:
    void SetUp() override
    {
        CardDialogTest::SetUp();
        // The dialogs list mPorts instead of the system's ports, so a test sets mPorts before it
        // builds its dialog.
        SetSerialPortSource([this](QStringList& names) {
            names = mPorts;
            return true;
        });
        // The direct network type normally targets a preset address; here it goes to the simulated
        // card on localhost, and TearDown undoes this so later tests see the preset again.
        TDlgNetworkSettingLogic::SetDirectNetworkTarget(QStringLiteral("127.0.0.1"), mCard.Port());
        Card().SetCardInfoText(kCardInfo);
        // The screen starts on the serial type so a test can tell whether saving changed it, and
        // so choosing the network types starts away from the screen's own type.
        mScreen.CommunicationParameter().SetProtocolType(TCommunicationParameter::kSerialPort);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base fixture tears the card down.
        TDlgNetworkSettingLogic::ResetDirectNetworkTarget();
        SetSerialPortSource({});
        CardDialogTest::TearDown();
    }

    // Chooses the link type and goes to its page.
    static void Choose(TDlgNetworkSetting& dialog, const char* option)
    {
        // Checking the radio button alone changes the type; the next-step button is clicked only
        // when it is shown, because the direct network type hides it and tests straight from the
        // first page.
        Find<QRadioButton>(dialog, option)->setChecked(true);
        if (Find<QPushButton>(dialog, "btnChooseTypeNextStep")->isVisible())
            Find<QPushButton>(dialog, "btnChooseTypeNextStep")->click();
    }
    // Clicks test and blocks until the background test ends; the ASSERT inside this void helper
    // only leaves the helper, so the caller goes on and fails on its own checks.
    void TestAndWait(TDlgNetworkSetting& dialog)
    {
        Find<QPushButton>(dialog, "btnTest")->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsTesting(); }));
    }
    static QString Text(TDlgNetworkSetting& dialog, const char* label)
    {
        return Find<QLabel>(dialog, label)->text();
    }
    // The result page's headline is marked and coloured for its outcome.
    static void ExpectMarked(TDlgNetworkSetting& dialog, bool success)
    {
        auto* mark = Find<QLabel>(dialog, "ImageTestResult");
        // The result mark carries a "success" property, so the outcome can be checked without
        // comparing pictures.
        EXPECT_EQ(mark->property("success").toBool(), success);
        EXPECT_FALSE(mark->pixmap().isNull());
        // The headline's text colour comes from the shared OutcomeRules, the same colours the card
        // search pages use.
        EXPECT_EQ(Find<QLabel>(dialog, "LabelTestResult")->palette().color(QPalette::WindowText),
                  success ? OutcomeRules::SuccessColor() : OutcomeRules::ErrorColor());
    }

    // Two names whose case differs; the sort test below shows how GetSerialPortNames orders such
    // names.
    QStringList mPorts{QStringLiteral("COM2"), QStringLiteral("com10")};
    // Records the message boxes the dialog shows, so the tests read their text through Shown() and
    // Last().
    FakeMessageBoxService mBoxes;
};

TEST_F(TDlgNetworkSettingTest, PortNamesAreSortedWithoutCase)
{
    // Sorted without case, COM1 comes before com10 because it is its prefix, and com10 before COM2
    // because '1' is less than '2'.
    mPorts = {QStringLiteral("COM2"), QStringLiteral("com10"), QStringLiteral("COM1")};
    // The target starts with a stale entry to show that a listing replaces it rather than adding
    // to it.
    QStringList names{QStringLiteral("old")};
    GetSerialPortNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("COM1"), QStringLiteral("com10"), QStringLiteral("COM2")}));
    // A source that reports failure.
    SetSerialPortSource([](QStringList&) { return false; });
    GetSerialPortNames(names);
    EXPECT_EQ(names.size(), 3); // a list that cannot be read leaves the target alone
}

TEST_F(TDlgNetworkSettingTest, EachLinkTypeHasItsOwnPictureAndAClickOnItChoosesTheType)
{
    TDlgNetworkSetting dialog(&mScreen);
    dialog.show();
    // Each row ties a picture button to its radio button and the link type both must choose.
    const struct
    {
        const char* picture;
        const char* option;
        quint8 type;
    } kinds[] = {{"ImageSerialPort", "optSerialPort", TCommunicationParameter::kSerialPort},
                 {"ImageNet", "optNet", TCommunicationParameter::kNetWork},
                 {"ImageDirectNet", "optDirectNet", TCommunicationParameter::kDirectNetWork},
                 {"ImageGprs", "optGprs", TCommunicationParameter::kGprs}};
    // Pictures already seen, so each new picture can be checked to differ from all earlier ones.
    QList<QImage> images;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.picture);
        auto* picture = Find<QToolButton>(dialog, kind.picture);
        ASSERT_TRUE(picture->isVisible());
        // Rendered at the button's own icon size, the size the user sees.
        QImage image = picture->icon().pixmap(picture->iconSize()).toImage();
        ASSERT_FALSE(image.isNull());
        // Something is drawn: not every pixel is clear.
        bool drawn = false;
        // The scan stops at the first pixel that is not fully transparent.
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn);
        for (const QImage& other : std::as_const(images))
            EXPECT_NE(image, other);
        images << image;
    }
    // Clicked in an order that starts away from the screen's own type, and a second click on
    // the chosen picture keeps it chosen.
    for (const int i : {3, 1, 2, 0, 0}) {
        SCOPED_TRACE(kinds[i].picture);
        // A real mouse event rather than click(), so the path a user's click takes is the one
        // tested.
        QTest::mouseClick(Find<QToolButton>(dialog, kinds[i].picture), Qt::LeftButton);
        EXPECT_TRUE(Find<QRadioButton>(dialog, kinds[i].option)->isChecked());
        EXPECT_EQ(dialog.Logic().LinkType(), kinds[i].type);
        // Exactly one picture stays checked, the one for the chosen type.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(Find<QToolButton>(dialog, kinds[j].picture)->isChecked(), i == j) << j;
        // Choosing by picture runs the same rules as the radio button.
        const bool direct = kinds[i].type == TCommunicationParameter::kDirectNetWork;
        // Only the direct network type tests from the first page; every other type shows the
        // next-step button instead.
        EXPECT_EQ(Find<QPushButton>(dialog, "btnTest")->isVisible(), direct);
        EXPECT_EQ(Find<QPushButton>(dialog, "btnChooseTypeNextStep")->isVisible(), !direct);
    }
    // A radio button moves the picture's mark too.
    Find<QRadioButton>(dialog, "optNet")->setChecked(true);
    EXPECT_TRUE(Find<QToolButton>(dialog, "ImageNet")->isChecked());
    EXPECT_FALSE(Find<QToolButton>(dialog, "ImageSerialPort")->isChecked());
}

TEST_F(TDlgNetworkSettingTest, ANetworkTestShowsTheModelPostsFourAndSavesTheLink)
{
    TDlgNetworkSetting dialog(&mScreen);
    dialog.show();
    // Page 0 is where the link type is chosen.
    EXPECT_EQ(dialog.CurrentPage(), 0);
    // The advanced parameters group is hidden on the type page and shown on the network page.
    EXPECT_FALSE(Find<QGroupBox>(dialog, "GroupBoxAdvanceParams")->isVisible());
    Choose(dialog, "optNet");
    EXPECT_EQ(dialog.CurrentPage(), TDlgNetworkSettingLogic::kNetPage);
    EXPECT_TRUE(Find<QGroupBox>(dialog, "GroupBoxAdvanceParams")->isVisible());
    // Points the test at the simulated card.
    Find<QLineEdit>(dialog, "edtNetIp")->setText(QStringLiteral("127.0.0.1"));
    Find<TEasySpinEdit>(dialog, "edtNetPort")->SetValue(mCard.Port());
    TestAndWait(dialog);
    EXPECT_EQ(dialog.CurrentPage(), TDlgNetworkSettingLogic::kTestResultPage);
    EXPECT_EQ(Text(dialog, "LabelTestResult"), QStringLiteral("通讯测试成功！"));
    ExpectMarked(dialog, true);
    EXPECT_EQ(Text(dialog, "LabelTestResult_Type"), QStringLiteral("网口"));
    EXPECT_EQ(Text(dialog, "LabelTestResult_Port"), QString::number(mCard.Port()));
    EXPECT_EQ(Text(dialog, "LabelTestResult_Card"), QStringLiteral("MA3"));
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnSave")->isVisible());
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnTestExit")->isVisible());
    // A successful test posts status 1 and then 4; the 0 that saving adds shows up below.
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 4}));
    // Nothing reached the screen before saving.
    EXPECT_EQ(mScreen.CommunicationParameter().ProtocolType(), TCommunicationParameter::kSerialPort);
    Find<QPushButton>(dialog, "btnSave")->click();
    EXPECT_FALSE(dialog.isVisible());
    // Save closes with Rejected, while btnSetMonitor in the direct network test closes with
    // Accepted, so callers can tell the two apart.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(mScreen.CommunicationParameter().ProtocolType(), TCommunicationParameter::kNetWork);
    EXPECT_EQ(mScreen.CommunicationParameter().NetWork().Ip(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(mScreen.CommunicationParameter().NetWork().Port(), mCard.Port());
    EXPECT_NE(mScreen.ControlCardInfo().Model(), QStringLiteral("MA3")); // only the link
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 4, 0}));
}

TEST_F(TDlgNetworkSettingTest, ASilentCardShowsTheStatesTextAndPostsFive)
{
    // A silent card never answers, so the test stays running long enough to try closing the
    // dialog.
    Card().SetSilent(true);
    TDlgNetworkSetting dialog(&mScreen);
    dialog.show();
    Choose(dialog, "optNet");
    Find<QLineEdit>(dialog, "edtNetIp")->setText(QStringLiteral("127.0.0.1"));
    Find<TEasySpinEdit>(dialog, "edtNetPort")->SetValue(mCard.Port());
    Find<QPushButton>(dialog, "btnTest")->click();
    // The click starts the test at once; the result arrives only later.
    ASSERT_TRUE(dialog.Logic().IsTesting());
    // The pages are disabled while a test runs, so the link cannot be edited mid-test.
    EXPECT_FALSE(Find<QWidget>(dialog, "NotebookNetworks")->isEnabled());
    // Both reject() and Escape are refused while testing; the dialog stays open.
    dialog.reject();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsTesting(); }));
    EXPECT_EQ(Text(dialog, "LabelTestResult"), QStringLiteral("通讯测试失败！未知错误"));
    ExpectMarked(dialog, false);
    // With no answer, the card model shows as unknown.
    EXPECT_EQ(Text(dialog, "LabelTestResult_Card"), QStringLiteral("未知"));
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnSave")->isVisible());
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnSetMonitor")->isVisible());
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnTestExit")->isVisible());
    // A failed test posts 5 where a successful one posts 4.
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 5}));
    // Leaving the failure page returns to the type choice rather than closing.
    Find<QPushButton>(dialog, "btnTestExit")->click();
    EXPECT_EQ(dialog.CurrentPage(), 0);
}

TEST_F(TDlgNetworkSettingTest, AnAddressThatIsNoIpv4AddressIsRefused)
{
    struct Case
    {
        const char* ip;
        bool valid;
    };
    // Refused are too few or too many parts, an octet above 255 and letters; spaces around a valid
    // address are accepted.
    const Case cases[] = {{"", false},          {"1.2.3", false},     {"256.1.1.1", false},
                          {"a.b.c.d", false},   {"1.2.3.4.5", false}, {"192.168.1.300", false},
                          {"192.168.1.1", true}, {" 10.0.0.1 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ip);
        EXPECT_EQ(TDlgNetworkSettingLogic::IsValidIpv4(QString::fromLatin1(c.ip)), c.valid);
    }
    TDlgNetworkSetting dialog(&mScreen);
    dialog.show();
    Choose(dialog, "optNet");
    // A three-part address is refused before the test starts: one box, and the card gets no
    // request.
    Find<QLineEdit>(dialog, "edtNetIp")->setText(QStringLiteral("10.0.0"));
    Find<QPushButton>(dialog, "btnTest")->click();
    EXPECT_FALSE(dialog.Logic().IsTesting());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("无效IP地址！"));
    EXPECT_EQ(Card().RequestCount(), 0);
}

TEST_F(TDlgNetworkSettingTest, TheGprsDeviceIdTakesAtMostFifteenAsciiLettersAndDigits)
{
    struct Case
    {
        QString id;
        bool valid;
    };
    // Fifteen characters is the limit and sixteen fails; hyphens, spaces and non-ASCII digits are
    // refused too, so a check that accepted every Unicode digit would not pass.
    const Case cases[] = {
        {QStringLiteral("A1b2C3"), true},
        {QStringLiteral("123456789012345"), true},
        {QStringLiteral("1234567890123456"), false},
        {QStringLiteral("1234-5678"), false},
        {QStringLiteral("１２３"), false},   // full-width digits
        {QStringLiteral("١٢٣"), false},      // Arabic-Indic digits
        {QStringLiteral("ab cd"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(TDlgNetworkSettingLogic::IsValidDeviceId(c.id), c.valid);
    }
    TDlgNetworkSetting dialog(&mScreen);
    dialog.show();
    Choose(dialog, "optGprs");
    EXPECT_EQ(dialog.CurrentPage(), TDlgNetworkSettingLogic::kGprsPage);
    // A hyphen makes the id invalid, so the test is refused with the GPRS prompt.
    Find<QLineEdit>(dialog, "edtId")->setText(QStringLiteral("12-34"));
    Find<QPushButton>(dialog, "btnTest")->click();
    EXPECT_FALSE(dialog.Logic().IsTesting());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text,
              QStringLiteral("使用GPRS通讯时，屏幕名称必须是小于等于15位的数字或字母。"));
}

TEST_F(TDlgNetworkSettingTest, DirectNetworkTestsTheInjectedTargetWithThePreset)
{
    TDlgNetworkSetting dialog(&mScreen);
    dialog.show();
    // Checking the radio button is enough: the test button is already on the first page.
    Find<QRadioButton>(dialog, "optDirectNet")->setChecked(true);
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnChooseTypeNextStep")->isVisible());
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnTest")->isVisible());
    // Working() is the parameter copy the dialog edits; choosing direct network fills in the
    // injected address, a delay of 6 and a frame length of 512.
    const TCommunicationParameter& link = dialog.Logic().Working().CommunicationParameter();
    EXPECT_EQ(link.NetWork().Ip(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link.Delay(), 6);
    EXPECT_EQ(link.FrameLength(), 512);
    TestAndWait(dialog);
    EXPECT_EQ(Card().RequestCount(), 1);
    EXPECT_EQ(Text(dialog, "LabelTestResult_Type"), QStringLiteral("网口直连"));
    EXPECT_EQ(Text(dialog, "LabelTestResult_Card"), QStringLiteral("MA3"));
    // "设置屏体参数": the whole screen takes the copy.
    Find<QPushButton>(dialog, "btnSetMonitor")->click();
    // Unlike Save, this button accepts the dialog and copies the card model into the screen as
    // well as the link.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(mScreen.CommunicationParameter().ProtocolType(), TCommunicationParameter::kDirectNetWork);
    EXPECT_EQ(mScreen.ControlCardInfo().Model(), QStringLiteral("MA3"));
}

TEST_F(TDlgNetworkSettingTest, ASerialTestRunsOnTheChosenPortAndNeedsOne)
{
    // Two linked pseudo-terminals: the simulated card serves end B and the dialog opens end A.
    PtyPair pair;
    ASSERT_TRUE(pair.IsValid()) << pair.ErrorText().toStdString();
    simcard::SimulatedSerialCard card;
    QString error;
    ASSERT_TRUE(card.Start(pair.PortB(), &error)) << error.toStdString();
    card.Card().SetCardInfoText(kCardInfo);
    // Only end A is listed, so it is the only choice.
    mPorts = {pair.PortA()};
    // COM9 is not on the list, so the combo box starts with nothing selected.
    mScreen.CommunicationParameter().SerialPort().SetPortName(QStringLiteral("COM9"));

    TDlgNetworkSetting dialog(&mScreen);
    dialog.show();
    Choose(dialog, "optSerialPort");
    auto* ports = Find<QComboBox>(dialog, "cmbSerialPortComs");
    EXPECT_EQ(ports->currentIndex(), -1); // the screen's port is not on the list
    // With no port chosen, the test is refused with a prompt and never starts.
    Find<QPushButton>(dialog, "btnTest")->click();
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("请选择串口号！"));
    EXPECT_FALSE(dialog.Logic().IsTesting());

    // Choosing the listed port lets the test run.
    ports->setCurrentIndex(0);
    TestAndWait(dialog);
    EXPECT_EQ(Text(dialog, "LabelTestResult_Port"), pair.PortA());
    EXPECT_EQ(Text(dialog, "LabelTestResult_Card"), QStringLiteral("MA3"));
    // The card got exactly one query.
    EXPECT_EQ(card.Card().RequestCount(), 1);
    card.Stop();
}

} // namespace
