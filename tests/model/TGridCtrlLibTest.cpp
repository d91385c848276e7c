// The grid library: the table read from a text file, the text splitter, and a grid file drawn
// again without the editor.
#include "model/grid/TGridCtrlLib.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "platform/gridctrl/GridDocument.h"
#include "platform/gridctrl/GridEditorDialog.h"
#include "render/makers/ImageMaker.h"
#include "tests/support/PinnedFont.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Always writes to the same table.txt. Opening it WriteOnly truncates it, so each case replaces
// the previous content.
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
    // Rows are split on TAB. A row longer than the first row is cut to the first row's width (five
    // fields become three), and a shorter row is padded with empty strings. An empty field between
    // two TABs is kept. A TAB right before a line end adds no field. A CR before the LF is not
    // kept in the last field. An empty file gives an empty table.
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
    // A missing file or an empty path gives an empty table, not an error.
    EXPECT_TRUE(TGridCtrlLib::ReadTable(folder.File(QStringLiteral("missing.txt"))).isEmpty());
    EXPECT_TRUE(TGridCtrlLib::ReadTable(QString()).isEmpty());
}

TEST(TGridCtrlLibTest, ReadTableKeepsNoMoreThanTheGridHolds)
{
    // A first line of 3,000 TABs and 3,000 line ends: 9 M cells were kept before.
    TempFolder folder;
    // The first line holds 3,001 empty fields, followed by 2,999 empty lines. The result is
    // exactly kMaxRows rows, each padded or cut to kMaxColumns.
    const QByteArray bytes = QByteArray(3000, '\t') + QByteArray(3000, '\n');
    const QList<QStringList> table = TGridCtrlLib::ReadTable(WriteFile(folder, bytes));
    ASSERT_EQ(table.size(), GridDocument::kMaxRows);
    for (const QStringList& row : table)
        ASSERT_EQ(row.size(), GridDocument::kMaxColumns);
}

