// The picture region's frame: adding entries of each kind, captions, delete and move with their
// edge cases, the editor of each entry type, and what a crafted project may not make it open.
#include "ui/frames/TFrameOptionPicture.h"

#include "core/config/InstallFolders.h"
#include "model/regions/TRtfRegion.h"
#include "platform/office/OfficeConverter.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "tests/support/FakeDesktopService.h"
#include "tests/support/FakeFileDialogService.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/ui/editors/EditorTestSupport.h"
#include "tests/ui/frames/LanguageScope.h"
#include "ui/editors/TDlgRtfEditor.h"
#include "ui/dialogs/resources/TDlgSystemResources.h"
#include "ui/editors/TFormPicEdit.h"
#include "ui/frames/PictureEntryRules.h"
#include "model/resources/ResourceHelper.h"
#include "platform/gridctrl/GridEditorDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests the picture region's frame through fakes for the file dialog, message boxes and desktop. A
// runner records each dialog instead of showing it, and another runner records each grid-editor
// call. Each test starts with a frame on a 64 by 32 region, with an RTF editor attached and colour
// mode 1. Results are read from three places: the region's entry list, the frame's list widget and
// what the fakes recorded. kRtf is a minimal rich-text file whose plain text is "Hello", used
// where a readable RTF entry is needed.
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}";

// Writes the document's rich text as the office would.
class StubWordOffice : public OfficeConverter
{
public:
    // Ignores the source and the cancel flag. It writes a fixed RTF file named out.rtf in the work
    // folder and returns its path with no error set, so an import finds "Minutes of the meeting".
    OfficeConversionResult ConvertToRtf(const QString&, const QString& workFolder,
                                        const std::atomic<bool>*) override
    {
        OfficeConversionResult result;
        result.outputFile = QDir(workFolder).filePath(QStringLiteral("out.rtf"));
        QFile file(result.outputFile);
        file.open(QIODevice::WriteOnly);
        file.write("{\\rtf1\\ansi Minutes of the meeting}");
        return result;
    }
};

// Writes the workbook's text (or fails) as the office would.
class StubOffice : public OfficeConverter
{
public:
    // Records every source it is asked for. With fail set, it returns NotInstalled with a detail
    // and no output file. Otherwise it writes a two-line tab-separated sheet as sheet.txt in the
    // work folder.
    OfficeConversionResult ConvertToTabText(const QString& source, const QString& workFolder,
                                            const std::atomic<bool>*) override
    {
        sources << source;
        OfficeConversionResult result;
        if (fail) {
            result.error = OfficeConversionError::NotInstalled;
            result.detail = QStringLiteral("no office program (soffice) was found");
            return result;
        }
        result.outputFile = QDir(workFolder).filePath(QStringLiteral("sheet.txt"));
        QFile file(result.outputFile);
        file.open(QIODevice::WriteOnly);
        file.write("Name\tPrice\nTea\t12\n");
        return result;
    }
    bool fail = false;
    QStringList sources;
};

