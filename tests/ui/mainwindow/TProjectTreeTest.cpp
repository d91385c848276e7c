// The project tree of the main window: default names, adding with the missing parents and the
// card model's limits, the popup menu's enabling, rename in place, delete, copy and paste,
// move, clone, and that the tree mirrors the model after every command.
#include "ui/mainwindow/TProjectTree.h"

#include "core/config/TSystemConfigHandler.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <QAction>
#include <QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace mainformtest;
using namespace Qt::StringLiterals;

namespace {

// Every node's data - 1 indexes the list it mirrors, every text is its object's name and every
// object knows its node.
void ExpectTreeMirrorsModel(TMainForm& form)
{
    TProjectTree& tree = *form.Tree();
    TLedFactoryList& screens = form.Screens();
    ASSERT_EQ(tree.topLevelItemCount(), screens.Count());
    for (int s = 0; s < screens.Count(); ++s) {
        QTreeWidgetItem* screenNode = tree.topLevelItem(s);
        TLedFactory* screen = screens[s];
        SCOPED_TRACE(screen->Settings().Name().toStdString());
        EXPECT_EQ(TProjectTree::NodeData(screenNode), s + 1);
        EXPECT_EQ(screenNode->text(0), screen->Settings().Name());
        EXPECT_EQ(screen->TreeNode(), screenNode);
        ASSERT_EQ(screenNode->childCount(), screen->Programs().Count());
        for (int p = 0; p < screen->Programs().Count(); ++p) {
            QTreeWidgetItem* programNode = screenNode->child(p);
            TProgramInfo* program = screen->Programs()[p];
            EXPECT_EQ(TProjectTree::NodeData(programNode), p + 1);
            EXPECT_EQ(programNode->text(0), program->Name());
            EXPECT_EQ(program->TreeNode(), programNode);
            ASSERT_EQ(programNode->childCount(), program->Regions().Count());
            for (int r = 0; r < program->Regions().Count(); ++r) {
                QTreeWidgetItem* regionNode = programNode->child(r);
                TRegionInfo* region = program->Regions()[r];
                EXPECT_EQ(TProjectTree::NodeData(regionNode), r + 1);
                EXPECT_EQ(regionNode->text(0), region->Name());
                EXPECT_EQ(region->TreeNode(), regionNode);
                EXPECT_EQ(TProjectTree::NodeImage(regionNode),
                          TProjectTree::GetRegionImageIndex(region->RegionType()));
            }
        }
    }
}

QStringList Names(const QTreeWidgetItem* parent)
{
    return TProjectTreeRules::ChildTexts(parent);
}

} // namespace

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
    QAction* MenuEntry(const char* name)
    {
        return mForm->TreePopupMenu()->findChild<QAction*>(QLatin1String(name));
    }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
    TLedFactory* mScreen = nullptr;
};

