// The project tree, the preview, the screen parameters and the USB export tried as a user
// would: nodes clicked, the tree's popup menu, renaming in place, shortcut keys and tool-bar
// buttons on the real main window. Each journey is a few steps with one verdict at its end.
#include "tests/journeys/TreeJourneySupport.h"

#include "model/project/TProjectHandler.h"
#include "model/regions/TTextRegionInfo.h"

#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

using namespace treejourney;

namespace {

QTreeWidgetItem* Node(TProjectTree& tree, int screen, int program = -1, int region = -1)
{
    QTreeWidgetItem* node = tree.topLevelItem(screen);
    if (node && program >= 0)
        node = node->child(program);
    if (node && region >= 0)
        node = node->child(region);
    return node;
}

} // namespace

// 7. The tree: copy and paste, move, delete, clone, rename. A second screen cannot take the
// first one's name, and the last screen cannot be deleted; the saved project keeps the order.
TEST_F(Journey, TheTreeCopiesMovesDeletesClonesAndRenames)
{
    TProjectTree& tree = *mForm->Tree();
    ClickNode(tree, Node(tree, 0));
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(TreeNames(tree), (QStringList{QStringLiteral(u"显示屏1"), QStringLiteral(u"  节目"),
                                            QStringLiteral(u"    字幕1"), QStringLiteral(u"    字幕2")}));

    // Copy the first text, paste it into the program, move the copy up once.
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0, 0), "mnuTreeProgramListCopy"));
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0), "mnuTreeProgramListPaste"));
    EXPECT_EQ(tree.currentItem(), Node(tree, 0, 0, 2));
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0, 2), "mnuTreeProgramListMoveUp"));
    // The first node cannot move up.
    EXPECT_FALSE(ChooseFromTreeMenu(*mForm, Node(tree, 0), "mnuTreeProgramListMoveUp"));

    // Copy the program onto its screen, then delete the copy with the Delete key.
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0), "mnuTreeProgramListCopy"));
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0), "mnuTreeProgramListPaste"));
    ASSERT_NE(Node(tree, 0, 1), nullptr);
    EXPECT_EQ(Node(tree, 0, 1)->text(0), QStringLiteral(u"复件 节目"));
    EXPECT_EQ(Node(tree, 0, 1)->childCount(), 3);
    ClickNode(tree, Node(tree, 0, 1));
    mBoxes.Answer(QMessageBox::Yes);
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(Screen().Programs().Count(), 1);

    // Clone the screen; the clone cannot take the first screen's name, but a new one.
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0), "mnuCopyLedFactory"));
    ASSERT_EQ(mForm->Screens().Count(), 2);
    EXPECT_EQ(tree.currentItem(), Node(tree, 1, 0, 0));
    RenameNode(tree, Node(tree, 1), QStringLiteral(u"显示屏1"));
    EXPECT_EQ(Screen(1).Settings().Name(), QStringLiteral(u"复件 显示屏1"));
    RenameNode(tree, Node(tree, 1), QStringLiteral(u"大厅"));
    EXPECT_EQ(Screen(1).Settings().Name(), QStringLiteral(u"大厅"));
    const QStringList beforeDelete = ModelNames(*mForm);

    // Delete the first screen with the tool button, then the last one is refused.
    ClickNode(tree, Node(tree, 0));
    mBoxes.Answer(QMessageBox::Yes);
    ClickToolButton(*mForm->MainToolBar(), "btnDelete");
    ClickNode(tree, Node(tree, 0));
    QTest::keyClick(&tree, Qt::Key_Delete);

    const QStringList expected = {QStringLiteral(u"大厅"), QStringLiteral(u"  节目"),
                                  QStringLiteral(u"    字幕1"), QStringLiteral(u"    复件 字幕1"),
                                  QStringLiteral(u"    字幕2")};
    EXPECT_EQ(beforeDelete.mid(5), expected);
    EXPECT_EQ(ModelNames(*mForm), expected);
    EXPECT_EQ(TreeNames(tree), expected);
    EXPECT_EQ(BoxTexts(mBoxes),
              (QStringList{QStringLiteral(u"确认要删除吗？"), QStringLiteral(u"屏幕名称不允许重复!"),
                           QStringLiteral(u"确认要删除吗？"),
                           QStringLiteral(u"不能删除，工程必须至少存在一个屏幕！")}));
    Press(Qt::Key_S, Qt::ControlModifier);
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, mForm->ProjectFileName());
    ASSERT_EQ(saved.Count(), 1);
    QStringList savedRegions;
    for (TRegionInfo* region : saved[0]->Programs()[0]->Regions())
        savedRegions.append(QStringLiteral("    ") + region->Name());
    EXPECT_EQ(savedRegions, expected.mid(2));
}