class PictureFrameTest : public InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        frame = std::make_unique<TFrameOptionPicture>();
        editor = std::make_unique<TDlgRtfEditor>();
        frame->SetRtfEditor(editor.get());
        // Records the class name of each dialog the frame would run and lets onDialog act on it.
        // It always reports Accepted, so the outcome depends on what onDialog does inside the
        // dialog, not on the return code.
        frame->SetDialogRunner([this](QDialog& dialog) {
            dialogs << QString::fromLatin1(dialog.metaObject()->className());
            if (onDialog)
                onDialog(dialog);
            return int(QDialog::Accepted);
        });
        // Records the grid path, the text path, whether the text file existed at call time, the
        // show flag and the mode. The existence check matters because the Excel import deletes the
        // text file afterwards. When saveGrid is set, it writes "{}" into the grid and returns
        // true; otherwise it returns false, which the frame takes as cancelled.
        frame->SetGridEditorRunner(
            [this](const QString& grid, const QString& text, bool show, int mode) {
                gridRuns.push_back({grid, text, QFileInfo::exists(text), show, mode});
                if (saveGrid)
                    Write(grid, "{}");
                return saveGrid;
            });
        frame->SetColorMode(1);
        frame->SetRegionInfo(probe.region.get());
    }
    void TearDown() override
    {
        // The frame goes first because it was handed editor.get() in SetUp. Freeing it first means
        // it never holds a pointer to a destroyed editor.
        frame.reset();
        editor.reset();
        InstallationTest::TearDown();
    }
    // Always writes real PNG bytes for a 40 by 20 yellow image, whatever the extension. For
    // example, "e.JPG" gets PNG content, so only the name varies between cases.
    QString Picture(const QString& path)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        image.save(path, "PNG");
        return path;
    }
    // Returns only the file names, in entry order, so order checks don't depend on which folder an
    // entry lives in.
    QStringList Names() const
    {
        QStringList names;
        for (const TRtfRegion* entry : probe.region->Entries())
            names << QFileInfo(entry->FileName()).fileName();
        return names;
    }

    // One grid-editor call. textExisted is captured at call time, since the text file may be gone
    // by the time the test looks.
    struct GridRun
    {
        QString grid, text;
        bool textExisted;
        bool show;
        int mode;
    };

    FakeMessageBoxService boxes;
    FakeFileDialogService files;
    FakeDesktopService desktop;
    RegionProbe<TPictureRegionInfo> probe{64, 32};
    std::unique_ptr<TDlgRtfEditor> editor;
    std::unique_ptr<TFrameOptionPicture> frame;
    QStringList dialogs;
    std::function<void(QDialog&)> onDialog;
    std::vector<GridRun> gridRuns;
    // Grid editor calls count as saved unless a test clears this flag.
    bool saveGrid = true;
};

} // namespace

TEST_F(PictureFrameTest, PicturesAreGifEntriesByExtensionInAnyCase)
{
    // The entry type follows only the last suffix, compared without case. So "f.gif.bmp" is a
    // picture, while "b.GIF" and "c.Gif" are gifs.
    struct Case
    {
        const char* name;
        int type;
    } cases[] = {{"a.gif", rtfGif}, {"b.GIF", rtfGif}, {"c.Gif", rtfGif},
                 {"d.png", rtfPicture}, {"e.JPG", rtfPicture}, {"f.gif.bmp", rtfPicture}};
    QSignalSpy changed(frame.get(), &TFrameOptionPicture::OnEntryChanged);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.Answer(Picture(mOutside.File(QString::fromLatin1(c.name))));
        frame->AddPicture();
        // Each add appends at the end and selects it. After the third add, there are 3 entries and
        // both the frame's selection and the region's current index are 2.
        ASSERT_EQ(probe.region->Entries().Count(), ++n);
        EXPECT_EQ(probe.region->Entries()[n - 1]->GetRtfType(), c.type);
        EXPECT_EQ(frame->List()->count(), n);
        EXPECT_EQ(frame->SelectedIndex(), n - 1);
        EXPECT_EQ(probe.region->CurrentIndex(), n - 1);
    }
    // One OnEntryChanged per successful add, six in all.
    EXPECT_EQ(changed.count(), n);
    // The filter lists gif in both cases and starts with the frame's localized label for picture
    // files.
    EXPECT_TRUE(files.Last().filter.contains(QStringLiteral("*.gif")));
    EXPECT_TRUE(files.Last().filter.contains(QStringLiteral("*.GIF")));
    EXPECT_TRUE(files.Last().filter.startsWith(QString::fromUtf8("图片文件")));

    // A cancelled file dialog leaves the six entries as they are.
    files.AnswerCancel();
    frame->AddPicture();
    EXPECT_EQ(probe.region->Entries().Count(), n);
}