TEST(TProjectTreeRules, NamesOfRegionsAndCopies)
{
    struct Case
    {
        int type;
        int count;
        QStringList siblings;
        const char16_t* expected;
    };
    const Case cases[] = {
        {rtText, 3, {u"字幕1"_s, u"字幕2"_s, u"字幕3"_s}, u"字幕4"},
        // The fourth name is taken: the first free number.
        {rtText, 3, {u"字幕4"_s, u"字幕1"_s, u"字幕3"_s}, u"字幕2"},
        {rtPicture, 0, {}, u"图文1"},
        {rtClock, 0, {}, u"时钟1"},
        {rtWatch, 1, {u"表盘1"_s}, u"表盘2"},
        {rtFlashText, 0, {}, u"炫动字1"},
        {rtTiming, 0, {}, u"计时1"},
        {rtTempreture, 0, {}, u"温度1"},
        {9, 0, {}, u"区域1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        EXPECT_EQ(TProjectTreeRules::MakeRegionName(c.type, c.count, c.siblings),
                  QString::fromUtf16(c.expected));
    }
    EXPECT_EQ(TProjectTreeRules::MakeCloneName(u"节目"_s, {u"节目"_s}), u"复件 节目"_s);
    EXPECT_EQ(TProjectTreeRules::MakeCloneName(u"节目"_s, {u"节目"_s, u"复件 节目"_s}),
              u"复件 (2) 节目"_s);
    EXPECT_EQ(TProjectTreeRules::MakeCloneName(
                  u"节目"_s, {u"复件 节目"_s, u"复件 (2) 节目"_s, u"复件 (3) 节目"_s}),
              u"复件 (4) 节目"_s);
}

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
    const Case cases[] = {
        {"nothing selected", nullptr, regionA, 2, {}},
        {"the only screen", screenA, nullptr, 1, {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"a screen of two", screenA, nullptr, 2, {0, 0, 1, 0, 0, 1, 1, 1, 1}},
        {"a program", programA, nullptr, 2, {1, 1, 1, 1, 0, 1, 1, 1, 1}},
        {"region copied, its program", programA, regionA, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"region copied, its region", regionA, regionA, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"region copied, its screen", screenA, regionA, 2, {0, 0, 1, 0, 0, 1, 1, 1, 1}},
        {"region copied, another screen", programB, regionA, 2, {1, 1, 1, 1, 0, 1, 1, 1, 1}},
        {"program copied, its screen", screenA, programA, 2, {0, 0, 1, 0, 1, 1, 1, 1, 1}},
        {"program copied, its region", regionA, programA, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"program copied, another screen", screenB, programA, 2, {0, 0, 1, 0, 0, 1, 1, 1, 1}},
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

TEST_F(TProjectTreeWindow, ProgramsWithTheNumberlessDefaultNameGetDistinctNames)
{
    // The built-in program name has no number: the search ends with numbered names.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(mForm->AddProgram(true), nullptr);
    EXPECT_EQ(Names(mScreen->TreeNode()),
              (QStringList{u"节目"_s, u"节目 2"_s, u"节目 3"_s, u"节目 4"_s}));
    EXPECT_TRUE(mForm->Modified());
    ExpectTreeMirrorsModel(*mForm);
}

TEST_F(TProjectTreeWindow, AddingNamesRegionsAndPastingTwiceNamesTheCopies)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(mForm->AddRegion(rtText, true), nullptr);
    QTreeWidgetItem* programNode = mScreen->TreeNode()->child(0);
    EXPECT_EQ(Names(programNode),
              (QStringList{u"字幕1"_s, u"字幕2"_s, u"字幕3"_s, u"字幕4"_s}));
    // New regions are square, the content area's smaller side.
    TRegionInfo* first = mScreen->Programs()[0]->Regions()[0];
    EXPECT_EQ(first->GetRect(), QRect(0, 0, 128, 128));

    TRegionInfo* clock = mForm->AddRegion(rtClock, true);
    ASSERT_NE(clock, nullptr);
    Select(clock->TreeNode());
    mForm->mnuTreeProgramListCopyClick();
    mForm->mnuTreeProgramListPasteClick();
    mForm->mnuTreeProgramListPasteClick();
    EXPECT_EQ(Names(programNode).mid(4),
              (QStringList{u"时钟1"_s, u"复件 时钟1"_s, u"复件 (2) 时钟1"_s}));
    EXPECT_EQ(Tree().currentItem()->text(0), u"复件 (2) 时钟1"_s);
    ExpectTreeMirrorsModel(*mForm);
}

TEST_F(TProjectTreeWindow, AScriptedSequenceKeepsTheTreeAMirrorOfTheModel)
{
    mBoxes.Answer(QMessageBox::Yes);
    TProgramInfo* program = mForm->AddProgram(true);
    mForm->AddRegion(rtText, true);
    mForm->AddRegion(rtPicture, true);
    TRegionInfo* clock = mForm->AddRegion(rtClock, true);
    ExpectTreeMirrorsModel(*mForm);
    // Copy the program, paste it on the screen.
    Select(program->TreeNode());
    mForm->mnuTreeProgramListCopyClick();
    Select(mScreen->TreeNode());
    mForm->mnuTreeProgramListPasteClick();
    ASSERT_EQ(mScreen->Programs().Count(), 2);
    EXPECT_EQ(mScreen->Programs()[1]->Name(), u"复件 节目"_s);
    EXPECT_EQ(mScreen->Programs()[1]->Regions().Count(), 3);
    ExpectTreeMirrorsModel(*mForm);
    // Move the clock up twice, delete the text region, move the clock back down.
    Select(clock->TreeNode());
    mForm->mnuTreeProgramListMoveUpClick();
    mForm->mnuTreeProgramListMoveUpClick();
    EXPECT_EQ(program->Regions()[0], clock);
    ExpectTreeMirrorsModel(*mForm);
    Select(program->TreeNode()->child(1));
    mForm->mnuTreeProgramListDeleteClick();
    ExpectTreeMirrorsModel(*mForm);
    Select(clock->TreeNode());
    mForm->mnuTreeProgramListMoveDownClick();
    EXPECT_EQ(Names(program->TreeNode()), (QStringList{u"图文1"_s, u"时钟1"_s}));
    ExpectTreeMirrorsModel(*mForm);
    // The Delete key deletes the selected program after its question.
    mBoxes.Answer(QMessageBox::Yes);
    Select(mScreen->Programs()[1]->TreeNode());
    Tree().setFocus();
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(mScreen->Programs().Count(), 1);
    ExpectTreeMirrorsModel(*mForm);
    // A clone of the screen is a screen of its own with copies of everything.
    Select(mScreen->TreeNode());
    mForm->mnuCopyLedFactoryClick();
    ASSERT_EQ(mForm->Screens().Count(), 2);
    EXPECT_EQ(mForm->Screens()[1]->Settings().Name(), u"复件 显示屏1"_s);
    EXPECT_EQ(mForm->Screens()[1]->Programs()[0]->Regions().Count(), 2);
    EXPECT_EQ(mForm->CurrentScreen(), mForm->Screens()[1]);
    ExpectTreeMirrorsModel(*mForm);
}

TEST_F(TProjectTreeWindow, DeletingTheMiddleOfThreeProgramsSelectsTheFormerThird)
{
    mForm->AddProgram(true);
    mForm->AddProgram(true);
    TProgramInfo* third = mForm->AddProgram(true);
    Select(mScreen->TreeNode()->child(1));
    // Anything but Yes keeps it.
    mBoxes.Answer(QMessageBox::No);
    mForm->mnuTreeProgramListDeleteClick();
    EXPECT_EQ(mScreen->Programs().Count(), 3);
    mBoxes.Answer(QMessageBox::Yes);
    mForm->mnuTreeProgramListDeleteClick();
    ASSERT_EQ(mScreen->Programs().Count(), 2);
    EXPECT_EQ(Tree().currentItem(), third->TreeNode());
    EXPECT_EQ(TProjectTree::NodeData(third->TreeNode()), 2);
    EXPECT_EQ(mForm->Monitor()->ShownProgram(), third);
    ExpectTreeMirrorsModel(*mForm);
}

TEST_F(TProjectTreeWindow, TheLastScreenIsNeverDeleted)
{
    Select(mScreen->TreeNode());
    mForm->mnuTreeProgramListDeleteClick();
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"不能删除，工程必须至少存在一个屏幕！"_s);
    EXPECT_EQ(mForm->Screens().Count(), 1);
    // With two, the selected one goes and nothing stays selected.
    mForm->AddScreen(true, false);
    mBoxes.Answer(QMessageBox::Yes);
    mForm->mnuTreeProgramListDeleteClick();
    ASSERT_EQ(mForm->Screens().Count(), 1);
    EXPECT_EQ(mForm->Screens()[0]->Settings().Name(), u"显示屏2"_s);
    EXPECT_EQ(mForm->CurrentScreen(), nullptr);
    EXPECT_EQ(mForm->Monitor()->LedFactory(), nullptr);
    ExpectTreeMirrorsModel(*mForm);
    // The only screen named with 2: a new one tries 2, then takes 1.
    EXPECT_EQ(mForm->AddScreen(true, false)->Settings().Name(), u"显示屏1"_s);
}

