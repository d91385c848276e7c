// The GPRS colony dialog: groups and terminals and their file, and the commands over the
// checked terminals through the fake relay on 127.0.0.1.
#include "ui/dialogs/colony/TDlgGprsColony.h"

#include "core/security/PasswordProtection.h"
#include "tests/ui/dialogs/card/CardDialogTestSupport.h"
#include "tests/ui/dialogs/colony/GprsColonyTestSupport.h"

#include <QComboBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace {

// The name group 0 shows in the group list, whatever name the file stores for it, as the second
// block of the first test shows.
const QString kAll = QStringLiteral("全部屏幕");

// Builds on the shared GPRS colony fixture and replaces the controller's two prompt callbacks with
// queues, so group and terminal questions are answered without any modal dialog.
class GprsColonyDialogTest : public GprsColonyTest
{
protected:
    // Answers the group-name box from a queue; an exhausted queue cancels.
    void AnswerNames(GprsColonyController& c, QStringList answers)
    {
        mNames = std::move(answers);
        // Each call takes the next answer in order and ignores the two strings it is given.
        c.AskText = [this](const QString&, const QString&, QString& answer) {
            if (mNames.isEmpty())
                return false;
            answer = mNames.takeFirst();
            return true;
        };
    }
    // Answers the terminal dialog from a queue of (id, screen index, group index).
    struct DeviceAnswer
    {
        QString id;
        int screen = 0;
        int group = 0;
    };
    void AnswerDevices(GprsColonyController& c, QList<DeviceAnswer> answers)
    {
        mDevices = std::move(answers);
        // Each showing is recorded before the queue is checked, so a cancelled showing is counted
        // too, and the stored copy keeps the fields as the controller filled them, before the
        // answer overwrites Id, ScreenIndex and GroupIndex.
        c.ShowDeviceDialog = [this](GprsColonyController::DeviceRequest& request) {
            mRequests.append(request);
            if (mDevices.isEmpty())
                return false;
            const DeviceAnswer answer = mDevices.takeFirst();
            request.Id = answer.id;
            request.ScreenIndex = answer.screen;
            request.GroupIndex = answer.group;
            return true;
        };
    }

    QStringList mNames;
    QList<DeviceAnswer> mDevices;
    // Requests in the order shown; tests clear it between steps to look at one showing.
    QList<GprsColonyController::DeviceRequest> mRequests;
};

TEST_F(GprsColonyDialogTest, GroupZeroIsAllScreensInItsStoredPlaceOrFirst)
{
    {
        // Only group 1 is stored, so group 0 is put in front as kAll.
        WriteGroups({QStringLiteral("一组")}, {});
        const auto c = Make();
        EXPECT_EQ(c->GroupNames(), (QStringList{kAll, QStringLiteral("一组")}));
    }
    {
        TGprsColonyCardGroupsInfo groups;
        // Here group 0 is stored second under another name; it keeps its place but shows as kAll,
        // and index 0, the first stored group, is current.
        groups.Groups() = {{1, QStringLiteral("一组")}, {0, QStringLiteral("old")}};
        mConfig.SaveGprsGroups(groups);
        const auto c = Make();
        EXPECT_EQ(c->GroupNames(), (QStringList{QStringLiteral("一组"), kAll}));
        EXPECT_EQ(c->CurrentGroupIndex(), 0);
    }
}

