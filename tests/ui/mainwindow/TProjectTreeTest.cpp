// The project tree's rules that need no window (default names, rename decisions, the popup
// menu's enabling), and the main window around the tree: the canvas lets go of what a deletion
// takes away, the adds with nothing selected go to the first screen, a double click on a region
// selects it and a picture's opens its selected entry, a deleted last region or program leaves
// its owner shown and the frames free, and a failed open keeps the tree and the project it had.
// The tree's commands are ProjectTreeControllerTest's.
#include "ui/mainwindow/TProjectTree.h"

#include "core/config/TSystemConfigHandler.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "tests/ui/mainwindow/ProjectTreeTestSupport.h"
#include "ui/editors/TDlgRtfEditor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionProgram.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace mainformtest;
using namespace projecttreetest;
using namespace Qt::StringLiterals;

class TProjectTreeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TCardModelInfo model = RoomyModel(QStringLiteral("MA2"));
        model.MaxText = 4;
        mInstallation.SetCardModels({model});
        mServices = QuietServices();
        mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
        ASSERT_TRUE(mForm->Created());
        mForm->show();
        ASSERT_EQ(mForm->Screens().Count(), 1);
        mScreen = mForm->Screens()[0];
    }
    void TearDown() override
    {
        mForm->SetModified(false);
        mForm.reset();
        mServices.reset();
    }

    TProjectTree& Tree() { return *mForm->Tree(); }
    void Select(QTreeWidgetItem* node) { Tree().setCurrentItem(node); }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
    TLedFactory* mScreen = nullptr;
};

TEST(TProjectTreeRules, RenameDecisions)
{
    using R = TProjectTreeRules::Rename;
    const QStringList others = {u"显示屏2"_s};
    EXPECT_EQ(TProjectTreeRules::CheckRename(1, QString(), others, false), R::Keep);
    EXPECT_EQ(TProjectTreeRules::CheckRename(1, u"显示屏2"_s, others, false), R::KeepDuplicate);
    EXPECT_EQ(TProjectTreeRules::CheckRename(1, u"大屏"_s, others, false), R::Apply);
    EXPECT_EQ(TProjectTreeRules::CheckRename(1, u"大屏"_s, others, true), R::ApplyColony);
    // Programs and regions may share a screen's name, and each other's.
    EXPECT_EQ(TProjectTreeRules::CheckRename(2, u"显示屏2"_s, others, false), R::Apply);
    EXPECT_EQ(TProjectTreeRules::CheckRename(3, QString(), others, false), R::Keep);
}

