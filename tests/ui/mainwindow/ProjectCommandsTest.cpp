// The project commands without a window: a real project document, configuration, card-model
// table and add-screen command in a temporary installation, the view's steps recorded and the
// screen-parameter dialog answered.
#include "ui/mainwindow/ProjectCommands.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "model/project/ProjectDocument.h"
#include "model/project/TProjectHandler.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/LeftPanel.h"

#include <QDialog>

#include <cstdio>

#include <gtest/gtest.h>

using namespace mainformtest;

namespace {

class ProjectCommandsTest : public ::testing::Test
{
protected:
    ProjectCommandsTest()
    {
        ProjectCommands::View view;
        view.MessageTitle = [] { return QStringLiteral("title"); };
        view.PreviewMaker = [] { return TProgramInfo::PreviewMaker(); };
        // What shows the screens lets go of them, and shows the new ones, on the document's word.
        QObject::connect(&mDocument, &ProjectDocument::ScreensAboutToBeReset, &mDocument, [this] {
            mSteps.append(QStringLiteral("release %1").arg(mDocument.Screens().Count()));
        });
        QObject::connect(&mDocument, &ProjectDocument::ScreensReset, &mDocument, [this] {
            mSteps.append(QStringLiteral("show %1").arg(mDocument.Screens().Count()));
        });
        // A screen added is said; the dialog of a new project's screen is confirmed as it is.
        QObject::connect(&mDocument, &ProjectDocument::ScreenAdded, &mDocument,
                         [this] { mSteps.append(QStringLiteral("add")); });
        mLeftPanel =
            std::make_unique<LeftPanel>(mDocument, LayLeftPanel(mPanel, new QWidget, new QWidget));
        AddScreenCommand::View screens;
        screens.RunDialog = [this](QDialog& dialog) {
            mSteps.append(QStringLiteral("dialog"));
            dialog.accept();
            return dialog.result();
        };
        screens.PreviewMaker = [] { return TProgramInfo::PreviewMaker(); };
        mAddScreen = std::make_unique<AddScreenCommand>(mDocument, *mLeftPanel, mConfig,
                                                        mCardModels, std::move(screens));
        mCommands = std::make_unique<ProjectCommands>(mDocument, mConfig, mCardModels, *mAddScreen,
                                                      std::move(view));
    }

    // A project file of `count` screens named A1, A2 ...
    QString WriteProject(const QString& name, int count)
    {
        TLedFactoryList screens;
        for (int i = 0; i < count; ++i) {
            auto screen = std::make_unique<TLedFactory>();
            screen->Settings().SetName(QStringLiteral("A%1").arg(i + 1));
            screens.Add(std::move(screen));
        }
        const QString file = mInstallation.ProjectFile(name);
        GetProjectHandler().SaveProject(screens, file);
        return file;
    }
    QStringList Names() const
    {
        QStringList names;
        for (TLedFactory* screen : mDocument.Screens())
            names.append(screen->Settings().Name());
        return names;
    }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    FakeFileDialogService mFiles;
    TSystemConfigHandler mConfig;
    TCardModelInfoHandler mCardModels{InstallFolders::ConfigPath() +
                                      QStringLiteral("CardModels.dll")};
    ProjectDocument mDocument;
    QStringList mSteps;
    QWidget mPanel;
    std::unique_ptr<LeftPanel> mLeftPanel;
    std::unique_ptr<AddScreenCommand> mAddScreen;
    std::unique_ptr<ProjectCommands> mCommands;
};

} // namespace