TEST_F(GprsColonyDialogTest, GroupsAreAddedOnceByNameAndDeletingOneMovesItsCardsToGroupZero)
{
    // The third argument of Terminal is the group id, so 1001 is in group 1 and 1002 and 1003 are
    // in group 2; the starting view lists all three.
    WriteGroups({QStringLiteral("一组"), QStringLiteral("二组")},
                {Terminal(QStringLiteral("1001"), QStringLiteral("A"), 1),
                 Terminal(QStringLiteral("1002"), QStringLiteral("B"), 2),
                 Terminal(QStringLiteral("1003"), QStringLiteral("C"), 2)});
    const auto c = Make();
    EXPECT_EQ(c->Rows().rowCount(), 3);

    // A name in use is refused with a warning and asked for again; an empty answer ends it.
    AnswerNames(*c, {QStringLiteral("一组"), QString()});
    // The first answer repeats a name, so one warning box is shown and the name is asked for
    // again; the empty second answer cancels and nothing is added.
    EXPECT_FALSE(c->AddGroup());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("群组名称已存在！"));
    AnswerNames(*c, {QStringLiteral("三组")});
    // Here the new group gets id 3 and becomes current at index 3; it holds no terminals, so the
    // list empties.
    EXPECT_TRUE(c->AddGroup());
    EXPECT_EQ(c->GroupNames().constLast(), QStringLiteral("三组"));
    EXPECT_EQ(c->CurrentGroupIndex(), 3);
    EXPECT_EQ(c->Groups().Groups().constLast().Id, 3);
    EXPECT_EQ(c->Rows().rowCount(), 0);

    // Index 2 is "二组", the group with 1002 and 1003.
    c->ShowGroup(2);
    EXPECT_EQ(c->Rows().rowCount(), 2);
    mBoxes.Clear();
    // The confirmation defaults to No, and answering No leaves the group in place.
    mBoxes.Answer(QMessageBox::No);
    EXPECT_FALSE(c->DeleteGroup());
    EXPECT_EQ(mBoxes.Last().defaultButton, QMessageBox::No);
    mBoxes.Answer(QMessageBox::Yes);
    EXPECT_TRUE(c->DeleteGroup());
    EXPECT_EQ(c->GroupNames(), (QStringList{kAll, QStringLiteral("一组"), QStringLiteral("三组")}));
    // The current index stays at 2, which now names "三组"; only the cards of the deleted group move
    // to group id 0.
    EXPECT_EQ(c->CurrentGroupIndex(), 2);
    EXPECT_EQ(c->Groups().FindCardById(QStringLiteral("1002"))->GroupId, 0);
    EXPECT_EQ(c->Groups().FindCardById(QStringLiteral("1003"))->GroupId, 0);
    EXPECT_EQ(c->Groups().FindCardById(QStringLiteral("1001"))->GroupId, 1);
    // Group 0 itself is never deleted.
    c->ShowGroup(0);
    EXPECT_FALSE(c->DeleteGroup());
    // IsModified still reports the group changes made earlier in the test.
    EXPECT_TRUE(c->IsModified());
}

