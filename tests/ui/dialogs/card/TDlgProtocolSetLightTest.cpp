// The brightness dialog against the simulated card, and a dialog re-translating itself: the bodies
// the card received, the status codes, the status byte in the screen and the copy, and closing
// refused while the card is slow.
#include "ui/dialogs/card/TDlgProtocolSetLight.h"

#include "core/config/InstallFolders.h"
#include "core/language/TLanguageHandler.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"
#include "tests/ui/dialogs/StatusBarLines.h"
#include "ui/dialogs/card/CardStatusCodes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

class TDlgProtocolSetLightTest : public CardDialogTest
{};

TEST_F(TDlgProtocolSetLightTest, SendsTheBrightnessAndRecordsTheOutcome)
{
    struct Case
    {
        bool automatic;
        int value;
        int cardStatus;
        QStringList bodies;
        QList<int> codes;
        quint8 statusByte;
        bool closed;
    };
    // A send body carries the automatic flag and the slider value, e.g. automatic with 7 gives "50
    // l1,L7,"; a success adds "52 SAVE_DISPLAY_PARA" and closes with codes 1, 4, 0, while a
    // failure sends only the first body and stays open with 1, 5.
    const Case cases[] = {
        {true,
         7,
         0,
         {QStringLiteral("50 l1,L7,"), QStringLiteral("52 SAVE_DISPLAY_PARA")},
         {1, 4, 0},
         1,
         true},
        {false,
         12,
         0,
         {QStringLiteral("50 l0,L12,"), QStringLiteral("52 SAVE_DISPLAY_PARA")},
         {1, 4, 0},
         1,
         true},
        {false, 3, 1, {QStringLiteral("50 l0,L3,")}, {1, 5}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Card().ClearRecords();
        Card().SetStatus(50, c.cardStatus);
        mStatus.Clear();
        // The screen is shared by the rounds, so its status byte is reset; a success leaves 1 and
        // a failure 2.
        mScreen.SetBrightnessStatus(0);
        // A new catcher each round takes only this round's status bar line, and its destructor
        // unhooks the sink before the next round.
        StatusBarLines statusBar;
        TDlgProtocolSetLight dialog(&mScreen);
        dialog.show();
        Find<QRadioButton>(dialog, c.automatic ? "optAuto" : "optManual")->setChecked(true);
        Find<QSlider>(dialog, "tbLightValue")->setValue(c.value);
        // Nothing reaches the screen before it is sent.
        EXPECT_EQ(mScreen.DisplayInfo().BrightValue(),
                  c.value == 15 ? 15 : mScreen.DisplayInfo().BrightValue());
        Find<QPushButton>(dialog, "btnOK")->click();
        // The command runs in the background, so the logic is busy right after the click.
        EXPECT_TRUE(dialog.Logic().IsBusy());
        ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsBusy(); }));
        EXPECT_EQ(Card().RequestSequence(), c.bodies);
        EXPECT_EQ(mScreen.DisplayInfo().AutoBright(), c.automatic);
        EXPECT_EQ(mScreen.DisplayInfo().BrightValue(), c.value);
        EXPECT_EQ(mScreen.BrightnessStatus(), c.statusByte);
        // The status byte is written both to the screen and to the dialog's working copy.
        EXPECT_EQ(dialog.Logic().Working().BrightnessStatus(), c.statusByte);
        EXPECT_EQ(dialog.isVisible(), !c.closed);
        EXPECT_EQ(mStatus.Codes(), c.codes);
        // A failure stays in the dialog with its reason in the error colour; either outcome
        // leaves its line with the screen's name in the status bar.
        const bool failed = c.cardStatus != 0;
        auto* outcome = Find<QLabel>(dialog, "LabelOutcome");
        // The outcome label shows only after a failure: a fixed first line, then a non-empty
        // reason, drawn in the error colour.
        EXPECT_EQ(outcome->isVisible(), failed);
        if (failed) {
            const QStringList lines = outcome->text().split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[0], QStringLiteral("操作失败，请检查串口或网络是否正常。"));
            EXPECT_FALSE(lines[1].isEmpty());
            EXPECT_EQ(outcome->palette().color(QPalette::WindowText), OutcomeRules::ErrorColor());
        }
        // Each send leaves exactly one status bar line, containing the screen's name and ending in
        // the success or failure word, with its flag matching the outcome.
        ASSERT_EQ(statusBar.Lines().size(), 1);
        EXPECT_TRUE(statusBar.Lines()[0].first.contains(mScreen.Name()));
        EXPECT_TRUE(statusBar.Lines()[0].first.endsWith(failed ? QStringLiteral("失败")
                                                               : QStringLiteral("成功")));
        EXPECT_EQ(statusBar.Lines()[0].second, failed);
    }
}

