// The main window's project and card actions: New and Open with their prompts, the content check
// before a send, the batch send's loop and its failure report, the search result leading to the
// link settings or the screen parameters, and the scan-configuration tool's entry.
#include "ui/mainwindow/TMainForm.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/support/StandInProgram.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/dialogs/link/TDlgNetworkSetting.h"
#include "ui/dialogs/link/TDlgSearchCard.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TSendActions.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mainformtest;

namespace {

// A minimal RTF document whose only text is "Hello"; the tests use it as region content that
// counts as filled.
const QString kText =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}");

// Ends each modal dialog that opens with the code `answer` gives for it (its class name);
// records the class names in order.
class ModalAnswerer
{
public:
    // The timer fires every 5 ms only while an event loop runs, such as a modal dialog's own, so
    // it can answer dialogs opened by a command that blocks in exec.
    explicit ModalAnswerer(std::function<int(QDialog*)> answer) : mAnswer(std::move(answer))
    {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // mLast keeps one dialog from being answered twice when it is still the active modal
            // widget on the next tick, before it has closed.
            if (!dialog || dialog == mLast)
                return;
            mLast = dialog;
            mSeen.append(QString::fromLatin1(dialog->metaObject()->className()));
            // The code returned becomes the dialog's result, so returning QDialog::Rejected
            // behaves like closing it with Cancel.
            dialog->done(mAnswer(dialog));
        });
        mTimer.start();
    }
    const QStringList& Seen() const { return mSeen; }

private:
    std::function<int(QDialog*)> mAnswer;
    QTimer mTimer;
    QDialog* mLast = nullptr;
    QStringList mSeen;
};

// A region of a program outside the tree.
TRegionInfo* Region(TProgramInfo& program, int type, const QString& name)
{
    // The region is made by the factory, sized 64 by 32 and handed to the program, which owns it;
    // the raw pointer stays valid while the program keeps it, and the window's tree never learns
    // of it.
    std::unique_ptr<TRegionInfo> region = RegionFactory::Create(type, nullptr, 32, 64);
    TRegionInfo* added = region.get();
    program.Regions().Add(std::move(region));
    added->BaseInfo()->SetName(name);
    added->BaseInfo()->SetWidth(64);
    added->BaseInfo()->SetHeight(32);
    return added;
}

// Fresh window per test. The fake services and the installation are members declared before
// services and form, so they are built first and outlive the window; TearDown destroys form and
// services first.
class TMainFormActions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mServices = QuietServices();
        mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
        ASSERT_TRUE(mForm->Created());
        mForm->show();
        // A fresh window starts with exactly one screen, which Screen() returns.
        ASSERT_EQ(mForm->Screens().Count(), 1);
    }
    void TearDown() override
    {
        // Cleared so the window is destroyed with no unsaved change pending.
        mForm->SetModified(false);
        mForm.reset();
        mServices.reset();
    }
    TLedFactory& Screen() { return *mForm->Screens()[0]; }
    // An ASSERT in a void helper leaves only the helper, so a command with no handler fails the
    // test but the test body carries on.
    void Run(TCommandId command) { ASSERT_TRUE(mForm->Commands().Run(command)); }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    FakeFileDialogService mFiles;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
};

} // namespace

