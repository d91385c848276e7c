// The project tree's commands without a window: a real document, tree widget, left panel,
// add-screen command, project commands and command table in a temporary installation, the
// dialogs answered and the window's steps recorded.
#include "ui/mainwindow/ProjectTreeController.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "model/project/ProjectDocument.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/IRegionPreview.h"
#include "model/regions/RegionKinds.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "tests/ui/mainwindow/ProjectTreeTestSupport.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTree.h"
#include "tests/support/EventWait.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mainformtest;
using namespace projecttreetest;
using namespace Qt::StringLiterals;

namespace {

// A card model whose switches leave out the dynamic background, clocks and watches.
TCardModelInfo PlainModel()
{
    // Starts from the same roomy model as the fixture's MA2 and clears only these three switches.
    // Any difference between what the add commands allow on the two screens therefore comes from
    // these flags. TheAddCommandsFollowTheCurrentScreensCardModel picks this model by the name
    // MB1.
    TCardModelInfo model = RoomyModel(u"MB1"_s);
    model.DynamicBackground = model.ClockEnabled = model.WatchEnabled = false;
    return model;
}

// Builds the controller's collaborators in order, because each takes references to the ones before
// it: the document and the left panel come first, then the add-screen command, then the project
// commands, then the controller. The steps recorded in mSteps come from the document's removal
// signals and the view's highlight hook.
class ProjectTreeControllerTest : public ::testing::Test
{
protected:
    ProjectTreeControllerTest()
    {
        // MA2 caps text regions at four, which the paste-limit test reads back as 该区域最大支持4个. The
        // empty-tree test expects a screen made from nothing to get this model.
        TCardModelInfo model = RoomyModel(u"MA2"_s);
        model.MaxText = 4;
        mInstallation.SetCardModels({model, PlainModel()});
        // The services are made after the card models are written into the installation. The
        // config load uses EXPECT rather than ASSERT, because gtest's fatal assertions cannot be
        // used in a constructor.
        mServices = QuietServices();
        EXPECT_TRUE(mServices->Config().LoadConfigs());
        // The owner is the left panel, the tree in it.
        mOwner = std::make_unique<QWidget>();
        // Kept as raw pointers, which the fixture never deletes itself; they are handed to
        // LayLeftPanel together with the owner.
        mTree = new TProjectTree;
        mPictures = new QWidget;
        mLeftPanel =
            std::make_unique<LeftPanel>(mDocument, LayLeftPanel(*mOwner, mTree, mPictures));
        // The size gives the tree a viewport with room below its last node.
        // ThePopupOverEmptySpaceOffersNothing presses 3 pixels above the viewport's bottom edge
        // and asserts that no node is there.
        mOwner->resize(240, 460);
        // Parented to the owner, so it goes when mOwner is reset in the destructor.
        mCommands = new TMainCommandTable(mOwner.get());
        // Each region preview factory returns an empty unique_ptr, so the regions here are made
        // without a drawn preview.
        const auto previewMaker = [] {
            return TProgramInfo::PreviewMaker([] { return std::unique_ptr<IRegionPreview>(); });
        };
        AddScreenCommand::View screens;
        screens.Owner = mOwner.get();
        // With no mRunDialog set, every dialog is treated as rejected and never shown modally. A
        // test that expects a screen dialog must set mRunDialog first.
        screens.RunDialog = [this](QDialog& dialog) {
            return mRunDialog ? mRunDialog(dialog) : int(QDialog::Rejected);
        };
        screens.PreviewMaker = previewMaker;
        mAddScreen =
            std::make_unique<AddScreenCommand>(mDocument, *mLeftPanel, mServices->Config(),
                                               mServices->CardModels(), std::move(screens));
        ProjectCommands::View project;
        project.Owner = mOwner.get();
        project.MessageTitle = [] { return u"title"_s; };
        project.PreviewMaker = previewMaker;
        mProject = std::make_unique<ProjectCommands>(mDocument, mServices->Config(),
                                                     mServices->CardModels(), *mAddScreen,
                                                     std::move(project));

        ProjectTreeController::View view;
        view.Owner = mOwner.get();
        view.MessageTitle = [] { return u"title"_s; };
        view.PreviewMaker = previewMaker;
        // Read at each call, so a test that sets mZoom (to 2, for example) affects only the
        // programs added afterwards.
        view.Zoom = [this] { return mZoom; };
        // Recorded as a step, so the dynamic-background test can see whether the hook ran at all.
        view.HighlightDynamicBackground = [this] { mSteps.append(u"highlight"_s); };
        // What shows a screen or a program lets go of it when the document says it goes.
        QObject::connect(&mDocument, &ProjectDocument::ScreenAboutToBeRemoved, &mDocument,
                         [this](TLedFactory* screen) {
                             // The release steps are numbered by level: 1 is a screen, 2 a program
                             // and 3 a region. Each step carries the name the removed node's owner
                             // shows.
                             mSteps.append(u"release 1 %1"_s.arg(screen->Settings().Name()));
                         });
        QObject::connect(&mDocument, &ProjectDocument::ProgramAboutToBeRemoved, &mDocument,
                         [this](TProgramInfo* program) {
                             // A program's step names its screen rather than the program. ScreenOf
                             // is asked while the program is still in the document, which the
                             // about-to-be-removed signal allows.
                             mSteps.append(u"release 2 %1"_s.arg(
                                 mDocument.ScreenOf(program)->Settings().Name()));
                         });
        QObject::connect(
            &mDocument, &ProjectDocument::RegionAboutToBeRemoved, &mDocument,
            [this](TRegionInfo* region) { mSteps.append(u"release 3 %1"_s.arg(region->Name())); });
        // Made last, once everything it holds a reference to exists.
        mController = std::make_unique<ProjectTreeController>(mDocument, *mTree, *mLeftPanel,
                                                              *mAddScreen, *mProject, *mCommands,
                                                              mServices->Config(), std::move(view));
        // Shown so that the tree is laid out and can take key focus and mouse presses in the tests
        // that simulate input.
        mOwner->show();
    }
    // The controller and the left panel hold references to the tree and the document, so they go
    // first. The document is then emptied while the owner's widgets still exist, and the owner
    // goes last, taking its child widgets with it.
    ~ProjectTreeControllerTest() override
    {
        mController.reset();
        mLeftPanel.reset();
        mDocument.Clear();
        mOwner.reset();
    }