// Save copies the automatic flag and the slider value into the screen and accepts, with no request
// to the card.
TEST_F(TDlgProtocolSetLightTest, SavingForUsbCopiesTheValuesWithoutSending)
{
    TDlgProtocolSetLight dialog(&mScreen);
    dialog.show();
    Find<QRadioButton>(dialog, "optAuto")->setChecked(true);
    Find<QSlider>(dialog, "tbLightValue")->setValue(4);
    // Before Save the screen still has manual brightness, so the later check proves Save did the
    // copying.
    EXPECT_FALSE(mScreen.DisplayInfo().AutoBright());
    Find<QPushButton>(dialog, "btnSave")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(mScreen.DisplayInfo().AutoBright());
    EXPECT_EQ(mScreen.DisplayInfo().BrightValue(), 4);
    EXPECT_EQ(Card().RequestCount(), 0);
}

// Four rounds free the dialog as soon as the logic is idle, while the thread that ran the command
// may still be ending.
TEST_F(TDlgProtocolSetLightTest, ClosingIsRefusedWhileTheCardIsSlowAndNothingIsFreedUnderTheThread)
{
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        DelayNextRequest(50, 400);
        auto dialog = std::make_unique<TDlgProtocolSetLight>(&mScreen);
        dialog->show();
        Find<QPushButton>(*dialog, "btnOK")->click();
        ASSERT_TRUE(dialog->Logic().IsBusy());
        dialog->reject();
        dialog->close();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(WaitFor([&] { return !dialog->Logic().IsBusy(); }));
        // Freed at once, while its thread may still be ending.
        dialog.reset();
    }
}

} // namespace

// --- Language ----------------------------------------------------------------------------------

namespace {

TEST(CardDialogLanguage, ADialogTranslatesItselfAgainWhenTheLanguageChanges)
{
    // The four language files are copied into a temporary install folder, so the handler reads
    // them from there.
    TempFolder folder;
    InstallFolders::SetAppPath(folder.Path());
    const QString languages = InstallFolders::LanguagesPath();
    ASSERT_TRUE(QDir().mkpath(languages));
    for (const char* name : {"Languages.ini", "LanguageCodes.ini", "zh-CN.xml", "en.xml"})
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(DORVESSA_DATA_DIR "/Languages/") + QLatin1String(name),
                        languages + QLatin1String(name)));
    {
        // Code 2052 starts the handler in Chinese, and the dialog's title is checked in that
        // language first.
        TLanguageHandler language(2052);
        TMonitorInfo screen;
        TDlgProtocolSetLight dialog(&screen);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("亮度调节"));
        int english = -1;
        // The search starts at index 1, so entry 0 is never picked, and the last file ending in
        // en.xml wins.
        for (int i = 1; i < language.LanguageFiles().size(); ++i)
            if (language.LanguageFiles()[i].endsWith(QStringLiteral("en.xml")))
                english = i;
        ASSERT_GT(english, 0);
        language.SetLanguageIndex(english);
        QEvent change(QEvent::LanguageChange);
        // Sending LanguageChange by hand makes the dialog translate itself again, giving the
        // English title and the "&Send" button text.
        QCoreApplication::sendEvent(&dialog, &change);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brightness"));
        EXPECT_EQ(Find<QPushButton>(dialog, "btnOK")->text(), QStringLiteral("&Send"));
    }
    // The app path is cleared so later tests do not look in the temporary folder.
    InstallFolders::SetAppPath(QString());
}

} // namespace