// Each case builds its own screen with one program, outside the window, and calls CheckSendContent
// directly: Go sends, Declined means the user answered No, Refused means nothing can be sent, and
// each shown message is checked against the case.
TEST_F(TMainFormActions, SendContentCheckGivesItsFourOutcomes)
{
    struct Case
    {
        const char* name;
        bool filledText;
        bool emptyText;
        bool missingPicture;
        QMessageBox::StandardButton answer;
        SendCheck::Outcome expected;
        const char16_t* shown;
    };
    using Outcome = SendCheck::Outcome;
    const Case cases[] = {
        {"content only", true, false, false, QMessageBox::NoButton, Outcome::Go, nullptr},
        {"content and empty, Yes", true, true, false, QMessageBox::Yes, Outcome::Go,
         u"检测到空的字幕或图文区域，继续操作吗？"},
        {"content and empty, No", true, true, false, QMessageBox::No, Outcome::Declined,
         u"检测到空的字幕或图文区域，继续操作吗？"},
        {"no region", false, false, false, QMessageBox::NoButton, Outcome::Refused,
         u"当前节目无区域！无法进行操作！"},
        {"only empty", false, true, false, QMessageBox::NoButton, Outcome::Refused,
         u"当前节目所有区域都为空！无法进行操作！"},
        {"a missing picture is content", false, false, true, QMessageBox::NoButton, Outcome::Go,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen lives on the stack for one case; the program gets a pointer back to it and is
        // owned by its program list.
        TLedFactory screen(mForm->Monitor()->PreviewMaker());
        screen.Settings().SetWidth(64);
        screen.Settings().SetHeight(32);
        auto made = std::make_unique<TProgramInfo>(mForm->Monitor()->PreviewMaker()(), 32, 64,
                                                   mForm->Monitor()->PreviewMaker());
        made->SetScreen(&screen);
        TProgramInfo& target = *made;
        screen.Programs().Add(std::move(made));
        TTextRegionInfo* filled = nullptr;
        TTextRegionInfo* empty = nullptr;
        if (c.filledText) {
            filled = static_cast<TTextRegionInfo*>(Region(target, rtText, QStringLiteral("T1")));
            filled->SetRtf(kText);
        }
        if (c.emptyText)
            empty = static_cast<TTextRegionInfo*>(Region(target, rtText, QStringLiteral("T2")));
        if (c.missingPicture) {
            auto* picture =
                static_cast<TPictureRegionInfo*>(Region(target, rtPicture, QStringLiteral("P1")));
            // The picture's only entry names a file that does not exist; the last case shows such
            // a region still counts as content, with no message.
            picture->AddRtfRegion(
                rtfPicture, mInstallation.Folder().File(QStringLiteral("gone.png")), false, false);
        }
        // Boxes from the previous case are cleared; an answer is queued only when a question is
        // expected.
        mBoxes.Clear();
        if (c.answer != QMessageBox::NoButton)
            mBoxes.Answer(c.answer);
        const SendCheck check =
            TSendActions::CheckSendContent(screen, mForm.get(), mForm->MessageTitle());
        EXPECT_EQ(int(check.Result()), int(c.expected));
        // A SendCheck converts to true only for Go, so both Declined and Refused stop a send.
        EXPECT_EQ(bool(check), c.expected == Outcome::Go);
        if (c.shown) {
            ASSERT_EQ(mBoxes.Shown().size(), 1);
            EXPECT_EQ(mBoxes.Last().text, QString::fromUtf16(c.shown));
        } else {
            EXPECT_TRUE(mBoxes.Shown().isEmpty());
        }
        if (filled) {
            EXPECT_FALSE(filled->Empty());
        }
        if (empty) {
            EXPECT_TRUE(empty->Empty());
            // Filled later, the next check clears its mark.
            empty->SetRtf(kText);
            int content = 0;
            EXPECT_EQ(TSendActions::CountEmptyRegions(screen, content), 0);
            EXPECT_FALSE(empty->Empty());
        }
    }
}

// Rich-text entries of a picture region are judged by their file: an RTF holding only a paragraph
// mark and a file that does not exist both leave the region without content, and one entry with
// text gives it content.
TEST_F(TMainFormActions, RichTextEntriesCountByTheirFile)
{
    TProgramInfo* program = AddProgram(*mForm, Screen(), QStringLiteral("P"));
    auto* picture = static_cast<TPictureRegionInfo*>(
        AddRegion(*mForm, *program, rtPicture, QStringLiteral("R")));
    const QString emptyFile = mInstallation.Folder().File(QStringLiteral("empty.rtf"));
    const QString textFile = mInstallation.Folder().File(QStringLiteral("text.rtf"));
    WriteBytes(emptyFile, QByteArrayLiteral("{\\rtf1\\ansi \\par}"));
    WriteBytes(textFile, kText.toLatin1());
    picture->AddRtfRegion(rtfRtf, emptyFile, false, false);
    EXPECT_FALSE(TSendActions::RegionHasContent(*picture));
    picture->AddRtfRegion(rtfRtf, mInstallation.Folder().File(QStringLiteral("missing.rtf")), false,
                          false);
    EXPECT_FALSE(TSendActions::RegionHasContent(*picture));
    picture->AddRtfRegion(rtfRtf, textFile, false, false);
    EXPECT_TRUE(TSendActions::RegionHasContent(*picture));
}

// One filled and one empty text region bring up the empty-region question; No must stop both Send
// and Export to USB before any dialog opens and before the project is saved, so the file's bytes
// and the modified flag stay as they were.
TEST_F(TMainFormActions, NoToTheEmptyRegionQuestionSendsAndSavesNothing)
{
    TProgramInfo* program = AddProgram(*mForm, Screen(), QStringLiteral("P"));
    static_cast<TTextRegionInfo*>(AddRegion(*mForm, *program, rtText, QStringLiteral("T1")))
        ->SetRtf(kText);
    AddRegion(*mForm, *program, rtText, QStringLiteral("T2"));
    mForm->SetModified(true);
    const QByteArray saved = ReadBytes(mForm->ProjectFileName());
    mBoxes.Answer(QMessageBox::No);
    // Rejects any dialog that opens; an empty Seen list proves none did.
    ModalAnswerer answerer([](QDialog*) { return QDialog::Rejected; });
    Run(TCommandId::ActionSend);
    Run(TCommandId::ActionExportToUsb);
    EXPECT_TRUE(answerer.Seen().isEmpty());
    EXPECT_EQ(ReadBytes(mForm->ProjectFileName()), saved);
    EXPECT_TRUE(mForm->Modified());
}

// BatchSend checks every screen in a first pass, then checks and sends them one by one. In "a
// refusal after a failure": checks 1 to 4 pass; S0's send fails, S1's succeeds, S2's check returns
// Refused and the run stops, so sends is 2, Sent is 1, and the report names S0 alone.
TEST(TSendActionsBatch, FailuresAreReportedUnlessTheUserEndsTheRunWithNo)
{
    using Outcome = SendCheck::Outcome;
    struct Case
    {
        const char* name;
        // Per screen: fails to send; what its second check says.
        std::vector<std::pair<bool, Outcome>> screens;
        QStringList failed;
        int sends;
        bool reported;
    };
    const Case cases[] = {
        {"second of three fails",
         {{false, Outcome::Go}, {true, Outcome::Go}, {false, Outcome::Go}},
         {QStringLiteral("S1")},
         3,
         true},
        {"two fail",
         {{true, Outcome::Go}, {false, Outcome::Go}, {true, Outcome::Go}},
         {QStringLiteral("S0"), QStringLiteral("S2")},
         3,
         true},
        // The third screen's content went away between the passes: the run ends there, and
        // what failed before is still reported.
        {"a refusal after a failure",
         {{true, Outcome::Go},
          {false, Outcome::Go},
          {false, Outcome::Refused},
          {true, Outcome::Go}},
         {QStringLiteral("S0")},
         2,
         true},
        // The user's No ends the command at once: no report, nothing more sent.
        {"a No after a failure",
         {{true, Outcome::Go},
          {false, Outcome::Go},
          {false, Outcome::Declined},
          {true, Outcome::Go}},
         {QStringLiteral("S0")},
         2,
         false},
        {"none fails", {{false, Outcome::Go}, {false, Outcome::Go}}, {}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<TLedFactory>> screens;
        for (size_t i = 0; i < c.screens.size(); ++i) {
            screens.push_back(std::make_unique<TLedFactory>());
            screens.back()->Settings().SetName(QStringLiteral("S%1").arg(i));
        }
        int checks = 0;
        int sends = 0;
        QStringList warnings;
        int selected = -1;
        TSendActions::BatchHost host;
        // The host is all callbacks, so the batch logic runs with no window; the lambdas capture
        // this case's state by reference.
        host.ScreenCount = [&] { return int(screens.size()); };
        host.SelectScreen = [&](int index) {
            selected = index;
            return screens[size_t(index)].get();
        };
        host.CheckSendContent = [&](TLedFactory& screen) -> SendCheck {
            EXPECT_EQ(&screen, screens[size_t(selected)].get());
            ++checks;
            // The first pass passes every screen; the second may end the run at one.
            return checks <= int(screens.size()) ? Outcome::Go : c.screens[size_t(selected)].second;
        };
        host.Send = [&](TLedFactory& screen) -> std::optional<QString> {
            EXPECT_EQ(&screen, screens[size_t(selected)].get());
            ++sends;
            if (!c.screens[size_t(selected)].first)
                return std::nullopt;
            // The reason carries the screen's index, so S1 fails with "reason 1"; the expected
            // report below rebuilds it from name.mid(1).
            return QStringLiteral("reason %1").arg(selected);
        };
        host.AskToSelectScreen = [] {};
        host.Warn = [&](const QString& text) { warnings.append(text); };
        const TSendActions::BatchResult result = TSendActions::BatchSend(host);
        EXPECT_EQ(result.FailedNames(), c.failed);
        EXPECT_EQ(result.Tried(), c.sends);
        // Sent is what was tried less what failed, e.g. 3 tried with 2 failed gives 1.
        EXPECT_EQ(result.Sent, c.sends - c.failed.size());
        EXPECT_EQ(sends, c.sends);
        if (!c.reported) {
            EXPECT_TRUE(warnings.isEmpty());
        } else {
            // Each failed screen with the reason its send gave.
            QString expected = QStringLiteral(u"以下屏幕发送失败：\r\n");
            for (const QString& name : c.failed)
                expected += QStringLiteral(u"%1：reason %2\r\n").arg(name, name.mid(1));
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_EQ(warnings[0], expected);
        }
    }
}

// A refusal during the first pass ends the run before any send, so nothing is tried and Warn,
// which fails the test if called, is never reached.
TEST(TSendActionsBatch, AScreenRefusedInTheFirstPassSendsNothing)
{
    TLedFactory a;
    TLedFactory b;
    int sends = 0;
    TSendActions::BatchHost host;
    host.ScreenCount = [] { return 2; };
    host.SelectScreen = [&](int index) { return index == 0 ? &a : &b; };
    host.CheckSendContent = [&](TLedFactory& screen) {
        return &screen == &a ? SendCheck::Outcome::Go : SendCheck::Outcome::Refused;
    };
    host.Send = [&](TLedFactory&) -> std::optional<QString> {
        ++sends;
        return std::nullopt;
    };
    host.AskToSelectScreen = [] {};
    host.Warn = [](const QString&) { ADD_FAILURE(); };
    EXPECT_EQ(TSendActions::BatchSend(host).Tried(), 0);
    EXPECT_EQ(sends, 0);
}

// The chosen path is the file already open, so the screen object and its name, changed only in
// memory, stay as they are; nothing is reloaded.
TEST_F(TMainFormActions, OpeningTheFileAlreadyOpenDoesNothing)
{
    const QString file = mForm->ProjectFileName();
    Screen().Settings().SetName(QStringLiteral("changed in the window"));
    mForm->SetModified(false);
    TLedFactory* before = &Screen();
    mFiles.Answer(file);
    Run(TCommandId::ActionOpenProject);
    EXPECT_EQ(&Screen(), before);
    EXPECT_EQ(Screen().Settings().Name(), QStringLiteral("changed in the window"));
    EXPECT_EQ(mFiles.Last().caption, QStringLiteral(u"打开工程..."));
}

// Setting the width marks the project modified, so New and Open both ask about saving first;
// Cancel there must leave no file dialog shown and the file name, screen, tree and file bytes
// unchanged.
TEST_F(TMainFormActions, CancelInTheSavePromptOfNewOrOpenChangesNothing)
{
    for (TCommandId command : {TCommandId::ActionNewProject, TCommandId::ActionOpenProject}) {
        SCOPED_TRACE(TMainCommandTable::Name(command).toStdString());
        Screen().Settings().SetWidth(320);
        ASSERT_TRUE(mForm->Modified());
        const QString file = mForm->ProjectFileName();
        const QByteArray saved = ReadBytes(file);
        TLedFactory* before = &Screen();
        const int nodes = mForm->Tree()->topLevelItemCount();
        mFiles.Clear();
        mBoxes.Answer(QMessageBox::Cancel);
        Run(command);
        EXPECT_TRUE(mFiles.Shown().isEmpty());
        EXPECT_EQ(mForm->ProjectFileName(), file);
        EXPECT_TRUE(mForm->Modified());
        EXPECT_EQ(&Screen(), before);
        EXPECT_EQ(mForm->Tree()->topLevelItemCount(), nodes);
        EXPECT_EQ(ReadBytes(file), saved);
    }
}

// The project is saved first so the file exists and its bytes can be compared after each step.
TEST_F(TMainFormActions, NewNeverReplacesAnExistingFileWithoutConfirmation)
{
    const QString file = mForm->ProjectFileName();
    Screen().Settings().SetName(QStringLiteral("kept"));
    ASSERT_TRUE(mForm->ActionSaveProjectExecute());
    const QByteArray saved = ReadBytes(file);
    // The new project's screen takes the screen-parameter dialog's defaults.
    int screenDialogs = 0;
    // Stands in for the screen-parameter dialog and accepts it at once; it is reached only when a
    // new project is really made.
    mForm->SetDialogRunner([&screenDialogs](QDialog&) {
        ++screenDialogs;
        return int(QDialog::Accepted);
    });

    // The default is offered; the file exists, and No keeps it and the project.
    mFiles.Answer(file);
    mBoxes.Answer(QMessageBox::No);
    Run(TCommandId::ActionNewProject);
    // The file dialog is opened at the default project file name, whatever the answer given to it.
    EXPECT_EQ(mFiles.Last().path, InstallFolders::DefaultProjectFileName());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    // The question about replacing the existing file has No as its default button.
    EXPECT_EQ(mBoxes.Last().defaultButton, QMessageBox::No);
    EXPECT_EQ(ReadBytes(file), saved);
    EXPECT_EQ(Screen().Settings().Name(), QStringLiteral("kept"));

    // Cancel in the file dialog: nothing.
    mFiles.AnswerCancel();
    Run(TCommandId::ActionNewProject);
    EXPECT_EQ(ReadBytes(file), saved);

    // Another name: the new project goes there, the old file stays.
    const QString other = mInstallation.ProjectFile(QStringLiteral("second.pvz"));
    mFiles.Answer(other);
    mBoxes.Clear();
    Run(TCommandId::ActionNewProject);
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    EXPECT_EQ(ReadBytes(file), saved);
    EXPECT_EQ(mForm->ProjectFileName(), other);
    EXPECT_TRUE(QFileInfo::exists(other));
    ASSERT_EQ(mForm->Screens().Count(), 1);
    // The new project's screen is a new one and does not keep the old name.
    EXPECT_NE(Screen().Settings().Name(), QStringLiteral("kept"));
    EXPECT_FALSE(mForm->Modified());
    // Only the New that went to another name reached the screen dialog; the No and the Cancel
    // above did not.
    EXPECT_EQ(screenDialogs, 1);

    // Yes replaces it.
    mFiles.Answer(file);
    mBoxes.Answer(QMessageBox::Yes);
    Run(TCommandId::ActionNewProject);
    EXPECT_EQ(mForm->ProjectFileName(), file);
    EXPECT_NE(ReadBytes(file), saved);
}

// While the new project's first screen is set up, the window must show no screen of the old
// project: the link labels stay blank and the title has no empty segment between separators.
TEST_F(TMainFormActions, ANewProjectShowsNoScreenOfTheOldOneWhileItsFirstScreenIsSetUp)
{
    // The old project's screen on a link the new screen will not have.
    TCommunicationParameter& link = Screen().Settings().CommunicationParameter();
    link.SetProtocolType(TCommunicationParameter::kNetWork);
    link.NetWork().SetPort(44079);
    // The labels now show the old screen's network port, so a blank label later shows it was
    // cleared.
    mForm->ShowScreenInfo();
    auto* port = mForm->findChild<QLabel*>(QStringLiteral("txtMonitorConnectPort"));
    auto* type = mForm->findChild<QLabel*>(QStringLiteral("txtMonitorConnectMode"));
    auto* width = mForm->findChild<QLabel*>(QStringLiteral("txtMonitorWidth"));
    ASSERT_NE(port, nullptr);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(width, nullptr);
    ASSERT_EQ(port->text(), QStringLiteral("44079"));
    ASSERT_TRUE(mForm->ActionSaveProjectExecute());

    const QString file = mInstallation.ProjectFile(QStringLiteral("p2.pvz"));
    QStringList shown;
    QString title;
    // The runner records what the labels and title show at the moment the new screen's dialog
    // would run.
    mForm->SetDialogRunner([&](QDialog&) {
        shown = {type->text(), port->text(), width->text()};
        title = mForm->windowTitle();
        return int(QDialog::Accepted);
    });
    mFiles.Answer(file);
    Run(TCommandId::ActionNewProject);
    ASSERT_EQ(mForm->ProjectFileName(), file);
    EXPECT_EQ(shown, QStringList({QString(), QString(), QString()}));
    EXPECT_FALSE(title.contains(QStringLiteral(" -  - "))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral(" - ") + file)) << title.toStdString();
    // Once it is there, the new screen's own link.
    mForm->ShowScreenInfo();
    EXPECT_EQ(port->text(), Screen().Settings().CommunicationParameter().GetPortText());
    EXPECT_NE(port->text(), QStringLiteral("44079"));
}

// Names that are blank or only dots are refused, as are names with characters listed in the table,
// whose warning names that character, a tab shown as U+0009. Spaces around a name are trimmed, an
// existing extension in any case is kept, and "v1.2" gets .pvz added, since .2 is not taken as the
// extension.
TEST_F(TMainFormActions, NewProjectNamesAreTrimmedGivenTheirExtensionOrRefused)
{
    mForm->SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
    const QString file = mForm->ProjectFileName();
    ASSERT_TRUE(mForm->ActionSaveProjectExecute());
    const QByteArray saved = ReadBytes(file);
    struct Case
    {
        const char16_t* typed;
        // The file written, or null when the name is refused; then the warning names the
        // character shown, when there is one.
        const char16_t* written;
        const char16_t* refusedChar;
    };
    const Case cases[] = {
        {u"   ", nullptr, nullptr},
        {u"", nullptr, nullptr},
        {u"..", nullptr, nullptr},
        {u" . . ", nullptr, nullptr},
        {u"shop\\front", nullptr, u"\\"},
        {u"shop:front", nullptr, u":"},
        {u"what?", nullptr, u"?"},
        {u"a*b", nullptr, u"*"},
        {u"<x>", nullptr, u"<"},
        {u"pipe|d", nullptr, u"|"},
        {u"quote\"d", nullptr, u"\""},
        {u"tab\tbed", nullptr, u"U+0009"},
        {u"  shop front  ", u"shop front.pvz", nullptr},
        {u"station.PVZ", u"station.PVZ", nullptr},
        {u"v1.2", u"v1.2.pvz", nullptr},
        {u"门口屏", u"门口屏.pvz", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        const QStringList before = mInstallation.ProjectFiles();
        const QString current = mForm->ProjectFileName();
        mBoxes.Clear();
        // The typed name is joined to the project folder path as the file dialog's answer.
        mFiles.Answer(InstallFolders::ProjectPath() + QString::fromUtf16(c.typed));
        Run(TCommandId::ActionNewProject);
        // In no case is the saved project's file touched.
        EXPECT_EQ(ReadBytes(file), saved);
        if (!c.written) {
            ASSERT_EQ(mBoxes.Shown().size(), 1);
            EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
            if (c.refusedChar) {
                EXPECT_TRUE(mBoxes.Last().text.contains(QString::fromUtf16(c.refusedChar)))
                    << mBoxes.Last().text.toStdString();
            }
            EXPECT_EQ(mInstallation.ProjectFiles(), before);
            EXPECT_EQ(mForm->ProjectFileName(), current);
            // A refused name leaves the project folder and the open project as they were.
            continue;
        }
        const QString expected = mInstallation.ProjectFile(QString::fromUtf16(c.written));
        EXPECT_TRUE(mBoxes.Shown().isEmpty());
        EXPECT_EQ(mForm->ProjectFileName(), expected);
        EXPECT_TRUE(QFileInfo(expected).isFile());
        // A new project that was written is also recorded as the last project in the system
        // configuration.
        EXPECT_EQ(TSystemConfigHandler().LoadLastProjectFileName(), expected);
    }
}

// A file that cannot be read as a project brings a warning, and the project already open stays the
// one saved to and recorded as last; only a file that opens becomes the new target.
TEST_F(TMainFormActions, AFailedOpenKeepsThePreviousProjectAsTheSaveTarget)
{
    const QString file = mForm->ProjectFileName();
    const QString broken = mInstallation.ProjectFile(QStringLiteral("broken.pvz"));
    const QByteArray bytes = QByteArrayLiteral("this is no project");
    WriteBytes(broken, bytes);
    TSystemConfigHandler config;
    mFiles.Answer(broken);
    Run(TCommandId::ActionOpenProject);
    ASSERT_FALSE(mBoxes.Shown().isEmpty());
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
    EXPECT_EQ(mForm->ProjectFileName(), file);
    EXPECT_EQ(config.LoadLastProjectFileName(), file);
    // The window still holds the previous project's one screen.
    EXPECT_EQ(mForm->Screens().Count(), 1);
    // Saving writes the project the window holds to its own file, the broken one stays.
    ASSERT_TRUE(mForm->ActionSaveProjectExecute());
    EXPECT_EQ(ReadBytes(broken), bytes);

    // A good file opens and becomes the target.
    const QString other = mInstallation.ProjectFile(QStringLiteral("other.pvz"));
    // A copy of the current project serves as a second file that opens.
    ASSERT_TRUE(QFile::copy(file, other));
    mFiles.Answer(other);
    Run(TCommandId::ActionOpenProject);
    EXPECT_EQ(mForm->ProjectFileName(), other);
    EXPECT_EQ(config.LoadLastProjectFileName(), other);
}

// The search dialog's result picks what follows: Retry goes to the link settings, OK to the screen
// parameters, Cancel ends there. Every dialog after the search is rejected, so only the order
// opened is checked.
TEST_F(TMainFormActions, SearchResultsLeadToTheLinkSettingsOrTheScreenParameters)
{
    struct Case
    {
        const char* name;
        int result;
        QStringList dialogs;
    };
    const Case cases[] = {
        {"Retry",
         TDlgSearchCard::kResultRetry,
         {QStringLiteral("TDlgSearchCard"), QStringLiteral("TDlgNetworkSetting")}},
        {"OK",
         QDialog::Accepted,
         {QStringLiteral("TDlgSearchCard"), QStringLiteral("TdlgMonitorSetting")}},
        {"Cancel", QDialog::Rejected, {QStringLiteral("TDlgSearchCard")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswerer answerer([&c](QDialog* dialog) {
            return qobject_cast<TDlgSearchCard*>(dialog) ? c.result : int(QDialog::Rejected);
        });
        Run(TCommandId::ActionSearchCard);
        EXPECT_EQ(answerer.Seen(), c.dialogs);
    }
}

// Each case starts from a GPRS link on port 7001, which neither case leaves in place, and checks
// the screen's protocol and both labels after the command.
TEST_F(TMainFormActions, LinkSettingsSavedOrFoundShowInTheScreenInformationAtOnce)
{
    // Both dialogs write the link into the screen and close without going on to the screen
    // parameters: "保存并退出" of the link settings, and a card search that found the card.
    struct Case
    {
        const char* name;
        TCommandId command;
        quint8 type;
        const char* port;
        const char16_t* shownType;
    };
    const Case cases[] = {
        {"link settings saved", TCommandId::ActionNetworkSetting, TCommunicationParameter::kNetWork,
         "5005", u"网口"},
        {"card found, search closed", TCommandId::ActionSearchCard,
         TCommunicationParameter::kSerialPort, "/dev/pts/7", u"串口"},
    };
    ASSERT_EQ(mForm->CurrentScreen(), &Screen());
    auto* type = mForm->findChild<QLabel*>(QStringLiteral("txtMonitorConnectMode"));
    auto* port = mForm->findChild<QLabel*>(QStringLiteral("txtMonitorConnectPort"));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(port, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen starts on a link that neither case leaves.
        TCommunicationParameter& link = Screen().Settings().CommunicationParameter();
        // A start value neither case uses, so a label still showing 7001 would show the window did
        // not refresh.
        link.SetProtocolType(TCommunicationParameter::kGprs);
        link.Gprs().SetPort(7001);
        mForm->ShowScreenInfo();
        ASSERT_EQ(port->text(), QStringLiteral("7001"));
        ModalAnswerer answerer([&c](QDialog* dialog) {
            // The settings dialog is given a network link and port and saved with its button, then
            // closed as rejected: the save button alone must write the link into the screen.
            if (auto* settings = qobject_cast<TDlgNetworkSetting*>(dialog)) {
                settings->Logic().ChooseType(c.type);
                settings->Logic().SetNetPort(QByteArray(c.port).toInt());
                settings->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
                return int(QDialog::Rejected);
            }
            // The search writes the port where the card answered before the user closes it.
            TCommunicationParameter& found =
                qobject_cast<TDlgSearchCard*>(dialog)->Logic().Monitor()->CommunicationParameter();
            found.SetProtocolType(c.type);
            found.SerialPort().SetPortName(QLatin1String(c.port));
            return int(QDialog::Rejected);
        });
        Run(c.command);
        EXPECT_EQ(Screen().Settings().CommunicationParameter().ProtocolType(), c.type);
        EXPECT_EQ(type->text(), QString::fromUtf16(c.shownType));
        // The port label shows the network port number for a network link and the port name for a
        // serial one.
        EXPECT_EQ(port->text(), QLatin1String(c.port));
    }
}

// With no scan tool configured the entry is disabled. The window is then destroyed, the
// configuration gets a ScanTool entry, and a new window reads it, enables the entry, and on
// trigger starts the tool with the configured arguments followed by the window's id.
TEST_F(TMainFormActions, ScanToolEntryIsDisabledWithoutAToolAndStartsTheConfiguredOne)
{
    QAction* entry = mForm->Commands().Action(QStringLiteral("ActionConfigPelvarSet"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    mForm->SetModified(false);
    mForm.reset();
    mServices.reset();

    // A tool of the test's own that writes its arguments, one a line.
    const QString record = mInstallation.Folder().File(QStringLiteral("arguments.txt"));
    const QString tool = mInstallation.Folder().File(QStringLiteral("scan tool.sh"));
    // The script writes each argument on its own line into a .part file and then renames it to
    // arguments.txt, so the record appears only when complete and the wait below can test for its
    // existence alone.
    ASSERT_TRUE(WriteStandInProgram(
        tool,
        QByteArrayLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.txt.part\"\n"
                          "mv \"$0.txt.part\" \"$(dirname \"$0\")/arguments.txt\"\n")));
    const QString configs = InstallFolders::ConfigPath() + QStringLiteral("configs.xml");
    QByteArray xml = ReadBytes(configs);
    const QByteArray entryXml =
        "<ScanTool><Program>" + tool.toUtf8() +
        "</Program><Argument>--sets</Argument><Argument>a b; rm -rf x</Argument></ScanTool>";
    // The entry goes inside SystemParams; when the configuration has none, a SystemParams holding
    // the entry is added before the closing ConfigsInfo tag.
    if (xml.contains("<SystemParams>"))
        xml.replace("<SystemParams>", "<SystemParams>" + entryXml);
    else
        xml.replace("</ConfigsInfo>",
                    "<SystemParams>" + entryXml + "</SystemParams></ConfigsInfo>");
    WriteBytes(configs, xml);

    mServices = QuietServices();
    mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
    mForm->show();
    entry = mForm->Commands().Action(QStringLiteral("ActionConfigPelvarSet"));
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    QElapsedTimer timer;
    timer.start();
    // Waits up to 20 seconds, running the event loop every 20 ms while the tool runs.
    while (!QFileInfo::exists(record) && timer.elapsed() < 20000)
        QTest::qWait(20);
    const QStringList lines = QString::fromUtf8(ReadBytes(record)).split(u'\n', Qt::SkipEmptyParts);
    // Three lines: both configured arguments unchanged, the second with its spaces and semicolon
    // arriving as a single argument, then the window's native id in decimal.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("--sets"));
    EXPECT_EQ(lines[1], QStringLiteral("a b; rm -rf x"));
    EXPECT_EQ(lines[2], QString::number(quint64(mForm->winId())));
}