TEST_F(ProjectCommandsTest,
       TheStartUpOpensTheLastProjectOrMakesTheDefaultOneWithoutWritingOverAFile)
{
    struct Case
    {
        const char* name;
        // The last project recorded: none, one that is there, one that is gone, a broken one.
        enum
        {
            None,
            There,
            Gone,
            Broken
        } last;
        QStringList names;
        QStringList steps;
        int warnings;
    };
    const Case cases[] = {
        {"first start", Case::None, {QStringLiteral(u"显示屏1")}, {QStringLiteral("add")}, 0},
        {"last project there",
         Case::There,
         {QStringLiteral("A1"), QStringLiteral("A2")},
         {QStringLiteral("release 0"), QStringLiteral("show 2")},
         0},
        {"last project gone", Case::Gone, {QStringLiteral(u"显示屏1")}, {QStringLiteral("add")}, 1},
        {"last project broken",
         Case::Broken,
         {QStringLiteral(u"显示屏1")},
         {QStringLiteral("add")},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDocument.Clear();
        mSteps.clear();
        mBoxes.Clear();
        const QString defaultFile = InstallFolders::DefaultProjectFileName();
        QString last;
        QByteArray broken(4096, '\x5A');
        switch (c.last) {
        case Case::None:
            break;
        case Case::There:
            last = WriteProject(QStringLiteral("last.pvz"), 2);
            break;
        case Case::Gone:
            last = mInstallation.ProjectFile(QStringLiteral("gone.pvz"));
            break;
        case Case::Broken:
            last = mInstallation.ProjectFile(QStringLiteral("broken.pvz"));
            WriteBytes(last, broken);
            break;
        }
        mConfig.SaveLastProjectFileName(last);
        mCommands->OpenStartupProject();

        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(mSteps, c.steps);
        EXPECT_EQ(mBoxes.Shown().size(), c.warnings);
        EXPECT_FALSE(mDocument.Modified());
        const bool opensLast = c.last == Case::There || c.last == Case::Broken;
        EXPECT_EQ(mDocument.FileName(), opensLast ? last : defaultFile);
        if (c.last == Case::Broken) {
            // Kept as it was: the default screen is saved only by the user, elsewhere.
            EXPECT_EQ(ReadBytes(last), broken);
        } else if (!opensLast) {
            // The default project is written when it was not there.
            EXPECT_TRUE(QFileInfo::exists(defaultFile));
            EXPECT_EQ(mConfig.LoadLastProjectFileName(), defaultFile);
        }
        QFile::remove(defaultFile);
        if (!last.isEmpty())
            QFile::remove(last);
    }
}

TEST_F(ProjectCommandsTest, AFileThatFailsToOpenLeavesTheProjectAsItWas)
{
    mCommands->OpenStartupProject();
    ASSERT_EQ(Names(), QStringList{QStringLiteral(u"显示屏1")});
    const QString fileName = mDocument.FileName();
    mDocument.SetModified(true);
    mSteps.clear();

    const QString broken = mInstallation.ProjectFile(QStringLiteral("broken.pvz"));
    WriteBytes(broken, QByteArray(4096, '\x5A'));
    EXPECT_FALSE(mCommands->OpenProjectFile(broken));
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().caption, QStringLiteral("title"));
    // The view kept its screens, and the project its file and its changes.
    EXPECT_TRUE(mSteps.isEmpty());
    EXPECT_EQ(Names(), QStringList{QStringLiteral(u"显示屏1")});
    EXPECT_EQ(mDocument.FileName(), fileName);
    EXPECT_TRUE(mDocument.Modified());

    // A good one replaces it whole, the view letting go first.
    const QString good = WriteProject(QStringLiteral("good.pvz"), 3);
    EXPECT_TRUE(mCommands->OpenProjectFile(good));
    EXPECT_EQ(mSteps, (QStringList{QStringLiteral("release 1"), QStringLiteral("show 3")}));
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    EXPECT_FALSE(mDocument.Modified());
}

