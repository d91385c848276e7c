// The rich-text editor: new-document saving, edits of an existing entry, the vertical alignment
// the entry keeps, the right margin, and Word import through a stubbed and the real office.
#include "ui/editors/TDlgRtfEditor.h"
#include "core/config/InstallFolders.h"
#include "ui/editors/WordRtfImport.h"

#include "model/regions/TRtfRegion.h"
#include "platform/office/OfficeConverter.h"
#include "platform/rtf/RtfReader.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/RefusedRtf.h"
#include "tests/ui/editors/EditorTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One font, \fs24 (12 pt in half-points) and the plain text Hello, which tests compare after
// loading.
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}";

// One entry per OnSaved notice: the file, and whether the entry was newly added.
struct Saved
{
    QString file;
    bool added = false;
};

// Moves the cursor to the end first, so the text is appended wherever the cursor was.
void Type(TDlgRtfEditor& editor, const QString& text)
{
    QTextCursor cursor = editor.Editor()->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor.Editor()->setTextCursor(cursor);
    editor.Editor()->insertPlainText(text);
}

// An office that writes the given RTF (or fails) and remembers its work folder.
class StubOffice : public OfficeConverter
{
public:
    // Records the source and the work folder, then either fails with a detail containing "could
    // not open" or writes `rtf` to out.rtf in the work folder. The cancel flag is not read.
    OfficeConversionResult ConvertToRtf(const QString& source, const QString& workFolder,
                                        const std::atomic<bool>*) override
    {
        sources << source;
        lastWorkFolder = workFolder;
        OfficeConversionResult result;
        if (fail) {
            result.error = OfficeConversionError::Failed;
            result.detail = QStringLiteral("the office could not open the document");
            return result;
        }
        result.outputFile = QDir(workFolder).filePath(QStringLiteral("out.rtf"));
        QFile file(result.outputFile);
        file.open(QIODevice::WriteOnly);
        file.write(rtf);
        return result;
    }
    // kRtf by default. Tests swap in RefusedRtf or the table document.
    QByteArray rtf = kRtf;
    bool fail = false;
    QStringList sources;
    QString lastWorkFolder;
};

class RtfEditorTest : public InstallationTest
{
protected:
    // The editor is created after the installation folders exist, and every save notice is
    // recorded in `saved`.
    void SetUp() override
    {
        InstallationTest::SetUp();
        editor = std::make_unique<TDlgRtfEditor>();
        editor->SetOnSaved([this](const QString& file, bool added) {
            saved.push_back({file, added});
        });
    }
    // Destroys the editor first, while the installation folders still point at the temporary base.
    void TearDown() override
    {
        editor.reset();
        InstallationTest::TearDown();
    }
    int ProjectFileCount() const
    {
        return int(QDir(InstallFolders::ProjectPath())
                       .entryList(QDir::Files | QDir::NoDotAndDotDot)
                       .size());
    }

    FakeMessageBoxService boxes;
    // A 200 x 64 picture region whose entries the editor adds.
    RegionProbe<TPictureRegionInfo> probe{200, 64};
    std::unique_ptr<TDlgRtfEditor> editor;
    std::vector<Saved> saved;
};

} // namespace