TEST_F(PictureFrameTest, CaptionsShowTheTypeAndTheNameOrPath)
{
    const QString rtf = mOutside.File(QStringLiteral("story.rtf"));
    Write(rtf, kRtf);
    files.Answer(rtf);
    frame->AddRtf();
    frame->AddSystemPicture(QStringLiteral("Faces_0_3"));
    ASSERT_EQ(frame->List()->count(), 2);
    // A caption is the entry type in brackets followed by the file name. SetShowPath(true) swaps
    // the name for the full path.
    EXPECT_EQ(frame->List()->item(0)->text(), QStringLiteral("(rtf)story.rtf"));
    EXPECT_EQ(probe.region->Entries()[1]->GetRtfType(), rtfSystem);
    EXPECT_TRUE(frame->List()->item(1)->text().startsWith(QString::fromUtf8("(系统)")));
    frame->SetShowPath(true);
    EXPECT_EQ(frame->List()->item(0)->text(), QStringLiteral("(rtf)") + rtf);

    // Loading another region's list refills it and selects the first entry.
    RegionProbe<TPictureRegionInfo> other(32, 16);
    // A second region with two entries. Switching the frame to it must rebuild the list rather
    // than append to it.
    other.region->AddRtfRegion(rtfPicture, Picture(mOutside.File(QStringLiteral("p.png"))),
                               false, false);
    other.region->AddRtfRegion(rtfGif, mOutside.File(QStringLiteral("q.gif")), false, false);
    frame->SetRegionInfo(other.region.get());
    EXPECT_EQ(frame->List()->count(), 2);
    EXPECT_EQ(frame->SelectedIndex(), 0);
    EXPECT_EQ(other.region->CurrentIndex(), 0);
    // The fixture's region is put back, so the frame doesn't keep pointing at a region that is
    // destroyed when this test ends.
    frame->SetRegionInfo(probe.region.get());
}

TEST_F(PictureFrameTest, LibraryPicturesComeFromTheResourcePicker)
{
    // The program's picker on the category; what is selected on OK becomes entries.
    onDialog = [&](QDialog& dialog) {
        // The picker must be the program's resource dialog for category 8. Rows 1 and 4 are
        // selected, and the dialog runner then reports Accepted.
        auto* picker = qobject_cast<TDlgSystemResources*>(&dialog);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->Category(), 8);
        QListWidget* list = picker->ListViewResources();
        ASSERT_GT(list->count(), 4);
        list->item(1)->setSelected(true);
        list->item(4)->setSelected(true);
    };
    frame->AddStockPicture(8);
    // Two library entries, with picture indexes 1 and 4 in selection order. Each name must load
    // through ResourceHelper.
    ASSERT_EQ(probe.region->Entries().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TRtfRegion* entry = probe.region->Entries()[i];
        EXPECT_EQ(entry->GetRtfType(), rtfSystem);
        EXPECT_EQ(entry->Category(), 8);
        EXPECT_EQ(entry->PictureIndex(), i == 0 ? 1 : 4);
        QByteArray bytes;
        EXPECT_TRUE(ResourceHelper::LoadImageByName(entry->FileName(), bytes));
    }
    // The last entry added, index 1, ends up selected.
    EXPECT_EQ(frame->SelectedIndex(), 1);

    // A replaced picker is asked instead.
    int asked = 0;
    // Once a picker is installed, it is used in place of the dialog. Here it returns one name
    // built from the category and index 3.
    frame->SetStockPicturePicker([&](QWidget*, int category) {
        ++asked;
        return QStringList{PictureEntryRules::StockPictureName(category, 3)};
    });
    frame->AddStockPicture(0);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(probe.region->Entries().Count(), 3);
    EXPECT_EQ(probe.region->Entries()[2]->Category(), 0);
    EXPECT_EQ(probe.region->Entries()[2]->PictureIndex(), 3);
}