// 8. The preview: a text region pushed against the edges and paged with the canvas buttons;
// F9 locks the window (nothing can be edited or added, only the zoom still works) and F9 again
// gives everything back.
TEST_F(Journey, ThePreviewLocksTheWindowUntilItStops)
{
    TProjectTree& tree = *mForm->Tree();
    ClickNode(tree, Node(tree, 0));
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    auto* text = dynamic_cast<TTextRegionInfo*>(Screen().Programs()[0]->Regions()[0]);
    ASSERT_NE(text, nullptr);
    // One line several times as wide as the square region.
    QString lines;
    for (int i = 1; i <= 40; ++i)
        lines += QStringLiteral("Word %1 ").arg(i);
    text->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ") + lines +
                 QStringLiteral("}"));
    const int width = Screen().Settings().Width();
    const int height = Screen().Settings().Height();
    ClickNode(tree, text->TreeNode());
    ASSERT_GT(text->PageCount(), 1);

    QToolBar& canvas = *mForm->ClientToolBar();
    ClickToolButton(canvas, "ToolButtonRegionRight");
    ClickToolButton(canvas, "ToolButtonRegionBottom");
    const QRect pushed = text->GetRect();
    ClickToolButton(canvas, "ToolButtonNextRegionPage");
    ClickToolButton(canvas, "ToolButtonNextRegionPage");
    ClickToolButton(canvas, "ToolButtonLastRegionPage");
    const QString page = mForm->PageInfoLabel()->text();
    ClickToolButton(canvas, "ToolButtonZoomOut");
    ClickToolButton(canvas, "ToolButtonZoomOut");

    Press(Qt::Key_F9);
    ASSERT_TRUE(Screen().Previewing());
    QStringList unlocked;
    auto noteEnabled = [&unlocked](const QString& what, bool enabled) {
        if (enabled)
            unlocked.append(what);
    };
    noteEnabled(QStringLiteral("tree"), tree.isEnabled());
    noteEnabled(QStringLiteral("panel"), mForm->BottomPanel()->isEnabled());
    noteEnabled(QStringLiteral("menu"), mForm->menuBar()->isEnabled());
    noteEnabled(QStringLiteral("canvas"), mForm->Monitor()->PanelProgramMonitor()->isEnabled());
    for (QAction* action : mForm->MainToolBar()->actions())
        if (!action->isSeparator())
            noteEnabled(action->objectName(), action->isEnabled());
    for (QAction* action : canvas.actions())
        if (!action->isSeparator() && !action->objectName().isEmpty())
            noteEnabled(action->objectName(), action->isEnabled());
    // The shortcuts of the add and delete commands reach nothing meanwhile, the zoom works.
    QTest::keyClick(mForm.get(), Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(mForm.get(), Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(&tree, Qt::Key_Delete);
    ClickToolButton(canvas, "ToolButtonZoomIn");
    const int previewZoom = mForm->Monitor()->Zoom();
    const QString previewCaption = mForm->Commands().Action(QStringLiteral("ActionPreview"))->text();
    Press(Qt::Key_F9);

    EXPECT_EQ(pushed, QRect(width - pushed.width(), height - pushed.height(), pushed.width(),
                            pushed.height()));
    EXPECT_EQ(page, QStringLiteral(u"第2页 / 共%1页").arg(text->PageCount()));
    EXPECT_EQ(unlocked, (QStringList{QStringLiteral("ActionPreview"), QStringLiteral("ToolButtonZoomInit"),
                                     QStringLiteral("ToolButtonZoomOut"), QStringLiteral("ToolButtonZoomIn")}));
    EXPECT_EQ(previewZoom, 2);
    EXPECT_EQ(previewCaption, QStringLiteral(u"停止"));
    EXPECT_EQ(ModelNames(*mForm), (QStringList{QStringLiteral(u"显示屏1"), QStringLiteral(u"  节目"),
                                               QStringLiteral(u"    字幕1")}));
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    // Stopped: everything is back, and the add commands work again.
    EXPECT_FALSE(Screen().Previewing());
    EXPECT_EQ(mForm->Commands().Action(QStringLiteral("ActionPreview"))->text(), QStringLiteral(u"预览"));
    EXPECT_TRUE(tree.isEnabled());
    EXPECT_TRUE(mForm->menuBar()->isEnabled());
    ClickToolButton(canvas, "ToolButtonRegionLeft");
    EXPECT_EQ(text->GetX(), 0);
    Press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(Screen().Programs()[0]->Regions().Count(), 2);
}
