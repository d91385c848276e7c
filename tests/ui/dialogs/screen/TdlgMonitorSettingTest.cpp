// The screen parameter and scan-set dialogs: what OK refuses, the colour and grey coupling,
// the board types and their store, the description file names, and the read-back against the
// simulated card into the dialog's copy only.
#include "ui/dialogs/screen/TdlgMonitorSetting.h"

#include "content/cardfiles/SCFBinaryFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/RefusedRtf.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"
#include "ui/dialogs/screen/TDlgScanSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include "ui/controls/TEasySpinEdit.h"

namespace {

// An installation in a temporary folder: the shipped card models and a configs.xml with the
// given scan sets (the first built-in when asked).
class Installation
{
public:
    explicit Installation(bool firstBuiltIn = true, int ownSets = 2)
    {
        // The install folder is pointed at the temporary folder before anything reads a path, so
        // ConfigPath and PelvarPath resolve inside it; the destructor clears it again so later
        // tests do not see a folder that has been removed.
        InstallFolders::SetAppPath(mFolder.Path());
        QDir().mkpath(InstallFolders::ConfigPath());
        QDir().mkpath(InstallFolders::PelvarPath());
        QByteArray xml = "<ConfigsInfo><ScanSetInfos>";
        for (int i = 0; i < ownSets; ++i) {
            // Set0 alone gets BitControl 0x8000 | 0x0001, and it alone can be marked
            // DefaultTemplate; every other set gets 0 and false. With the defaults that gives Set0
            // built-in and Set1 as the screen's own set.
            xml += "<ScanSetInfo><Name>Set" + QByteArray::number(i) +
                   "</Name><ScanType>4</ScanType><RowCount>16</RowCount>"
                   "<WindingDigit>8</WindingDigit><BitControl>" +
                   QByteArray::number(i == 0 ? 0x8000 | 0x0001 : 0) +
                   "</BitControl><DecodedMode>2</DecodedMode><ColorCount>1</ColorCount>"
                   "<DefaultTemplate>" +
                   QByteArray(i == 0 && firstBuiltIn ? "true" : "false") +
                   "</DefaultTemplate></ScanSetInfo>";
        }
        xml += "</ScanSetInfos></ConfigsInfo>";
        QFile file(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"));
        file.open(QIODevice::WriteOnly);
        file.write(xml);
        file.close();
        // The handler is only created after configs.xml is on disk, because LoadScanSets reads
        // that file.
        mConfig = std::make_unique<TSystemConfigHandler>();
        mConfig->LoadScanSets();
        // The card models are read from the shipped data folder, not from the temporary one. Only
        // the scan sets and the description files come from the temporary folder.
        mModels = std::make_unique<TCardModelInfoHandler>(
            QStringLiteral(DORVESSA_DATA_DIR "/config/CardModels.dll"));
    }
    // Members are destroyed after this body runs, in reverse order: the models, then the config,
    // then the temporary folder.
    ~Installation() { InstallFolders::SetAppPath(QString()); }

    TSystemConfigHandler& Config() { return *mConfig; }
    TCardModelInfoHandler& Models() { return *mModels; }

private:
    TempFolder mFolder;
    std::unique_ptr<TSystemConfigHandler> mConfig;
    std::unique_ptr<TCardModelInfoHandler> mModels;
};

// Each test gets a fresh installation and a 256 x 64 MA2 screen on scan set 1, which is an own set
// rather than the built-in one. Message boxes go to a fake that records them and answers them.
class TdlgMonitorSettingTest : public CardDialogTest
{
protected:
    void SetUp() override
    {
        CardDialogTest::SetUp();
        mScreen.ControlCardInfo().SetModel(QStringLiteral("MA2"));
        mScreen.SetWidth(256);
        mScreen.SetHeight(64);
        // The index is resolved against the loaded scan sets, so it must come after the
        // Installation member has loaded configs.xml. Member construction finishes before SetUp
        // runs, so that holds here.
        mScreen.SetScanSetIndex(1, mInstall.Config().ScanSets());
    }