    TProjectTree& Tree() { return *mTree; }
    // The left panel shows either the tree or the pictures widget. The check asks for the tree
    // shown and the pictures hidden, both relative to the owner.
    bool TreeShown() const
    {
        return mTree->isVisibleTo(mOwner.get()) && !mPictures->isVisibleTo(mOwner.get());
    }
    void Select(QTreeWidgetItem* node) { mTree->setCurrentItem(node); }
    // Looks the popup's action up by its object name. It yields null when no such child exists,
    // and the callers dereference the result directly.
    QAction* MenuEntry(const char* name)
    {
        return mController->PopupMenu()->findChild<QAction*>(QLatin1String(name));
    }
    void ExpectMirror() { ExpectTreeMirrorsModel(*mTree, mDocument.Screens()); }

    // Declared first, so the temporary installation is built before any other member and destroyed
    // after all of them.
    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    ProjectDocument mDocument;
    std::unique_ptr<QWidget> mOwner;
    TProjectTree* mTree = nullptr;
    QWidget* mPictures = nullptr;
    std::unique_ptr<LeftPanel> mLeftPanel;
    TMainCommandTable* mCommands = nullptr;
    std::unique_ptr<AddScreenCommand> mAddScreen;
    std::unique_ptr<ProjectCommands> mProject;
    // Empty means every dialog is rejected; see the RunDialog hook in the constructor.
    std::function<int(QDialog&)> mRunDialog;
    QStringList mSteps;
    int mZoom = 1;
    std::unique_ptr<ProjectTreeController> mController;
};

// A project as the program starts one: the default screen, selected and unmodified.
class ProjectTreeControllerOnAScreen : public ProjectTreeControllerTest
{
protected:
    // Adds the default screen, which must become current. The modified flag and the steps are then
    // reset, so each test sees only its own changes.
    void SetUp() override
    {
        mScreen = mAddScreen->AddScreen(true, true);
        ASSERT_NE(mScreen, nullptr);
        ASSERT_EQ(mDocument.CurrentScreen(), mScreen);
        mDocument.SetModified(false);
        mSteps.clear();
    }

    TLedFactory* mScreen = nullptr;
};

} // namespace