TEST_F(PictureFrameTest, DeleteAndMoveAtTheEndsDoNothing)
{
    // Deleting from an empty list shows nothing at all.
    frame->DeleteEntry(); // empty list: nothing, not even a box
    EXPECT_TRUE(boxes.Shown().isEmpty());

    for (const char* name : {"a.png", "b.png", "c.png"}) {
        files.Answer(Picture(mOutside.File(QString::fromLatin1(name))));
        frame->AddPicture();
    }
    const QStringList order = {QStringLiteral("a.png"), QStringLiteral("b.png"),
                               QStringLiteral("c.png")};
    const int modified = probe.modified;
    // Moving the first entry up and the last entry down are both no-ops. The order stays a, b, c
    // and the modified counter doesn't move.
    frame->SelectEntry(0);
    frame->MoveEntry(true);
    frame->SelectEntry(2);
    frame->MoveEntry(false);
    EXPECT_EQ(Names(), order);
    EXPECT_EQ(probe.modified, modified);

    frame->MoveEntry(true); // c up
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.png"), QStringLiteral("c.png"),
                                    QStringLiteral("b.png")}));
    EXPECT_EQ(frame->SelectedIndex(), 1);
    EXPECT_EQ(probe.region->CurrentIndex(), 1);
    // The caption moves with the entry, so row 1 now names c.png.
    EXPECT_TRUE(frame->List()->item(1)->text().endsWith(QStringLiteral("c.png")));
    EXPECT_GT(probe.modified, modified);

    // No selection: asked to pick one.
    frame->List()->setCurrentRow(-1);
    // No row is selected, so the frame asks for one, titled with the file-list caption, and
    // deletes nothing.
    frame->DeleteEntry();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("请选择要删除的文件！"));
    EXPECT_EQ(boxes.Last().caption, QString::fromUtf8("文件列表"));

    // Row 1 is c.png, since the order is a, c, b. Answering No keeps three entries. Answering Yes
    // removes it, leaving a, b.
    frame->SelectEntry(1);
    boxes.Answer(QMessageBox::No);
    frame->DeleteEntry();
    EXPECT_EQ(probe.region->Entries().Count(), 3);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("确认要删除吗？"));
    boxes.Answer(QMessageBox::Yes);
    frame->DeleteEntry();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    EXPECT_EQ(frame->List()->count(), 2);
    // After the delete, the frame's selection and the region's current index agree.
    EXPECT_EQ(frame->SelectedIndex(), probe.region->CurrentIndex());
}

TEST_F(PictureFrameTest, DoubleClickOpensTheEditorOfEachEntryType)
{
    const QString rtf = Project(QStringLiteral("story.rtf"));
    Write(rtf, kRtf);
    // Three entries of different types are added straight into the region. SetRegionInfo then
    // reloads the list from it.
    probe.region->AddRtfRegion(rtfRtf, rtf, false, false);
    const QString picture = Picture(mOutside.File(QStringLiteral("photo.png")));
    probe.region->AddRtfRegion(rtfPicture, picture, false, false);
    const QString grid = Project(QStringLiteral("qb1.cgr"));
    Write(grid, "{}");
    probe.region->AddRtfRegion(rtfGrid, grid, false, false);
    frame->SetRegionInfo(probe.region.get());

    // Rich text: the shared editor, loaded with the file.
    QString loaded;
    onDialog = [&](QDialog& dialog) {
        if (auto* rtfEditor = qobject_cast<TDlgRtfEditor*>(&dialog))
            loaded = rtfEditor->Editor()->toPlainText();
    };
    // The rich-text entry opens in the shared editor, loaded with the file's text "Hello" and not
    // in new-document mode.
    frame->OpenEntry(0);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("TDlgRtfEditor")});
    EXPECT_EQ(loaded, QStringLiteral("Hello"));
    EXPECT_FALSE(editor->IsNew());

    // Picture: the picture editor; its save points the entry at a new project file.
    const QByteArray original = Read(picture);
    onDialog = [&](QDialog& dialog) {
        if (auto* form = qobject_cast<TFormPicEdit*>(&dialog)) {
            // The picture editor crops to the region's size of 64 by 32. It rotates and saves the
            // picture.
            EXPECT_EQ(form->CropFrameSize(), QSize(64, 32));
            form->RunCommand(TFormPicEdit::cmdRight90);
            form->Save();
        }
    };
    const int modified = probe.modified;
    frame->OpenEntry(1);
    EXPECT_EQ(dialogs.last(), QStringLiteral("TFormPicEdit"));
    const TRtfRegion* entry = probe.region->Entries()[1];
    // The save points the entry at a new, owned file inside the project, sized 64 by 32. The
    // picked source file stays byte for byte the same.
    EXPECT_NE(entry->GetFullFileName(), picture);
    EXPECT_TRUE(ProjectPaths::IsInsideProject(entry->GetFullFileName()));
    EXPECT_TRUE(entry->Owned());
    EXPECT_EQ(QImage(entry->GetFullFileName()).size(), QSize(64, 32));
    EXPECT_EQ(Read(picture), original);
    EXPECT_GT(probe.modified, modified);
    EXPECT_TRUE(frame->List()->item(1)->text().contains(QFileInfo(entry->FileName()).fileName()));

    // Grid: the grid editor on the grid file.
    frame->OpenEntry(2);
    ASSERT_EQ(gridRuns.size(), 1u);
    EXPECT_EQ(gridRuns[0].grid, grid);
    EXPECT_EQ(gridRuns[0].mode, 1);
    EXPECT_TRUE(boxes.Shown().size() == 1); // only the picture editor's "saved"
}