TEST(TGridCtrlLibTest, SplitText)
{
    using Parts = QList<TGridCtrlLib::Part>;
    // The stale entry checks that SplitText clears the list before filling it.
    Parts parts{{QStringLiteral("stale"), 9}};
    // Each part holds its text and the 1-based position where its field starts. In "a\t\tb", "a"
    // starts at 1, the empty field at 3 and "b" at 4.
    TGridCtrlLib::SplitText(QStringLiteral("a\t\tb"), &parts, QStringLiteral("\t"), false);
    EXPECT_EQ(parts, (Parts{{QStringLiteral("a"), 1}, {QString(), 3}, {QStringLiteral("b"), 4}}));
    // Trimming removes the spaces but keeps the untrimmed start positions 1 and 5. The trailing
    // ";" adds no empty part.
    TGridCtrlLib::SplitText(QStringLiteral(" a ; b ;"), &parts, QStringLiteral(";"), true);
    EXPECT_EQ(parts, (Parts{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 5}}));
    TGridCtrlLib::SplitText(QStringLiteral(" a ; b ;"), &parts, QStringLiteral(";"), false);
    EXPECT_EQ(parts, (Parts{{QStringLiteral(" a "), 1}, {QStringLiteral(" b "), 5}}));
    TGridCtrlLib::SplitText(QString(), &parts, QStringLiteral(";"), false);
    EXPECT_TRUE(parts.isEmpty());
    // A two-character separator is skipped as a whole, so "y" starts at 4.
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
    // The callback captures the local image by reference, so it is cleared at the end, before that
    // image goes out of scope.
    TGridCtrlLib::SetCallback([&](const QImage& bitmap, int, int) { drawn = bitmap; });
    // With editing off, the stored grid is only drawn and handed to the callback. That image must
    // equal what the document renders itself.
    EXPECT_TRUE(TGridCtrlLib::ShowGridDialog(file, QString(), QString(), false, 2));
    EXPECT_EQ(drawn, grid.Render());
    // A grid file that is not ours is refused and nothing is drawn.
    drawn = QImage();
    QFile other(folder.File(QStringLiteral("other.cgr")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // Passing the length writes the bytes that follow the leading zero byte.
    other.write("\x00\x01binary grid of some other program", 34);
    other.close();
    EXPECT_FALSE(TGridCtrlLib::ShowGridDialog(other.fileName(), QString(), QString(), false, 2));
    EXPECT_TRUE(drawn.isNull());
    TGridCtrlLib::SetCallback({});
    EXPECT_TRUE(TGridCtrlLib::IsLoaded());
}

// A cell's glyph reaches the screen whole in every text and cell colour the colour mode
// offers: the grid drawn by the library and mapped to the screen's LEDs as the canvas maps it
// lights (or leaves dark) exactly the pixels of the glyph drawn alone, and no others.
TEST(TGridCtrlLibTest, EveryColourPairShowsTheWholeGlyph)
{
    // Without the pinned CJK family, the glyph could be drawn in a fallback font.
    ASSERT_FALSE(testsupport::PinnedCjkFamily().isEmpty());
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("g.cgr"));
    const QString glyph = QStringLiteral(u"末");
    GridDocument grid;
    grid.Resize(1, 1);
    grid.SetColumnWidth(0, 48);
    grid.SetRowHeight(16);
    grid.font = QFont(testsupport::PinnedCjkFamily());
    grid.font.setPixelSize(12);
    grid.Cell(0, 0).text = glyph;
    // The cell's area in the drawn image: 48 x 16, as set above, starting at (1, 1).
    const QRect cell(1, 1, 48, 16);

    // The glyph alone: white on black, without smoothing, where the cell puts it.
    QImage alone(grid.ImageSize(), QImage::Format_RGB32);
    alone.fill(Qt::black);
    {
        QPainter painter(&alone);
        QFont font = grid.font;
        // Turning off antialiasing makes each pixel clearly in or out of the glyph, giving an
        // exact mask to compare against.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, glyph);
    }
    int glyphPixels = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            glyphPixels += alone.pixel(x, y) != QColor(Qt::black).rgb();
    // More than 20 glyph pixels ensures the per-pixel checks below test something real.
    ASSERT_GT(glyphPixels, 20);

    for (int mode : {0, 1, 2}) {
        const TColorFilter filter =
            TColorFilter::ForScreen(mode, 0, TMonitorInfo::kDefaultThreshold);
        const QList<QColor> palette = GridEditorDialog::Palette(mode);
        for (const QColor& text : palette) {
            for (const QColor& back : palette) {
                // Text in the cell's own colour would be invisible, so pairs with the same colour
                // are skipped.
                if (text == back)
                    continue;
                SCOPED_TRACE(QStringLiteral("mode %1, text %2 on %3")
                                 .arg(mode)
                                 .arg(text.name(), back.name())
                                 .toStdString());
                grid.textColor = text;
                grid.cellColor = back;
                ASSERT_TRUE(grid.Save(file));
                QImage drawn;
                TGridCtrlLib::SetCallback([&](const QImage& bitmap, int, int) { drawn = bitmap; });
                ASSERT_TRUE(TGridCtrlLib::ShowGridDialog(file, QString(), QString(), false, mode));
                TGridCtrlLib::SetCallback({});
                const std::unique_ptr<TLedBitmap> led =
                    ImageMaker(drawn.width(), drawn.height(), filter).ScaleToLed(drawn, false);
                ASSERT_TRUE(led);
                // The cell's top-left pixel is taken as the background colour. Any pixel whose LED
                // colour differs from it counts as lit, and every lit pixel must be a glyph pixel
                // and every glyph pixel lit.
                const QRgb cellLed = led->pixel(cell.topLeft());
                int lit = 0;
                int wrong = 0;
                for (int y = cell.top(); y <= cell.bottom(); ++y) {
                    for (int x = cell.left(); x <= cell.right(); ++x) {
                        const bool inGlyph = alone.pixel(x, y) != QColor(Qt::black).rgb();
                        const bool differs = led->pixel(x, y) != cellLed;
                        lit += differs;
                        wrong += inGlyph != differs;
                    }
                }
                EXPECT_EQ(lit, glyphPixels);
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

// The editor writes the grid back where it came from, so a grid file outside the project
// folder is never edited (and never written): like the pictures the program makes. Where a
// name inside the folder is a symbolic link, the place it leads to decides.
TEST(TGridCtrlLibTest, TheEditorWritesOnlyInsideTheProjectFolder)
{
    TempFolder base;
    TempFolder outside;
    // The project folder is derived from the app path, so pointing the app path at a temporary
    // folder keeps every write inside the temporary folders.
    InstallFolders::SetAppPath(base.Path());
    const QString project = InstallFolders::ProjectPath();
    ASSERT_TRUE(QDir().mkpath(project));
    const QString kept = outside.File(QStringLiteral("kept.cgr"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a file of the user's own");
    }
    ASSERT_TRUE(QFile::link(kept, project + QStringLiteral("linked.cgr")));
    ASSERT_TRUE(QFile::link(outside.File(QStringLiteral("new.cgr")),
                            project + QStringLiteral("dangling.cgr")));
    ASSERT_TRUE(QFile::link(outside.Path(), project + QStringLiteral("out")));
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("sub")));
    // "sub/up" links to "out", which links outside, so this path reaches outside through a chain
    // of two links.
    ASSERT_TRUE(QFile::link(project + QStringLiteral("out"), project + QStringLiteral("sub/up")));
    // The relative target resolves against the link's own folder, so "alias.cgr" points to
    // "real.cgr" inside the project.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.cgr"), project + QStringLiteral("alias.cgr")));
    struct Case
    {
        const char* what;
        QString file;
        QString reached; // the file a write of `file` would change
        bool written;
    };
    const Case cases[] = {
        {"outside", outside.File(QStringLiteral("g.cgr")), outside.File(QStringLiteral("g.cgr")),
         false},
        {"climbing out", project + QStringLiteral("../g.cgr"), base.File(QStringLiteral("g.cgr")),
         false},
        {"inside", project + QStringLiteral("g.cgr"), project + QStringLiteral("g.cgr"), true},
        {"a link inside to a file outside", project + QStringLiteral("linked.cgr"), kept, false},
        {"a link inside to no file yet outside", project + QStringLiteral("dangling.cgr"),
         outside.File(QStringLiteral("new.cgr")), false},
        {"inside a linked folder leading outside", project + QStringLiteral("out/g2.cgr"),
         outside.File(QStringLiteral("g2.cgr")), false},
        {"a link to a link leading outside", project + QStringLiteral("sub/up/g3.cgr"),
         outside.File(QStringLiteral("g3.cgr")), false},
        {"back out of a linked folder", project + QStringLiteral("out/../g4.cgr"),
         QFileInfo(outside.Path()).dir().filePath(QStringLiteral("g4.cgr")), false},
        {"a link inside to a file inside", project + QStringLiteral("alias.cgr"),
         project + QStringLiteral("real.cgr"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile reached(c.reached);
        // Records the reached file's content and whether it existed, so refused cases can show
        // that nothing changed.
        const QByteArray before = reached.open(QIODevice::ReadOnly) ? reached.readAll() : "";
        reached.close();
        const bool existed = QFile::exists(c.reached);
        // Whatever editor opens is accepted at once.
        QTimer accept;
        // Every 10 ms, accepts whatever modal dialog is active, so the editor opened by
        // ShowGridDialog returns without a user.
        QObject::connect(&accept, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        accept.start(10);
        // Editing is on here, so the call returns whether the grid was written.
        EXPECT_EQ(TGridCtrlLib::ShowGridDialog(c.file, QString(), QString(), true, 2), c.written);
        if (c.written) {
            EXPECT_TRUE(QFile::exists(c.reached));
        } else {
            EXPECT_EQ(QFile::exists(c.reached), existed);
            ASSERT_TRUE(!existed || reached.open(QIODevice::ReadOnly));
            EXPECT_EQ(existed ? reached.readAll() : QByteArray(), before);
        }
    }
    // Writing through "alias.cgr" changes the file it points to and leaves the link itself in
    // place.
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("alias.cgr")).isSymLink());
    // Resets the app path so later tests do not use the removed temporary folder.
    InstallFolders::SetAppPath(QString());
}