TEST_F(RtfEditorTest, NewDocumentIsSavedAtItsFirstRealChangeAndOnClosing)
{
    editor->SetRegion(probe.region.get());
    editor->SetNewMode(true);
    // A new document starts vertically centred.
    EXPECT_EQ(editor->Editor()->VertAlignment(), vaCenter);
    editor->show();

    // Blanks only: no file, no entry, not even on closing.
    Type(*editor, QStringLiteral("   "));
    // Save succeeds yet writes nothing while the text is only blanks.
    EXPECT_TRUE(editor->Save());
    EXPECT_EQ(probe.region->Entries().Count(), 0);
    EXPECT_EQ(ProjectFileCount(), 0);
    EXPECT_TRUE(saved.empty());

    // The first real character makes the file and the entry at once.
    Type(*editor, QStringLiteral("A"));
    // The first non-blank character creates the entry, owned by the region, and its .rtf file
    // inside the project at once.
    ASSERT_EQ(probe.region->Entries().Count(), 1);
    const TRtfRegion* entry = probe.region->Entries()[0];
    EXPECT_EQ(entry->GetRtfType(), rtfRtf);
    EXPECT_TRUE(entry->Owned());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].file, entry->GetFullFileName());
    EXPECT_TRUE(saved[0].added);
    EXPECT_TRUE(saved[0].file.startsWith(InstallFolders::ProjectPath()));
    EXPECT_TRUE(saved[0].file.endsWith(QStringLiteral(".rtf")));
    EXPECT_TRUE(Read(saved[0].file).contains("A"));
    EXPECT_FALSE(editor->IsNew());
    // The entry takes the editor's centre alignment.
    EXPECT_EQ(entry->RtfInfo()->VertAlignment(), vaCenter);

    // Later changes wait for the closing.
    Type(*editor, QStringLiteral("BC"));
    // Typing after the first save does not rewrite the file.
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_FALSE(Read(saved[0].file).contains("ABC"));
    // Closing writes the rest to the same file. The second notice has added false.
    editor->reject();
    EXPECT_EQ(probe.region->Entries().Count(), 1);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].file, saved[0].file);
    EXPECT_FALSE(saved[1].added);
    EXPECT_TRUE(Read(saved[1].file).contains("ABC"));
    EXPECT_GT(probe.modified, 0);
}

TEST_F(RtfEditorTest, EditedEntryIsWrittenOnlyWhenModifiedAndNeverOutsideTheProject)
{
    const QString inside = Project(QStringLiteral("story.rtf"));
    Write(inside, kRtf);
    // Registers an existing file inside the project as the region's entry.
    probe.region->AddRtfRegion(rtfRtf, inside, false, false);
    editor->SetRegion(probe.region.get());
    editor->SetNewMode(false);
    editor->LoadRtfFile(inside);
    EXPECT_EQ(editor->Editor()->toPlainText(), QStringLiteral("Hello"));
    editor->show();
    editor->reject(); // unchanged: the file stays as it was, the notice still comes
    EXPECT_EQ(Read(inside), kRtf);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_FALSE(saved[0].added);

    // A project that names a file elsewhere: the edit goes to a copy inside the project.
    const QString outside = mOutside.File(QStringLiteral("elsewhere.rtf"));
    Write(outside, kRtf);
    probe.region->AddRtfRegion(rtfRtf, outside, false, false);
    editor->SetRegion(probe.region.get());
    editor->LoadRtfFile(outside);
    editor->show();
    Type(*editor, QStringLiteral(" world"));
    editor->reject();
    EXPECT_EQ(Read(outside), kRtf);
    const TRtfRegion* entry = probe.region->GetCurrentRtfRegion();
    EXPECT_TRUE(ProjectPaths::IsInsideProject(entry->GetFullFileName()));
    EXPECT_TRUE(entry->Owned());
    EXPECT_TRUE(Read(entry->GetFullFileName()).contains("world"));
    EXPECT_EQ(saved.back().file, entry->GetFullFileName());
}

TEST_F(RtfEditorTest, VerticalAlignmentComesFromAndGoesToTheEntry)
{
    const QString file = Project(QStringLiteral("a.rtf"));
    Write(file, kRtf);
    // The entry carries bottom alignment, which the editor and the Bottom button pick up when the
    // region is set.
    TRtfRegion* entry = probe.region->AddRtfRegion(rtfRtf, file, false, false);
    entry->RtfInfo()->SetVertAlignment(vaBottom);
    editor->SetRegion(probe.region.get());
    EXPECT_EQ(editor->Editor()->VertAlignment(), vaBottom);
    auto* bottom = editor->findChild<QToolButton*>(QStringLiteral("ToolButtonBottom"));
    auto* top = editor->findChild<QToolButton*>(QStringLiteral("ToolButtonTop"));
    ASSERT_TRUE(bottom && top);
    EXPECT_TRUE(bottom->isChecked());

    const int before = probe.modified;
    // Clicking Top changes the editor and the entry together and raises a modified notice.
    top->click();
    EXPECT_EQ(editor->Editor()->VertAlignment(), vaTop);
    EXPECT_EQ(entry->RtfInfo()->VertAlignment(), vaTop);
    EXPECT_GT(probe.modified, before);
}