TEST_F(PictureFrameTest, OnlyFittingDocumentsAreOpenedByTheSystem)
{
    const QString gif = mOutside.File(QStringLiteral("anim.gif"));
    Write(gif, "GIF89a");
    const QString word = mOutside.File(QStringLiteral("letter.DOCX"));
    Write(word, "PK");
    const QString script = mOutside.File(QStringLiteral("run.sh"));
    Write(script, "#!/bin/sh\necho owned\n");
    const QString executableGif = mOutside.File(QStringLiteral("evil.gif"));
    Write(executableGif, "#!/bin/sh\n");
    // A file named as a gif but marked executable for its owner.
    QFile(executableGif).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString link = mOutside.File(QStringLiteral("link.xlsx"));
    // A symbolic link named like a workbook that points at the shell script.
    QFile::link(script, link);
    // Selecting a document entry lays it out; no office is needed for what is tested here.
    OfficeConverter::SetOfficeProgram(mOutside.File(QStringLiteral("no-office")));

    struct Case
    {
        int type;
        QString file;
        bool opened;
        const char* warning; // part of the warning, or null for none
    } cases[] = {
        {rtfGif, gif, true, nullptr},
        {rtfWord, word, true, nullptr},
        {rtfWord, script, false, "run.sh"},           // a crafted project: a program as "Word"
        {rtfGif, executableGif, false, "evil.gif"},   // executable whatever its name
        {rtfExcel, link, false, "link.xlsx"},         // a link to a program
        {rtfExcel, mOutside.File(QStringLiteral("gone.xls")), false, "文件不存在！"},
        {rtfSystem, QStringLiteral("Faces_0_3"), false, nullptr}, // library picture: nothing at all
    };
    // Each case gets a fresh one-entry region. Only the desktop's open count for that case is
    // compared, and the boxes are cleared so each case counts only its own warning.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        RegionProbe<TPictureRegionInfo> region(32, 16);
        region.region->AddRtfRegion(c.type, c.file, false, false);
        frame->SetRegionInfo(region.region.get());
        const auto openedBefore = desktop.Opened().size();
        boxes.Clear();
        frame->OpenEntry(0);
        EXPECT_EQ(desktop.Opened().size() - openedBefore, c.opened ? 1 : 0);
        if (c.opened) {
            // The desktop is handed the resolved canonical path, not the name stored in the entry.
            EXPECT_EQ(desktop.Opened().last(),
                      QUrl::fromLocalFile(QFileInfo(c.file).canonicalFilePath()));
        }
        if (c.warning) {
            ASSERT_EQ(boxes.Shown().size(), 1);
            EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Warning);
            EXPECT_TRUE(boxes.Last().text.contains(QString::fromUtf8(c.warning)))
                << boxes.Last().text.toStdString();
        } else {
            EXPECT_TRUE(boxes.Shown().isEmpty());
        }
        // The frame is detached before region goes out of scope at the end of the iteration.
        frame->SetRegionInfo(nullptr);
    }
    // No case starts a program. Files are only opened through the desktop, or refused.
    EXPECT_TRUE(desktop.Started().isEmpty());
    // The office program setting is reset so it doesn't leak into later tests.
    OfficeConverter::SetOfficeProgram(QString());
}

