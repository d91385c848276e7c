// Colony data: the colony server's card list, the card rows of the colony dialogs in their item
// model, the file sets of a group send and the bytes of a buffer.
#include "comm/colony/BufferManager.h"
#include "comm/colony/ColonyCardList.h"
#include "comm/colony/TColonyCommandInfo.h"
#include "comm/colony/TColonyManager.h"

#include "core/Exception.h"
#include "core/buffers/BufferFactory.h"
#include "core/colony/TColonyCardInfo.h"
#include "core/config/TSystemConfigHandler.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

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
    struct Case
    {
        const char* what;
        QString text;
        QList<Expected> cards;
        int problems;
    };
    const QString id18 = QStringLiteral("123456789012345678");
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
            EXPECT_TRUE(card.Name.isEmpty());
            EXPECT_EQ(card.Width, e.width);
            EXPECT_EQ(card.Height, e.height);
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

class TColonyManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.IsValid());
        TSystemConfigHandler::SetAppPath(mFolder.Path());
        ASSERT_TRUE(QDir().mkpath(TSystemConfigHandler::GetConfigPath()));
        QFile file(TSystemConfigHandler::GetConfigPath() + QStringLiteral("configs.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<ConfigsInfo><ScanSetInfos>"
                   "<ScanSetInfo><Name>P10-1/4</Name></ScanSetInfo>"
                   "<ScanSetInfo><Name>P16-1/8</Name></ScanSetInfo>"
                   "</ScanSetInfos></ConfigsInfo>");
        file.close();
        mConfig = std::make_unique<TSystemConfigHandler>();
        mConfig->LoadScanSets();
    }
    void TearDown() override
    {
        mConfig.reset();
        TSystemConfigHandler::SetAppPath(QString());
    }

    static QStringList RowTexts(const QStandardItemModel& view, int row)
    {
        QStringList texts;
        for (int column = 0; column < view.columnCount(); ++column)
            texts << view.index(row, column).data().toString();
        return texts;
    }

    TempFolder mFolder;
    std::unique_ptr<TSystemConfigHandler> mConfig;
};

TEST_F(TColonyManagerTest, RowTexts)
{
    struct Case
    {
        const char* what;
        int scanSet;
        int bright;
        int timer;
        QString boardType;
        QString brightness;
        QString timerText;
    };
    const Case cases[] = {
        {"manual brightness, timer off", 1, 7, 0, QStringLiteral("P16-1/8"),
         QStringLiteral("手动调节亮度：7级"), QStringLiteral("未启用。")},
        {"automatic brightness, timer on", 0, -1, -1, QStringLiteral("P10-1/4"),
         QStringLiteral("自动调节亮度"), QStringLiteral("已启用，-----")},
        {"scan set -1", -1, 0, 3, QString(), QStringLiteral("手动调节亮度：0级"),
         QStringLiteral("未启用。")},
        {"scan set past the list", 2, 15, 1, QString(), QStringLiteral("手动调节亮度：15级"),
         QStringLiteral("未启用。")},
    };
    QStandardItemModel view;
    TColonyManager::SetupColumns(view);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TColonyCardInfo card;
        card.Id = QStringLiteral("T%1").arg(row);
        card.Name = QStringLiteral("屏幕%1").arg(row);
        card.Model = QStringLiteral("MA2");
        card.Width = 128;
        card.Height = 32;
        card.ScanSetIndex = c.scanSet;
        card.BrightValue = c.bright;
        card.IsTimingSwitchScreen = c.timer;
        EXPECT_EQ(TColonyManager::AddCardRow(view, card, row % 2 == 0), row);
        // A timer that is on shows "--" for the times the card does not report.
        const QStringList expected = {QString::number(row + 1),
                                      QString(),
                                      card.Name,
                                      card.Id,
                                      QStringLiteral("MA2"),
                                      QStringLiteral("128"),
                                      QStringLiteral("32"),
                                      c.boardType,
                                      c.brightness,
                                      c.timerText,
                                      QString()};
        EXPECT_EQ(RowTexts(view, row), expected);
        EXPECT_EQ(view.item(row, 0)->checkState(), row % 2 == 0 ? Qt::Checked : Qt::Unchecked);
        ++row;
    }
    EXPECT_EQ(view.headerData(3, Qt::Horizontal).toString(), QStringLiteral("设备ID"));
    EXPECT_EQ(view.columnCount(), 11);
}