TEST(RtfEditorSessionTest, RightMarginWrapsLinesAtTheRegionsWidth)
{
    struct Case
    {
        int editor, region, margin;
    } cases[] = {{500, 200, 300}, {500, 500, 0}, {500, 800, 0}, {120, 119, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        EXPECT_EQ(RtfEditorSession::RightMargin(c.editor, c.region), c.margin);
    }
}

TEST_F(RtfEditorTest, NarrowRegionWrapsTheShownEditor)
{
    editor->SetRegion(probe.region.get());
    editor->resize(700, 400);
    editor->show();
    // Once shown, the margin is taken from the real viewport width, and lines wrap at exactly the
    // region's 200 pixels.
    editor->UpdateRightMargin();
    const int viewport = editor->Editor()->viewport()->width();
    ASSERT_GT(viewport, 200);
    EXPECT_EQ(editor->RightMargin(), viewport - 200);
    EXPECT_EQ(editor->Editor()->lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_EQ(editor->Editor()->lineWrapColumnOrWidth(), 200);
    editor->hide();
}

TEST_F(RtfEditorTest, WordImportLoadsTheTextAndMakesTheEntry)
{
    auto office = std::make_shared<StubOffice>();
    editor->SetOfficeConverter(office);
    const QString document = mOutside.File(QStringLiteral("letter.docx"));
    Write(document, "stand-in");
    editor->SetRegion(probe.region.get());
    editor->SetNewMode(true);
    editor->SetImportFile(document);
    editor->show();
    // The import completes within the call: nothing is still importing, the office saw only the
    // document, its work folder has been removed, and the source document is unchanged.
    editor->ImportWordFile();
    EXPECT_FALSE(editor->Importing());
    EXPECT_EQ(office->sources, QStringList{document});
    EXPECT_FALSE(QFileInfo::exists(office->lastWorkFolder)); // the temporary folder went
    EXPECT_EQ(editor->Editor()->toPlainText(), QStringLiteral("Hello"));
    ASSERT_EQ(probe.region->Entries().Count(), 1);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].added);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_EQ(Read(document), QByteArray("stand-in"));
    editor->reject();
}

TEST_F(RtfEditorTest, FailedWordImportWarnsByNameAndAddsNothing)
{
    struct Case
    {
        const char* name;
        bool officeFails;
        const char16_t* reason;
    };
    // Either the office fails, or the reader refuses the converted text. The warning names the
    // document and carries the stated reason.
    const Case cases[] = {
        {"the office fails", true, u"could not open"},
        {"the reader refuses the converted text", false, u"50000"},
    };
    // The fixture's editor and `saved` are reused, so the emptiness checks hold across both cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        auto office = std::make_shared<StubOffice>();
        office->fail = c.officeFails;
        // RefusedRtf is only read when the office does not fail.
        office->rtf = RefusedRtf();
        editor->SetOfficeConverter(office);
        const QString document = mOutside.File(QStringLiteral("broken.doc"));
        Write(document, "junk");
        editor->SetRegion(probe.region.get());
        editor->SetNewMode(true);
        editor->SetImportFile(document);
        editor->show();
        editor->ImportWordFile();
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Warning);
        EXPECT_TRUE(boxes.Last().text.contains(document));
        EXPECT_TRUE(boxes.Last().text.contains(QString::fromUtf16(c.reason)))
            << boxes.Last().text.toStdString();
        EXPECT_TRUE(editor->Editor()->document()->isEmpty());
        editor->reject();
        // A failed import adds no entry, writes no project file and sends no notice, even after
        // closing.
        EXPECT_EQ(probe.region->Entries().Count(), 0);
        EXPECT_EQ(ProjectFileCount(), 0);
        EXPECT_TRUE(saved.empty());
    }
}

