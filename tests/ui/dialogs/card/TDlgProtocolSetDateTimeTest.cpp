// The card clock dialog: where its pickers open, the moment sent, the status byte after
// success and failure, and closing refused while the card is slow.
#include "ui/dialogs/card/TDlgProtocolSetDateTime.h"

#include "core/helpers/NowSource.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// Each test fixes the clock at 2026-03-04 05:06:07 through NowSource, so the pickers and the
// system-time button give known values.
class TDlgProtocolSetDateTimeTest : public CardDialogTest
{
protected:
    const QDateTime mNow{QDate(2026, 3, 4), QTime(5, 6, 7)};
    NowSource::FixedScope mFixedNow{mNow};
};

TEST_F(TDlgProtocolSetDateTimeTest, OpensAtNowWhenTheClockWasNeverSetElseAtTheClock)
{
    {
        // The inner scope destroys this dialog before the screen's clock is set, so the second
        // dialog starts from the changed screen.
        TDlgProtocolSetDateTime dialog(&mScreen);
        EXPECT_EQ(Find<QDateEdit>(dialog, "dtDate")->date(), mNow.date());
        EXPECT_EQ(Find<QTimeEdit>(dialog, "dtTime")->time(), mNow.time());
    }
    const QDateTime set(QDate(2025, 12, 31), QTime(23, 59, 58));
    mScreen.DisplayInfo().SetTiming(set);
    TDlgProtocolSetDateTime dialog(&mScreen);
    EXPECT_EQ(Find<QDateEdit>(dialog, "dtDate")->date(), set.date());
    EXPECT_EQ(Find<QTimeEdit>(dialog, "dtTime")->time(), set.time());
}

TEST_F(TDlgProtocolSetDateTimeTest, SendsThePickedMomentAndRecordsTheOutcome)
{
    // Failure runs first, then success on the same screen, so the success round must overwrite
    // what the failure left.
    for (const int cardStatus : {1, 0}) {
        SCOPED_TRACE(cardStatus);
        Card().ClearRecords();
        Card().SetStatus(50, cardStatus);
        mStatus.Clear();
        TDlgProtocolSetDateTime dialog(&mScreen);
        dialog.show();
        Find<QDateEdit>(dialog, "dtDate")->setDate(QDate(2024, 2, 29));
        Find<QTimeEdit>(dialog, "dtTime")->setTime(QTime(13, 14, 15));
        Find<QPushButton>(dialog, "btnOK")->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsBusy(); }));
        // The picked moment is stored in the screen in both outcomes; only TimingStatus (1 on
        // success, 2 on failure) and closing differ.
        EXPECT_EQ(mScreen.DisplayInfo().Timing(), QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)));
        ASSERT_GE(Card().RequestCount(50), 1);
        // Only the year is looked for in the first request; on failure the whole sequence is
        // printed, joined by '|'.
        EXPECT_TRUE(Card().RequestSequence().first().contains(QStringLiteral("2024")))
            << Card().RequestSequence().join(u'|').toStdString();
        EXPECT_EQ(mScreen.TimingStatus(), cardStatus == 0 ? 1 : 2);
        EXPECT_EQ(dialog.isVisible(), cardStatus != 0);
        EXPECT_EQ(mStatus.Codes(), (QList<int>{1, cardStatus == 0 ? 4 : 5}));
    }
}

// The system-time button replaces a picked 2000-01-01 with the fixed now, and Save accepts the
// dialog and stores it without sending any request.
TEST_F(TDlgProtocolSetDateTimeTest, SystemTimeAndSaveForUsb)
{
    TDlgProtocolSetDateTime dialog(&mScreen);
    dialog.show();
    Find<QDateEdit>(dialog, "dtDate")->setDate(QDate(2000, 1, 1));
    Find<QPushButton>(dialog, "btnGetSystemTime")->click();
    EXPECT_EQ(Find<QDateEdit>(dialog, "dtDate")->date(), mNow.date());
    Find<QPushButton>(dialog, "btnSave")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(mScreen.DisplayInfo().Timing(), mNow);
    EXPECT_EQ(Card().RequestCount(), 0);
}

// The clock command is still waiting on the delayed reply, so reject, Escape and close must all
// leave the dialog open.
TEST_F(TDlgProtocolSetDateTimeTest, ClosingIsRefusedWhileTheCardIsSlow)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        DelayNextRequest(50, 400);
        auto dialog = std::make_unique<TDlgProtocolSetDateTime>(&mScreen);
        dialog->show();
        Find<QPushButton>(*dialog, "btnOK")->click();
        ASSERT_TRUE(dialog->Logic().IsBusy());
        dialog->reject();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(WaitFor([&] { return !dialog->Logic().IsBusy(); }));
        dialog.reset();
    }
}

} // namespace
