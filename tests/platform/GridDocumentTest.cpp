// The grid: its ".cgr" file saved and read back draws the same image, refused files, and the
// editor dialog's edits.
#include "platform/gridctrl/GridDocument.h"
#include "platform/gridctrl/GridEditorDialog.h"

#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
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

// A screen's colour mode (0 single, 1 dual, 2 full colour) offers the colours its LEDs show,
// and the lists start at the grid's own colours: a new grid's text and lines are lit on unlit
// cells in every mode, and a colour the mode does not offer is still shown as the grid's.
TEST(GridDocumentTest, EditorColourListsShowTheGridsColours)
{
    struct Case
    {
        const char* what;
        int colorMode;
        QList<QColor> palette;
        QColor text;
    };
    const Case cases[] = {
        {"single colour", 0, {Qt::black, Qt::red}, Qt::red},
        {"dual colour", 1, {Qt::black, Qt::red, Qt::green, Qt::yellow}, Qt::red},
        {"full colour",
         2,
         {Qt::black, Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::cyan, Qt::magenta, Qt::white},
         Qt::red},
        {"a grid's colour the mode does not show", 0, {Qt::black, Qt::red, Qt::blue}, Qt::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridDocument grid;
        grid.textColor = c.text;
        GridEditorDialog dialog(grid, c.colorMode);
        QList<QColor> listed;
        for (int i = 0; i < dialog.TextColorBox()->count(); ++i)
            listed << dialog.TextColorBox()->itemData(i).value<QColor>();
        EXPECT_EQ(listed, c.palette);
        EXPECT_EQ(dialog.TextColorBox()->currentData().value<QColor>(), c.text);
        EXPECT_EQ(dialog.CellColorBox()->currentData().value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(dialog.LineColorBox()->currentData().value<QColor>(), QColor(Qt::red));
        EXPECT_NE(dialog.TextColorBox()->currentData(), dialog.CellColorBox()->currentData());
    }
}

// The editor shows the texts its opener hands it (the language file's), on every label and
// button of its own, and its caption.
TEST(GridDocumentTest, EditorShowsTheTextsItIsGiven)
{
    GridEditorTexts texts;
    texts.caption = QStringLiteral("Table of prices");
    texts.rows = QStringLiteral("Row count");
    texts.columns = QStringLiteral("Column count");
    texts.rowHeight = QStringLiteral("Height of a row");
    texts.columnWidth = QStringLiteral("Width of this column");
    texts.textColor = QStringLiteral("Text colour");
    texts.cellColor = QStringLiteral("Cell colour");
    texts.lineColor = QStringLiteral("Line colour");
    texts.font = QStringLiteral("Choose font...");
    GridEditorDialog dialog(GridDocument(), 2, nullptr, texts);
    EXPECT_EQ(dialog.windowTitle(), texts.caption);
    const struct
    {
        const char* name;
        QString text;
    } shown[] = {
        {"lblRows", texts.rows},           {"lblColumns", texts.columns},
        {"lblRowHeight", texts.rowHeight}, {"lblColumnWidth", texts.columnWidth},
        {"lblTextColor", texts.textColor}, {"lblCellColor", texts.cellColor},
        {"lblLineColor", texts.lineColor},
    };
    for (const auto& label : shown) {
        SCOPED_TRACE(label.name);
        const auto* widget = dialog.findChild<QLabel*>(QLatin1String(label.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->text(), label.text);
    }
    const auto* font = dialog.findChild<QPushButton*>(QStringLiteral("btnFont"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->text(), texts.font);
    // Without texts the editor speaks the program's built-in language.
    GridEditorDialog plain(GridDocument(), 2);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral(u"表格"));
}
