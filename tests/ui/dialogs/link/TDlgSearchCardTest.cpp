// The card search on pseudo-terminal pairs: the port where the card answers wins and the other
// queries are cancelled and end; searching again waits longer and a later success stores that
// delay and turns the screen's automatic timing values off; no port fails at once; without a
// screen the card is only shown.
#include "ui/dialogs/link/TDlgSearchCard.h"

#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/link/SerialPortNames.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace {

// Card info text the simulated card returns; with it the dialog shows the card model MA4.
const char kCardInfo[] = "PMA4,V3,D4096,S000000000000042,c1,g0,";

// Unlike the link settings tests, this fixture needs no UDP card; every search goes over
// pseudo-terminals.
class TDlgSearchCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTransports();
        // A 100 ms delay unit keeps the searches with delays 6, 12 and 18 short; TearDown sets it
        // back to 0.
        LinkTiming::SetDelayUnitMs(100);
        SetSerialPortSource([this](QStringList& names) {
            names = mPorts;
            return true;
        });
        // The screen starts on the network type, so a switch to serial after a successful search
        // can be seen.
        mScreen.CommunicationParameter().SetProtocolType(TCommunicationParameter::kNetWork);
    }
    void TearDown() override
    {
        SetSerialPortSource({});
        LinkTiming::SetDelayUnitMs(0);
    }

    static bool WaitFor(const std::function<bool()>& condition)
    {
        // Thirty seconds leaves room for slow machines; the searches end well before that.
        return QTest::qWaitFor(condition, 30000);
    }
    // Shows the dialog and waits for the search it starts to end.
    static void RunSearch(TDlgSearchCard& dialog)
    {
        dialog.show();
        // Waiting for Pending to rise first keeps the next wait from passing before the search has
        // begun.
        ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Pending() > 0; }));
        ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Pending() == 0; }));
    }

    QStringList mPorts;
    TMonitorInfo mScreen;
};

TEST_F(TDlgSearchCardTest, TheCardOnTheSecondOfThreePortsWinsAndTheOthersAreCancelled)
{
    // Three port pairs, with the card only on the second, so two queries get no answer.
    std::array<PtyPair, 3> pairs;
    for (const PtyPair& pair : pairs)
        ASSERT_TRUE(pair.IsValid()) << pair.ErrorText().toStdString();
    simcard::SimulatedSerialCard card;
    QString error;
    ASSERT_TRUE(card.Start(pairs[1].PortB(), &error)) << error.toStdString();
    card.Card().SetCardInfoText(kCardInfo);
    mPorts = {pairs[0].PortA(), pairs[1].PortA(), pairs[2].PortA()};
    StatusRecorder status;

    TDlgSearchCard dialog(&mScreen);
    // The searching page shows its picture.
    EXPECT_FALSE(Find<QLabel>(dialog, "ImageSearching")->pixmap().isNull());
    RunSearch(dialog);
    EXPECT_EQ(dialog.CurrentPage(), TDlgSearchCardLogic::kSuccessPage);
    EXPECT_EQ(Find<QLabel>(dialog, "txtPort")->text(), pairs[1].PortA());
    EXPECT_EQ(Find<QLabel>(dialog, "txtCardType")->text(), QStringLiteral("MA4"));
    EXPECT_EQ(mScreen.CommunicationParameter().ProtocolType(),
              TCommunicationParameter::kSerialPort);
    EXPECT_EQ(mScreen.CommunicationParameter().SerialPort().PortName(), pairs[1].PortA());
    EXPECT_EQ(mScreen.ControlCardInfo().Model(), QStringLiteral("MA4"));
    // 6 is the delay of a first search, as the next test reads from SearchDelay.
    EXPECT_EQ(mScreen.CommunicationParameter().Delay(), 6);
    // The first delay leaves the automatic timing values on.
    EXPECT_TRUE(mScreen.AutoDotFrequency());
    EXPECT_TRUE(mScreen.AutoLineBlanking());
    // The other two queries end cancelled, and every thread ends.
    ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Closable(); }));
    ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Outcomes().size() == 3; }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ResultCodeType expected =
            i == 1 ? ResultCodeType::Success : ResultCodeType::CancelSending;
        EXPECT_EQ(dialog.Logic().Outcomes().value(mPorts[i]), expected);
    }
    // Only the winning port reached the card, with a single query.
    EXPECT_EQ(card.Card().RequestCount(), 1);
    Find<QPushButton>(dialog, "btnSetMonitor")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    card.Stop();
}