namespace {

// A Word document's table as the office writes it: black and blue cell borders, one cell
// without any, and a paragraph border that is not a table's.
const QByteArray kTableRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;"
    "\\red0\\green0\\blue255;}\r\n\\pard\\plain\\box\\brdrs\\brdrw10\\brdrcf1 Before\\par\r\n"
    "\\trowd\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrl\\brdrs\\brdrw10\\brdrcf1"
    "\\clbrdrb\\brdrdb\\brdrw30\\brdrcf2\\clbrdrr\\brdrs\\brdrw10\\cellx1500\\cellx3000\r\n"
    "\\pard\\intbl A1\\cell\\pard\\intbl B1\\cell\\row\\pard\r\n"
    "\\trowd\\clbrdrt\\brdrs\\brdrw10\\brdrcf2\\cellx1500\\clbrdrb\\brdrdot\\brdrw20\\cellx3000\r\n"
    "\\pard\\intbl A2\\cell\\pard\\intbl B2\\cell\\row\\pard After\\par}";

// One drawn side of a cell: width, style (a QTextFrameFormat border style as int) and colour.
struct Border
{
    double width = 0;
    int style = 0;
    QColor color;
};

// Every drawn border side of every cell of every table (sides without a border left out), and
// the number of tables.
std::vector<Border> TableBorders(const QTextDocument& document, int* tableCount = nullptr)
{
    std::vector<Border> borders;
    int tables = 0;
    // std::function lets the lambda call itself. It walks child frames and counts tables,
    // including tables nested in cells.
    std::function<void(QTextFrame*)> visit = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                ++tables;
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCellFormat f =
                            table->cellAt(row, column).format().toTableCellFormat();
                        // The sides are taken top, left, bottom, right for each cell, row by row.
                        // Sides of width 0 or style None are skipped. In kTableRtf that gives A1's
                        // four sides, none for B1, A2's top and B2's bottom: six in total.
                        const std::pair<double, int> sides[] = {
                            {f.topBorder(), f.topBorderStyle()},
                            {f.leftBorder(), f.leftBorderStyle()},
                            {f.bottomBorder(), f.bottomBorderStyle()},
                            {f.rightBorder(), f.rightBorderStyle()}};
                        const QBrush brushes[] = {f.topBorderBrush(), f.leftBorderBrush(),
                                                  f.bottomBorderBrush(), f.rightBorderBrush()};
                        for (int side = 0; side < 4; ++side) {
                            if (sides[side].first > 0
                                && sides[side].second != QTextFrameFormat::BorderStyle_None)
                                borders.push_back(
                                    {sides[side].first, sides[side].second, brushes[side].color()});
                        }
                    }
                }
            }
            visit(child);
        }
    };
    visit(document.rootFrame());
    // The table count is optional; callers that do not need it pass null.
    if (tableCount)
        *tableCount = tables;
    return borders;
}

// QColor::name gives lower-case #rrggbb, in the same order as the borders.
QStringList Colors(const std::vector<Border>& borders)
{
    QStringList colors;
    for (const Border& border : borders)
        colors << border.color.name();
    return colors;
}

} // namespace