TEST_F(GprsColonyDialogTest, AddedTerminalsTakeTheirScreenAndTheColonysRelayAndIdsAreUnique)
{
    // Only the east screen gets settings to copy; the west screen already has terminal 1001, so
    // the terminal dialog offers the east screen alone.
    TLedFactory* east = mScreens.Add(QStringLiteral("东门"), 128, 32);
    east->Settings().SetScanSetIndex(0, mConfig.ScanSets());
    east->Settings().DisplayInfo().SetBrightValue(9);
    east->Settings().DisplayInfo().SetEnableAutoOpenScreen(true);
    east->Settings().ControlCardInfo().SetCapacity(8192);
    east->Settings().CommunicationParameter().SetProtocolType(TCommunicationParameter::kGprs);
    mScreens.Add(QStringLiteral("西门"), 64, 16);
    WriteGroups({QStringLiteral("一组")},
                {Terminal(QStringLiteral("1001"), QStringLiteral("西门"), 1)});
    const auto c = Make();
    c->ShowGroup(1);

    // An id in use is refused and the dialog shown again, with the same lists.
    AnswerDevices(*c, {{QStringLiteral("1001"), 0, 1}, {QStringLiteral("1002"), 0, 1}});
    // The queue holds two answers: the first id is taken, so the warning below is shown and the
    // dialog is asked again, and the second id is accepted.
    ASSERT_TRUE(c->AddDevice());
    ASSERT_EQ(mRequests.size(), 2);
    EXPECT_EQ(mRequests[0].Screens, QStringList{QStringLiteral("东门")});
    EXPECT_EQ(mRequests[0].Groups, (QStringList{kAll, QStringLiteral("一组")}));
    // The recorded request shows the dialog opened with the shown group, index 1, preselected.
    EXPECT_EQ(mRequests[0].GroupIndex, 1);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("终端ID已存在！"));

    const TColonyCardInfo* card = c->Groups().FindCardById(QStringLiteral("1002"));
    ASSERT_NE(card, nullptr);
    // The new card copies name, size, brightness, capacity and protocol from the chosen screen,
    // the enabled automatic switching becomes IsTimingSwitchScreen 1, and its GPRS address, port,
    // account and password match the fixture's relay.
    EXPECT_EQ(card->Name, QStringLiteral("东门"));
    EXPECT_EQ(card->GroupId, 1);
    EXPECT_EQ(card->Width, 128);
    EXPECT_EQ(card->Height, 32);
    EXPECT_EQ(card->BrightValue, 9);
    EXPECT_EQ(card->IsTimingSwitchScreen, 1);
    EXPECT_EQ(card->Capcity, 8192);
    EXPECT_EQ(card->CommunicationType, TCommunicationParameter::kGprs);
    EXPECT_EQ(card->GprsParameter().Ip(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(card->GprsParameter().Port(), mRelay.Port());
    EXPECT_EQ(card->GprsParameter().Account(), QStringLiteral("colony-acc"));
    EXPECT_EQ(card->GprsParameter().Password(), QStringLiteral("relay-pass"));
    // The new terminal is in the shown group, so it appears as the second row.
    ASSERT_EQ(c->Rows().rowCount(), 2);
    EXPECT_EQ(Cell(*c, 1, TColonyManager::kId), QStringLiteral("1002"));

    // Every screen has its terminal now.
    mBoxes.Clear();
    // With no screen left without a terminal, AddDevice returns false with this message.
    EXPECT_FALSE(c->AddDevice());
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("无屏幕可添加！"));

    // Editing offers only the id and the screen of the terminal, both fixed; a new group
    // leaves the shown group.
    mRequests.clear();
    AnswerDevices(*c, {{QStringLiteral("1002"), 0, 0}});
    // Row 1 is terminal 1002; the queued answer moves it to group index 0.
    ASSERT_TRUE(c->EditDevice(1));
    EXPECT_FALSE(mRequests[0].IdEnabled);
    EXPECT_FALSE(mRequests[0].ScreenEnabled);
    // The screen list holds only the terminal's own screen.
    EXPECT_EQ(mRequests[0].Screens, QStringList{QStringLiteral("东门")});
    EXPECT_EQ(c->Groups().FindCardById(QStringLiteral("1002"))->GroupId, 0);
    // The card now belongs to group 0, so it leaves the view of group 1 and one row is left.
    EXPECT_EQ(c->Rows().rowCount(), 1);

    mBoxes.Clear();
    // Row -1 means no row is selected; the warning asks for a click on a row.
    EXPECT_FALSE(c->EditDevice(-1));
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("请选择终端！(鼠标点击所在行选择)"));
    mBoxes.Answer(QMessageBox::Yes);
    // Deleting asks first; with Yes, row 0, terminal 1001, leaves both the card list and the view.
    EXPECT_TRUE(c->DeleteDevices({0}));
    EXPECT_EQ(c->Groups().FindCardById(QStringLiteral("1001")), nullptr);
    EXPECT_EQ(c->Rows().rowCount(), 0);
}