// The screens of an opened file read their scan set against the window's configuration, not
// whatever configuration handler the program made last.
TEST_F(ProjectCommandsTest, AnOpenedProjectsScreensTakeTheWindowsScanSets)
{
    mConfig.LoadScanSets();
    ASSERT_FALSE(mConfig.ScanSets().isEmpty());
    const TSystemConfigHandler later; // holds no sets
    ASSERT_EQ(TSystemConfigHandler::Instance(), &later);

    TLedFactoryList screens;
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(QStringLiteral("A1"));
    screen->Settings().SetScanSetIndex(0, mConfig.ScanSets());
    screens.Add(std::move(screen));
    const QString file = mInstallation.ProjectFile(QStringLiteral("sets.pvz"));
    GetProjectHandler().SaveProject(screens, file);

    ASSERT_TRUE(mCommands->OpenProjectFile(file));
    ASSERT_EQ(mDocument.Screens().Count(), 1);
    const TMonitorInfo& opened = mDocument.Screens().GetItem(0)->Settings();
    EXPECT_EQ(opened.ScanSetIndex(), 0);
    EXPECT_EQ(opened.ScanSet(), mConfig.ScanSets().first());
}

TEST_F(ProjectCommandsTest, SavesWaitForThePreviewAndTheSavePromptKeepsAFailedSavesChanges)
{
    mCommands->OpenStartupProject();
    const QString fileName = mDocument.FileName();
    mDocument.Screens()[0]->Settings().SetName(QStringLiteral("renamed"));
    ASSERT_TRUE(mDocument.Modified());

    // While the screen is previewed nothing is written.
    mDocument.Screens()[0]->SetPreviewing(true);
    EXPECT_FALSE(mCommands->Save());
    EXPECT_TRUE(mDocument.Modified());
    mDocument.Screens()[0]->SetPreviewing(false);

    // The prompt: No keeps the file, and the changes until the project is replaced; Yes saves.
    mBoxes.Answer(QMessageBox::No);
    EXPECT_EQ(mCommands->AskSaveChanges(), QMessageBox::No);
    EXPECT_TRUE(mDocument.Modified());
    mDocument.MarkModified();
    mBoxes.Answer(QMessageBox::Yes);
    EXPECT_EQ(mCommands->AskSaveChanges(), QMessageBox::Yes);
    EXPECT_FALSE(mDocument.Modified());
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, fileName, mConfig.ScanSets());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved[0]->Settings().Name(), QStringLiteral("renamed"));

    // A save that fails (the folder is a file) keeps the flag and gives Cancel.
    mDocument.MarkModified();
    mDocument.SetFileName(mInstallation.ProjectFile(QStringLiteral("no/such/folder.pvz")));
    WriteBytes(mInstallation.ProjectFile(QStringLiteral("no")), "a file, not a folder");
    mBoxes.Clear();
    mBoxes.Answer(QMessageBox::Yes);
    EXPECT_EQ(mCommands->AskSaveChanges(), QMessageBox::Cancel);
    EXPECT_TRUE(mDocument.Modified());
    EXPECT_EQ(mBoxes.Shown().size(), 2);

    // Save As with no screen says so and asks for no file.
    mDocument.Clear();
    mBoxes.Clear();
    EXPECT_FALSE(mCommands->SaveAs());
    EXPECT_TRUE(mFiles.Shown().isEmpty());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Information);
}