TEST_F(ProjectTreeControllerOnAScreen, ProgramsWithTheNumberlessDefaultNameGetDistinctNames)
{
    // The built-in program name has no number: the search ends with numbered names.
    mZoom = 2;
    // The screen starts with no programs, so these four are all there is. The first takes the bare
    // built-in name, and the ones after it take numbered names from 2 upwards.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(mController->AddProgram(true), nullptr);
    EXPECT_EQ(Names(Tree().TreeNode(mScreen)),
              (QStringList{u"节目"_s, u"节目 2"_s, u"节目 3"_s, u"节目 4"_s}));
    EXPECT_TRUE(mDocument.Modified());
    // The last one added is selected, at the canvas's zoom and hidden until the canvas shows it.
    TProgramInfo* last = mScreen->Programs()[3];
    EXPECT_EQ(mDocument.CurrentProgram(), last);
    EXPECT_EQ(last->Zoom(), 2);
    EXPECT_FALSE(last->Visible());
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, AddingNamesRegionsAndPastingTwiceNamesTheCopies)
{
    // Four text regions make AddRegion create the screen's first program and fill it.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(mController->AddRegion(rtText, true), nullptr);
    QTreeWidgetItem* programNode = Tree().TreeNode(mScreen)->child(0);
    EXPECT_EQ(Names(programNode), (QStringList{u"字幕1"_s, u"字幕2"_s, u"字幕3"_s, u"字幕4"_s}));
    // New regions are square, the content area's smaller side.
    TRegionInfo* first = mScreen->Programs()[0]->Regions()[0];
    EXPECT_EQ(first->GetRect(), QRect(0, 0, 128, 128));

    // The fifth region is a clock. Being the newest, it becomes the current region.
    TRegionInfo* clock = mController->AddRegion(rtClock, true);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(mDocument.CurrentRegion(), clock);
    Select(Tree().TreeNode(clock));
    mController->CopySelected();
    // Each paste needs a name not yet taken. The first copy gets the copy prefix; the second finds
    // that name taken and gets the prefix with (2). mid(4) skips the four text regions.
    mController->Paste();
    mController->Paste();
    EXPECT_EQ(Names(programNode).mid(4),
              (QStringList{u"时钟1"_s, u"复件 时钟1"_s, u"复件 (2) 时钟1"_s}));
    EXPECT_EQ(Tree().currentItem()->text(0), u"复件 (2) 时钟1"_s);
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, AProgramAddedOrPastedShowsItsRegions)
{
    TProgramInfo* program = mController->AddProgram(true);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(Tree().TreeNode(program)->isExpanded());
    mController->AddRegion(rtText, true);
    mController->AddRegion(rtClock, true);
    // The copy is pasted from its collapsed source, with the screen selected.
    QTreeWidgetItem* source = Tree().TreeNode(program);
    // Collapsed on purpose: the pasted program must come out expanded whatever state its source is
    // in.
    source->setExpanded(false);
    Select(source);
    mController->CopySelected();
    Select(Tree().TreeNode(mScreen));
    mController->Paste();
    // The paste appends, so the newest program is at Count() - 1.
    TProgramInfo* pasted = mScreen->Programs().Items(mScreen->Programs().Count() - 1);
    ASSERT_NE(pasted, program);
    ASSERT_EQ(mDocument.CurrentProgram(), pasted);
    QTreeWidgetItem* node = Tree().TreeNode(pasted);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->childCount(), 2);
    EXPECT_TRUE(node->isExpanded());
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, AScriptedSequenceKeepsTheTreeAMirrorOfTheModel)
{
    mBoxes.Answer(QMessageBox::Yes);
    TProgramInfo* program = mController->AddProgram(true);
    mController->AddRegion(rtText, true);
    mController->AddRegion(rtPicture, true);
    TRegionInfo* clock = mController->AddRegion(rtClock, true);
    ExpectMirror();
    // Copy the program, paste it on the screen.
    Select(Tree().TreeNode(program));
    mController->CopySelected();
    Select(Tree().TreeNode(mScreen));
    mController->Paste();
    ASSERT_EQ(mScreen->Programs().Count(), 2);
    // The copy takes the source's name with the copy prefix and keeps all three of its regions.
    EXPECT_EQ(mScreen->Programs()[1]->Name(), u"复件 节目"_s);
    EXPECT_EQ(mScreen->Programs()[1]->Regions().Count(), 3);
    ExpectMirror();
    // Move the clock up twice, delete the text region, move the clock back down.
    Select(Tree().TreeNode(clock));
    // The regions start as text, picture, clock. Two moves up give clock, text, picture, so the
    // clock reaches index 0.
    mController->MoveSelected(true);
    mController->MoveSelected(true);
    EXPECT_EQ(program->Regions()[0], clock);
    ExpectMirror();
    // Child 1 is now the text region. Deleting it leaves clock, picture, and the move down below
    // gives picture, clock, hence 图文1 then 时钟1.
    Select(Tree().TreeNode(program)->child(1));
    mController->DeleteSelected();
    ExpectMirror();
    Select(Tree().TreeNode(clock));
    mController->MoveSelected(false);
    EXPECT_EQ(Names(Tree().TreeNode(program)), (QStringList{u"图文1"_s, u"时钟1"_s}));
    ExpectMirror();
    // The Delete key deletes the selected program after its question.
    mBoxes.Answer(QMessageBox::Yes);
    Select(Tree().TreeNode(mScreen->Programs()[1]));
    Tree().setFocus();
    // Sent as a real key press to the focused tree, so the controller's key handling is exercised
    // and not only DeleteSelected.
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(mScreen->Programs().Count(), 1);
    ExpectMirror();
    // A clone of the screen is a screen of its own with copies of everything.
    Select(Tree().TreeNode(mScreen));
    // The clone is a second screen, named with the copy prefix. It holds the one program left on
    // the source screen, with that program's two regions.
    mController->CloneScreen();
    ASSERT_EQ(mDocument.Screens().Count(), 2);
    EXPECT_EQ(mDocument.Screens()[1]->Settings().Name(), u"复件 显示屏1"_s);
    EXPECT_EQ(mDocument.Screens()[1]->Programs()[0]->Regions().Count(), 2);
    EXPECT_EQ(mDocument.CurrentScreen(), mDocument.Screens()[1]);
    EXPECT_EQ(Tree().currentItem(),
              Tree().TreeNode(mDocument.Screens()[1]->Programs()[0]->Regions()[0]));
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, DeletingTheMiddleOfThreeProgramsSelectsTheFormerThird)
{
    mController->AddProgram(true);
    mController->AddProgram(true);
    TProgramInfo* third = mController->AddProgram(true);
    // Child 1 is the middle one of the three programs.
    Select(Tree().TreeNode(mScreen)->child(1));
    // Anything but Yes keeps it, and nothing lets go of it.
    mBoxes.Answer(QMessageBox::No);
    mController->DeleteSelected();
    EXPECT_EQ(mScreen->Programs().Count(), 3);
    EXPECT_TRUE(mSteps.isEmpty());
    mBoxes.Answer(QMessageBox::Yes);
    mController->DeleteSelected();
    ASSERT_EQ(mScreen->Programs().Count(), 2);
    // The program's step names the screen it was on, as the constructor's handler records.
    EXPECT_EQ(mSteps, QStringList{u"release 2 显示屏1"_s});
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(third));
    EXPECT_EQ(TProjectTree::NodeData(Tree().TreeNode(third)), 2);
    EXPECT_EQ(mDocument.CurrentProgram(), third);
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, TheLastScreenIsNeverDeleted)
{
    Select(Tree().TreeNode(mScreen));
    mController->DeleteSelected();
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"不能删除，工程必须至少存在一个屏幕！"_s);
    EXPECT_EQ(mDocument.Screens().Count(), 1);
    EXPECT_TRUE(mSteps.isEmpty());
    // With two, the selected one goes and nothing stays selected.
    mAddScreen->AddScreen(true, false);
    mBoxes.Answer(QMessageBox::Yes);
    mController->DeleteSelected();
    ASSERT_EQ(mDocument.Screens().Count(), 1);
    EXPECT_EQ(mSteps, QStringList{u"release 1 显示屏1"_s});
    EXPECT_EQ(mDocument.Screens()[0]->Settings().Name(), u"显示屏2"_s);
    EXPECT_EQ(mDocument.CurrentScreen(), nullptr);
    EXPECT_EQ(Tree().currentItem(), nullptr);
    ExpectMirror();
    // The only screen named with 2: a new one tries 2, then takes 1.
    EXPECT_EQ(mAddScreen->AddScreen(true, false)->Settings().Name(), u"显示屏1"_s);
}