TEST_F(PictureFrameTest, NewRichTextAddsItsEntryThroughTheEditorsNotice)
{
    QSignalSpy changed(frame.get(), &TFrameOptionPicture::OnEntryChanged);
    onDialog = [&](QDialog& dialog) {
        auto* rtfEditor = qobject_cast<TDlgRtfEditor*>(&dialog);
        ASSERT_TRUE(rtfEditor);
        // NewRtf opens the editor in new mode. The entry appears even though the editor is then
        // rejected, so it is added while the editor is open, not from the dialog's result.
        EXPECT_TRUE(rtfEditor->IsNew());
        rtfEditor->show();
        rtfEditor->Editor()->insertPlainText(QString::fromUtf8("新年快乐 Happy new year"));
        rtfEditor->reject();
    };
    frame->NewRtf();
    ASSERT_EQ(probe.region->Entries().Count(), 1);
    EXPECT_EQ(frame->List()->count(), 1);
    EXPECT_EQ(frame->SelectedIndex(), 0);
    // The new file gets a generated name starting with "qb", shown with the rtf type prefix.
    EXPECT_TRUE(frame->List()->item(0)->text().startsWith(QStringLiteral("(rtf)qb")));
    EXPECT_GT(changed.count(), 0);

    // Blanks only: nothing added.
    onDialog = [&](QDialog& dialog) {
        // Text made only of spaces counts as empty, so no entry is added.
        auto* rtfEditor = qobject_cast<TDlgRtfEditor*>(&dialog);
        rtfEditor->show();
        rtfEditor->Editor()->insertPlainText(QStringLiteral("  "));
        rtfEditor->reject();
    };
    frame->NewRtf();
    EXPECT_EQ(probe.region->Entries().Count(), 1);
    EXPECT_EQ(frame->List()->count(), 1);
}

TEST_F(PictureFrameTest, WordDocumentBecomesARichTextEntry)
{
    // The converter goes to the editor, not the frame, because the Word import runs inside the
    // editor.
    editor->SetOfficeConverter(std::make_shared<StubWordOffice>());
    const QString document = mOutside.File(QStringLiteral("minutes.docx"));
    Write(document, "PK");
    files.Answer(document);
    onDialog = [&](QDialog& dialog) {
        auto* rtfEditor = qobject_cast<TDlgRtfEditor*>(&dialog);
        ASSERT_TRUE(rtfEditor);
        // AddWord hands the picked document to the editor as its import file. ImportWordFile then
        // converts it through the stub.
        EXPECT_EQ(rtfEditor->ImportFile(), document);
        rtfEditor->show();
        rtfEditor->ImportWordFile();
        rtfEditor->reject();
    };
    frame->AddWord();
    EXPECT_TRUE(files.Last().filter.contains(QStringLiteral("*.docx")));
    ASSERT_EQ(probe.region->Entries().Count(), 1);
    const TRtfRegion* entry = probe.region->Entries()[0];
    // The converted text becomes a rich-text entry stored inside the project. The .docx file
    // itself is left unchanged.
    EXPECT_EQ(entry->GetRtfType(), rtfRtf);
    EXPECT_TRUE(ProjectPaths::IsInsideProject(entry->GetFullFileName()));
    EXPECT_TRUE(Read(entry->GetFullFileName()).contains("Minutes of the meeting"));
    EXPECT_EQ(frame->List()->count(), 1);
    EXPECT_EQ(Read(document), QByteArray("PK"));
}

