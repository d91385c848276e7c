// The card query dialog: the query starts when shown, fills the labels and the screen's card
// id, reports failure, and cannot be closed while it waits.
#include "ui/dialogs/card/TDlgProtocolQueryModel.h"

#include "tests/support/relay/FakeGprsRelay.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"

#include <QLabel>
#include <QPushButton>

namespace {

class TDlgProtocolQueryModelTest : public CardDialogTest
{};

// The labels show the card's info fields without their leading letters: "PMA3" gives "MA3", "V9.2"
// gives "9.2", and the S field gives the id.
TEST_F(TDlgProtocolQueryModelTest, ShowingQueriesTheCardAndFillsTheLabels)
{
    Card().SetCardInfoText("PMA3,V9.2,D2048,S123456789012345,c3,g5,");
    TDlgProtocolQueryModel dialog(&mScreen);
    dialog.show();
    // The query starts on show, so OK stays disabled and reject is refused until the answer
    // arrives.
    EXPECT_FALSE(Find<QPushButton>(dialog, "btnOK")->isEnabled());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsBusy(); }));
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnOK")->isEnabled());
    EXPECT_EQ(Find<QLabel>(dialog, "LabelCardModelNote")->text(), QStringLiteral("MA3"));
    EXPECT_EQ(Find<QLabel>(dialog, "LabelCardVersionNote")->text(), QStringLiteral("9.2"));
    EXPECT_EQ(Find<QLabel>(dialog, "LabelCardGuidNote")->text(),
              QStringLiteral("123456789012345"));
    EXPECT_EQ(mScreen.ControlCardInfo().Model(), QStringLiteral("MA3"));
    EXPECT_EQ(mScreen.CardId(), QStringLiteral("123456789012345"));
    // A successful query posts 1 then 4; pressing OK afterwards closes the dialog and adds 0.
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 4}));
    Find<QPushButton>(dialog, "btnOK")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 4, 0}));
}

TEST_F(TDlgProtocolQueryModelTest, ASilentCardPostsFailureAndLeavesTheScreen)
{
    Card().SetSilent(true);
    // With the 100 ms unit, a delay of 2 makes each wait 200 ms, so the silent card's failure
    // comes quickly.
    mScreen.CommunicationParameter().SetDelay(2);
    mScreen.SetCardId(QStringLiteral("KEEP"));
    TDlgProtocolQueryModel dialog(&mScreen);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsBusy(); }));
    EXPECT_EQ(Find<QLabel>(dialog, "LabelCardModelNote")->text(), QString());
    // A failed query leaves the screen's card id as it was and posts 1 then 5.
    EXPECT_EQ(mScreen.CardId(), QStringLiteral("KEEP"));
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 5}));
}

// The link goes through the relay by modem id; the label shows the card's own id, while the screen
// keeps the modem id as its card id.
TEST_F(TDlgProtocolQueryModelTest, AGprsScreenKeepsItsDeviceIdAsCardId)
{
    Card().SetCardInfoText("PMA3,V9.2,D2048,S123456789012345,c3,g5,");
    FakeGprsRelay relay;
    relay.AttachCard(QStringLiteral("13900001111"), Card());
    TCommunicationParameter& link = mScreen.CommunicationParameter();
    link.SetProtocolType(TCommunicationParameter::kGprs);
    link.Gprs().SetModemId(QStringLiteral("13900001111"));
    link.Gprs().SetIp(QStringLiteral("127.0.0.1"));
    link.Gprs().SetPort(relay.Port());
    link.Gprs().SetEnableAuth(false);
    mScreen.SetCardId(QStringLiteral("13900001111"));
    TDlgProtocolQueryModel dialog(&mScreen);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return !dialog.Logic().IsBusy(); }));
    EXPECT_EQ(Find<QLabel>(dialog, "LabelCardGuidNote")->text(), QStringLiteral("123456789012345"));
    EXPECT_EQ(mScreen.CardId(), QStringLiteral("13900001111"));
    EXPECT_EQ(mStatus.Codes(), (QList<int>{1, 4}));
}

} // namespace