TEST_F(TProjectTreeWindow, UpThenDownRestoresTheOrder)
{
    mForm->AddRegion(rtText, true);
    mForm->AddRegion(rtClock, true);
    TRegionInfo* last = mForm->AddRegion(rtWatch, true);
    TProgramInfo* program = mScreen->Programs()[0];
    const std::vector<TRegionInfo*> before = program->Regions().ToVector();
    const QStringList names = Names(program->TreeNode());
    Select(last->TreeNode());
    mForm->mnuTreeProgramListMoveUpClick();
    EXPECT_EQ(program->Regions()[1], last);
    mForm->mnuTreeProgramListMoveDownClick();
    EXPECT_EQ(program->Regions().ToVector(), before);
    EXPECT_EQ(Names(program->TreeNode()), names);
    EXPECT_EQ(Tree().currentItem(), last->TreeNode());
    // Down at the end and up at the top change nothing.
    mForm->mnuTreeProgramListMoveDownClick();
    EXPECT_EQ(program->Regions().ToVector(), before);
    ExpectTreeMirrorsModel(*mForm);
}

TEST_F(TProjectTreeWindow, APasteBeyondTheTypesLimitWarnsAndAddsNothing)
{
    for (int i = 0; i < 4; ++i)
        mForm->AddRegion(rtText, true);
    TProgramInfo* program = mScreen->Programs()[0];
    Select(program->Regions()[0]->TreeNode());
    mForm->mnuTreeProgramListCopyClick();
    mBoxes.Clear();
    mForm->mnuTreeProgramListPasteClick();
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"该区域最大支持4个！"_s);
    EXPECT_EQ(program->Regions().Count(), 4);
    // Adding one more is refused the same way.
    mBoxes.Clear();
    EXPECT_EQ(mForm->AddRegion(rtText, true), nullptr);
    EXPECT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(program->Regions().Count(), 4);
    ExpectTreeMirrorsModel(*mForm);
}