TEST_F(GprsColonyDialogTest, TheFileIsWrittenOnlyAfterAChangeWithTheRelayPasswordProtected)
{
    WriteGroups({QStringLiteral("一组")},
                {Terminal(QStringLiteral("1001"), QStringLiteral("A"), 1)});
    // The file as a person might have written it: any rewrite would change its bytes.
    QByteArray handWritten = GroupsBytes();
    // CRLF line ends make the bytes differ from anything the controller writes, so an unchanged
    // file proves no save took place.
    handWritten.replace("\n", "\r\n");
    {
        QFile file(GroupsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(handWritten);
    }
    mScreens.Add(QStringLiteral("B"), 64, 32);
    {
        // Showing a group and checking every row are not changes, so closing keeps the file as it
        // is.
        const auto c = Make();
        c->ShowGroup(1);
        c->SetSelectAll(true);
        EXPECT_TRUE(c->Close());
    }
    EXPECT_EQ(GroupsBytes(), handWritten);

    const auto c = Make();
    AnswerDevices(*c, {{QStringLiteral("1002"), 0, 0}});
    // Adding terminal 1002 on screen B is a change, so Close writes the file.
    ASSERT_TRUE(c->AddDevice());
    EXPECT_TRUE(c->Close());
    const QByteArray written = GroupsBytes();
    EXPECT_NE(written, handWritten);
    // The relay password is not in the file as plain text; the file carries the PasswordProtection
    // marker, and reading it back gives both cards.
    EXPECT_FALSE(written.contains("relay-pass"));
    EXPECT_TRUE(written.contains(PasswordProtection::Marker().toUtf8()));
    TGprsColonyCardGroupsInfo read;
    read.Load(mConfig);
    ASSERT_EQ(read.Cards().Count(), 2);
    EXPECT_EQ(read.FindCardById(QStringLiteral("1002"))->Name, QStringLiteral("B"));
    // Closing again after the save writes nothing more.
    EXPECT_FALSE(c->IsModified());
}

TEST_F(GprsColonyDialogTest, AnUnreadableGroupsFileIsSaidSoAndReplacedOnlyWhenTheUserAgrees)
{
    // The file ends in the middle of the XML.
    const QByteArray damaged = "<GprsGroups><ColonyCardInfos>cut short";
    {
        QFile file(GroupsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    mScreens.Add(QStringLiteral("B"), 64, 32);
    const QString kept = GroupsFile() + QStringLiteral(".damaged");
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool replaced;
    };
    // No runs before Yes, so the check that the ".damaged" copy is absent comes before any copy
    // could exist.
    for (const Case& c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        SCOPED_TRACE(c.replaced);
        mBoxes.Clear();
        // A new controller each pass reads the damaged file again, since the No pass leaves it
        // untouched.
        const auto dialog = Make();
        // Said at once, before anything is changed; the file stays as it is.
        ASSERT_EQ(mBoxes.Shown().size(), 1);
        EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
        EXPECT_TRUE(mBoxes.Last().text.contains(GroupsFile())) << mBoxes.Last().text.toStdString();
        EXPECT_EQ(GroupsBytes(), damaged);
        mBoxes.Clear();
        AnswerDevices(*dialog, {{QStringLiteral("1002"), 0, 0}});
        ASSERT_TRUE(dialog->AddDevice());
        mBoxes.Answer(c.answer);
        // Close returns true with either answer; the question about the unreadable file is the
        // first box shown.
        EXPECT_TRUE(dialog->Close());
        ASSERT_EQ(mBoxes.Shown().size(), c.replaced ? 2 : 1);
        const MessageBoxService::Request& question = mBoxes.Shown().first();
        EXPECT_EQ(question.icon, MessageBoxService::Icon::Question);
        EXPECT_TRUE(question.text.contains(GroupsFile())) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QStringLiteral("无法读取")));
        // With No the file keeps its bytes and no copy is made.
        if (!c.replaced) {
            EXPECT_EQ(GroupsBytes(), damaged);
            EXPECT_FALSE(QFileInfo::exists(kept));
            continue;
        }
        // With Yes the damaged bytes are kept in the ".damaged" copy, named in the second box, and
        // the new file holds only the terminal added here, since the damaged file gave none.
        EXPECT_TRUE(mBoxes.Last().text.contains(kept)) << mBoxes.Last().text.toStdString();
        QFile copy(kept);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), damaged);
        TGprsColonyCardGroupsInfo read;
        read.Load(mConfig);
        ASSERT_EQ(read.Cards().Count(), 1);
        EXPECT_EQ(read.FindCardById(QStringLiteral("1002"))->Name, QStringLiteral("B"));
    }
}