TEST_F(ProjectTreeControllerOnAScreen, DeletingTheCopiedNodeOrWhatHoldsItForgetsTheCopy)
{
    struct Case
    {
        const char* name;
        // The copied node and the node deleted, as program and region index (-1 for the
        // program itself).
        int copiedRegion;
        int deletedProgram;
        int deletedRegion;
        bool forgotten;
    };
    // A copy is forgotten only when the deleted node is the copied one or holds it. Deleting a
    // sibling region or another program keeps the copy.
    const Case cases[] = {
        {"the copied region", 0, 0, 0, true},    {"the copied region's program", 0, 0, -1, true},
        {"the copied program", -1, 0, -1, true}, {"a sibling of the copied region", 0, 0, 1, false},
        {"another program", -1, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tops the screen up to two programs of two clock regions each, restoring what the
        // previous case deleted.
        while (mScreen->Programs().Count() < 2)
            mController->AddProgram(true);
        for (TProgramInfo* program : mScreen->Programs()) {
            // Selected first, so AddRegion puts its regions into this program.
            Select(Tree().TreeNode(program));
            while (program->Regions().Count() < 2)
                mController->AddRegion(rtClock, true);
        }
        TProgramInfo* copiedProgram = mScreen->Programs()[0];
        Select(c.copiedRegion < 0 ? Tree().TreeNode(copiedProgram)
                                  : Tree().TreeNode(copiedProgram->Regions()[c.copiedRegion]));
        mController->CopySelected();
        ASSERT_NE(mController->CopySourceNode(), nullptr);
        TProgramInfo* deleted = mScreen->Programs()[c.deletedProgram];
        Select(c.deletedRegion < 0 ? Tree().TreeNode(deleted)
                                   : Tree().TreeNode(deleted->Regions()[c.deletedRegion]));
        mBoxes.Answer(QMessageBox::Yes);
        mController->DeleteSelected();
        // The controller keeps the copied node. It must drop that node exactly when it is removed
        // from the tree, or a later paste would reach a deleted node.
        EXPECT_EQ(mController->CopySourceNode() == nullptr, c.forgotten);
        // What stays copied can still be pasted.
        Select(Tree().TreeNode(mScreen->Programs()[0]));
        // Refreshes the popup's enabled states from the current selection and the copy, so the
        // paste entry shows whether a copy is still held.
        mController->UpdatePopupMenu();
        EXPECT_EQ(MenuEntry("mnuTreeProgramListPaste")->isEnabled(), !c.forgotten);
        ExpectMirror();
    }
}

TEST_F(ProjectTreeControllerOnAScreen, UpThenDownRestoresTheOrder)
{
    mController->AddRegion(rtText, true);
    mController->AddRegion(rtClock, true);
    // Three regions, so the watch starts at index 2. One move up puts it at index 1 and one move
    // down returns it to 2.
    TRegionInfo* last = mController->AddRegion(rtWatch, true);
    TProgramInfo* program = mScreen->Programs()[0];
    const std::vector<TRegionInfo*> before = program->Regions().ToVector();
    const QStringList names = Names(Tree().TreeNode(program));
    mDocument.SetModified(false);
    Select(Tree().TreeNode(last));
    mController->MoveSelected(true);
    EXPECT_EQ(program->Regions()[1], last);
    EXPECT_TRUE(mDocument.Modified());
    EXPECT_EQ(mDocument.CurrentRegion(), last);
    mController->MoveSelected(false);
    EXPECT_EQ(program->Regions().ToVector(), before);
    EXPECT_EQ(Names(Tree().TreeNode(program)), names);
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(last));
    // Down at the end and up at the top change nothing.
    mDocument.SetModified(false);
    // The watch is back at the end. A move down is a no-op, and the modified flag stays as it was
    // reset.
    mController->MoveSelected(false);
    EXPECT_EQ(program->Regions().ToVector(), before);
    EXPECT_FALSE(mDocument.Modified());
    ExpectMirror();
    // With nothing selected the user is asked to select a node.
    Select(nullptr);
    mBoxes.Clear();
    mController->MoveSelected(true);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"请选择一个节点！"_s);
}

