// The grid library: the table read from a text file, the text splitter, and a grid file drawn
// again without the editor.
#include "model/grid/TGridCtrlLib.h"

#include "core/config/TSystemConfigHandler.h"
#include "platform/gridctrl/GridDocument.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const TempFolder& folder, const QByteArray& bytes)
{
    const QString path = folder.File(QStringLiteral("table.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(TGridCtrlLibTest, ReadTable)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    struct Case
    {
        QByteArray bytes;
        QList<QStringList> table;
    };
    const QList<Case> cases{
        {"a\tb\tc\r\n1\t2\t3\t4\t5\r\n",
         {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}},
        {"a\t\tb\n", {{QStringLiteral("a"), QString(), QStringLiteral("b")}}},
        {"a\tb\t\nx\n",
         {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("x"), QString()}}},
        {"", {}},
        {"\xEF\xBB\xBF\xE4\xB8\xAD\t\xE6\x96\x87\n",
         {{QStringLiteral("中"), QStringLiteral("文")}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGridCtrlLib::ReadTable(WriteFile(folder, c.bytes)), c.table) << c.bytes.data();
    EXPECT_TRUE(TGridCtrlLib::ReadTable(folder.File(QStringLiteral("missing.txt"))).isEmpty());
    EXPECT_TRUE(TGridCtrlLib::ReadTable(QString()).isEmpty());
}

TEST(TGridCtrlLibTest, ReadTableKeepsNoMoreThanTheGridHolds)
{
    // A first line of 3,000 TABs and 3,000 line ends: 9 M cells were kept before.
    TempFolder folder;
    const QByteArray bytes = QByteArray(3000, '\t') + QByteArray(3000, '\n');
    const QList<QStringList> table = TGridCtrlLib::ReadTable(WriteFile(folder, bytes));
    ASSERT_EQ(table.size(), GridDocument::kMaxRows);
    for (const QStringList& row : table)
        ASSERT_EQ(row.size(), GridDocument::kMaxColumns);
}

TEST(TGridCtrlLibTest, SplitText)
{
    using Parts = QList<TGridCtrlLib::Part>;
    Parts parts{{QStringLiteral("stale"), 9}};
    TGridCtrlLib::SplitText(QStringLiteral("a\t\tb"), &parts, QStringLiteral("\t"), false);
    EXPECT_EQ(parts, (Parts{{QStringLiteral("a"), 1}, {QString(), 3}, {QStringLiteral("b"), 4}}));
    TGridCtrlLib::SplitText(QStringLiteral(" a ; b ;"), &parts, QStringLiteral(";"), true);
    EXPECT_EQ(parts, (Parts{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 5}}));
    TGridCtrlLib::SplitText(QStringLiteral(" a ; b ;"), &parts, QStringLiteral(";"), false);
    EXPECT_EQ(parts, (Parts{{QStringLiteral(" a "), 1}, {QStringLiteral(" b "), 5}}));
    TGridCtrlLib::SplitText(QString(), &parts, QStringLiteral(";"), false);
    EXPECT_TRUE(parts.isEmpty());
    TGridCtrlLib::SplitText(QStringLiteral("x::y"), &parts, QStringLiteral("::"), false);
    EXPECT_EQ(parts, (Parts{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 4}}));
}

TEST(TGridCtrlLibTest, RedrawsAStoredGridWithoutTheEditor)
{
    TempFolder folder;
    GridDocument grid;
    grid.SetTexts({{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("C"), QString()}});
    grid.Cell(1, 1).cellColor = Qt::green;
    const QString file = folder.File(QStringLiteral("g.cgr"));
    ASSERT_TRUE(grid.Save(file));
    QImage drawn;
    TGridCtrlLib::SetCallback([&](const QImage& bitmap, int, int) { drawn = bitmap; });
    EXPECT_TRUE(TGridCtrlLib::ShowGridDialog(file, QString(), QString(), false, 2));
    EXPECT_EQ(drawn, grid.Render());
    // A grid file that is not ours is refused and nothing is drawn.
    drawn = QImage();
    QFile other(folder.File(QStringLiteral("other.cgr")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("\x00\x01binary grid of some other program", 34);
    other.close();
    EXPECT_FALSE(TGridCtrlLib::ShowGridDialog(other.fileName(), QString(), QString(), false, 2));
    EXPECT_TRUE(drawn.isNull());
    TGridCtrlLib::SetCallback({});
    EXPECT_TRUE(TGridCtrlLib::IsLoaded());
}

// The editor writes the grid back where it came from, so a grid file outside the project
// folder is never edited (and never written): like the pictures the program makes.
TEST(TGridCtrlLibTest, TheEditorWritesOnlyInsideTheProjectFolder)
{
    TempFolder base;
    TempFolder outside;
    TSystemConfigHandler::SetAppPath(base.Path());
    ASSERT_TRUE(QDir().mkpath(TSystemConfigHandler::GetProjectPath()));
    struct Case
    {
        const char* what;
        QString file;
        bool written;
    };
    const Case cases[] = {
        {"outside", outside.File(QStringLiteral("g.cgr")), false},
        {"climbing out", TSystemConfigHandler::GetProjectPath() + QStringLiteral("../g.cgr"), false},
        {"inside", TSystemConfigHandler::GetProjectPath() + QStringLiteral("g.cgr"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever editor opens is accepted at once.
        QTimer accept;
        QObject::connect(&accept, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        accept.start(10);
        EXPECT_EQ(TGridCtrlLib::ShowGridDialog(c.file, QString(), QString(), true, 2), c.written);
        EXPECT_EQ(QFile::exists(c.file), c.written);
    }
    TSystemConfigHandler::SetAppPath(QString());
}