// "No" in the save prompt means "replace the project without saving it": a command that stops
// before the project is replaced leaves it modified, and the next prompt (Exit) asks again.
TEST_F(ProjectCommandsTest, ACommandStoppedAfterTheSavePromptKeepsTheChangesAndTheFiles)
{
    mCommands->OpenStartupProject();
    const QString file = mDocument.FileName();
    const QString empty = mInstallation.ProjectFile(QStringLiteral("empty.pvz"));
    WriteBytes(empty, QByteArray());
    const QString broken = mInstallation.ProjectFile(QStringLiteral("broken.pvz"));
    WriteBytes(broken, QByteArray(4096, '\x5A'));
    const QString other = WriteProject(QStringLiteral("other.pvz"), 2);
    const QString typedPath = InstallFolders::ProjectPath() + QStringLiteral("a/b");

    struct Case
    {
        const char* name;
        // The answers of the boxes and dialogs, in order; then the command.
        QList<QMessageBox::StandardButton> boxes;
        QStringList chosen; // "" cancels a file dialog
        enum
        {
            Open,
            New,
            Close
        } command;
        int warnings;
    };
    const Case cases[] = {
        {"Open: No, then the dialog cancelled", {QMessageBox::No}, {QString()}, Case::Open, 0},
        {"Open: No, then an empty file", {QMessageBox::No}, {empty}, Case::Open, 1},
        {"Open: No, then a file that is no project", {QMessageBox::No}, {broken}, Case::Open, 1},
        {"Open: No, then the file already open", {QMessageBox::No}, {file}, Case::Open, 0},
        {"Open: Cancel", {QMessageBox::Cancel}, {}, Case::Open, 0},
        {"New: No, then the dialog cancelled", {QMessageBox::No}, {QString()}, Case::New, 0},
        {"New: No, then a name with a /", {QMessageBox::No}, {typedPath}, Case::New, 1},
        {"New: No, then No to replacing a file",
         {QMessageBox::No, QMessageBox::No},
         {other},
         Case::New,
         0},
        {"New: Cancel", {QMessageBox::Cancel}, {}, Case::New, 0},
        {"Close: Cancel", {QMessageBox::Cancel}, {}, Case::Close, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A change of the screen's colour mode, as in the screen parameters.
        mDocument.Screens()[0]->Settings().SetColorMode(
            mDocument.Screens()[0]->Settings().ColorMode() == 0 ? 1 : 0);
        ASSERT_TRUE(mDocument.Modified());
        const QByteArray saved = ReadBytes(file);
        const QByteArray otherBytes = ReadBytes(other);
        const QStringList files = mInstallation.ProjectFiles();
        TLedFactory* screen = mDocument.Screens()[0];
        const int colorMode = screen->Settings().ColorMode();
        mBoxes.Clear();
        for (QMessageBox::StandardButton answer : c.boxes)
            mBoxes.Answer(answer);
        for (const QString& chosen : c.chosen) {
            if (chosen.isEmpty())
                mFiles.AnswerCancel();
            else
                mFiles.Answer(chosen);
        }
        switch (c.command) {
        case Case::Open:
            EXPECT_FALSE(mCommands->OpenProject());
            break;
        case Case::New:
            EXPECT_FALSE(mCommands->NewProject());
            break;
        case Case::Close:
            EXPECT_EQ(mCommands->AskSaveChanges(), QMessageBox::Cancel);
            break;
        }
        int warnings = 0;
        for (const MessageBoxService::Request& box : mBoxes.Shown())
            warnings += box.icon == MessageBoxService::Icon::Warning;
        EXPECT_EQ(warnings, c.warnings);

        // The project, its file name and its changes as they were; no file written.
        EXPECT_TRUE(mDocument.Modified());
        ASSERT_EQ(mDocument.Screens().Count(), 1);
        EXPECT_EQ(mDocument.Screens()[0], screen);
        EXPECT_EQ(screen->Settings().ColorMode(), colorMode);
        EXPECT_EQ(mDocument.FileName(), file);
        EXPECT_EQ(mConfig.LoadLastProjectFileName(), file);
        EXPECT_EQ(ReadBytes(file), saved);
        EXPECT_EQ(ReadBytes(empty), QByteArray());
        EXPECT_EQ(ReadBytes(broken), QByteArray(4096, '\x5A'));
        EXPECT_EQ(ReadBytes(other), otherBytes);
        EXPECT_EQ(mInstallation.ProjectFiles(), files);
        EXPECT_FALSE(QFileInfo::exists(InstallFolders::ProjectPath() + QStringLiteral("a")));

        // Exit asks again.
        mBoxes.Clear();
        mBoxes.Answer(QMessageBox::Cancel);
        EXPECT_EQ(mCommands->AskSaveChanges(), QMessageBox::Cancel);
        ASSERT_EQ(mBoxes.Shown().size(), 1);
        EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Question);
    }

    // No, then a project that opens: the project is replaced and only now unmodified.
    mBoxes.Clear();
    mBoxes.Answer(QMessageBox::No);
    mFiles.Answer(other);
    EXPECT_TRUE(mCommands->OpenProject());
    EXPECT_FALSE(mDocument.Modified());
    EXPECT_EQ(mDocument.FileName(), other);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
}