TEST(TProjectTreeRules, PopupStatesFollowTheSelectionAndTheCopy)
{
    QTreeWidget tree;
    auto* screenA = new QTreeWidgetItem(&tree);
    auto* programA = new QTreeWidgetItem(screenA);
    auto* regionA = new QTreeWidgetItem(programA);
    auto* screenB = new QTreeWidgetItem(&tree);
    auto* programB = new QTreeWidgetItem(screenB);
    struct Case
    {
        const char* name;
        QTreeWidgetItem* selected;
        QTreeWidgetItem* copied;
        int screens;
        // up, down, delete, copy, paste, expand, collapse, rename, clone
        bool states[9];
    };
    // Screen B stands open; its program has no regions.
    tree.expandItem(screenB);
    const Case cases[] = {
        {"nothing selected", nullptr, regionA, 2, {}},
        {"the only screen", screenA, nullptr, 1, {0, 0, 0, 0, 0, 1, 0, 1, 1}},
        {"a screen of two", screenA, nullptr, 2, {0, 0, 1, 0, 0, 1, 0, 1, 1}},
        {"an open screen", screenB, nullptr, 2, {0, 0, 1, 0, 0, 0, 1, 1, 1}},
        {"a program", programA, nullptr, 2, {1, 1, 1, 1, 0, 1, 0, 1, 0}},
        {"a program without regions", programB, nullptr, 2, {1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"a region", regionA, nullptr, 2, {1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"region copied, its program", programA, regionA, 2, {1, 1, 1, 1, 1, 1, 0, 1, 0}},
        {"region copied, its region", regionA, regionA, 2, {1, 1, 1, 1, 1, 0, 0, 1, 0}},
        {"region copied, its screen", screenA, regionA, 2, {0, 0, 1, 0, 0, 1, 0, 1, 1}},
        {"region copied, another screen", programB, regionA, 2, {1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"program copied, its screen", screenA, programA, 2, {0, 0, 1, 0, 1, 1, 0, 1, 1}},
        {"program copied, its region", regionA, programA, 2, {1, 1, 1, 1, 1, 0, 0, 1, 0}},
        {"program copied, another screen", screenB, programA, 2, {0, 0, 1, 0, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TProjectTreeRules::MenuStates s =
            TProjectTreeRules::PopupStates(c.selected, c.copied, c.screens);
        const bool got[9] = {s.MoveUp, s.MoveDown, s.Delete, s.Copy, s.Paste,
                             s.Expand, s.Collapse, s.Rename, s.CloneScreen};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(got[i], c.states[i]) << "entry " << i;
    }
}

TEST_F(TProjectTreeWindow, DeletionsLetTheCanvasGoOfWhatTheyTakeAway)
{
    mForm->AddProgram(true);
    mForm->AddProgram(true);
    TProgramInfo* third = mForm->AddProgram(true);
    Select(Tree().TreeNode(mScreen)->child(1));
    mBoxes.Answer(QMessageBox::Yes);
    mForm->mnuTreeProgramListDeleteClick();
    ASSERT_EQ(mScreen->Programs().Count(), 2);
    // The canvas shows the program selected in the deleted one's place.
    EXPECT_EQ(mForm->Monitor()->ShownProgram(), third);
    ExpectTreeMirrorsModel(Tree(), mForm->Screens());
    // A deleted screen leaves the canvas without a screen, and nothing selected.
    Select(Tree().TreeNode(mScreen));
    mForm->AddScreen(true, false);
    mBoxes.Answer(QMessageBox::Yes);
    mForm->mnuTreeProgramListDeleteClick();
    ASSERT_EQ(mForm->Screens().Count(), 1);
    EXPECT_EQ(mForm->CurrentScreen(), nullptr);
    EXPECT_EQ(mForm->Monitor()->LedFactory(), nullptr);
    ExpectTreeMirrorsModel(Tree(), mForm->Screens());
}

TEST_F(TProjectTreeWindow, WithNothingSelectedTheAddsGoToTheFirstScreen)
{
    // The first screen has no program; the second, selected last, has one.
    TLedFactory* second = mForm->AddScreen(true, true);
    TProgramInfo* secondsProgram = mForm->AddProgram(true);
    ASSERT_EQ(mForm->CurrentScreen(), second);
    const auto pressOnEmptySpace = [this] {
        QWidget* viewport = Tree().viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(4, viewport->height() - 4));
        ASSERT_EQ(Tree().currentItem(), nullptr);
        ASSERT_EQ(mForm->CurrentScreen(), nullptr);
    };
    const auto expectShown = [this](TLedFactory* screen, TProgramInfo* program,
                                    TRegionInfo* region) {
        ProjectDocument& document = mForm->Document();
        EXPECT_EQ(document.CurrentScreen(), screen);
        EXPECT_EQ(document.CurrentProgram(), program);
        EXPECT_EQ(document.CurrentRegion(), region);
        QTreeWidgetItem* node = region ? Tree().TreeNode(region) : Tree().TreeNode(program);
        EXPECT_EQ(Tree().currentItem(), node);
        EXPECT_EQ(mForm->Monitor()->LedFactory(), screen);
        EXPECT_EQ(mForm->Monitor()->ShownProgram(), program);
        EXPECT_TRUE(mForm->windowTitle().contains(u"显示屏1"_s))
            << mForm->windowTitle().toStdString();
    };

    // Delete, move and paste have nothing to act on; only the move says so.
    Select(Tree().TreeNode(secondsProgram));
    mForm->mnuTreeProgramListCopyClick();
    pressOnEmptySpace();
    mBoxes.Answer(QMessageBox::Yes);
    mForm->Commands().Run(TCommandId::ActionDeleteNode);
    mForm->mnuTreeProgramListPasteClick();
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    mForm->mnuTreeProgramListMoveUpClick();
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"请选择一个节点！"_s);
    EXPECT_EQ(mForm->Screens().Count(), 2);
    EXPECT_EQ(second->Programs().Count(), 1);
    EXPECT_TRUE(mScreen->Programs().IsEmpty());
    mBoxes.Clear();

    // A region goes to the first screen, which gets its program first.
    mForm->Commands().Run(TCommandId::ActionAddText);
    ASSERT_EQ(mScreen->Programs().Count(), 1);
    TProgramInfo* first = mScreen->Programs()[0];
    ASSERT_EQ(first->Regions().Count(), 1);
    expectShown(mScreen, first, first->Regions()[0]);
    EXPECT_TRUE(mForm->RegionFrame<QWidget>(rtText)->isVisibleTo(mForm.get()));

    // A program goes there too, and a region into that screen's first program.
    pressOnEmptySpace();
    mForm->Commands().Run(TCommandId::ActionAddProgram);
    ASSERT_EQ(mScreen->Programs().Count(), 2);
    expectShown(mScreen, mScreen->Programs()[1], nullptr);
    EXPECT_EQ(mForm->ProgramFrame()->Program(), mScreen->Programs()[1]);
    pressOnEmptySpace();
    mForm->Commands().Run(TCommandId::ActionAddText);
    ASSERT_EQ(first->Regions().Count(), 2);
    expectShown(mScreen, first, first->Regions()[1]);
    EXPECT_EQ(second->Programs().Count(), 1);
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    ExpectTreeMirrorsModel(Tree(), mForm->Screens());
}

TEST_F(TProjectTreeWindow, ADoubleClickSelectsTheRegionAndAPictureOpensItsSelectedEntry)
{
    TRegionInfo* clock = mForm->AddRegion(rtClock, true);
    auto* picture = dynamic_cast<TPictureRegionInfo*>(mForm->AddRegion(rtPicture, true));
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(picture, nullptr);
    // The picture's one entry names a file that is not there: opening it says so.
    ASSERT_NE(picture->AddRtfRegion(rtfPicture, InstallFolders::ProjectPath() + u"gone.png"_s,
                                    false, false),
              nullptr);
    struct Case
    {
        const char* name;
        TRegionInfo* region;
        QStringList messages;
    };
    const Case cases[] = {
        {"the clock", clock, {}},
        {"the picture", picture, {u"文件不存在！"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(Tree().TreeNode(mScreen));
        mForm->btnPicturesClick();
        mBoxes.Clear();
        mForm->RegionDblClicked(c.region);
        EXPECT_EQ(mForm->Document().CurrentRegion(), c.region);
        EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(c.region));
        EXPECT_TRUE(Tree().isVisibleTo(mForm.get()));
        QStringList messages;
        for (const auto& shown : mBoxes.Shown())
            messages.append(shown.text);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(TProjectTreeWindow, DeletingTheLastRegionAndProgramShowsTheirOwnerAndFreesTheFrames)
{
    TProgramInfo* program = mForm->AddProgram(true);
    TRegionInfo* picture = mForm->AddRegion(rtPicture, true);
    ASSERT_NE(picture, nullptr);
    auto* pictureFrame = mForm->RegionFrame<TFrameOptionPicture>(rtPicture);
    ASSERT_TRUE(pictureFrame->isVisibleTo(mForm.get()));
    ASSERT_EQ(static_cast<TRegionInfo*>(mForm->RtfEditor()->Region()), picture);
    // The copied region goes with its delete: a paste then adds nothing and says nothing.
    mForm->mnuTreeProgramListCopyClick();
    ASSERT_EQ(mForm->CopySourceNode(), Tree().TreeNode(picture));

    mBoxes.Answer(QMessageBox::Yes);
    mForm->mnuTreeProgramListDeleteClick();
    EXPECT_TRUE(program->Regions().IsEmpty());
    EXPECT_EQ(mForm->CopySourceNode(), nullptr);
    EXPECT_EQ(mForm->Document().CurrentProgram(), program);
    EXPECT_EQ(mForm->Document().CurrentRegion(), nullptr);
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(program));
    EXPECT_EQ(mForm->Monitor()->ShownProgram(), program);
    EXPECT_EQ(mForm->RtfEditor()->Region(), nullptr);
    EXPECT_FALSE(pictureFrame->isVisibleTo(mForm.get()));
    EXPECT_TRUE(mForm->ProgramFrame()->isVisibleTo(mForm.get()));
    EXPECT_EQ(mForm->ProgramFrame()->Program(), program);
    mBoxes.Clear();
    mForm->mnuTreeProgramListPasteClick();
    EXPECT_TRUE(program->Regions().IsEmpty());
    EXPECT_TRUE(mBoxes.Shown().isEmpty());

    mBoxes.Answer(QMessageBox::Yes);
    mForm->mnuTreeProgramListDeleteClick();
    EXPECT_TRUE(mScreen->Programs().IsEmpty());
    EXPECT_EQ(mForm->CurrentScreen(), mScreen);
    EXPECT_EQ(mForm->Document().CurrentProgram(), nullptr);
    EXPECT_EQ(Tree().currentItem(), Tree().TreeNode(mScreen));
    EXPECT_EQ(mForm->Monitor()->LedFactory(), mScreen);
    EXPECT_EQ(mForm->Monitor()->ProgramIndex(), -1);
    EXPECT_EQ(mForm->Monitor()->ShownProgram(), nullptr);
    EXPECT_EQ(mForm->ProgramFrame()->Program(), nullptr);
    EXPECT_EQ(mForm->DynamicBackgroundFrame()->Program(), nullptr);
    EXPECT_TRUE(mForm->MonitorParamsPanel()->isVisibleTo(mForm.get()));
    ExpectTreeMirrorsModel(Tree(), mForm->Screens());
    // What is left draws and takes new content.
    mForm->Monitor()->repaint();
    EXPECT_NE(mForm->AddRegion(rtText, true), nullptr);
    EXPECT_EQ(mScreen->Programs().Count(), 1);
}

TEST_F(TProjectTreeWindow, OnlyWhatTheTreeShowsHasANode)
{
    TRegionInfo* text = mForm->AddRegion(rtText, true);
    ASSERT_NE(text, nullptr);
    QTreeWidgetItem* node = Tree().TreeNode(text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TProjectTree::RegionOfNode(node), text);
    // A node answers for the objects of its own level only.
    EXPECT_EQ(TProjectTree::ProgramOfNode(node), nullptr);
    EXPECT_EQ(TProjectTree::ScreenOfNode(node), nullptr);
    EXPECT_EQ(TProjectTree::ProgramOfNode(node->parent()), mScreen->Programs()[0]);
    // A copy made outside the tree has no node.
    std::unique_ptr<TRegionInfo> copy = text->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(Tree().TreeNode(copy.get()), nullptr);
    EXPECT_EQ(Tree().TreeNode(static_cast<const TRegionInfo*>(nullptr)), nullptr);
}

TEST_F(TProjectTreeWindow, AFailedOpenKeepsTheProjectItHad)
{
    TProgramInfo* program = mForm->AddProgram(true);
    mForm->AddRegion(rtText, true);
    const QString fileName = mForm->ProjectFileName();
    const QString lastProject = TSystemConfigHandler().LoadLastProjectFileName();
    mForm->SetModified(true);
    const QString broken = mInstallation.ProjectFile(QStringLiteral("broken.pvz"));
    WriteBytes(broken, QByteArrayLiteral("not a project"));
    mBoxes.Clear();
    EXPECT_FALSE(mForm->OpenProjectFile(broken));
    EXPECT_EQ(mBoxes.Shown().size(), 1);
    ASSERT_EQ(mForm->Screens().Count(), 1);
    EXPECT_EQ(mForm->Screens()[0], mScreen);
    EXPECT_EQ(mScreen->Programs()[0], program);
    EXPECT_EQ(mForm->ProjectFileName(), fileName);
    EXPECT_TRUE(mForm->Modified());
    ExpectTreeMirrorsModel(Tree(), mForm->Screens());
    EXPECT_EQ(TSystemConfigHandler().LoadLastProjectFileName(), lastProject);
    // The next save writes the window's project into its own file, never the broken one.
    EXPECT_TRUE(mForm->ActionSaveProjectExecute());
    EXPECT_EQ(ReadBytes(broken), QByteArrayLiteral("not a project"));
}