TEST_F(GprsColonyDialogTest, AGroupsFileThatHoldsSomethingUnreadableIsSaidAtOpenAndKept)
{
    struct Case
    {
        const char* name;
        const char* bytes; // null: no file
        bool told;
    };
    // A missing, empty or blank file counts as no groups and is not reported; XML that is
    // malformed or ends early is reported.
    const Case cases[] = {
        {"no file", nullptr, false},
        {"empty", "", false},
        {"blanks", "  \r\n", false},
        {"bad XML", "<GprsGroups><ColonyCardInfos></GprsGroups>", true},
        {"cut short", "<GprsGroups><ColonyCardInfos><ColonyCardInfo><Id>10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file from the previous case is removed so each case starts from its own bytes.
        QFile::remove(GroupsFile());
        if (c.bytes) {
            QFile file(GroupsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        mBoxes.Clear();
        const auto dialog = Make();
        // Every case opens with zero cards.
        EXPECT_EQ(dialog->Groups().Cards().Count(), 0);
        if (!c.told) {
            EXPECT_TRUE(mBoxes.Shown().isEmpty());
        } else {
            ASSERT_EQ(mBoxes.Shown().size(), 1);
            const MessageBoxService::Request& told = mBoxes.Last();
            EXPECT_EQ(told.icon, MessageBoxService::Icon::Warning);
            EXPECT_TRUE(told.text.contains(GroupsFile())) << told.text.toStdString();
            EXPECT_TRUE(told.text.contains(QStringLiteral("无法读取")));
        }
        // Closing without a change writes nothing over it.
        EXPECT_TRUE(dialog->Close());
        EXPECT_EQ(QFileInfo::exists(GroupsFile()), c.bytes != nullptr);
        if (c.bytes) {
            EXPECT_EQ(GroupsBytes(), QByteArray(c.bytes));
        }
    }
}

TEST_F(GprsColonyDialogTest, StatusQueryMarksASilentTerminalOfflineAndGoesOnToTheNext)
{
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("A"), 0),
                     Terminal(QStringLiteral("1002"), QStringLiteral("B"), 0),
                     Terminal(QStringLiteral("1003"), QStringLiteral("C"), 0),
                     Terminal(QStringLiteral("1004"), QStringLiteral("D"), 0)});
    // 1001 answers with a status text, 1002 never answers, 1003 answers as the fake card does by
    // default, and 1004 is online but left unchecked.
    Online(QStringLiteral("1001")).SetGprsStatusText("PMB9,W256,H64,B-1,t0,A0,D5000,");
    Online(QStringLiteral("1002")).SetSilent(true);
    simcard::SimulatedCard& third = Online(QStringLiteral("1003"));
    simcard::SimulatedCard& unchecked = Online(QStringLiteral("1004"));
    const auto c = Make();
    Check(*c, {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")});
    QList<bool> busy;
    // BusyChanged is recorded to check that the run announces its start and then its end.
    QObject::connect(c.get(), &GprsColonyController::BusyChanged, [&](bool on) { busy << on; });

    // By the time Run returns the run has ended: IsBusy is false and both BusyChanged values have
    // arrived.
    c->Run(GprsColonyController::Command::QueryStatus);
    EXPECT_FALSE(c->IsBusy());
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_EQ(Cell(*c, 0, TColonyManager::kOnlineState), QStringLiteral("在线"));
    // The silent terminal is marked offline in both the online and the operation columns, and the
    // run still asks 1003 afterwards.
    EXPECT_EQ(Cell(*c, 1, TColonyManager::kOnlineState), QStringLiteral("不在线"));
    EXPECT_EQ(Cell(*c, 1, TColonyManager::kOperation), QStringLiteral("不在线"));
    EXPECT_EQ(Cell(*c, 2, TColonyManager::kOnlineState), QStringLiteral("在线"));
    // The unchecked terminal is neither asked nor written to.
    EXPECT_EQ(Cell(*c, 3, TColonyManager::kOnlineState), QString());
    EXPECT_EQ(third.RequestCount(), 1);
    EXPECT_EQ(unchecked.RequestCount(), 0);
    // The first terminal's answer is in its card and its row.
    const TColonyCardInfo* first = c->Groups().FindCardById(QStringLiteral("1001"));
    // The answer's model, capacity and width land in the stored card and in the row, and no box is
    // shown for the silent terminal.
    EXPECT_EQ(first->Model, QStringLiteral("MB9"));
    EXPECT_EQ(first->Capcity, 5000);
    EXPECT_EQ(Cell(*c, 0, TColonyManager::kWidth), QStringLiteral("256"));
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    // A status query changes nothing that is saved.
    EXPECT_FALSE(c->IsModified());
}

TEST_F(GprsColonyDialogTest, AnUnreachableRelayStopsTheRunAtTheFirstTerminalWithItsWarning)
{
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("A"), 0),
                     Terminal(QStringLiteral("1002"), QStringLiteral("B"), 0)});
    // The relay is made unreachable before any controller is built.
    RelayUnreachable();
    struct Case
    {
        const char* name;
        GprsColonyController::Command command;
    };
    const Case cases[] = {{"query", GprsColonyController::Command::QueryStatus},
                          {"screen on", GprsColonyController::Command::OpenScreen},
                          {"clock", GprsColonyController::Command::Timing}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        mBoxes.Clear();
        // A fresh controller per command, so each case starts with empty operation cells.
        const auto c = Make();
        c->SetSelectAll(true);
        c->Run(k.command);
        EXPECT_FALSE(c->IsBusy());
        // The run ends with a stop requested: the first row is marked as failed to connect, the
        // second is not tried, and one warning is shown.
        EXPECT_TRUE(c->StopRequested());
        EXPECT_EQ(Cell(*c, 0, TColonyManager::kOperation), QStringLiteral("连接失败"));
        EXPECT_EQ(Cell(*c, 1, TColonyManager::kOperation), QString());
        ASSERT_EQ(mBoxes.Shown().size(), 1);
        EXPECT_EQ(mBoxes.Last().text, QStringLiteral("无法连接集群服务器。"));
    }
}