TEST_F(ProjectCommandsTest, AReadOnlyProjectIsSaidAtOpenAndSavedOnlyToAnotherFile)
{
    const QString file = WriteProject(QStringLiteral("kept.pvz"), 1);
    const QByteArray bytes = ReadBytes(file);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    EXPECT_TRUE(mCommands->OpenProjectFile(file));
    mDocument.SetFileName(file);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Information);
    EXPECT_TRUE(mBoxes.Last().text.contains(QStringLiteral(u"只读")))
        << mBoxes.Last().text.toStdString();

    // Ctrl+S: refused with the offer of Save As; No writes nothing.
    mDocument.Screens()[0]->Settings().SetName(QStringLiteral("changed"));
    mBoxes.Clear();
    mBoxes.Answer(QMessageBox::No);
    EXPECT_FALSE(mCommands->Save());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_TRUE(mBoxes.Last().text.contains(QStringLiteral(u"只读")));
    EXPECT_TRUE(mDocument.Modified());
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_TRUE(mFiles.Shown().isEmpty());

    // Yes: Save As, to the file chosen there.
    const QString copy = mInstallation.ProjectFile(QStringLiteral("copy.pvz"));
    mBoxes.Answer(QMessageBox::Yes);
    mFiles.Answer(copy);
    EXPECT_TRUE(mCommands->Save());
    EXPECT_EQ(mDocument.FileName(), copy);
    EXPECT_FALSE(mDocument.Modified());
    EXPECT_EQ(ReadBytes(file), bytes);
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, copy, mConfig.ScanSets());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved[0]->Settings().Name(), QStringLiteral("changed"));

    // Save As onto the read-only file: refused with the reason and the file named, the file as
    // it was.
    mBoxes.Clear();
    mFiles.Answer(file);
    EXPECT_FALSE(mCommands->SaveAs());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_TRUE(mBoxes.Last().text.endsWith(QStringLiteral(u">>") + QDir::toNativeSeparators(file) +
                                            QStringLiteral(u"\r\n工程文件是只读的。")))
        << mBoxes.Last().text.toStdString();
    EXPECT_EQ(ReadBytes(file), bytes);

    // A new project is not made over it: nothing goes.
    mBoxes.Clear();
    mSteps.clear();
    mFiles.Answer(file);
    EXPECT_FALSE(mCommands->NewProject());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
    EXPECT_TRUE(mSteps.isEmpty());
    EXPECT_EQ(mDocument.FileName(), copy);
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST_F(ProjectCommandsTest, ANewProjectLetsTheShownScreensGoBeforeItsFirstScreenComes)
{
    ASSERT_TRUE(mCommands->OpenProjectFile(WriteProject(QStringLiteral("old.pvz"), 2)));
    mSteps.clear();
    mFiles.Answer(mInstallation.ProjectFile(QStringLiteral("new.pvz")));
    EXPECT_TRUE(mCommands->NewProject());
    // The view lets go of the two screens while they are there, and shows none before the
    // first screen of the new project is added.
    EXPECT_EQ(mSteps, (QStringList{QStringLiteral("release 2"), QStringLiteral("show 0"),
                                   QStringLiteral("dialog"), QStringLiteral("add")}));
    EXPECT_EQ(Names(), QStringList{QStringLiteral(u"显示屏1")});
}

