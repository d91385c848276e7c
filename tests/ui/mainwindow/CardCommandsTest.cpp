// The card commands without a window: which dialog each opens, on which screen, and what
// follows its answer; the dialogs are answered by the runner, never shown. The project is saved
// through real project commands into the temporary installation.
#include "ui/mainwindow/CardCommands.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "model/project/ProjectDocument.h"
#include "model/project/RegionFactory.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/dialogs/link/TDlgSearchCard.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/ProjectCommands.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace mainformtest;

namespace {

// A command and the dialog it opens.
struct DialogCommand
{
    const char* dialog;
    void (CardCommands::*run)();
};

class CardCommandsTest : public ::testing::Test
{
protected:
    CardCommandsTest()
    {
        mScreen = mDocument.AddScreen(std::make_unique<TLedFactory>());
        mDocument.SetFileName(mInstallation.ProjectFile());
        // A new project's screen dialog is never answered here.
        mLeftPanel =
            std::make_unique<LeftPanel>(mDocument, LayLeftPanel(mPanel, new QWidget, new QWidget));
        AddScreenCommand::View screens;
        screens.RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
        screens.PreviewMaker = [] { return TProgramInfo::PreviewMaker(); };
        mAddScreen = std::make_unique<AddScreenCommand>(mDocument, *mLeftPanel, mConfig, mModels,
                                                        std::move(screens));
        ProjectCommands::View project;
        project.MessageTitle = [] { return QStringLiteral("title"); };
        project.PreviewMaker = [] { return TProgramInfo::PreviewMaker(); };
        mProject = std::make_unique<ProjectCommands>(mDocument, mConfig, mModels, *mAddScreen,
                                                     std::move(project));
        CardCommands::View view;
        view.RunDialog = [this](QDialog& dialog) {
            const QString name = QString::fromLatin1(dialog.metaObject()->className());
            mShown.append(name);
            if (mWhileShown)
                mWhileShown(dialog);
            return mAnswers.value(name, QDialog::Rejected);
        };
        view.ScreenParametersChanged = [this](TLedFactory& screen) { mShownAnew.append(&screen); };
        view.MessageTitle = [] { return QStringLiteral("title"); };
        // A send dialog that finds the project saved since it was last modified says so first.
        view.RunSendDialog = [this, run = view.RunDialog](QDialog& dialog) {
            if (!mDocument.Modified() && QFileInfo::exists(mDocument.FileName()))
                mShown.append(QStringLiteral("save"));
            return run(dialog);
        };
        mCommands =
            std::make_unique<CardCommands>(mDocument, mConfig, mModels, *mProject, std::move(view));
    }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    TSystemConfigHandler mConfig;
    TCardModelInfoHandler mModels{InstallFolders::ConfigPath() + QStringLiteral("CardModels.dll")};
    ProjectDocument mDocument;
    TLedFactory* mScreen = nullptr;
    QStringList mShown;
    QMap<QString, int> mAnswers;
    // What the runner does while a dialog is shown, before it answers.
    std::function<void(QDialog&)> mWhileShown;
    // The screens the window was told to show anew.
    QList<TLedFactory*> mShownAnew;
    QWidget mPanel;
    std::unique_ptr<LeftPanel> mLeftPanel;
    std::unique_ptr<AddScreenCommand> mAddScreen;
    std::unique_ptr<ProjectCommands> mProject;
    std::unique_ptr<CardCommands> mCommands;
};

} // namespace

TEST_F(CardCommandsTest, CommandsOnTheScreenWaitForASelectedScreenThatIsNotPreviewed)
{
    const DialogCommand commands[] = {
        {"TDlgNetworkSetting", &CardCommands::NetworkSetting},
        {"TDlgProtocolSetDateTime", &CardCommands::SetDateTime},
        {"TDlgProtocolSetLight", &CardCommands::SetLight},
        {"TDlgProtocolQueryModel", &CardCommands::QueryModel},
        {"TDlgProtocolOnOff", &CardCommands::OnOff},
    };
    for (const DialogCommand& command : commands) {
        SCOPED_TRACE(command.dialog);
        mDocument.Select(nullptr);
        mShown.clear();
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());

        mDocument.Select(mScreen);
        mScreen->SetPreviewing(true);
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());

        mScreen->SetPreviewing(false);
        (mCommands.get()->*command.run)();
        EXPECT_EQ(mShown, QStringList{QLatin1String(command.dialog)});
    }
}

TEST_F(CardCommandsTest, ALinkChangedOrACardFoundGoesOnToTheScreenParameters)
{
    struct Case
    {
        const char* name;
        void (CardCommands::*run)();
        QMap<QString, int> answers;
        QStringList shown;
    };
    const QString link = QStringLiteral("TDlgNetworkSetting");
    const QString search = QStringLiteral("TDlgSearchCard");
    const QString parameters = QStringLiteral("TdlgMonitorSetting");
    const Case cases[] = {
        {"link settings cancelled", &CardCommands::NetworkSetting, {}, {link}},
        {"link settings confirmed",
         &CardCommands::NetworkSetting,
         {{link, QDialog::Accepted}},
         {link, parameters}},
        {"search cancelled", &CardCommands::SearchCard, {}, {search}},
        {"card found",
         &CardCommands::SearchCard,
         {{search, QDialog::Accepted}},
         {search, parameters}},
        {"search retried in the link settings",
         &CardCommands::SearchCard,
         {{search, TDlgSearchCard::kResultRetry}, {link, QDialog::Accepted}},
         {search, link, parameters}},
    };
    mDocument.Select(mScreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mShown.clear();
        mAnswers = c.answers;
        (mCommands.get()->*c.run)();
        EXPECT_EQ(mShown, c.shown);
    }

    // The search needs no screen: it looks for any card.
    mDocument.Select(nullptr);
    mShown.clear();
    mAnswers.clear();
    mCommands->SearchCard();
    EXPECT_EQ(mShown, QStringList{search});
}

