// The rich-text editor: new-document saving, edits of an existing entry, the vertical alignment
// the entry keeps, the right margin, and Word import through a stubbed and the real office.
#include "ui/editors/TDlgRtfEditor.h"

#include "model/regions/TRtfRegion.h"
#include "platform/office/OfficeConverter.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/ui/editors/EditorTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}";

struct Saved
{
    QString file;
    bool added = false;
};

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
    QByteArray rtf = kRtf;
    bool fail = false;
    QStringList sources;
    QString lastWorkFolder;
};

class RtfEditorTest : public InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        editor = std::make_unique<TDlgRtfEditor>();
        editor->SetOnSaved([this](const QString& file, bool added) {
            saved.push_back({file, added});
        });
    }
    void TearDown() override
    {
        editor.reset();
        InstallationTest::TearDown();
    }
    int ProjectFileCount() const
    {
        return int(QDir(TSystemConfigHandler::GetProjectPath())
                       .entryList(QDir::Files | QDir::NoDotAndDotDot)
                       .size());
    }

    FakeMessageBoxService boxes;
    RegionProbe<TPictureRegionInfo> probe{200, 64};
    std::unique_ptr<TDlgRtfEditor> editor;
    std::vector<Saved> saved;
};

} // namespace

TEST_F(RtfEditorTest, NewDocumentIsSavedAtItsFirstRealChangeAndOnClosing)
{
    editor->SetRegion(probe.region.get());
    editor->SetNewMode(true);
    EXPECT_EQ(editor->Editor()->VertAlignment(), vaCenter);
    editor->show();

    // Blanks only: no file, no entry, not even on closing.
    Type(*editor, QStringLiteral("   "));
    EXPECT_TRUE(editor->Save());
    EXPECT_EQ(probe.region->Entries().Count(), 0);
    EXPECT_EQ(ProjectFileCount(), 0);
    EXPECT_TRUE(saved.empty());

    // The first real character makes the file and the entry at once.
    Type(*editor, QStringLiteral("A"));
    ASSERT_EQ(probe.region->Entries().Count(), 1);
    const TRtfRegion* entry = probe.region->Entries()[0];
    EXPECT_EQ(entry->GetRtfType(), rtfRtf);
    EXPECT_TRUE(entry->Owned());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].file, entry->GetFullFileName());
    EXPECT_TRUE(saved[0].added);
    EXPECT_TRUE(saved[0].file.startsWith(TSystemConfigHandler::GetProjectPath()));
    EXPECT_TRUE(saved[0].file.endsWith(QStringLiteral(".rtf")));
    EXPECT_TRUE(Read(saved[0].file).contains("A"));
    EXPECT_FALSE(editor->IsNew());
    EXPECT_EQ(entry->RtfInfo()->VertAlignment(), vaCenter);

    // Later changes wait for the closing.
    Type(*editor, QStringLiteral("BC"));
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_FALSE(Read(saved[0].file).contains("ABC"));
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
    TRtfRegion* entry = probe.region->AddRtfRegion(rtfRtf, file, false, false);
    entry->RtfInfo()->SetVertAlignment(vaBottom);
    editor->SetRegion(probe.region.get());
    EXPECT_EQ(editor->Editor()->VertAlignment(), vaBottom);
    auto* bottom = editor->findChild<QToolButton*>(QStringLiteral("ToolButtonBottom"));
    auto* top = editor->findChild<QToolButton*>(QStringLiteral("ToolButtonTop"));
    ASSERT_TRUE(bottom && top);
    EXPECT_TRUE(bottom->isChecked());

    const int before = probe.modified;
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
    auto office = std::make_shared<StubOffice>();
    office->fail = true;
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
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("could not open")));
    editor->reject();
    EXPECT_EQ(probe.region->Entries().Count(), 0);
    EXPECT_TRUE(saved.empty());
}

// Slow: starts LibreOffice once; named ...OfficeTest for the "office" label.
class RtfEditorOfficeTest : public RtfEditorTest
{};

TEST_F(RtfEditorOfficeTest, RealLibreOfficeImportsAWordDocument)
{
    QString reason;
    if (!OfficeConverter::IsAvailable(&reason))
        GTEST_SKIP() << "LibreOffice is not available: " << reason.toStdString();
    const QString python = OfficeConverter::PythonProgram();
    const QString document = mOutside.File(QStringLiteral("letter.docx"));
    // The smallest Word document: the three parts a reader needs.
    const char* script = R"(import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], "w")
z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Dorvessa letter</w:t></w:r></w:p></w:body></w:document>')
z.close()
)";
    QProcess make;
    make.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), document});
    ASSERT_TRUE(make.waitForFinished(30000));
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

TEST_F(RtfEditorTest, TextThatCannotBeWrittenStaysInTheOpenWindow)
{
    // A name inside the project folder whose folder is gone: the write fails.
    const QString lost = Project(QStringLiteral("gone/story.rtf"));
    probe.region->AddRtfRegion(rtfRtf, lost, false, false);
    editor->SetRegion(probe.region.get());
    editor->LoadRtfFile(lost);
    editor->show();
    Type(*editor, QStringLiteral("keep me"));
    editor->reject();
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(lost));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(editor->Editor()->toPlainText(), QStringLiteral("keep me"));
    EXPECT_TRUE(editor->Modified());

    // Once the folder is back, closing saves.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lost).path()));
    editor->reject();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(Read(lost).contains("keep me"));
    ASSERT_EQ(saved.size(), 1u);
}
