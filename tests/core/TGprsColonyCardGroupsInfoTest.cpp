// The GPRS colony's cards and groups at run time, and a card's status reply.
#include "core/colony/TGprsColonyCardGroupsInfo.h"

#include "core/language/TLanguageHandler.h"
#include "core/settings/ECardReplyError.h"

#include <gtest/gtest.h>

namespace {

// Builds a card with the given id, name and group, 0 unless given; the tests pass the pointer to
// AddCard and never free it.
TColonyCardInfo* Card(const char* id, const char* name, int group = 0)
{
    auto* card = new TColonyCardInfo;
    card->Id = QString::fromLatin1(id);
    card->Name = QString::fromLatin1(name);
    card->GroupId = group;
    return card;
}

} // namespace

TEST(TColonyCardInfo, NewCardDefaults)
{
    const TColonyCardInfo card;
    // A new card is in group -1, not in group 0, the group that DeleteGroup moves cards to.
    EXPECT_EQ(card.GroupId, -1);
    EXPECT_TRUE(card.Id.isEmpty());
    EXPECT_FALSE(card.Selected);
    EXPECT_TRUE(card.GprsParameter().ModemId().isEmpty());
    EXPECT_EQ(card.GprsParameter().Port(), TGprsParameterInfo().Port());
}

TEST(TColonyCardInfo, ParseCardInfo)
{
    TColonyCardInfo card;
    // Each item is a letter followed by its value, with commas between items: P Model, W Width, H
    // Height, B BrightValue, t ScanSetIndex, A IsTimingSwitchScreen, D Capcity; negative numbers
    // are taken as they are.
    card.ParseCardInfo(QStringLiteral("PMA2,W128,H64,B-1,t3,A-1,D1024,"));
    EXPECT_EQ(card.Model, QStringLiteral("MA2"));
    EXPECT_EQ(card.Width, 128);
    EXPECT_EQ(card.Height, 64);
    EXPECT_EQ(card.BrightValue, -1);
    EXPECT_EQ(card.ScanSetIndex, 3);
    EXPECT_EQ(card.IsTimingSwitchScreen, -1);
    EXPECT_EQ(card.Capcity, 1024);

    TColonyCardInfo untouched;
    untouched.Width = 9;
    // Letters are case-sensitive, so T, w and p are not t, W or P; unknown items, empty items and
    // a W with no value are skipped and leave the fields as they were.
    untouched.ParseCardInfo(QStringLiteral("x,W,,T5,w7,p1"));
    EXPECT_EQ(untouched.Width, 9);
    EXPECT_EQ(untouched.ScanSetIndex, 0);
    EXPECT_TRUE(untouched.Model.isEmpty());

    // A number that is not one ends the parse with an error; what came before stays.
    TColonyCardInfo bad;
    try {
        // Unlike the display settings, this parse is not all or nothing: W64 is applied, H3x
        // throws, and B5 is never read, so BrightValue stays 0.
        bad.ParseCardInfo(QStringLiteral("W64,H3x,B5"));
        ADD_FAILURE() << "no error for H3x";
    } catch (const ECardReplyError& e) {
        // The user sees the language's text of an unreadable reply; the item goes to the log.
        EXPECT_EQ(e.Message(),
                  TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.InvalidCardReply"),
                                                         QStringLiteral("控制卡的回复无法识别！")));
        EXPECT_TRUE(e.Detail().contains(QStringLiteral("H3x")));
    }
    EXPECT_EQ(bad.Width, 64);
    EXPECT_EQ(bad.BrightValue, 0);
}

TEST(TGprsColonyCardGroupsInfo, GroupIdsAndDeletion)
{
    TGprsColonyCardGroupsInfo groups;
    // GetNextGroupId gives the smallest positive id not in use: 1 with no groups, and 3 when ids
    // 1, 2 and 4 exist.
    EXPECT_EQ(groups.GetNextGroupId(), 1);
    groups.Groups() = {
        {1, QStringLiteral("one")}, {2, QStringLiteral("two")}, {4, QStringLiteral("four")}};
    EXPECT_EQ(groups.GetNextGroupId(), 3);
    groups.AddCard(Card("10", "a", 2));
    groups.AddCard(Card("11", "b", 1));
    groups.AddCard(Card("12", "c", 2));

    // Deleting group 2 moves cards 10 and 12 to group 0, and card 11 stays in group 1.
    groups.DeleteGroup(2);
    EXPECT_EQ(groups.FindCardById(QStringLiteral("10"))->GroupId, 0);
    EXPECT_EQ(groups.FindCardById(QStringLiteral("11"))->GroupId, 1);
    EXPECT_EQ(groups.FindCardById(QStringLiteral("12"))->GroupId, 0);
    ASSERT_EQ(groups.Groups().size(), 2);
    // GetGroupId maps a list position to that group's id and gives -1 for a position outside the
    // list, negative ones included.
    EXPECT_EQ(groups.GetGroupId(0), 1);
    EXPECT_EQ(groups.GetGroupId(1), 4);
    EXPECT_EQ(groups.GetGroupId(2), -1);
    EXPECT_EQ(groups.GetGroupId(-1), -1);
    // The new group takes the freed id 2 but is appended, so it sits at position 2 after ids 1 and
    // 4.
    groups.AddGroup(QStringLiteral("new"));
    EXPECT_EQ(groups.Groups().last().Id, 2);
    EXPECT_EQ(groups.IndexOfGroup(2), 2);
    EXPECT_EQ(groups.FindGroupIndex(9), -1);
}

TEST(TGprsColonyCardGroupsInfo, LookupsKeepTheFirstCardOfAKey)
{
    TGprsColonyCardGroupsInfo groups;
    TColonyCardInfo* older = Card("1", "Screen");
    TColonyCardInfo* newer = Card("2", "Screen");
    TColonyCardInfo* sameId = Card("1", "Other");
    groups.AddCard(older);
    groups.AddCard(newer);
    groups.AddCard(sameId);
    // AddCard keeps cards with a repeated name or id, so all three are counted.
    EXPECT_EQ(groups.Cards().Count(), 3);
    // Each lookup returns the first card added with that key.
    EXPECT_EQ(groups.FindCardByName(QStringLiteral("Screen")), older);
    EXPECT_EQ(groups.FindCardById(QStringLiteral("2")), newer);
    EXPECT_EQ(groups.FindCardById(QStringLiteral("1")), older);
    EXPECT_EQ(groups.FindCardByName(QStringLiteral("Nope")), nullptr);

    // Deleting a card hands its keys to the next card that has them.
    groups.DeleteCard(QStringLiteral("1"));
    // Only one card was removed, the first one with id "1", so the count drops from 3 to 2.
    EXPECT_EQ(groups.Cards().Count(), 2);
    EXPECT_EQ(groups.FindCardByName(QStringLiteral("Screen")), newer);
    EXPECT_EQ(groups.FindCardById(QStringLiteral("1")), sameId);
    // An unknown id removes nothing and raises no error.
    groups.DeleteCard(QStringLiteral("missing"));
    EXPECT_EQ(groups.Cards().Count(), 2);
}