TEST_F(CardCommandsTest, TheColonySendFollowsAnAcceptedLoginOnly)
{
    mCommands->ColonySend();
    EXPECT_EQ(mShown, QStringList{QStringLiteral("TDlgColonyVerify")});
    mShown.clear();
    mAnswers.insert(QStringLiteral("TDlgColonyVerify"), QDialog::Accepted);
    mCommands->ColonySend();
    EXPECT_EQ(mShown,
              (QStringList{QStringLiteral("TDlgColonyVerify"), QStringLiteral("TDlgColonySend")}));
}

TEST_F(CardCommandsTest, ASendOrExportChecksTheScreenAndItsContentThenSavesFirst)
{
    const DialogCommand commands[] = {
        {"TDlgSend", &CardCommands::Send},
        {"TDlgUsbForm", &CardCommands::ExportToUsb},
    };
    auto program = std::make_unique<TProgramInfo>(nullptr, 32, 128);
    program->SetScreen(mScreen);
    TProgramInfo* added = program.get();
    mScreen->Programs().Add(std::move(program));
    for (const DialogCommand& command : commands) {
        SCOPED_TRACE(command.dialog);
        // No screen selected: the user is asked to select one.
        mDocument.Select(nullptr);
        mDocument.SetModified(true);
        mShown.clear();
        mBoxes.Clear();
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());
        EXPECT_TRUE(mDocument.Modified());
        ASSERT_EQ(mBoxes.Shown().size(), 1);
        EXPECT_EQ(mBoxes.Last().text, QStringLiteral(u"请选择一个屏幕！"));
        EXPECT_EQ(mBoxes.Last().caption, QStringLiteral("title"));

        // A program without regions has nothing to send: refused before any save.
        mDocument.Select(mScreen);
        mBoxes.Clear();
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());
        EXPECT_TRUE(mDocument.Modified());
        EXPECT_EQ(mBoxes.Shown().size(), 1);

        // A clock always has content: saved, then the dialog; never during a preview.
        added->Regions().Add(RegionFactory::Create(rtClock, nullptr, 32, 128));
        mScreen->SetPreviewing(true);
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());
        EXPECT_TRUE(mDocument.Modified());
        mScreen->SetPreviewing(false);
        mBoxes.Clear();
        (mCommands.get()->*command.run)();
        EXPECT_EQ(mShown, (QStringList{QStringLiteral("save"), QLatin1String(command.dialog)}));
        EXPECT_TRUE(mBoxes.Shown().isEmpty());
        added->Regions().Clear();
    }
}

TEST_F(CardCommandsTest, ConfirmedScreenParametersKeepTheRegionsOnTheScreenAndShowItAnew)
{
    mScreen->Settings().SetWidth(1024);
    mScreen->Settings().SetHeight(128);
    TProgramInfo* program = AddProgram(*mScreen, QStringLiteral("P1"));
    TRegionInfo* inside = AddRegion(*program, rtClock, QStringLiteral("inside"), 10, 0, 50, 32);
    TRegionInfo* beyond = AddRegion(*program, rtClock, QStringLiteral("beyond"), 900, 0, 100, 32);
    const QString dialog = QStringLiteral("TdlgMonitorSetting");
    QString title;
    // The dialog's OK writes the narrower screen into the settings it was given.
    mWhileShown = [&](QDialog& shown) {
        title = shown.windowTitle();
        if (mAnswers.value(dialog) == QDialog::Accepted)
            mScreen->Settings().SetWidth(512);
    };

    // Not ready (nothing selected, or previewed): no dialog.
    mDocument.Select(nullptr);
    mCommands->ModifyScreenParameters();
    mDocument.Select(mScreen);
    mScreen->SetPreviewing(true);
    mCommands->ModifyScreenParameters();
    mScreen->SetPreviewing(false);
    EXPECT_TRUE(mShown.isEmpty());

    // Cancelled: nothing changes and the window is not told.
    mCommands->ModifyScreenParameters();
    EXPECT_EQ(mShown, QStringList{dialog});
    EXPECT_TRUE(title.endsWith(QStringLiteral(u" - 显示屏1"))) << title.toStdString();
    EXPECT_TRUE(mShownAnew.isEmpty());
    EXPECT_EQ(beyond->BaseInfo()->X(), 900);

    // Confirmed 512 wide: the program takes the width, the region past it moves in whole, the
    // one inside stays, and the window shows the screen anew.
    mAnswers.insert(dialog, QDialog::Accepted);
    mCommands->ModifyScreenParameters();
    EXPECT_EQ(mShownAnew, QList<TLedFactory*>{mScreen});
    EXPECT_EQ(program->CanvasWidth(), 512);
    EXPECT_EQ(beyond->BaseInfo()->X(), 412);
    EXPECT_EQ(beyond->BaseInfo()->Width(), 100);
    EXPECT_EQ(inside->BaseInfo()->X(), 10);
    EXPECT_EQ(inside->BaseInfo()->Width(), 50);
}