TEST_F(ProjectTreeControllerOnAScreen, APasteBeyondTheTypesLimitWarnsAndAddsNothing)
{
    // Four text regions, which is MA2's MaxText limit set by the fixture.
    for (int i = 0; i < 4; ++i)
        mController->AddRegion(rtText, true);
    TProgramInfo* program = mScreen->Programs()[0];
    Select(Tree().TreeNode(program->Regions()[0]));
    mController->CopySelected();
    mBoxes.Clear();
    // A fifth would exceed the limit, so the paste only warns.
    mController->Paste();
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"该区域最大支持4个！"_s);
    EXPECT_EQ(program->Regions().Count(), 4);
    // Adding one more is refused the same way.
    mBoxes.Clear();
    EXPECT_EQ(mController->AddRegion(rtText, true), nullptr);
    EXPECT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(program->Regions().Count(), 4);
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, TheAddCommandsWaitWhileTheScreenIsPreviewed)
{
    // Accepts the screen dialog that ActionAddMonitor opens when it is allowed to run.
    mRunDialog = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    auto regions = [this] {
        int count = 0;
        for (TProgramInfo* program : mScreen->Programs())
            count += program->Regions().Count();
        return count;
    };
    struct Case
    {
        QString name;
        TCommandId command;
        std::function<int()> count;
        int change;
    };
    std::vector<Case> cases = {
        {u"ActionAddMonitor"_s, TCommandId::ActionAddMonitor,
         [this] { return mDocument.Screens().Count(); }, 1},
        {u"ActionAddProgram"_s, TCommandId::ActionAddProgram,
         [this] { return mScreen->Programs().Count(); }, 1},
    };
    // One case for each region kind's insert command, each of which adds one region.
    for (const TRegionKindUi& kind : RegionKindsUi::All())
        cases.push_back(
            {TMainCommandTable::Name(kind.InsertCommand.Id), kind.InsertCommand.Id, regions, 1});
    // Delete comes last, after the add cases have left regions to remove.
    cases.push_back({u"ActionDeleteNode"_s, TCommandId::ActionDeleteNode, regions, -1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each acts on the screen's first region, or as far down as there is.
        QTreeWidgetItem* node = Tree().TreeNode(mScreen);
        while (node->childCount() > 0)
            node = node->child(0);
        Select(node);
        const int before = c.count();
        // While the screen is previewed, the command still runs (Run returns true) but the count
        // does not change.
        mScreen->SetPreviewing(true);
        ASSERT_TRUE(mCommands->Run(c.command));
        EXPECT_EQ(c.count(), before);
        mScreen->SetPreviewing(false);
        // Delete asks first, and only Yes lets it remove the region.
        if (c.change < 0)
            mBoxes.Answer(QMessageBox::Yes);
        ASSERT_TRUE(mCommands->Run(c.command));
        EXPECT_EQ(c.count(), before + c.change);
        Select(Tree().TreeNode(mScreen));
    }
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, ThePictureCommandStartsAnEntryOnlyWhenItAddsARegion)
{
    // The card model takes eight pictures a program.
    for (int i = 0; i < 8; ++i) {
        // Cleared before each add, so the check after Run shows that this add set it.
        mDocument.SetStartNewEntry(false);
        ASSERT_TRUE(mCommands->Run(TCommandId::ActionAddPicture));
        EXPECT_TRUE(mDocument.StartNewEntry());
    }
    mBoxes.Clear();
    // The ninth picture is refused. The flag stays cleared and one warning is shown.
    ASSERT_TRUE(mCommands->Run(TCommandId::ActionAddPicture));
    EXPECT_FALSE(mDocument.StartNewEntry());
    EXPECT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mScreen->Programs()[0]->Regions().Count(), 8);
}