TEST_F(GprsColonyDialogTest, ScreenCommandsGoToEachCheckedTerminalWithItsId)
{
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("A"), 0),
                     Terminal(QStringLiteral("1002"), QStringLiteral("B"), 0)});
    simcard::SimulatedCard& first = Online(QStringLiteral("1001"));
    // 1002 is known to the relay but offline, while 1001 is online.
    mRelay.AddTerminal(QStringLiteral("1002"), FakeGprsRelay::TerminalState::Offline);
    const auto c = Make();
    mBoxes.Clear();
    // With no terminal checked, the run stops at a warning and nothing is sent.
    c->Run(GprsColonyController::Command::CloseScreen);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("请选择终端！(使用选择框选择)"));
    EXPECT_EQ(first.RequestCount(), 0);

    c->SetSelectAll(true);
    c->Run(GprsColonyController::Command::CloseScreen);
    EXPECT_EQ(Cell(*c, 0, TColonyManager::kOperation), QStringLiteral("成功"));
    EXPECT_EQ(Cell(*c, 1, TColonyManager::kOperation), QStringLiteral("不在线"));
    // The online terminal received one request; the offline one is marked "不在线" in its operation
    // cell.
    EXPECT_EQ(first.RequestSequence(), QStringList{QStringLiteral("50 S0")});
    // Every message to the relay names the terminal of its row.
    for (const QByteArray& message : mRelay.MessagesFromClients())
        EXPECT_TRUE(message.contains("1001") || message.contains("1002"));
}

