// The grid: its ".cgr" file saved and read back draws the same image, refused files, and the
// editor dialog's edits.
#include "platform/gridctrl/GridDocument.h"
#include "platform/gridctrl/GridEditorDialog.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

TEST(GridDocumentTest, SavedAndReopenedDrawsTheSameImage)
{
    TempFolder folder;
    GridDocument grid;
    grid.SetTexts({{QStringLiteral("名称"), QStringLiteral("1")},
                   {QStringLiteral("b"), QStringLiteral("2")},
                   {QStringLiteral("c"), QString()}});
    grid.SetColumnWidth(0, 30);
    grid.SetRowHeight(14);
    grid.lineColor = Qt::yellow;
    grid.Cell(2, 1).textColor = Qt::green;
    grid.Cell(0, 0).cellColor = Qt::red;
    const QString file = folder.File(QStringLiteral("g.cgr"));
    ASSERT_TRUE(grid.Save(file));
    GridDocument read;
    ASSERT_TRUE(read.Load(file));
    EXPECT_EQ(read.Rows(), 3);
    EXPECT_EQ(read.Columns(), 2);
    EXPECT_EQ(read.Cell(0, 0).text, QStringLiteral("名称"));
    EXPECT_EQ(read.Render(), grid.Render());
    // Size: a one-pixel line around and between the cells.
    EXPECT_EQ(grid.Render().size(), QSize(1 + 31 + 49, 1 + 3 * 15));
    EXPECT_EQ(grid.Render().pixel(0, 0), QColor(Qt::yellow).rgb());
    EXPECT_EQ(grid.Render().pixel(1, 1), QColor(Qt::red).rgb());
}

TEST(GridDocumentTest, RefusesFilesThatAreNotOurs)
{
    const QList<QByteArray> bad{
        "",
        "not json",
        "{\"format\":\"other\",\"version\":1,\"rows\":1,\"columns\":1}",
        "{\"format\":\"dorvessa-grid\",\"version\":2,\"rows\":1,\"columns\":1}",
        "{\"format\":\"dorvessa-grid\",\"version\":1,\"rows\":0,\"columns\":1}",
        "{\"format\":\"dorvessa-grid\",\"version\":1,\"rows\":5000000,\"columns\":1}"};
    for (const QByteArray& bytes : bad) {
        GridDocument grid;
        const GridDocument before = grid;
        QString error;
        EXPECT_FALSE(grid.FromJson(bytes, &error)) << bytes.data();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(grid == before);
    }
}

TEST(GridDocumentTest, ColoursWithAlphaSurviveASave)
{
    TempFolder folder;
    GridDocument grid;
    grid.Cell(0, 0).cellColor = QColor(0xff, 0, 0, 0x80);
    grid.textColor = QColor(0, 0xff, 0, 0x40);
    const QString file = folder.File(QStringLiteral("alpha.cgr"));
    ASSERT_TRUE(grid.Save(file));
    GridDocument read;
    ASSERT_TRUE(read.Load(file));
    EXPECT_EQ(read.Cell(0, 0).cellColor, grid.Cell(0, 0).cellColor);
    EXPECT_EQ(read.textColor, grid.textColor);
    EXPECT_EQ(read.Render(), grid.Render());
}

TEST(GridDocumentTest, RefusesAGridWhoseImageIsTooLarge)
{
    // Every column and the row height are within their own bound, but 100 columns of 4,096
    // by 1,000 rows of 4,096 would be a 6.4 TiB image.
    QByteArray bytes = "{\"format\":\"dorvessa-grid\",\"version\":1,\"rows\":1000,"
                       "\"columns\":100,\"rowHeight\":4096,\"columnWidths\":[";
    for (int c = 0; c < 100; ++c)
        bytes += c ? ",4096" : "4096";
    bytes += "]}";
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("huge.cgr"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    GridDocument grid;
    const GridDocument before = grid;
    QString error;
    EXPECT_FALSE(grid.Load(file, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("huge.cgr"))) << error.toStdString();
    EXPECT_TRUE(grid == before);

    // Made large in memory, it draws nothing rather than asking for the memory.
    GridDocument wide;
    wide.Resize(GridDocument::kMaxRows, GridDocument::kMaxColumns);
    wide.SetRowHeight(GridDocument::kMaxCellPixels);
    EXPECT_GT(wide.ImagePixels(), GridDocument::kMaxImagePixels);
    EXPECT_TRUE(wide.Render().isNull());
}

TEST(GridDocumentTest, EditorEditsTextsSizeAndColours)
{
    GridDocument grid;
    grid.SetTexts({{QStringLiteral("a")}});
    GridEditorDialog dialog(grid, 1);
    EXPECT_EQ(GridEditorDialog::Palette(1).size(), 2);
    dialog.ColumnsEdit()->setValue(3);
    dialog.RowsEdit()->setValue(2);
    dialog.Table()->item(1, 2)->setText(QStringLiteral("x"));
    dialog.Table()->setCurrentCell(1, 2);
    dialog.Table()->item(1, 2)->setSelected(true);
    dialog.ApplyCellColor(Qt::red);
    const GridDocument edited = dialog.Document();
    EXPECT_EQ(edited.Rows(), 2);
    EXPECT_EQ(edited.Columns(), 3);
    EXPECT_EQ(edited.Cell(0, 0).text, QStringLiteral("a"));
    EXPECT_EQ(edited.Cell(1, 2).text, QStringLiteral("x"));
    EXPECT_EQ(edited.Cell(1, 2).cellColor, QColor(Qt::red));
}