TEST_F(TDlgSearchCardTest, TwoRetriesThenASuccessStoreTheLongestDelay)
{
    PtyPair pair;
    ASSERT_TRUE(pair.IsValid()) << pair.ErrorText().toStdString();
    simcard::SimulatedSerialCard card;
    QString error;
    ASSERT_TRUE(card.Start(pair.PortB(), &error)) << error.toStdString();
    card.Card().SetCardInfoText(kCardInfo);
    // The silent card makes the first search fail.
    card.Card().SetSilent(true);
    mPorts = {pair.PortA()};
    // Stored timing values, which the screen uses only once its automatic values are off.
    mScreen.SetDotFrequency(3);
    mScreen.SetLineBlanking(33);

    TDlgSearchCard dialog(&mScreen);
    RunSearch(dialog);
    EXPECT_EQ(dialog.CurrentPage(), TDlgSearchCardLogic::kFailPage);
    EXPECT_EQ(dialog.Logic().SearchDelay(), 6);
    // Each search again adds 6 to the delay: 6, then 12, then 18.
    for (const int delay : {12, 18}) {
        SCOPED_TRACE(delay);
        // The card answers only on the third search, at delay 18.
        if (delay == 18)
            card.Card().SetSilent(false);
        // Failed searches leave the screen's automatic timing values alone.
        EXPECT_TRUE(mScreen.AutoDotFrequency());
        EXPECT_TRUE(mScreen.AutoLineBlanking());
        // The search-again button is pressed only after the previous threads have ended.
        ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Closable(); }));
        Find<QPushButton>(dialog, "btnSearchAgain")->click();
        EXPECT_EQ(dialog.Logic().SearchDelay(), delay);
        EXPECT_EQ(dialog.CurrentPage(), TDlgSearchCardLogic::kSearchingPage);
        ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Pending() == 0; }));
    }
    EXPECT_EQ(dialog.CurrentPage(), TDlgSearchCardLogic::kSuccessPage);
    // The delay of the search that succeeded is what the screen keeps.
    EXPECT_EQ(mScreen.CommunicationParameter().Delay(), 18);
    // A longer delay turns the automatic timing values off: the screen now uses its stored
    // dot frequency and line blanking, not the defaults for its width.
    EXPECT_FALSE(mScreen.AutoDotFrequency());
    EXPECT_FALSE(mScreen.AutoLineBlanking());
    EXPECT_EQ(mScreen.GetDotFrequency(), 3);
    EXPECT_EQ(mScreen.GetLineBlanking(), 33);
    ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Closable(); }));
    // Save closes with Rejected, the same as in the link settings dialog.
    Find<QPushButton>(dialog, "btnSave")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    card.Stop();
}

TEST_F(TDlgSearchCardTest, NoPortFailsAtOnceAndManualSettingAsksForRetry)
{
    TDlgSearchCard dialog(&mScreen);
    dialog.show();
    // With no ports the search fails at once, without starting a thread.
    ASSERT_TRUE(WaitFor([&] { return dialog.CurrentPage() == TDlgSearchCardLogic::kFailPage; }));
    // The failure page does not look like the success page: its mark and colour differ.
    struct Page
    {
        const char* mark;
        const char* caption;
        QColor color;
    } pages[] = {{"ImageSearchFail", "LabelSearchFail", OutcomeRules::ErrorColor()},
                 {"ImageSearchSuccess", "LabelSearchSuccess", OutcomeRules::SuccessColor()}};
    QImage marks[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(pages[i].mark);
        marks[i] = Find<QLabel>(dialog, pages[i].mark)->pixmap().toImage();
        EXPECT_FALSE(marks[i].isNull());
        EXPECT_EQ(Find<QLabel>(dialog, pages[i].caption)->palette().color(QPalette::WindowText),
                  pages[i].color);
    }
    EXPECT_NE(marks[0], marks[1]);
    Find<QPushButton>(dialog, "btnManualSetting")->click();
    // Manual setting closes with its own result code, which is neither Accepted nor Rejected.
    EXPECT_EQ(dialog.result(), TDlgSearchCard::kResultRetry);
}

TEST_F(TDlgSearchCardTest, WithoutAScreenTheCardIsOnlyShownAndClosingWaitsForTheThreads)
{
    PtyPair pair;
    ASSERT_TRUE(pair.IsValid()) << pair.ErrorText().toStdString();
    simcard::SimulatedSerialCard card;
    QString error;
    ASSERT_TRUE(card.Start(pair.PortB(), &error)) << error.toStdString();
    card.Card().SetCardInfoText(kCardInfo);
    // A 150 ms delay on the card's answer keeps the query pending while closing is tried.
    simcard::Fault slow;
    slow.kind = simcard::FaultKind::Delay;
    slow.delayMs = 150;
    card.Card().QueueFault(slow);
    mPorts = {pair.PortA()};

    // With no screen there is nothing to store the result in.
    TDlgSearchCard dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Pending() > 0; }));
    // While the query is pending, both reject() and Escape are refused.
    dialog.reject();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Pending() == 0; }));
    EXPECT_EQ(dialog.CurrentPage(), TDlgSearchCardLogic::kSuccessPage);
    EXPECT_EQ(Find<QLabel>(dialog, "txtCardType")->text(), QStringLiteral("MA4"));
    // Without a screen, the button that sets the screen is hidden.
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnSetMonitor")->isVisible());
    ASSERT_TRUE(WaitFor([&] { return dialog.Logic().Closable(); }));
    // Once every thread has ended, reject closes the dialog.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    card.Stop();
}

} // namespace