TEST_F(RtfEditorTest, ImportedTableBordersAreRedUnlessTheScreenIsFullColour)
{
    // A1's right side names no colour and reads black. The paragraph's box border is not a
    // table's, so it is not in the list.
    const QStringList asImported = {
        QStringLiteral("#000000"), QStringLiteral("#000000"), QStringLiteral("#0000ff"),
        QStringLiteral("#000000"),                            // A1, the right side automatic
        QStringLiteral("#0000ff"), QStringLiteral("#000000")}; // A2's top, B2's bottom
    const QStringList red(asImported.size(), QStringLiteral("#ff0000"));
    struct Case
    {
        const char* name;
        quint8 colorMode;
        QStringList colors;
    };
    // Modes 0 and 1 turn every cell border red; mode 2 keeps the document's colours.
    const Case cases[] = {
        {"single colour", 0, red},
        {"dual colour", 1, red},
        {"full colour", 2, asImported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto office = std::make_shared<StubOffice>();
        office->rtf = kTableRtf;
        // Each case has its own region and dialog, so entries and notices do not carry over.
        RegionProbe<TPictureRegionInfo> region{200, 64};
        TDlgRtfEditor dialog;
        std::vector<Saved> saves;
        dialog.SetOnSaved([&saves](const QString& file, bool added) {
            saves.push_back({file, added});
        });
        dialog.SetOfficeConverter(office);
        dialog.SetColorMode(c.colorMode);
        const QString document = mOutside.File(QStringLiteral("table.docx"));
        Write(document, "stand-in");
        dialog.SetRegion(region.region.get());
        dialog.SetNewMode(true);
        dialog.SetImportFile(document);
        dialog.show();
        dialog.ImportWordFile();

        int tables = 0;
        const std::vector<Border> shown = TableBorders(*dialog.Editor()->document(), &tables);
        EXPECT_EQ(tables, 1);
        EXPECT_EQ(Colors(shown), c.colors);
        // Only colours change: widths and styles stay the document's.
        ASSERT_EQ(shown.size(), 6u);
        EXPECT_EQ(shown[2].style, int(QTextFrameFormat::BorderStyle_Double));
        EXPECT_DOUBLE_EQ(shown[2].width, 2.0);
        EXPECT_EQ(shown[5].style, int(QTextFrameFormat::BorderStyle_Dotted));

        // The entry's file keeps the colours: opened again, the table shows the same borders.
        ASSERT_EQ(saves.size(), 1u);
        // Closing saves. Reloading the file shows the same colours, so the recolouring is written
        // to the file and not just shown.
        dialog.reject();
        TDlgRtfEditor reopened;
        reopened.LoadRtfFile(saves[0].file);
        EXPECT_EQ(Colors(TableBorders(*reopened.Editor()->document())), c.colors);
        EXPECT_EQ(reopened.Editor()->toPlainText().contains(QStringLiteral("After")), true);
        // Detaches the region before the dialog ends; the region outlives the dialog.
        dialog.SetRegion(nullptr);
    }
}

TEST(WordRtfImportTest, ScreenColoursReachNestedTablesAndTheTablesOwnBorder)
{
    // A table inside a cell, and a table that draws its own border (no cell borders of its own).
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTableFormat framed;
    framed.setBorder(2);
    framed.setBorderBrush(QColor(Qt::black));
    QTextTable* outer = cursor.insertTable(1, 1, framed);
    QTextCursor inCell = outer->cellAt(0, 0).firstCursorPosition();
    QTextTable* inner = inCell.insertTable(2, 2, QTextTableFormat());
    inner->mergeCells(0, 0, 1, 2);

    // Mode 2 leaves the outer table's black border alone.
    WordRtfImport::ApplyScreenColours(document, 2);
    EXPECT_EQ(outer->format().borderBrush().color(), QColor(Qt::black));

    // Mode 0 paints both table borders and every cell side red, in the nested table too. Reading
    // the merged cell at (0, 1) returns the same cell as (0, 0).
    WordRtfImport::ApplyScreenColours(document, 0);
    for (QTextTable* table : {outer, inner}) {
        EXPECT_EQ(table->format().borderBrush().color(), QColor(255, 0, 0));
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCellFormat f =
                    table->cellAt(row, column).format().toTableCellFormat();
                for (const QBrush& brush : {f.topBorderBrush(), f.leftBorderBrush(),
                                            f.bottomBorderBrush(), f.rightBorderBrush()})
                    EXPECT_EQ(brush.color(), QColor(255, 0, 0)) << row << "," << column;
            }
        }
    }
}

// Slow: starts LibreOffice once; named ...OfficeTest for the "office" label.
class RtfEditorOfficeTest : public RtfEditorTest
{
protected:
    // GTEST_SKIP in SetUp skips the body, but TearDown still runs; the base setup has already made
    // the editor it needs.
    void SetUp() override
    {
        RtfEditorTest::SetUp();
        QString reason;
        if (!OfficeConverter::IsAvailable(&reason))
            GTEST_SKIP() << "LibreOffice is not available: " << reason.toStdString();
    }