TEST_F(TColonyManagerTest, AddingFillsTheListsAndUpdatingRewritesTheCardColumns)
{
    QStandardItemModel view;
    QStringList ids;
    QHash<QString, int> rows;
    QHash<QString, TColonyCardInfo*> cards;
    TColonyCardInfo first;
    first.Id = QStringLiteral("A1");
    first.Name = QStringLiteral("East");
    TColonyCardInfo again;
    again.Id = QStringLiteral("A1");
    again.Name = QStringLiteral("West");
    TColonyManager::AddCardRow(view, first, true, &ids, &rows, &cards);
    TColonyManager::AddCardRow(view, again, false, &ids, &rows, &cards);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("A1"), QStringLiteral("A1")}));
    EXPECT_EQ(rows.value(QStringLiteral("A1")), 0); // an entry already there stays
    EXPECT_EQ(cards.value(QStringLiteral("A1")), &first);
    EXPECT_EQ(view.rowCount(), 2);

    view.item(0, TColonyManager::kOnlineState)->setText(QStringLiteral("在线"));
    view.item(0, TColonyManager::kOperation)->setText(QStringLiteral("发送中"));
    TColonyCardInfo reported;
    reported.Model = QStringLiteral("MA3");
    reported.Width = 64;
    reported.Height = 16;
    reported.ScanSetIndex = 1;
    reported.BrightValue = 3;
    reported.IsTimingSwitchScreen = -1;
    TColonyManager::UpdateCardRow(view, 0, reported);
    const QStringList texts = RowTexts(view, 0);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1"), QStringLiteral("在线"),
                                  QStringLiteral("East"), QStringLiteral("A1"),
                                  QStringLiteral("MA3"), QStringLiteral("64"), QStringLiteral("16"),
                                  QStringLiteral("P16-1/8"), QStringLiteral("手动调节亮度：3级"),
                                  QStringLiteral("已启用，-----"), QString()}));
    TColonyManager::UpdateCardRow(view, 5, reported); // no such row: nothing happens
    EXPECT_EQ(view.rowCount(), 2);
}

TEST(TColonyCommandInfoTest, FileSetsAreEmptyUntilFilled)
{
    TColonyPostBinaryFilesByGroupInfo group;
    EXPECT_EQ(group.FilesInfos.Count(), 0);
    auto* info = new TColonyPostBinaryFilesInfo;
    EXPECT_FALSE(info->IsFilled());
    EXPECT_FALSE(info->ContentNames);
    info->TargetIds = {QStringLiteral("13900001111")};
    info->Fill("SCF", {QStringLiteral("ALL.ccf"), QStringLiteral("P0.ACF")},
               {QByteArray("catalogue"), QByteArray("pp")});
    EXPECT_TRUE(info->IsFilled());
    EXPECT_EQ(info->ScfLength, 3);
    EXPECT_EQ(*info->ContentSizes, (QList<int>{9, 2}));
    EXPECT_THROW(info->Fill("SCF", {QStringLiteral("ALL.ccf")}, {}), Exception);
    group.FilesInfos.Add(info); // the group frees it
}

TEST(BufferManagerTest, ToBytesTakesTheFirstSizeBytes)
{
    auto buffer = BufferFactory::Allocate(300);
    buffer->PutBytes(QByteArray("abcdef"));
    buffer->SetPosition(2);
    EXPECT_EQ(BufferManager::ToBytes(*buffer), QByteArray("abcdef"));
    EXPECT_EQ(buffer->Position(), 2);
}

} // namespace
