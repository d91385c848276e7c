// The project commands without a window: a real project document and configuration in a
// temporary installation, the view's steps recorded.
#include "ui/mainwindow/ProjectCommands.h"

#include "model/project/ProjectDocument.h"
#include "model/project/TProjectHandler.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"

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
        view.Release = [this] { mSteps.append(QStringLiteral("release")); };
        view.ShowScreens = [this] {
            mSteps.append(QStringLiteral("show %1").arg(mDocument.Screens().Count()));
        };
        view.AddScreen = [this](bool useDefaults) {
            mSteps.append(useDefaults ? QStringLiteral("add default") : QStringLiteral("add"));
            auto screen = std::make_unique<TLedFactory>();
            screen->Settings().SetName(QStringLiteral("S%1").arg(mDocument.Screens().Count() + 1));
            TLedFactory* added = mDocument.AddScreen(std::move(screen));
            mDocument.Select(added);
            return added;
        };
        view.UpdateCaption = [] {};
        mCommands = std::make_unique<ProjectCommands>(mDocument, mConfig, std::move(view));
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
    ProjectDocument mDocument;
    QStringList mSteps;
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
        {"first start", Case::None, {QStringLiteral("S1")}, {QStringLiteral("add default")}, 0},
        {"last project there",
         Case::There,
         {QStringLiteral("A1"), QStringLiteral("A2")},
         {QStringLiteral("release"), QStringLiteral("show 2")},
         0},
        {"last project gone",
         Case::Gone,
         {QStringLiteral("S1")},
         {QStringLiteral("add default")},
         1},
        {"last project broken",
         Case::Broken,
         {QStringLiteral("S1")},
         {QStringLiteral("add default")},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDocument.Clear();
        mSteps.clear();
        mBoxes.Clear();
        const QString defaultFile = TSystemConfigHandler::GetDefaultProjectFileName();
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
    ASSERT_EQ(Names(), QStringList{QStringLiteral("S1")});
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
    EXPECT_EQ(Names(), QStringList{QStringLiteral("S1")});
    EXPECT_EQ(mDocument.FileName(), fileName);
    EXPECT_TRUE(mDocument.Modified());

    // A good one replaces it whole, the view letting go first.
    const QString good = WriteProject(QStringLiteral("good.pvz"), 3);
    EXPECT_TRUE(mCommands->OpenProjectFile(good));
    EXPECT_EQ(mSteps, (QStringList{QStringLiteral("release"), QStringLiteral("show 3")}));
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    EXPECT_FALSE(mDocument.Modified());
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

    // The prompt: No keeps the file and drops the flag; Yes saves.
    mBoxes.Answer(QMessageBox::No);
    EXPECT_EQ(mCommands->AskSaveChanges(), QMessageBox::No);
    EXPECT_FALSE(mDocument.Modified());
    mDocument.MarkModified();
    mBoxes.Answer(QMessageBox::Yes);
    EXPECT_EQ(mCommands->AskSaveChanges(), QMessageBox::Yes);
    EXPECT_FALSE(mDocument.Modified());
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, fileName);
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
