// The screen on/off dialog: the timer check box's rule, the three commands with their bodies,
// status codes and status bytes, and closing refused while a command runs.
#include "ui/dialogs/card/TDlgProtocolOnOff.h"

#include "tests/ui/dialogs/card/CardDialogTestSupport.h"
#include "ui/dialogs/card/CardStatusCodes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// Both bit masks start at 0x0006 and the timer times at 7:30 and 22:00, so the tests can tell the
// dialog's writes apart from the screen's starting values.
class TDlgProtocolOnOffTest : public CardDialogTest
{
protected:
    void SetUp() override
    {
        CardDialogTest::SetUp();
        mScreen.DisplayInfo().SetAutoOpenScreenBitControl(0x0006);
        mScreen.DisplayInfo().SetAutoCloseScreenBitControl(0x0006);
        mScreen.DisplayInfo().SetAutoOpenScreenTime(QDateTime(QDate(2026, 1, 2), QTime(7, 30)));
        mScreen.DisplayInfo().SetAutoCloseScreenTime(QDateTime(QDate(2026, 1, 2), QTime(22, 0)));
    }
};

// Ticking the box enables PanelAuto and, in the dialog's working copy, sets both enable flags and
// sets both masks to 0x3FF0; unticking clears only the enable flags and leaves the masks at
// 0x3FF0.
TEST_F(TDlgProtocolOnOffTest, TickingSetsBothMasksUntickingClearsTheEnablesOnly)
{
    TDlgProtocolOnOff dialog(&mScreen);
    dialog.show();
    auto* tick = Find<QCheckBox>(dialog, "chkAutoOnOff");
    TDisplayInfo& working = dialog.Logic().Working().DisplayInfo();
    EXPECT_FALSE(Find<QWidget>(dialog, "PanelAuto")->isEnabled());
    tick->setChecked(true);
    EXPECT_TRUE(Find<QWidget>(dialog, "PanelAuto")->isEnabled());
    EXPECT_TRUE(working.EnableAutoOpenScreen());
    EXPECT_TRUE(working.EnableAutoCloseScreen());
    EXPECT_EQ(working.AutoOpenScreenBitControl(), 0x3FF0);
    EXPECT_EQ(working.AutoCloseScreenBitControl(), 0x3FF0);
    tick->setChecked(false);
    EXPECT_FALSE(working.EnableAutoOpenScreen());
    EXPECT_FALSE(working.EnableAutoCloseScreen());
    EXPECT_EQ(working.AutoOpenScreenBitControl(), 0x3FF0);
    // The screen itself is untouched until something is sent or saved.
    EXPECT_EQ(mScreen.DisplayInfo().AutoOpenScreenBitControl(), 0x0006);
}

TEST_F(TDlgProtocolOnOffTest, EachCommandSendsItsBodyAndPostsItsCodes)
{
    struct Case
    {
        const char* button;
        bool timer;
        int cardStatus;
        QList<int> codes;
        quint8 ocStatus;
        bool closed;
    };
    // Each row gives the button, the tick, the card's answer to command 50, the status codes
    // expected, the screen's OcStatus afterwards and whether the dialog closed. Only OK with a
    // success closes it: it then also sends the save command and posts 8 and 0 after 1 and 4,
    // while any failure stops at 1 and 5.
    const Case cases[] = {
        {"btnOn", false, 0, {1, 4, 6}, 0, false},
        {"btnOff", false, 0, {1, 4, 7}, 0, false},
        {"btnOn", false, 1, {1, 5}, 0, false}, // timer unticked: OcStatus stays
        {"btnOn", true, 1, {1, 5}, 2, false},
        {"btnOK", true, 0, {1, 4, 8, 0}, 1, true},
        {"btnOK", true, 1, {1, 5}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.timer ? " timer" : "") +
                     std::to_string(c.cardStatus));
        Card().ClearRecords();
        // All three buttons send command 50 first, so this one status decides the outcome of each
        // row.
        Card().SetStatus(50, c.cardStatus);
        // The screen is shared by every round, and a success changes its OcStatus and timer, so
        // both are reset before each dialog is built.
        mScreen.SetOcStatus(0);
        mScreen.DisplayInfo().SetEnableAutoOpenScreen(false);
        mStatus.Clear();
        TDlgProtocolOnOff dialog(&mScreen);
        dialog.show();
        Find<QCheckBox>(dialog, "chkAutoOnOff")->setChecked(c.timer);
        Find<QPushButton>(dialog, c.button)->click();
        // The click only starts the command; waiting until the logic is idle makes the request
        // list, codes and status byte final before they are checked.
        ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsBusy(); }));
        const QStringList seen = Card().RequestSequence();
        ASSERT_FALSE(seen.isEmpty());
        // On is expected to send "50 S1", Off "50 S0", and OK the working copy's timer text after
        // "50 ".
        const QString expectedFirst =
            QString::fromLatin1(c.button) == QLatin1String("btnOn")    ? QStringLiteral("50 S1")
            : QString::fromLatin1(c.button) == QLatin1String("btnOff") ? QStringLiteral("50 S0")
                : QStringLiteral("50 ") + dialog.Logic().Working().DisplayInfo().GetScreenTimerText();
        EXPECT_EQ(seen.first(), expectedFirst);
        if (QString::fromLatin1(c.button) == QLatin1String("btnOK") && c.cardStatus == 0) {
            EXPECT_EQ(seen.last(), QStringLiteral("52 SAVE_DISPLAY_PARA"));
        }
        EXPECT_EQ(mStatus.Codes(), c.codes);
        EXPECT_EQ(mScreen.OcStatus(), c.ocStatus);
        EXPECT_EQ(dialog.isVisible(), !c.closed);
        // Only successes are checked for the timer being copied into the screen; its 7:30 opening
        // time comes from the fixture.
        if (c.cardStatus == 0) {
            // A success copies the timer into the screen.
            EXPECT_EQ(mScreen.DisplayInfo().EnableAutoOpenScreen(), c.timer);
            EXPECT_EQ(mScreen.DisplayInfo().AutoOpenScreenTime().time(), QTime(7, 30));
        }
    }
}

// Each round delays the card's answer to code 50 by 400 ms, so the Off command is still running
// while reject, Escape and close are all tried; the dialog must stay visible with PanelManual
// disabled until the command ends.
TEST_F(TDlgProtocolOnOffTest, ClosingIsRefusedWhileTheCardIsSlow)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        DelayNextRequest(50, 400);
        auto dialog = std::make_unique<TDlgProtocolOnOff>(&mScreen);
        dialog->show();
        Find<QPushButton>(*dialog, "btnOff")->click();
        ASSERT_TRUE(dialog->Logic().IsBusy());
        EXPECT_FALSE(Find<QWidget>(*dialog, "PanelManual")->isEnabled());
        dialog->reject();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(WaitFor([&] { return !dialog->Logic().IsBusy(); }));
        EXPECT_TRUE(Find<QWidget>(*dialog, "PanelManual")->isEnabled());
        // The dialog is freed only after the logic reports idle, and the next round builds a new
        // one against the same card.
        dialog.reset();
    }
}

} // namespace
