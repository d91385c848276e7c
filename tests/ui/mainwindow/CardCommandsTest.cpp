// The card commands without a window: which dialog each opens, on which screen, and what
// follows its answer; the dialogs are answered by the runner, never shown.
#include "ui/mainwindow/CardCommands.h"

#include "model/project/ProjectDocument.h"
#include "model/project/RegionFactory.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/dialogs/link/TDlgSearchCard.h"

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
        CardCommands::View view;
        view.RunDialog = [this](QDialog& dialog) {
            const QString name = QString::fromLatin1(dialog.metaObject()->className());
            mShown.append(name);
            return mAnswers.value(name, QDialog::Rejected);
        };
        view.ModifyScreenParameters = [this] {
            mShown.append(QStringLiteral("screen parameters"));
        };
        view.MessageTitle = [] { return QStringLiteral("title"); };
        view.RunSendDialog = view.RunDialog;
        view.SaveProject = [this] {
            mShown.append(QStringLiteral("save"));
            return true;
        };
        mCommands = std::make_unique<CardCommands>(mDocument, mConfig, std::move(view));
    }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    TSystemConfigHandler mConfig;
    ProjectDocument mDocument;
    TLedFactory* mScreen = nullptr;
    QStringList mShown;
    QMap<QString, int> mAnswers;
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
    const QString parameters = QStringLiteral("screen parameters");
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
        mShown.clear();
        mBoxes.Clear();
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());
        ASSERT_EQ(mBoxes.Shown().size(), 1);
        EXPECT_EQ(mBoxes.Last().text, QStringLiteral(u"请选择一个屏幕！"));
        EXPECT_EQ(mBoxes.Last().caption, QStringLiteral("title"));

        // A program without regions has nothing to send: refused before any save.
        mDocument.Select(mScreen);
        mBoxes.Clear();
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());
        EXPECT_EQ(mBoxes.Shown().size(), 1);

        // A clock always has content: saved, then the dialog; never during a preview.
        added->Regions().Add(RegionFactory::Create(rtClock, nullptr, 32, 128));
        mScreen->SetPreviewing(true);
        (mCommands.get()->*command.run)();
        EXPECT_TRUE(mShown.isEmpty());
        mScreen->SetPreviewing(false);
        mBoxes.Clear();
        (mCommands.get()->*command.run)();
        EXPECT_EQ(mShown, (QStringList{QStringLiteral("save"), QLatin1String(command.dialog)}));
        EXPECT_TRUE(mBoxes.Shown().isEmpty());
        added->Regions().Clear();
    }
}