    Installation mInstall;
    FakeMessageBoxService mBoxes;
};

TEST_F(TdlgMonitorSettingTest, OkRefusesBadSizesAndGammaAndSaysWhyWithoutACardModel)
{
    const QString badSize = QStringLiteral("无效屏幕大小！");
    const QString badGamma = QStringLiteral("无效伽马校正值！");
    struct Case
    {
        const char* model;
        int color;
        int width;
        int height;
        bool advanced;
        double gamma;
        QString error; // "?" for the missing-record text
    };
    // Traced from the cases: 7 in either dimension is refused and 8 x 8 passes. In mono, 1024 x
    // 256 = 262144 pixels passes but 2000 x 2000 = 4000000 does not. With colour index 2 the same
    // 262144 pixels is refused.
    const Case cases[] = {
        {"MA2", 0, 7, 32, false, 3.0, badSize},
        {"MA2", 0, 32, 7, false, 3.0, badSize},
        {"MA2", 0, 8, 8, false, 3.0, QString()},
        {"MA2", 0, 2000, 2000, false, 3.0, badSize},   // above MaxPixels
        {"MA2", 0, 1024, 256, false, 3.0, QString()},  // exactly MaxPixels
        {"MA2", 2, 1024, 256, false, 3.0, badSize},    // full colour allows fewer pixels
        {"MA2", 0, 64, 32, true, 4.5, badGamma},
        {"MA2", 0, 64, 32, true, 0.5, badGamma},
        {"MA2", 0, 64, 32, false, 4.5, QString()},     // gamma only counts with the panel open
        {"MA2", 0, 64, 32, true, 1.0, QString()},
        {"XX9", 0, 64, 32, false, 3.0, QStringLiteral("?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        // A new logic object for each case keeps one case's model, colour and panel state from
        // leaking into the next.
        TdlgMonitorSettingLogic logic(&mInstall.Config(), &mInstall.Models());
        logic.SetMonitor(&mScreen);
        logic.ChooseModel(QString::fromLatin1(c.model));
        logic.ChooseColor(c.color);
        logic.SetWidth(c.width);
        logic.SetHeight(c.height);
        // ToggleAdvanced flips the panel state, so it is called only when the current state
        // differs from the case. Calling it unconditionally would invert half the cases.
        if (logic.Values().AdvancedOpen != c.advanced)
            logic.ToggleAdvanced();
        logic.SetGamma(c.gamma);
        const QString error = logic.Validate();
        // For the unknown model the exact wording is not fixed. The only requirement is that the
        // message names the model that has no record.
        if (c.error == QStringLiteral("?"))
            EXPECT_TRUE(error.contains(QStringLiteral("XX9"))) << error.toStdString();
        else
            EXPECT_EQ(error, c.error);
    }
}

TEST_F(TdlgMonitorSettingTest, ARefusedOkKeepsTheDialogOpenAndTheFirstScreenNeedsOk)
{
    // The second argument false opens the dialog for a project's first screen. In that mode only
    // an accepted OK may close it.
    TdlgMonitorSetting dialog(&mScreen, false, nullptr, &mInstall.Config(), &mInstall.Models());
    dialog.show();
    dialog.Logic().SetWidth(4);
    Find<QPushButton>(dialog, "btnOK")->click();
    // The refused OK shows exactly one box, with the badSize text, and the dialog stays open.
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("无效屏幕大小！"));
    EXPECT_EQ(mBoxes.Last().caption, QStringLiteral("屏幕参数"));
    // The first screen of a project: the close box and Esc do nothing.
    dialog.close();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Once the width is valid, OK closes the dialog and writes the dialog's width through to the
    // screen.
    dialog.Logic().SetWidth(128);
    Find<QPushButton>(dialog, "btnOK")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(mScreen.Width(), 128);
}

// Colour index 2 forces grey index 2 and card ColorMode 3, and caps the height at 128. Colour
// index 0 gives ColorMode 1 and a width limit of 2048 on MA2. MA1 offers only two colours and a
// width limit of 1024.
TEST_F(TdlgMonitorSettingTest, FullColourTakes256GreyLevelsAndTheColoursFollowTheModel)
{
    TdlgMonitorSettingLogic logic(&mInstall.Config(), &mInstall.Models());
    logic.SetMonitor(&mScreen);
    logic.ChooseModel(QStringLiteral("MA2"));
    EXPECT_EQ(logic.ColorNames().size(), 3);
    logic.ChooseColor(2);
    EXPECT_EQ(logic.Values().GreyIndex, 2);
    EXPECT_EQ(logic.CardModel().ColorMode, 3);
    EXPECT_EQ(logic.CardModel().GreyLevels, 2);
    EXPECT_EQ(logic.MaxHeight(), 128);
    logic.ChooseColor(0);
    EXPECT_EQ(logic.Values().GreyIndex, 0);
    EXPECT_EQ(logic.CardModel().ColorMode, 1);
    EXPECT_EQ(logic.MaxWidth(), 2048);
    logic.ChooseModel(QStringLiteral("MA1"));
    EXPECT_EQ(logic.ColorNames().size(), 2);
    EXPECT_EQ(logic.MaxWidth(), 1024);
}

TEST_F(TdlgMonitorSettingTest, TheAutomaticTimingValuesFollowTheWidth)
{
    TdlgMonitorSettingLogic logic(&mInstall.Config(), &mInstall.Models());
    logic.SetMonitor(&mScreen);
    logic.SetWidth(2048);
    logic.WidthLeft();
    // WidthLeft is what applies the width-dependent defaults; setting the width alone is not
    // checked here.
    EXPECT_EQ(logic.Values().DotFrequency, TMonitorInfo::DefaultDotFrequency(2048));
    EXPECT_EQ(logic.Values().LineBlanking, TMonitorInfo::DefaultLineBlanking(2048));
    // With automatic dot frequency off, the manual value 3 survives a width change. The line
    // blanking still follows the new width, 64.
    logic.SetAutoDotFrequency(false);
    logic.SetDotFrequency(3);
    logic.SetWidth(64);
    logic.WidthLeft();
    EXPECT_EQ(logic.Values().DotFrequency, 3);
    EXPECT_EQ(logic.Values().LineBlanking, TMonitorInfo::DefaultLineBlanking(64));
}

TEST_F(TdlgMonitorSettingTest, DescriptionFileNamesStayInsideTheConfigFolder)
{
    // Names are ConfigPath + model + "_" + language + ".rtf". A model or language containing a
    // separator, a drive prefix or "..", or an empty model, yields an empty name rather than a
    // path outside the config folder.
    const QString config = InstallFolders::ConfigPath();
    EXPECT_EQ(TdlgMonitorSettingLogic::DescriptionFileName(QStringLiteral("MA2"), QStringLiteral("en")),
              config + QStringLiteral("MA2_en.rtf"));
    for (const char* model : {"../MA2", "a/b", "a\\b", "..", "", "C:x"}) {
        SCOPED_TRACE(model);
        EXPECT_TRUE(TdlgMonitorSettingLogic::DescriptionFileName(QString::fromLatin1(model),
                                                                 QStringLiteral("en"))
                        .isEmpty());
    }
    EXPECT_TRUE(TdlgMonitorSettingLogic::DescriptionFileName(QStringLiteral("MA2"),
                                                             QStringLiteral("../x"))
                    .isEmpty());
    // The dialog loads the zh-CN description for MA2 here, so writing this file is enough for its
    // text to appear in edtCardParams.
    QFile file(config + QStringLiteral("MA2_zh-CN.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi MA2 card}");
    file.close();
    TdlgMonitorSetting dialog(&mScreen, true, nullptr, &mInstall.Config(), &mInstall.Models());
    dialog.show();
    EXPECT_TRUE(Find<QTextEdit>(dialog, "edtCardParams")->toPlainText().contains(QStringLiteral("MA2 card")));
}

TEST_F(TdlgMonitorSettingTest, ADescriptionTheReaderRefusesSaysSoInItsPlace)
{
    // Both the card model description and the advanced parameters description (parms) get content
    // the RTF reader refuses. Each QFile is closed by its destructor at the end of its loop pass.
    const QByteArray refused = RefusedRtf();
    const QString config = InstallFolders::ConfigPath();
    for (const char* name : {"MA2_zh-CN.rtf", "parms_zh-CN.rtf"}) {
        QFile file(config + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(refused);
    }
    TdlgMonitorSetting dialog(&mScreen, true, nullptr, &mInstall.Config(), &mInstall.Models());
    dialog.show();
    for (const char* name : {"edtCardParams", "edtCardAdvancedParams"}) {
        SCOPED_TRACE(name);
        const QString shown = Find<QTextEdit>(dialog, name)->toPlainText();
        // In place of the refused content, each box shows a text containing 50000 and none of the
        // file's stored text. No message box is raised for it.
        EXPECT_TRUE(shown.contains(QStringLiteral("50000"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Stored text")));
    }
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
}

TEST_F(TdlgMonitorSettingTest, BoardTypesEditAndDeleteOnlyTheirOwnSets)
{
    TdlgMonitorSettingLogic logic(&mInstall.Config(), &mInstall.Models());
    logic.SetMonitor(&mScreen);
    // Board 0 is the built-in Set0: it may be edited but not deleted. Board 1 is an own set and
    // may be deleted.
    logic.ChooseBoard(0);
    EXPECT_TRUE(logic.CanEditBoard());
    EXPECT_FALSE(logic.CanDeleteBoard()); // built-in
    logic.ChooseBoard(1);
    EXPECT_TRUE(logic.CanDeleteBoard());
    // The fake is set to answer Yes to any confirmation box before the deletion runs.
    mBoxes.Answer(QMessageBox::Yes);
    QString error;
    EXPECT_TRUE(logic.DeleteBoard(error));
    EXPECT_EQ(logic.BoardNames().size(), 1);
    // After set 1 is deleted one name remains, and the selection falls back to index 0.
    EXPECT_EQ(logic.Values().BoardIndex, 0);
}

TEST(TdlgMonitorSettingBoards, DeletingTheFirstSetSelectsTheNewFirst)
{
    // No built-in set and three own sets, Set0 to Set2. This test has no message box fake.
    Installation install(false, 3);
    TMonitorInfo screen;
    TdlgMonitorSettingLogic logic(&install.Config(), &install.Models());
    logic.SetMonitor(&screen);
    logic.ChooseBoard(0);
    QString error;
    ASSERT_TRUE(logic.DeleteBoard(error));
    EXPECT_EQ(logic.Values().BoardIndex, 0);
    // Removing index 0 shifts the remaining sets down, and index 0 now selects Set1.
    EXPECT_EQ(logic.BoardNames(), (QStringList{QStringLiteral("Set1"), QStringLiteral("Set2")}));
}

TEST_F(TdlgMonitorSettingTest, TheScanSetDialogReadsBuildsAndStoresSets)
{
    {
        // Index 0 is the built-in set. The parameter panel and OK are disabled, and Save refuses
        // the unchanged form as well.
        TDlgScanSet builtIn(mInstall.Config(), 0);
        EXPECT_FALSE(Find<QWidget>(builtIn, "PanelParams")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(builtIn, "btnOK")->isEnabled());
        const TDlgScanSetLogic::TForm form = builtIn.Form();
        EXPECT_EQ(form.Name, QStringLiteral("Set0"));
        EXPECT_EQ(form.ScanType, 2);   // 1/4
        EXPECT_EQ(form.ScanLines, 4);  // 16 rows
        EXPECT_EQ(form.Wrap, 1);       // 8 columns
        EXPECT_EQ(form.Winding, 1);    // 0x8000
        EXPECT_EQ(form.Decoding, 2);
        QString error;
        EXPECT_FALSE(builtIn.Logic().Save(form, error));
    }
    {
        // An empty name keeps the dialog open and stores nothing.
        TDlgScanSet fresh(mInstall.Config(), -1);
        fresh.show();
        Find<QPushButton>(fresh, "btnOK")->click();
        EXPECT_TRUE(fresh.isVisible());
        // Nothing is added to the store and no box is shown; the refusal of an empty name is
        // silent.
        EXPECT_EQ(mInstall.Config().ScanSets().size(), 2);
        EXPECT_TRUE(mBoxes.Shown().isEmpty());

        Find<QLineEdit>(fresh, "edtScanSetName")->setText(QStringLiteral("Mine"));
        // These list positions map to stored values: scan type index 4 to 16, wrap index 2 to
        // WindingDigit 16, scan lines index 3 to RowCount 8, and decoding index 3 to DecodedMode
        // 3.
        Find<QComboBox>(fresh, "cmbScanType")->setCurrentIndex(4);
        Find<QComboBox>(fresh, "cmbWrap")->setCurrentIndex(2);
        Find<QComboBox>(fresh, "cmbScanLines")->setCurrentIndex(3);
        Find<QComboBox>(fresh, "cmbStr")->setCurrentIndex(1);
        Find<QComboBox>(fresh, "cmbSecondaryWind")->setCurrentIndex(1);
        Find<QComboBox>(fresh, "cmbMirror")->setCurrentIndex(1);
        Find<QComboBox>(fresh, "cmbDataPolarity")->setCurrentIndex(1);
        Find<QComboBox>(fresh, "cmbDecoding")->setCurrentIndex(3);
        Find<QCheckBox>(fresh, "chkJiaoTi")->setChecked(true);
        Find<QPushButton>(fresh, "btnOK")->click();
        EXPECT_FALSE(fresh.isVisible());
        EXPECT_EQ(fresh.result(), QDialog::Accepted);
    }
    // The new set is appended after the two own sets, at index 2, and is not a default template.
    ASSERT_EQ(mInstall.Config().ScanSets().size(), 3);
    const TScanSetInfo& added = mInstall.Config().ScanSets().at(2);
    EXPECT_EQ(added.Name, QStringLiteral("Mine"));
    EXPECT_EQ(added.ScanType, 16);
    EXPECT_EQ(added.WindingDigit, 16);
    EXPECT_EQ(added.RowCount, 8);
    EXPECT_EQ(added.DecodedMode, 3);
    EXPECT_EQ(added.ColorCount, 1);
    EXPECT_FALSE(added.DefaultTemplate);
    // The four list entries at index 1 and the checked box together set these five bits. No other
    // bits are set for a new set.
    EXPECT_EQ(added.BitControl, 0x0800 | 0x2000 | 0x4000 | 0x1000 | 0x0020);

    // Editing keeps the bits no list shows.
    TDlgScanSetLogic edit(mInstall.Config(), 0);
    // Set0 was written with BitControl 0x8001. Clearing the winding list clears 0x8000 and leaves
    // 0x0001, a bit the form has no control for.
    TDlgScanSetLogic::TForm form = edit.Load();
    form.Winding = 0;
    EXPECT_EQ(edit.Build(form).BitControl, 0x0001);
}

// --- Read-back against the simulated card -----------------------------------------------------

class TdlgMonitorSettingReadBackTest : public TdlgMonitorSettingTest
{
protected:
    // The simulated card answers the card query with this info text and serves, as its
    // configuration file, the bytes SCFBinaryFile makes from a 512 x 32, colour mode 1 screen on
    // scan set 0 with its own IP.
    void SetUp() override
    {
        TdlgMonitorSettingTest::SetUp();
        Card().SetCardInfoText("PMA2,V7,D8192,S000000000000077,c2,g0,");
        // The card's configuration: 512 x 32, dual colour, scan set 0.
        TMonitorInfo card;
        card.SetWidth(512);
        card.SetHeight(32);
        card.SetColorMode(1);
        card.SetScanSetIndex(0, mInstall.Config().ScanSets());
        card.CommunicationParameter().NetWork().SetIp(QStringLiteral("10.1.2.3"));
        SCFBinaryFile file(&card, false);
        Card().SetConfigurationFile(file.MakeBytes());
    }
};

TEST_F(TdlgMonitorSettingReadBackTest, SuccessRefillsTheDialogAndOnlyOkChangesTheScreen)
{
    // The same read-back runs twice, once ending with reject and once with OK. Only OK may copy
    // the read values to the screen.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        mStatus.Clear();
        TdlgMonitorSetting dialog(&mScreen, true, nullptr, &mInstall.Config(), &mInstall.Models());
        dialog.show();
        Find<QPushButton>(dialog, "btnReadParams")->click();
        // While the read runs, OK is disabled and reject leaves the dialog open.
        ASSERT_TRUE(dialog.Logic().IsReading());
        EXPECT_FALSE(Find<QPushButton>(dialog, "btnOK")->isEnabled());
        dialog.reject();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsReading(); }));
        // Status codes 1 and then 16 are posted for a full read.
        EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 16}));
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnOK")->isEnabled());
        EXPECT_EQ(dialog.Logic().Values().Width, 512);
        EXPECT_EQ(dialog.Logic().Values().Height, 32);
        EXPECT_EQ(dialog.Logic().Values().ColorIndex, 1);
        EXPECT_EQ(dialog.Logic().Values().BoardIndex, 0);
        EXPECT_EQ(Find<TEasySpinEdit>(dialog, "edtMonitorWidth")->Value(), 512);
        // Nothing reached the screen yet.
        EXPECT_EQ(mScreen.Width(), 256);
        // The read fills only the dialog's copy. The screen keeps width 256 and an empty card Id
        // until OK.
        EXPECT_EQ(mScreen.ControlCardInfo().Id(), QString());
        if (ok)
            Find<QPushButton>(dialog, "btnOK")->click();
        else
            dialog.reject();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(mScreen.Width(), ok ? 512 : 256);
        EXPECT_EQ(mScreen.ColorMode(), ok ? 1 : 0);
        // On OK the card Id is taken from the S field of the card info text, and the IP from the
        // configuration file.
        EXPECT_EQ(mScreen.ControlCardInfo().Id(), ok ? QStringLiteral("000000000000077") : QString());
        EXPECT_EQ(mScreen.CommunicationParameter().NetWork().Ip(),
                  ok ? QStringLiteral("10.1.2.3") : QStringLiteral("127.0.0.1"));
        // The IP is restored after each pass so that both passes start from 127.0.0.1.
        mScreen.CommunicationParameter().NetWork().SetIp(QStringLiteral("127.0.0.1"));
    }
}

TEST_F(TdlgMonitorSettingReadBackTest, AFailureAfterTheCardQueryPostsFiveAndLeavesTheScreen)
{
    // Five bytes cannot be a configuration file, so the read fails after the card query has
    // succeeded.
    Card().SetConfigurationFile(QByteArray("short"));
    TdlgMonitorSetting dialog(&mScreen, true, nullptr, &mInstall.Config(), &mInstall.Models());
    dialog.show();
    Find<QPushButton>(dialog, "btnReadParams")->click();
    ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsReading(); }));
    // Code 5 follows code 1 in place of 16. OK and the card model list are enabled again, and the
    // dialog keeps its 256 width.
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 5}));
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnOK")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(dialog, "cmbCardModel")->isEnabled());
    EXPECT_EQ(dialog.Logic().Values().Width, 256);
    Find<QPushButton>(dialog, "btnOK")->click();
    EXPECT_FALSE(dialog.isVisible());
    // Accepting after the failure writes nothing read from the card: the Id stays empty and the
    // width stays 256.
    EXPECT_EQ(mScreen.ControlCardInfo().Id(), QString());
    EXPECT_EQ(mScreen.Width(), 256);
}

} // namespace