TEST_F(ProjectTreeControllerOnAScreen, TheAddCommandsFollowTheCurrentScreensCardModel)
{
    struct Case
    {
        TCommandId command;
        bool onPlain;
    };
    const Case cases[] = {
        {TCommandId::ActionAddAmimateBackground, false},
        {TCommandId::ActionAddClock, false},
        {TCommandId::ActionAddWatch, false},
        {TCommandId::ActionAddText, true},
        {TCommandId::ActionAddPicture, true},
        {TCommandId::ActionAddFlashText, true},
    };
    // Switched to MB1, whose model turns off the dynamic background, the clock and the watch.
    TLedFactory* plain = mAddScreen->AddScreen(true, true);
    plain->Settings().ControlCardInfo().SetModel(u"MB1"_s);
    for (const bool onPlain : {true, false}) {
        Select(Tree().TreeNode(onPlain ? plain : mScreen));
        // The enabled states are recomputed for the screen now selected.
        mController->EnableAddActions();
        for (const Case& c : cases) {
            SCOPED_TRACE(TMainCommandTable::Name(c.command).toStdString());
            // On the MA2 screen every add command is enabled. On MB1 only text, picture and flash
            // text are.
            EXPECT_EQ(mCommands->Action(c.command)->isEnabled(), onPlain ? c.onPlain : true);
        }
    }
}

TEST_F(ProjectTreeControllerOnAScreen, RenamingInPlace)
{
    TLedFactory* second = mAddScreen->AddScreen(true, false);
    TProgramInfo* program = mController->AddProgram(true);
    mDocument.SetModified(false);
    // A sibling's name: the old name stays, with the warning.
    Tree().FinishEdit(Tree().TreeNode(second), u"显示屏1"_s);
    EXPECT_EQ(second->Settings().Name(), u"显示屏2"_s);
    EXPECT_EQ(Tree().TreeNode(second)->text(0), u"显示屏2"_s);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"屏幕名称不允许重复!"_s);
    // Empty: kept, silently.
    Tree().FinishEdit(Tree().TreeNode(second), QString());
    EXPECT_EQ(second->Settings().Name(), u"显示屏2"_s);
    EXPECT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_FALSE(mDocument.Modified());
    // A free name is taken, by the screen and by a program.
    Tree().FinishEdit(Tree().TreeNode(second), u"大屏"_s);
    EXPECT_EQ(second->Settings().Name(), u"大屏"_s);
    Tree().FinishEdit(Tree().TreeNode(program), u"早间"_s);
    EXPECT_EQ(program->Name(), u"早间"_s);
    EXPECT_TRUE(mDocument.Modified());
    // A rename releases nothing, so no removal signal ran.
    EXPECT_TRUE(mSteps.isEmpty());
    ExpectMirror();
}

TEST_F(ProjectTreeControllerOnAScreen, AColonyCardsScreenIsRenamedInTheGroupFileFirstThenSaved)
{
    const QString groups = InstallFolders::ConfigPath() + u"gprsgroups.xml"_s;
    // A group file with one colony card whose name matches the default screen's, 显示屏1.
    WriteBytes(groups,
               u"<GprsGroups><ColonyCardInfos><ColonyCardInfo><Id>1</Id>"
               "<Name>显示屏1</Name></ColonyCardInfo></ColonyCardInfos></GprsGroups>"_s.toUtf8());
    mServices->Config().LoadColonyCardNames();
    // The rename saves the project after writing the group file, so the document needs a file name
    // to save to.
    const QString project = mInstallation.ProjectFile();
    mDocument.SetFileName(project);
    Tree().FinishEdit(Tree().TreeNode(mScreen), u"东门屏"_s);
    EXPECT_EQ(mScreen->Settings().Name(), u"东门屏"_s);
    EXPECT_EQ(Tree().TreeNode(mScreen)->text(0), u"东门屏"_s);
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(groups)).contains(u"<Name>东门屏</Name>"_s));
    // The project is saved with the new name.
    EXPECT_TRUE(QFileInfo::exists(project));
    EXPECT_FALSE(mDocument.Modified());
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    // A group file that refuses the new name keeps the old one, unsaved and unsaid.
    QFile::remove(groups);
    QFile::remove(project);
    Tree().FinishEdit(Tree().TreeNode(mScreen), u"西门屏"_s);
    EXPECT_EQ(mScreen->Settings().Name(), u"东门屏"_s);
    EXPECT_EQ(Tree().TreeNode(mScreen)->text(0), u"东门屏"_s);
    EXPECT_FALSE(QFileInfo::exists(project));
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
}