    // Writes the Word document `name` outside the project with a Python script run by the
    // office's own Python, which is given the document's path; that path.
    QString MakeWordDocument(const QString& name, const char* script)
    {
        // Runs the office's Python with the script and the document path as argv[1], waiting up to
        // 30 seconds. It uses EXPECT and returns the path anyway, so the caller's ASSERT stops the
        // test.
        const QString document = mOutside.File(name);
        QProcess make;
        make.start(OfficeConverter::PythonProgram(),
                   {QStringLiteral("-c"), QString::fromUtf8(script), document});
        EXPECT_TRUE(make.waitForFinished(30000));
        EXPECT_TRUE(QFileInfo(document).isFile()) << make.readAllStandardError().toStdString();
        return document;
    }
};

TEST_F(RtfEditorOfficeTest, RealLibreOfficeImportsAWordDocument)
{
    // The smallest Word document: the three parts a reader needs.
    const char* script = R"(import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], "w")
z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Dorvessa letter</w:t></w:r></w:p></w:body></w:document>')
z.close()
)";
    // The real office converts the document: no warning, the text reaches the editor, and one
    // entry is made.
    const QString document = MakeWordDocument(QStringLiteral("letter.docx"), script);
    ASSERT_TRUE(QFileInfo(document).isFile());

    editor->SetRegion(probe.region.get());
    editor->SetNewMode(true);
    editor->SetImportFile(document);
    editor->show();
    editor->ImportWordFile();
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_TRUE(editor->Editor()->toPlainText().contains(QStringLiteral("Dorvessa letter")));
    EXPECT_EQ(probe.region->Entries().Count(), 1);
    editor->reject();
}