TEST_F(ProjectCommandsTest, AProjectFileReplacedWhileOpenIsSavedOverOnlyWhenTheUserSaysSo)
{
    const QString file = WriteProject(QStringLiteral("mine.pvz"), 1);
    const QString theirs = WriteProject(QStringLiteral("theirs.pvz"), 3);
    ASSERT_TRUE(mCommands->OpenProjectFile(file));
    mDocument.SetFileName(file);
    // Saving what this program opened or saved asks nothing.
    mDocument.MarkModified();
    EXPECT_TRUE(mCommands->Save());
    EXPECT_TRUE(mBoxes.Shown().isEmpty());

    // Another project renamed over it, as a copy tool or a sync client does.
    const QByteArray theirBytes = ReadBytes(theirs);
    ASSERT_EQ(
        std::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(file).constData()), 0);
    mDocument.MarkModified();
    mBoxes.Answer(QMessageBox::Cancel);
    EXPECT_FALSE(mCommands->Save());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Question);
    EXPECT_EQ(ReadBytes(file), theirBytes);
    EXPECT_TRUE(mDocument.Modified());

    // Yes goes to Save As; cancelled there, nothing is written.
    mBoxes.Answer(QMessageBox::Yes);
    mFiles.AnswerCancel();
    EXPECT_FALSE(mCommands->Save());
    EXPECT_EQ(ReadBytes(file), theirBytes);

    // No writes over it, and from then on it is this program's file again.
    mBoxes.Clear();
    mBoxes.Answer(QMessageBox::No);
    EXPECT_TRUE(mCommands->Save());
    EXPECT_NE(ReadBytes(file), theirBytes);
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, file, mConfig.ScanSets());
    EXPECT_EQ(saved.Count(), 1);
    mBoxes.Clear();
    mDocument.MarkModified();
    EXPECT_TRUE(mCommands->Save());
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
}

TEST_F(ProjectCommandsTest, ANewProjectsNameWithAPathOrAControlCharacterIsRefused)
{
    const QString project = InstallFolders::ProjectPath();
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("sub")));
    const QChar nul(0);
    struct Case
    {
        QString typed;
        QString written;     // empty when refused
        QString refusedChar; // the character the message names, when one
        bool leadingDot = false;
    };
    const Case cases[] = {
        {QStringLiteral("a/b"), QString(), QStringLiteral("/")},
        {QStringLiteral("a/b/c.pvz"), QString(), QStringLiteral("/")},
        {QStringLiteral(".pvz"), QString(), QString(), true},
        {QStringLiteral(" .PVZ "), QString(), QString(), true},
        {QStringLiteral(".hidden"), QString(), QString(), true},
        {QStringLiteral(".."), QString(), QString(), true},
        {QStringLiteral("   "), QString(), QString()},
        {QStringLiteral(" .pvz"), QString(), QString(), true},
        {QStringLiteral("a") + nul + QStringLiteral("/../../../outside/evil"), QString(),
         QStringLiteral("U+0000")},
        {QStringLiteral("q") + nul, QString(), QStringLiteral("U+0000")},
        {QString(nul), QString(), QStringLiteral("U+0000")},
        {QStringLiteral("bell\u0007"), QString(), QStringLiteral("U+0007")},
        // A folder the dialog showed, with a plain name in it.
        {QStringLiteral("sub/shop"), QStringLiteral("sub/shop.pvz"), QString()},
        {QStringLiteral("shop.v2"), QStringLiteral("shop.v2.pvz"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.typed).replace(nul, QStringLiteral("\\0")).toStdString());
        QString error;
        const QString fileName = ProjectCommands::NewProjectFileName(project + c.typed, error);
        if (!c.written.isEmpty()) {
            EXPECT_EQ(fileName, project + c.written);
            EXPECT_TRUE(error.isEmpty());
            continue;
        }
        EXPECT_TRUE(fileName.isEmpty()) << fileName.toStdString();
        EXPECT_FALSE(error.isEmpty());
        if (!c.refusedChar.isEmpty())
            EXPECT_TRUE(error.endsWith(QStringLiteral(u"含有文件名中不允许的字符 ") +
                                       c.refusedChar + QStringLiteral(u"！")))
                << error.toStdString();
        else if (c.leadingDot)
            EXPECT_EQ(error, QStringLiteral(u"工程名称不能以点开头：以点开头的文件是隐藏的！"));
        else
            EXPECT_EQ(error, QStringLiteral(u"工程名称不能为空，也不能只由空格或点组成！"));
    }
}