TEST_F(ProjectTreeControllerOnAScreen, ThePopupOverEmptySpaceOffersNothing)
{
    TRegionInfo* region = mController->AddRegion(rtText, true);
    Tree().expandAll();
    // The expanded tree is laid out (a layout the view posts for later) down to the region.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Tree().visualItemRect(Tree().TreeNode(region)).isValid(); }, kEventWaitMs));
    // A right press below the last node clears the selection.
    const QPoint empty(5, Tree().viewport()->height() - 3);
    ASSERT_EQ(Tree().itemAt(empty), nullptr);
    QTest::mousePress(Tree().viewport(), Qt::RightButton, {}, empty);
    EXPECT_EQ(Tree().currentItem(), nullptr);
    EXPECT_EQ(mDocument.CurrentScreen(), nullptr);
    mController->UpdatePopupMenu();
    // Separators are skipped, since they carry no enabled state worth checking.
    for (QAction* action : mController->PopupMenu()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
    // A right press on a node selects it, and the entries follow the rules again.
    const QPoint onRegion = Tree().visualItemRect(Tree().TreeNode(region)).center();
    QTest::mousePress(Tree().viewport(), Qt::RightButton, {}, onRegion);
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(region));
    EXPECT_EQ(mDocument.CurrentRegion(), region);
    mController->UpdatePopupMenu();
    EXPECT_TRUE(MenuEntry("mnuTreeProgramListCopy")->isEnabled());
    EXPECT_TRUE(MenuEntry("mnuTreeProgramListDelete")->isEnabled());
    // Nothing has been copied yet, so paste stays disabled even on a region.
    EXPECT_FALSE(MenuEntry("mnuTreeProgramListPaste")->isEnabled());
    // The popup's entries in order.
    QStringList texts;
    for (QAction* action : mController->PopupMenu()->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(texts,
              (QStringList{u"上移"_s, u"下移"_s, u"-"_s, u"删除"_s, u"复制"_s, u"粘贴"_s, u"-"_s,
                           u"展开"_s, u"收起"_s, u"-"_s, u"重命名"_s, u"-"_s, u"克隆屏幕"_s}));
}

TEST_F(ProjectTreeControllerOnAScreen, APressOnARegionShowsTheTreeAndSelectsItsNode)
{
    TRegionInfo* picture = mController->AddRegion(rtPicture, true);
    TRegionInfo* clock = mController->AddRegion(rtClock, true);
    for (TRegionInfo* pressed : {picture, clock}) {
        SCOPED_TRACE(pressed->Name().toStdString());
        Select(Tree().TreeNode(mScreen));
        // Hides the tree behind the pictures widget, so the press must bring the tree back.
        mLeftPanel->ShowPictures();
        ASSERT_FALSE(TreeShown());
        // Stands in for a press on the region in the canvas, which reaches the controller through
        // the document.
        mDocument.PressRegion(pressed);
        EXPECT_TRUE(TreeShown());
        EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(pressed));
        EXPECT_EQ(mDocument.CurrentRegion(), pressed);
    }
    // A press on the selected region shows the tree but selects nothing anew, so its panel is
    // not filled again.
    QSignalSpy selections(&mDocument, &ProjectDocument::SelectionChanged);
    mLeftPanel->ShowPictures();
    mDocument.PressRegion(clock);
    EXPECT_TRUE(TreeShown());
    EXPECT_TRUE(selections.isEmpty());
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(clock));
}

TEST_F(ProjectTreeControllerOnAScreen, EveryAddShowsTheTreeFirstAlsoWhenItIsRefused)
{
    mRunDialog = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    struct Case
    {
        const char* name;
        std::function<bool()> add;
        // The tree showed while the add ran (a dialog's or a warning's time).
        bool shownDuring;
    };
    // Set only by the screen case's dialog hook, and reset before each case.
    bool shownAtDialog = false;
    const Case cases[] = {
        {"a program", [&] { return mController->AddProgram(true) != nullptr; }, false},
        {"a region", [&] { return mController->AddRegion(rtText, true) != nullptr; }, false},
        {"a screen through the dialog",
         [&] {
             // Replaces the hook while the add runs, so it records whether the tree was already
             // shown when the screen dialog opened.
             mRunDialog = [&](QDialog& dialog) {
                 shownAtDialog = TreeShown();
                 dialog.accept();
                 return dialog.result();
             };
             return mAddScreen->AddScreen(false, true) != nullptr;
         },
         true},
        // The card model takes eight pictures: the ninth is refused with its warning.
        {"a refused picture",
         [&] {
             // Selecting the screen lets the pictures go into its program. After the eight adds,
             // the tree is hidden again below, so the refused ninth add must be the one that shows
             // it.
             Select(Tree().TreeNode(mScreen));
             for (int i = 0; i < 8; ++i)
                 mController->AddRegion(rtPicture, true);
             mLeftPanel->ShowPictures();
             mBoxes.Clear();
             const bool added = mController->AddRegion(rtPicture, true) != nullptr;
             EXPECT_EQ(mBoxes.Shown().size(), 1);
             // Returns true when the add was refused, because that refusal is this case's expected
             // outcome.
             return !added;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mLeftPanel->ShowPictures();
        ASSERT_FALSE(TreeShown());
        shownAtDialog = false;
        EXPECT_TRUE(c.add());
        EXPECT_TRUE(TreeShown());
        EXPECT_EQ(shownAtDialog, c.shownDuring);
    }
}

TEST_F(ProjectTreeControllerOnAScreen, TheDynamicBackgroundCommandSelectsTheCurrentProgram)
{
    // A screen without programs has no settings to point at.
    ASSERT_TRUE(mCommands->Run(TCommandId::ActionAddAmimateBackground));
    EXPECT_TRUE(mSteps.isEmpty());
    TRegionInfo* region = mController->AddRegion(rtText, true);
    TProgramInfo* program = mScreen->Programs()[0];
    // Makes program 0 the screen's current one, which the command selects, moving the selection
    // off the region.
    mScreen->SetCurrentProgramIndex(0);
    ASSERT_TRUE(mCommands->Run(TCommandId::ActionAddAmimateBackground));
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(program));
    EXPECT_EQ(mDocument.CurrentProgram(), program);
    EXPECT_EQ(mDocument.CurrentRegion(), nullptr);
    EXPECT_EQ(mSteps, QStringList{u"highlight"_s});
    // Not while the screen is previewed.
    Select(Tree().TreeNode(region));
    mSteps.clear();
    // Previewing makes the command leave the selection on the region and skip the highlight.
    mScreen->SetPreviewing(true);
    ASSERT_TRUE(mCommands->Run(TCommandId::ActionAddAmimateBackground));
    mScreen->SetPreviewing(false);
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(region));
    EXPECT_TRUE(mSteps.isEmpty());
}

