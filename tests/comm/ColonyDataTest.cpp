// Colony data: the colony server's card list, the file sets of a group send and the bytes of a
// buffer.
#include "comm/colony/BufferManager.h"
#include "comm/colony/ColonyCardList.h"
#include "comm/colony/TColonyCommandInfo.h"

#include "core/Exception.h"
#include "core/buffers/BufferFactory.h"
#include "core/colony/TColonyCardInfo.h"

#include <gtest/gtest.h>

namespace {

// Fields left out of a case stay 0. An empty model means the case checks only the id, the empty
// name, the width and the height.
struct Expected
{
    QString id;
    QString model;
    int width = 0;
    int height = 0;
    int scanSet = 0;
    int communication = 0;
    int bright = 0;
    int timer = 0;
    int capacity = 0;
};

TEST(ColonyCardListTest, CardListTable)
{
    // Each case runs its text through Parse. It then compares the number of problems and each
    // card, in order.
    struct Case
    {
        const char* what;
        QString text;
        QList<Expected> cards;
        int problems;
    };
    const QString id18 = QStringLiteral("123456789012345678");
    // In the first case the repeated A1 is one problem and the first record, with W64, is kept. In
    // the third case both ids cut to the same 14 characters, so the second one is a repeat.
    const Case cases[] = {
        {"four records, an empty one and a repeated id",
         QStringLiteral("SA1,W64;;SB2,H32;SA1,W128;"),
         {{QStringLiteral("A1"), {}, 64, 0}, {QStringLiteral("B2"), {}, 0, 32}},
         1},
        {"every tag",
         QStringLiteral("SC3,MMA2,W1024,H128,T2,C3,B-1,A-1,U4096"),
         {{QStringLiteral("C3"), QStringLiteral("MA2"), 1024, 128, 2, 3, -1, -1, 4096}},
         0},
        {"ids of 18 characters keep their first 14",
         QStringLiteral("S") + id18 + QStringLiteral(",W1;S12345678901234XXXX,W2"),
         {{QStringLiteral("12345678901234"), {}, 1, 0}},
         1},
        {"unknown and lower-case tags are ignored",
         QStringLiteral("SD4,w99,Xfoo,Z,W8"),
         {{QStringLiteral("D4"), {}, 8, 0}},
         0},
        {"a width that is not a number leaves the width and keeps the card",
         QStringLiteral("SE5,Wwide,H16;SF6,W32"),
         {{QStringLiteral("E5"), {}, 0, 16}, {QStringLiteral("F6"), {}, 32, 0}},
         1},
        {"empty items and records",
         QStringLiteral(";;,,;SG7,,W3,;"),
         {{QStringLiteral("G7"), {}, 3, 0}},
         0},
        {"nothing", QString(), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList problems;
        const auto cards = ColonyCardList::Parse(c.text, &problems);
        EXPECT_EQ(int(problems.size()), c.problems) << problems.join(u'\n').toStdString();
        ASSERT_EQ(int(cards.size()), int(c.cards.size()));
        for (qsizetype i = 0; i < c.cards.size(); ++i) {
            const TColonyCardInfo& card = *cards[std::size_t(i)];
            const Expected& e = c.cards[i];
            EXPECT_EQ(card.Id, e.id);
            // Parse never fills a card's name from the colony text.
            EXPECT_TRUE(card.Name.isEmpty());
            EXPECT_EQ(card.Width, e.width);
            EXPECT_EQ(card.Height, e.height);
            // Only the "every tag" case names a model, so only its extra fields, such as B-1 and
            // U4096, are checked.
            if (!e.model.isEmpty()) {
                EXPECT_EQ(card.Model, e.model);
                EXPECT_EQ(card.ScanSetIndex, e.scanSet);
                EXPECT_EQ(card.CommunicationType, e.communication);
                EXPECT_EQ(card.BrightValue, e.bright);
                EXPECT_EQ(card.IsTimingSwitchScreen, e.timer);
                EXPECT_EQ(card.Capcity, e.capacity);
            }
        }
    }
    // The reply bytes as the colony server sends them.
    EXPECT_EQ(ColonyCardList::Parse(QByteArray("SA1,W64;")).size(), 1u);
}

TEST(TColonyCommandInfoTest, FileSetsAreEmptyUntilFilled)
{
    TColonyPostBinaryFilesByGroupInfo group;
    EXPECT_EQ(group.FilesInfos.Count(), 0);
    // The set is made with new because the group takes ownership of it in Add at the end.
    auto* info = new TColonyPostBinaryFilesInfo;
    EXPECT_FALSE(info->IsFilled());
    EXPECT_FALSE(info->ContentNames);
    info->TargetIds = {QStringLiteral("13900001111")};
    info->Fill("SCF", {QStringLiteral("ALL.ccf"), QStringLiteral("P0.ACF")},
               {QByteArray("catalogue"), QByteArray("pp")});
    EXPECT_TRUE(info->IsFilled());
    // "SCF" is 3 bytes long, and the contents are "catalogue" (9 bytes) and "pp" (2 bytes), which
    // gives {9, 2}.
    EXPECT_EQ(info->ScfLength, 3);
    EXPECT_EQ(*info->ContentSizes, (QList<int>{9, 2}));
    // A second Fill on a set that is already filled, here with one name and no bytes, raises.
    EXPECT_THROW(info->Fill("SCF", {QStringLiteral("ALL.ccf")}, {}), Exception);
    group.FilesInfos.Add(info); // the group frees it
}

TEST(BufferManagerTest, ToBytesTakesTheFirstSizeBytes)
{
    // The buffer is allocated with 300 bytes and given 6. Moving the position to 2 must change
    // neither what ToBytes returns, which is the 6 bytes put, nor the position itself.
    auto buffer = BufferFactory::Allocate(300);
    buffer->PutBytes(QByteArray("abcdef"));
    buffer->SetPosition(2);
    EXPECT_EQ(BufferManager::ToBytes(*buffer), QByteArray("abcdef"));
    EXPECT_EQ(buffer->Position(), 2);
}

} // namespace