TEST_F(TProjectTreeWindow, RenamingInPlace)
{
    TLedFactory* second = mForm->AddScreen(true, false);
    TProgramInfo* program = mForm->AddProgram(true);
    mForm->SetModified(false);
    // A sibling's name: the old name stays, with the warning.
    Tree().FinishEdit(second->TreeNode(), u"显示屏1"_s);
    EXPECT_EQ(second->Settings().Name(), u"显示屏2"_s);
    EXPECT_EQ(second->TreeNode()->text(0), u"显示屏2"_s);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, u"屏幕名称不允许重复!"_s);
    // Empty: kept, silently.
    Tree().FinishEdit(second->TreeNode(), QString());
    EXPECT_EQ(second->Settings().Name(), u"显示屏2"_s);
    EXPECT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_FALSE(mForm->Modified());
    // A free name is taken, by the screen and by a program.
    Tree().FinishEdit(second->TreeNode(), u"大屏"_s);
    EXPECT_EQ(second->Settings().Name(), u"大屏"_s);
    Tree().FinishEdit(program->TreeNode(), u"早间"_s);
    EXPECT_EQ(program->Name(), u"早间"_s);
    EXPECT_TRUE(mForm->Modified());
    ExpectTreeMirrorsModel(*mForm);
}

TEST_F(TProjectTreeWindow, ThePopupOverEmptySpaceOffersNothing)
{
    TRegionInfo* region = mForm->AddRegion(rtText, true);
    Tree().expandAll();
    // The expanded tree is laid out (a layout the view posts for later) down to the region.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Tree().visualItemRect(region->TreeNode()).isValid(); }));
    // A right press below the last node clears the selection.
    const QPoint empty(5, Tree().viewport()->height() - 3);
    ASSERT_EQ(Tree().itemAt(empty), nullptr);
    QTest::mousePress(Tree().viewport(), Qt::RightButton, {}, empty);
    EXPECT_EQ(Tree().currentItem(), nullptr);
    mForm->PopupMenuTreeProgramListPopup();
    for (QAction* action : mForm->TreePopupMenu()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
    // A right press on a node selects it, and the entries follow the rules again.
    const QPoint onRegion = Tree().visualItemRect(region->TreeNode()).center();
    QTest::mousePress(Tree().viewport(), Qt::RightButton, {}, onRegion);
    EXPECT_EQ(Tree().currentItem(), region->TreeNode());
    mForm->PopupMenuTreeProgramListPopup();
    EXPECT_TRUE(MenuEntry("mnuTreeProgramListCopy")->isEnabled());
    EXPECT_TRUE(MenuEntry("mnuTreeProgramListDelete")->isEnabled());
    EXPECT_FALSE(MenuEntry("mnuTreeProgramListPaste")->isEnabled());
    // The popup's entries in order.
    QStringList texts;
    for (QAction* action : mForm->TreePopupMenu()->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(texts, (QStringList{u"上移"_s, u"下移"_s, u"-"_s, u"删除"_s, u"复制"_s,
                                  u"粘贴"_s, u"-"_s, u"展开"_s, u"收起"_s, u"-"_s,
                                  u"重命名"_s, u"-"_s, u"克隆屏幕"_s}));
}

TEST_F(TProjectTreeWindow, ARegionInAnEmptyTreeMakesItsScreenThroughTheDialogAndAProgram)
{
    // Empty the window's project.
    mForm->Monitor()->SetScreen(nullptr, -1, false, -1);
    Tree().clear();
    mForm->Screens().Clear();
    int dialogs = 0;
    bool mayCancel = true;
    mForm->SetDialogRunner([&](QDialog& dialog) {
        auto* screenDialog = dynamic_cast<TdlgMonitorSetting*>(&dialog);
        EXPECT_NE(screenDialog, nullptr);
        if (!screenDialog)
            return int(QDialog::Rejected);
        ++dialogs;
        mayCancel = screenDialog->MayCancel();
        screenDialog->Logic().SetWidth(256);
        screenDialog->Logic().SetHeight(64);
        dialog.accept();
        return dialog.result();
    });
    TRegionInfo* region = mForm->AddRegion(rtClock, true);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(mayCancel);
    ASSERT_EQ(mForm->Screens().Count(), 1);
    TLedFactory* screen = mForm->Screens()[0];
    EXPECT_EQ(screen->Settings().Name(), u"显示屏1"_s);
    EXPECT_EQ(screen->Settings().Width(), 256);
    EXPECT_EQ(screen->Settings().Height(), 64);
    EXPECT_EQ(screen->Settings().ControlCardInfo().Model(), u"MA2"_s);
    ASSERT_EQ(screen->Programs().Count(), 1);
    EXPECT_EQ(region->Name(), u"时钟1"_s);
    EXPECT_EQ(region->GetRect(), QRect(0, 0, 64, 64));
    EXPECT_EQ(Tree().currentItem(), region->TreeNode());
    ExpectTreeMirrorsModel(*mForm);

    // A further screen's dialog may be cancelled, and then nothing is added.
    mForm->SetDialogRunner([&](QDialog& dialog) {
        mayCancel = static_cast<TdlgMonitorSetting&>(dialog).MayCancel();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(mForm->AddScreen(false, true), nullptr);
    EXPECT_TRUE(mayCancel);
    EXPECT_EQ(mForm->Screens().Count(), 1);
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
    ExpectTreeMirrorsModel(*mForm);
    EXPECT_EQ(TSystemConfigHandler().LoadLastProjectFileName(), lastProject);
    // The next save writes the window's project into its own file, never the broken one.
    EXPECT_TRUE(mForm->ActionSaveProjectExecute());
    EXPECT_EQ(ReadBytes(broken), QByteArrayLiteral("not a project"));
}