TEST_F(RtfEditorOfficeTest, RealLibreOfficeImportOfATableOnASingleColourScreen)
{
    // A Word document with a 2x2 table: black borders for the table, one cell's blue.
    const char* script = R"(import sys, zipfile
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
def side(name, color):
    return '<w:%s w:val="single" w:sz="8" w:space="0" w:color="%s"/>' % (name, color)
borders = ''.join(side(n, '000000') for n in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV'))
def cell(text, extra=''):
    return '<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/>%s</w:tcPr><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:tc>' % (extra, text)
blue = '<w:tcBorders>' + ''.join(side(n, '0000FF') for n in ('top', 'left', 'bottom', 'right')) + '</w:tcBorders>'
table = ('<w:tbl><w:tblPr><w:tblW w:w="4000" w:type="dxa"/><w:tblBorders>' + borders + '</w:tblBorders></w:tblPr>'
         '<w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>'
         '<w:tr>' + cell('A1') + cell('B1', blue) + '</w:tr><w:tr>' + cell('A2') + cell('B2') + '</w:tr></w:tbl>')
z = zipfile.ZipFile(sys.argv[1], "w")
z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8"?><w:document ' + W + '><w:body><w:p><w:r><w:t>Prices</w:t></w:r></w:p>' + table + '<w:p/></w:body></w:document>')
z.close()
)";
    const QString document = MakeWordDocument(QStringLiteral("table.docx"), script);
    ASSERT_TRUE(QFileInfo(document).isFile());

    // What the office makes of it, before the screen's colours: black and blue borders.
    const WordRtfImport::Result converted = WordRtfImport::Convert(document);
    ASSERT_TRUE(converted.Ok()) << converted.conversion.detail.toStdString();
    QTextDocument plain;
    RtfReader::Read(converted.rtf, &plain);
    int tables = 0;
    const QStringList colors = Colors(TableBorders(plain, &tables));
    ASSERT_EQ(tables, 1) << converted.rtf.toStdString();
    EXPECT_GE(colors.size(), 16) << colors.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(colors.contains(QStringLiteral("#000000")));
    EXPECT_TRUE(colors.contains(QStringLiteral("#0000ff")));

    // Single-colour mode is set before the import, so the same number of sides all come out red.
    editor->SetColorMode(0);
    editor->SetRegion(probe.region.get());
    editor->SetNewMode(true);
    editor->SetImportFile(document);
    editor->show();
    editor->ImportWordFile();
    EXPECT_TRUE(boxes.Shown().isEmpty());
    const QStringList shown = Colors(TableBorders(*editor->Editor()->document()));
    EXPECT_EQ(shown.size(), colors.size());
    EXPECT_EQ(shown, QStringList(shown.size(), QStringLiteral("#ff0000")));
    const QString text = editor->Editor()->toPlainText();
    for (const char* word : {"Prices", "A1", "B1", "A2", "B2"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word;
    ASSERT_EQ(saved.size(), 1u);
    editor->reject();
    // The saved entry shows the red borders when it is opened again.
    TDlgRtfEditor reopened;
    // The saved entry reloads with the red borders.
    reopened.LoadRtfFile(saved[0].file);
    EXPECT_EQ(Colors(TableBorders(*reopened.Editor()->document())), shown);
}

TEST_F(RtfEditorTest, TextThatCannotBeWrittenStaysInTheOpenWindow)
{
    // A name inside the project folder whose folder is gone: the write fails.
    const QString lost = Project(QStringLiteral("gone/story.rtf"));
    // The path lies inside the project, but its folder does not exist, so writing fails.
    probe.region->AddRtfRegion(rtfRtf, lost, false, false);
    editor->SetRegion(probe.region.get());
    editor->LoadRtfFile(lost);
    editor->show();
    Type(*editor, QStringLiteral("keep me"));
    // A failed write keeps the window open with the text and the modified flag, shows one warning
    // naming the file, and sends no notice.
    editor->reject();
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(lost));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(editor->Editor()->toPlainText(), QStringLiteral("keep me"));
    EXPECT_TRUE(editor->Modified());

    // Once the folder is back, closing saves.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lost).path()));
    // Once the folder exists, closing writes the text and sends the notice.
    editor->reject();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(Read(lost).contains("keep me"));
    ASSERT_EQ(saved.size(), 1u);
}

TEST_F(RtfEditorTest, APastedTextTheReaderRefusesIsSaidAndTheTextStays)
{
    editor->Editor()->setPlainText(QStringLiteral("Hello"));
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), RefusedRtf());
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(data);
    editor->Editor()->paste();
    // A refused paste leaves the existing text and shows a warning carrying 50000.
    EXPECT_EQ(editor->Editor()->toPlainText(), QStringLiteral("Hello"));
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Warning);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("50000")));
}

TEST_F(RtfEditorTest, StoredTextTheReaderRefusesIsSaidAndNeverWrittenOver)
{
    const QByteArray refused = RefusedRtf();
    const QString stored = Project(QStringLiteral("tables.rtf"));
    Write(stored, refused);
    probe.region->AddRtfRegion(rtfRtf, stored, false, false);
    editor->SetRegion(probe.region.get());
    editor->SetNewMode(false);
    // Loading refuses the stored text: a warning naming the file, a recorded failure, and a
    // read-only editor.
    EXPECT_FALSE(editor->LoadRtfFile(stored));
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Warning);
    EXPECT_TRUE(boxes.Last().text.contains(stored)) << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("50000")));
    EXPECT_FALSE(editor->Session().LastLoadFailure().isEmpty());
    EXPECT_TRUE(editor->Editor()->isReadOnly());

    // Shown anyway, nothing that happens to the empty editor reaches the file or the entry.
    editor->show();
    // Typing into the refused document leaves it unmodified. Even a forced modified flag lets it
    // close without touching the file, the entry or the notices.
    Type(*editor, QStringLiteral("typed"));
    EXPECT_FALSE(editor->Modified());
    editor->Session().SetModified(true);
    editor->reject();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Read(stored), refused);
    EXPECT_EQ(probe.region->GetCurrentRtfRegion()->GetFullFileName(), stored);
    EXPECT_TRUE(saved.empty());

    // A new document is the user's own again.
    editor->SetNewMode(true);
    EXPECT_FALSE(editor->Editor()->isReadOnly());
    EXPECT_TRUE(editor->Session().LastLoadFailure().isEmpty());
}