TEST_F(GprsColonyDialogTest, TheDialogRefusesToCloseDuringARunAndShowsItsProgress)
{
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("A"), 0)});
    Online(QStringLiteral("1001")).SetSilent(true);
    // The real dialog is built on the fixture's config, relay and screens; its group list starts
    // with kAll.
    TDlgGprsColony dialog(mConfig, Gprs(), &mScreens);
    EXPECT_EQ(dialog.GroupList()->itemText(0), kAll);
    dialog.show();
    dialog.Controller().SetSelectAll(true);
    bool visibleAfterClose = false;
    bool progressShown = false;
    bool listEnabled = false;
    bool checkKept = false;
    // Connected with the dialog as context, so the lambda goes with the dialog; it acts only on
    // the start of a run.
    QObject::connect(&dialog.Controller(), &GprsColonyController::BusyChanged, &dialog,
                     [&](bool on) {
                         if (!on)
                             return;
                         // Once the run is under way.
                         QTimer::singleShot(0, &dialog, [&] {
                             progressShown = dialog.ProgressPanel()->isVisible();
                             // The list stays readable (not greyed) but takes no input:
                             // Space on a checked row leaves it checked.
                             QTreeView* list = dialog.CardList();
                             listEnabled = list->isEnabled() && list->isEnabledTo(&dialog);
                             const QModelIndex row = list->model()->index(0, 0);
                             list->setCurrentIndex(row);
                             QTest::keyClick(list, Qt::Key_Space);
                             checkKept = row.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                             // Both reject and close are tried while busy; visibleAfterClose
                             // records whether either closed the dialog.
                             dialog.reject();
                             dialog.close();
                             visibleAfterClose = dialog.isVisible();
                         });
                     });
    dialog.Controller().Run(GprsColonyController::Command::QueryStatus);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(listEnabled);
    EXPECT_TRUE(checkKept);
    // After the run the panel is hidden again, the list takes input, and the progress bar stands
    // at 1 for the one terminal.
    EXPECT_FALSE(dialog.ProgressPanel()->isVisible());
    EXPECT_TRUE(dialog.CardList()->isEnabled());
    EXPECT_EQ(dialog.Progress()->value(), 1);
    // Once idle, reject closes the dialog.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(GprsColonyDialogTest, ARunTakesTheMaximizeButtonAwayUntilItEndsAndTheModalLoopGoesOn)
{
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("A"), 0)});
    Online(QStringLiteral("1001"));
    TDlgGprsColony dialog(mConfig, Gprs(), &mScreens);
    dialog.Controller().SetSelectAll(true);
    // The button as the widget and as the native window have it.
    struct Button
    {
        bool widget = false;
        bool window = false;
        bool visible = false;
    };
    // Reads the maximize hint from the widget flags and from the native window, if one exists,
    // along with visibility.
    auto look = [&dialog] {
        Button b;
        b.widget = dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
        b.window = dialog.windowHandle() &&
                   dialog.windowHandle()->flags().testFlag(Qt::WindowMaximizeButtonHint);
        b.visible = dialog.isVisible();
        return b;
    };
    Button before;
    Button during;
    Button after;
    bool loopWentOn = false;
    QObject::connect(&dialog.Controller(), &GprsColonyController::BusyChanged, &dialog,
                     [&](bool on) {
                         // Only the start of the run is sampled.
                         if (on)
                             during = look();
                     });
    // The run starts inside the modal loop; the loop must outlive it.
    QTimer::singleShot(0, &dialog, [&] {
        before = look();
        dialog.Controller().Run(GprsColonyController::Command::OpenScreen);
        after = look();
        // Only a modal loop still running gets here.
        QTimer::singleShot(0, &dialog, [&] {
            loopWentOn = true;
            dialog.reject();
        });
    });
    // A fallback after 20 seconds accepts instead, so a Rejected result shows that the nested
    // timer, not the fallback, ended the loop.
    QTimer::singleShot(20000, &dialog, [&] { dialog.done(QDialog::Accepted); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(loopWentOn);
    EXPECT_EQ(Cell(dialog.Controller(), 0, TColonyManager::kOperation), QStringLiteral("成功"));
    EXPECT_TRUE(before.widget);
    EXPECT_TRUE(before.window);
    // During the run the hint is gone from both the widget and the native window while the dialog
    // stays visible; afterwards both get it back.
    EXPECT_FALSE(during.widget);
    EXPECT_FALSE(during.window);
    EXPECT_TRUE(during.visible);
    EXPECT_TRUE(after.widget);
    EXPECT_TRUE(after.window);
    EXPECT_TRUE(after.visible);
}

} // namespace