TEST_F(TdlgMonitorSettingTest, TheAdvancedDialogFitsA768PixelScreen)
{
    // The shipped descriptions of the card model and of the advanced settings.
    for (const char* name : {"MA2_zh-CN.rtf", "parms_zh-CN.rtf"})
        QFile::copy(QStringLiteral(DORVESSA_DATA_DIR "/config/") + QLatin1String(name),
                    InstallFolders::ConfigPath() + QLatin1String(name));
    // The shipped descriptions fill both text boxes with real content, so the heights measured
    // below are those of real texts.
    TdlgMonitorSetting dialog(&mScreen, true, nullptr, &mInstall.Config(), &mInstall.Models());
    dialog.show();
    auto* advanced = dialog.findChild<QPushButton*>(QStringLiteral("btnAdvanced"));
    ASSERT_TRUE(advanced);
    auto* panel = dialog.findChild<QWidget*>(QStringLiteral("PanelAdvancedParams"));
    ASSERT_TRUE(panel);
    // The button toggles the panel, so it is clicked only when the panel is still hidden.
    if (!panel->isVisible())
        advanced->click();
    ASSERT_TRUE(panel->isVisible());
    // Sizes are read only after pending events have been handled twice, since handling them once
    // may post more.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // 768 less a title bar and a task bar.
    EXPECT_LE(dialog.height(), 700);
    EXPECT_LE(dialog.width(), 1024);

    auto* gamma = dialog.findChild<QWidget*>(QStringLiteral("edtGammaReviseValue"));
    auto* threshold = dialog.findChild<QWidget*>(QStringLiteral("edtThreshold"));
    ASSERT_TRUE(gamma && threshold);
    // The gamma and threshold edits must share one row height.
    EXPECT_EQ(gamma->height(), threshold->height());

    // The text boxes are as high as their texts, not tall boxes with a few lines at the top.
    for (const char* name : {"edtCardAdvancedParams", "edtCardParams"}) {
        SCOPED_TRACE(name);
        auto* box = dialog.findChild<QTextEdit*>(QLatin1String(name));
        ASSERT_TRUE(box);
        ASSERT_FALSE(box->toPlainText().isEmpty());
        const int text = int(box->document()->size().height());
        // The viewport may exceed the document's height by at most 12 pixels, so each box is sized
        // to its text rather than left tall and mostly empty.
        EXPECT_LE(box->viewport()->height() - text, 12);
    }
}