TEST_F(ProjectTreeControllerTest, ARegionInAnEmptyTreeMakesItsScreenThroughTheDialogAndAProgram)
{
    int dialogs = 0;
    bool mayCancel = true;
    mRunDialog = [&](QDialog& dialog) {
        // Every dialog in this part must be the screen-parameter dialog. Any other dialog is
        // counted as a failure and rejected.
        auto* screenDialog = dynamic_cast<TdlgMonitorSetting*>(&dialog);
        EXPECT_NE(screenDialog, nullptr);
        if (!screenDialog)
            return int(QDialog::Rejected);
        ++dialogs;
        // The first screen of an empty project is made through a dialog that may not be cancelled.
        mayCancel = screenDialog->MayCancel();
        // A 256 by 64 screen makes a new region 64 by 64, the square of the smaller side.
        screenDialog->Logic().SetWidth(256);
        screenDialog->Logic().SetHeight(64);
        dialog.accept();
        return dialog.result();
    };
    TRegionInfo* region = mController->AddRegion(rtClock, true);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(mayCancel);
    ASSERT_EQ(mDocument.Screens().Count(), 1);
    TLedFactory* screen = mDocument.Screens()[0];
    EXPECT_EQ(screen->Settings().Name(), u"显示屏1"_s);
    EXPECT_EQ(screen->Settings().Width(), 256);
    EXPECT_EQ(screen->Settings().Height(), 64);
    EXPECT_EQ(screen->Settings().ControlCardInfo().Model(), u"MA2"_s);
    ASSERT_EQ(screen->Programs().Count(), 1);
    EXPECT_EQ(region->Name(), u"时钟1"_s);
    EXPECT_EQ(region->GetRect(), QRect(0, 0, 64, 64));
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(region));
    EXPECT_EQ(mDocument.CurrentRegion(), region);
    ExpectMirror();

    // A further screen's dialog may be cancelled, and then nothing is added.
    mRunDialog = [&](QDialog& dialog) {
        // A static_cast suffices here, since the part above established the dialog's type.
        mayCancel = static_cast<TdlgMonitorSetting&>(dialog).MayCancel();
        return int(QDialog::Rejected);
    };
    // A rejected dialog adds no screen and returns null.
    EXPECT_EQ(mAddScreen->AddScreen(false, true), nullptr);
    EXPECT_TRUE(mayCancel);
    EXPECT_EQ(mDocument.Screens().Count(), 1);
}

TEST_F(ProjectTreeControllerTest, ShowingTheScreensSelectsAsFarDownAsThereIs)
{
    struct Case
    {
        const char* name;
        int programs;
        int regions;
        int level;
    };
    // The level of the node that ends up selected: 1 for the screen, 2 for its program and 3 for
    // its first region.
    const Case cases[] = {
        {"a bare screen", 0, 0, 1},
        {"a program without regions", 1, 0, 2},
        {"a region", 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are emptied, so each case starts from a tree and a document with no screens.
        mController->Clear();
        mDocument.Clear();
        TLedFactory* screen = mAddScreen->AddScreen(true, true);
        for (int p = 0; p < c.programs; ++p)
            mController->AddProgram(true);
        for (int r = 0; r < c.regions; ++r)
            mController->AddRegion(rtText, true);
        // A second screen after the one under test shows that ShowScreens selects within the first
        // screen, not the last one added.
        mAddScreen->AddScreen(true, true);
        // The tree is emptied while the document keeps its screens, so ShowScreens must rebuild
        // every node from the document alone.
        mController->Clear();
        EXPECT_EQ(Tree().topLevelItemCount(), 0);
        mController->ShowScreens();
        ExpectMirror();
        QTreeWidgetItem* selected = Tree().currentItem();
        EXPECT_EQ(TProjectTree::GetNodeLevel(selected), c.level);
        EXPECT_EQ(mController->ScreenOfNode(selected), screen);
        EXPECT_EQ(mDocument.CurrentScreen(), screen);
    }
}