TEST_F(PictureFrameTest, ExcelBecomesAGridThroughATemporaryText)
{
    auto office = std::make_shared<StubOffice>();
    // Unlike Word, the Excel conversion is done by the frame, so the stub is given to the frame.
    frame->SetOfficeConverter(office);
    const QString workbook = mOutside.File(QStringLiteral("prices.xlsx"));
    Write(workbook, "PK");
    files.Answer(workbook);
    frame->AddExcel();
    ASSERT_EQ(gridRuns.size(), 1u);
    // The workbook is turned into a temporary text file under the temp folder. That file exists
    // while the grid editor runs and is deleted afterwards, and the saved grid becomes the entry.
    EXPECT_TRUE(gridRuns[0].textExisted);
    EXPECT_FALSE(QFileInfo::exists(gridRuns[0].text)); // gone once the grid is made
    EXPECT_TRUE(gridRuns[0].text.startsWith(InstallFolders::TempPath()));
    ASSERT_EQ(probe.region->Entries().Count(), 1);
    EXPECT_EQ(probe.region->Entries()[0]->GetRtfType(), rtfGrid);
    EXPECT_TRUE(boxes.Shown().isEmpty());

    // A workbook the office cannot read: a warning naming it, nothing added.
    office->fail = true;
    files.Answer(workbook);
    frame->AddExcel();
    // On failure the grid runner is not called again, no entry is added, and one warning names
    // both the workbook and LibreOffice.
    EXPECT_EQ(gridRuns.size(), 1u);
    EXPECT_EQ(probe.region->Entries().Count(), 1);
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(workbook));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("LibreOffice")));
}

TEST_F(PictureFrameTest, GridCancelledAddsNothing)
{
    saveGrid = false;
    // A cancelled grid editor, which returns false, leaves the region and the list empty. The
    // editor was still asked to show.
    frame->AddGrid();
    ASSERT_EQ(gridRuns.size(), 1u);
    EXPECT_TRUE(gridRuns[0].show);
    EXPECT_EQ(probe.region->Entries().Count(), 0);
    EXPECT_EQ(frame->List()->count(), 0);

    saveGrid = true;
    frame->AddGrid();
    EXPECT_EQ(probe.region->Entries().Count(), 1);
    // A saved new grid becomes an entry that the region owns.
    EXPECT_TRUE(probe.region->Entries()[0]->Owned());
}

// The grid editor the frame opens itself, through the grid library, shows the texts of the
// user's language: its title, labels and button read from the language file on the way.
TEST(PictureFrameLanguageTest, TheGridEditorOpenedFromTheFrameShowsTheUsersLanguage)
{
    // No grid runner is installed here, so AddGrid opens the real GridEditorDialog.
    LanguageScope language;
    ASSERT_TRUE(InstallFolders::CreateFolders());
    language.Switch(QStringLiteral("en"));
    FakeMessageBoxService boxes;
    RegionProbe<TPictureRegionInfo> probe{64, 32};
    TFrameOptionPicture frame;
    frame.SetColorMode(1);
    frame.SetRegionInfo(probe.region.get());

    // Reads the editor while it is open, then cancels it.
    QString title;
    QStringList texts;
    // While AddGrid blocks in the dialog, this timer polls the top-level windows every 10 ms. It
    // reads the visible grid editor's title, labels and button texts, then rejects the dialog so
    // AddGrid returns.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<GridEditorDialog*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            title = dialog->windowTitle();
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                texts << label->text();
            for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                texts << button->text();
            dialog->reject();
        }
    });
    reader.start(10);
    frame.AddGrid();
    reader.stop();

    EXPECT_EQ(title, QStringLiteral("Grid"));
    for (const char* expected : {"Rows", "Columns", "Row height", "Width of the current column",
                                 "Text", "Cell", "Lines", "Font..."})
        EXPECT_TRUE(texts.contains(QLatin1String(expected))) << expected;
    // No text may contain a character from the CJK ideograph range. This catches any label left in
    // the default language.
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            << text.toStdString();
    // Cancelled: the new grid is no entry.
    EXPECT_EQ(probe.region->Entries().Count(), 0);
    // The cancelled grid adds nothing and raises no message box.
    EXPECT_TRUE(boxes.Shown().isEmpty());
}
