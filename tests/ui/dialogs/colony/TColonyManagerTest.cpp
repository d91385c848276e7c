// The card rows of the colony dialogs in their item model: the texts of each column, the
// lookups a row fills and the columns an update rewrites.
#include "ui/dialogs/colony/TColonyManager.h"

#include "core/colony/TColonyCardInfo.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

class TColonyManagerTest : public ::testing::Test
{
protected:
    // Builds a config folder under a temporary app path holding a scan-set list of two names, so
    // the board-type column has something to look up: index 0 gives "P10-1/4", index 1 gives
    // "P16-1/8", and any other index finds nothing.
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.IsValid());
        // The app path is set first, so ConfigPath below and the handler's loading are asked for
        // only once it points into the temporary folder.
        InstallFolders::SetAppPath(mFolder.Path());
        ASSERT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
        QFile file(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<ConfigsInfo><ScanSetInfos>"
                   "<ScanSetInfo><Name>P10-1/4</Name></ScanSetInfo>"
                   "<ScanSetInfo><Name>P16-1/8</Name></ScanSetInfo>"
                   "</ScanSetInfos></ConfigsInfo>");
        file.close();
        // The handler is made only after the file is written and closed, and LoadScanSets is
        // called on it, so both names are in its list before any test body runs.
        mConfig = std::make_unique<TSystemConfigHandler>();
        mConfig->LoadScanSets();
    }
    void TearDown() override
    {
        // The handler is released while the app path still points at the temporary folder, the
        // reverse of the order in SetUp.
        mConfig.reset();
        InstallFolders::SetAppPath(QString());
    }

    // Reads the display text of every column of one row, left to right, so a whole row can be
    // compared as one list; a cell with no item reads as an empty string.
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
    // Traced through the cases: scan sets 1 and 0 pick the second and first name, while -1 and 2
    // fall outside the two-entry list and leave the board type empty; a brightness of -1 gives the
    // automatic text and 7, 0 or 15 the manual text with that level; only a timer value of -1
    // gives the enabled text, while 0, 1 and 3 all give the disabled one.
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
    // Columns are set up on the empty model before any row is added; the last two checks below pin
    // the count at 11 and the header of column 3.
    TColonyManager::SetupColumns(view);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TColonyCardInfo card;
        // Id and name carry the row number so each row differs, for example "T2" and "屏幕2" in the
        // third row.
        card.Id = QStringLiteral("T%1").arg(row);
        card.Name = QStringLiteral("屏幕%1").arg(row);
        card.Model = QStringLiteral("MA2");
        card.Width = 128;
        card.Height = 32;
        card.ScanSetIndex = c.scanSet;
        card.BrightValue = c.bright;
        card.IsTimingSwitchScreen = c.timer;
        // AddCardRow returns the index of the new row, and its third argument sets the check box
        // in column 0, so even rows are checked and odd ones are not.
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
        // The number column is one-based (row 0 shows "1"), and the online-state and operation
        // columns start empty.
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
    // Given the optional lists, AddCardRow appends every id, duplicates included, but the row and
    // card hashes keep the first entry for an id; the card hash holds a pointer to the caller's
    // card, here the local first.
    TColonyManager::AddCardRow(view, first, true, &ids, &rows, &cards);
    TColonyManager::AddCardRow(view, again, false, &ids, &rows, &cards);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("A1"), QStringLiteral("A1")}));
    EXPECT_EQ(rows.value(QStringLiteral("A1")), 0); // an entry already there stays
    EXPECT_EQ(cards.value(QStringLiteral("A1")), &first);
    EXPECT_EQ(view.rowCount(), 2);

    // Both status cells get texts before the update to show which columns it rewrites: afterwards
    // the online text is still there while the operation text is gone.
    view.item(0, TColonyManager::kOnlineState)->setText(QStringLiteral("在线"));
    view.item(0, TColonyManager::kOperation)->setText(QStringLiteral("发送中"));
    TColonyCardInfo reported;
    reported.Model = QStringLiteral("MA3");
    reported.Width = 64;
    reported.Height = 16;
    reported.ScanSetIndex = 1;
    reported.BrightValue = 3;
    reported.IsTimingSwitchScreen = -1;
    // reported has no id or name, yet the row keeps "East" and "A1", so those columns are not
    // rewritten; traced, scan set 1 gives "P16-1/8", brightness 3 gives level 3, and timer -1
    // gives the enabled text.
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

} // namespace
