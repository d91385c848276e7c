// The project tree's commands: the document makes the edits under its rules, and the tree's
// nodes follow what the document adds, removes, moves and renames; the window shows what they
// change by following the document.
#include "ui/mainwindow/ProjectTreeController.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TextSection.h"
#include "model/project/ProjectDocument.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TRegionList.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TProjectTreeRules.h"
#include "ui/services/MessageBoxService.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {
// Every caption and message of the tree is looked up in this text section, by key, with the
// Chinese text given at each call as the fallback.
const QString kSection = QStringLiteral("TMainForm");
const TextSection kTexts(kSection);

// One popup-menu entry: Name is both the action's object name and the key of its caption in the
// text section, Caption is the fallback text, and SeparatorAfter adds a separator below the entry.
struct TreeMenuEntry
{
    const char* Name;
    const char16_t* Caption;
    bool SeparatorAfter;
};

// Entries are matched to their handlers in CreatePopupMenu and their enabled states in
// UpdatePopupMenu by position alone, so reordering, adding or removing one means changing those
// two arrays in the same way.
const TreeMenuEntry kTreeMenu[] = {
    {"mnuTreeProgramListMoveUp", u"上移", false},  {"mnuTreeProgramListMoveDown", u"下移", true},
    {"mnuTreeProgramListDelete", u"删除", false},  {"mnuTreeProgramListCopy", u"复制", false},
    {"mnuTreeProgramListPaste", u"粘贴", true},    {"mnuTreeProgramListExpand", u"展开", false},
    {"mnuTreeProgramListCollapse", u"收起", true}, {"mnuTreeProgramListRename", u"重命名", true},
    {"mnuCopyLedFactory", u"克隆屏幕", false},
};
} // namespace

// The order of steps matters: Retranslate sets the menu captions, so it runs only after
// CreatePopupMenu has made the actions.
ProjectTreeController::ProjectTreeController(ProjectDocument& document, TProjectTree& tree,
                                             LeftPanel& leftPanel, AddScreenCommand& screens,
                                             ProjectCommands& project, TMainCommandTable& commands,
                                             TSystemConfigHandler& config, View view)
    : mDocument(document), mTree(tree), mLeftPanel(leftPanel), mScreens(screens), mProject(project),
      mCommands(commands), mConfig(config), mView(std::move(view))
{
    // The insert handlers go into the shared command table, so the menu bar, the toolbar and the
    // shortcuts all reach the same code.
    CreateCommands();
    CreatePopupMenu();
    WireTree();
    Retranslate();
}

// The connections have the tree as their context, and the tree outlives the controller, so they
// are cut here. Otherwise a later signal would run a lambda that holds a destroyed this.
ProjectTreeController::~ProjectTreeController()
{
    for (const QMetaObject::Connection& connection : mConnections)
        QObject::disconnect(connection);
    // The edit handler also captures this, so it is replaced by an empty one.
    mTree.SetEditHandler({});
    // The menu is parented to the owner, which may already have deleted it. mMenu.data() is then
    // null, and deleting null does nothing.
    delete mMenu.data();
}

void ProjectTreeController::CreateCommands()
{
    // Every add does nothing while the current screen is being previewed: the shortcuts still
    // reach the commands then.
    for (const TRegionKindUi& kind : RegionKindsUi::All()) {
        // The type code is copied into each lambda, because the kind object is only borrowed for
        // the loop.
        const int regionType = kind.TypeCode;
        mCommands.SetHandler(kind.InsertCommand.Id, [this, regionType] {
            // A preview still gets the shortcuts, so the command itself has to refuse here.
            if (mDocument.Previewing())
                return;
            // The new picture region's panel starts a rich-text entry as it is filled.
            if (regionType == rtPicture)
                mDocument.SetStartNewEntry(true);
            // The flag set for a picture is cleared when nothing was added, so it cannot carry
            // over to a later, unrelated add.
            if (!AddRegion(regionType, true))
                mDocument.SetStartNewEntry(false);
        });
    }
    mCommands.SetHandler(TCommandId::ActionAddMonitor, [this] {
        if (!mDocument.Previewing())
            mScreens.AddScreen(false, true);
    });
    mCommands.SetHandler(TCommandId::ActionAddProgram, [this] {
        if (!mDocument.Previewing())
            AddProgram(true);
    });
    // Neither of these checks Previewing here: ShowDynamicBackground refuses a previewing screen
    // itself, and DeleteSelected returns during a preview.
    mCommands.SetHandler(TCommandId::ActionAddAmimateBackground,
                         [this] { ShowDynamicBackground(); });
    mCommands.SetHandler(TCommandId::ActionDeleteNode, [this] { DeleteSelected(); });
}

void ProjectTreeController::CreatePopupMenu()
{
    // The owner may be null in tests, which leaves the menu without a parent.
    mMenu = new QMenu(mView.Owner);
    mMenu->setObjectName(QStringLiteral("PopupMenuTreeProgramList"));
    // Same order as kTreeMenu: handlers[i] runs for the entry kTreeMenu[i].
    const std::function<void()> handlers[] = {
        [this] { MoveSelected(true); },
        [this] { MoveSelected(false); },
        [this] { DeleteSelected(); },
        [this] { CopySelected(); },
        [this] { Paste(); },
        [this] { ExpandSelected(); },
        [this] { CollapseSelected(); },
        [this] { RenameSelected(); },
        [this] { CloneScreen(); },
    };
    // A handler missing from, or added to, either array fails the build instead of shifting every
    // later entry onto the wrong handler.
    static_assert(std::extent_v<decltype(handlers)> == std::extent_v<decltype(kTreeMenu)>);
    for (int i = 0; i < int(std::size(kTreeMenu)); ++i) {
        // The text stays empty until Retranslate fills it from the text section.
        QAction* action = mMenu->addAction(QString());
        action->setObjectName(QLatin1String(kTreeMenu[i].Name));
        // With the menu as context, the connection ends when the menu is deleted.
        QObject::connect(action, &QAction::triggered, mMenu, handlers[i]);
        // mMenuActions[i] stays paired with kTreeMenu[i]; Retranslate and UpdatePopupMenu both
        // index by that pairing.
        mMenuActions.append(action);
        if (kTreeMenu[i].SeparatorAfter)
            mMenu->addSeparator();
    }
}

void ProjectTreeController::WireTree()
{
    // The tree's connections go with the controller.
    mConnections.append(QObject::connect(&mTree, &QTreeWidget::currentItemChanged, &mTree,
                                         [this](QTreeWidgetItem* node) {
                                             // FollowSelection sets this flag while it moves the
                                             // current item to match the document. Without the
                                             // guard, that move would come back through SelectNode
                                             // as a second Select.
                                             if (!mFollowingDocument)
                                                 SelectNode(node);
                                         }));
    mConnections.append(
        QObject::connect(&mDocument, &ProjectDocument::SelectionChanged, &mTree,
                         [this](TLedFactory* screen, TProgramInfo* program, TRegionInfo* region) {
                             FollowSelection(screen, program, region);
                         }));
    // The tree shows the screens of a project read in, and none of one emptied.
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::ScreensAboutToBeReset,
                                         &mTree, [this] { Clear(); }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::ScreensReset, &mTree,
                                         [this] { ShowScreens(); }));
    // The add commands follow the card model again when a preview ends.
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::PreviewingChanged, &mTree,
                                         [this](TLedFactory*, bool on) {
                                             // Only the end of a preview updates the add commands,
                                             // from the current screen's card model.
                                             if (!on)
                                                 EnableAddActions();
                                         }));
    mConnections.append(QObject::connect(&mTree, &QWidget::customContextMenuRequested, &mTree,
                                         [this](const QPoint& at) {
                                             // The enabled states are worked out again each time
                                             // the menu opens, from the current node and the copy
                                             // source at that moment.
                                             UpdatePopupMenu();
                                             // The owner may have deleted the menu, leaving mMenu
                                             // null.
                                             if (mMenu)
                                                 mMenu->popup(mTree.viewport()->mapToGlobal(at));
                                         }));
    mConnections.append(QObject::connect(&mTree, &TProjectTree::DeleteKeyPressed, &mTree,
                                         [this] { DeleteSelected(); }));
    // An in-place edit only reports its text here. The node's own text changes later, through the
    // document's renamed signal, and only when the rename is accepted.
    mTree.SetEditHandler(
        [this](QTreeWidgetItem* node, const QString& text) { FinishRename(node, text); });
    // What the document adds gets its node (and the nodes of its regions) in the tree; the
    // nodes of what it removes go, the nodes of what it moves move, and a node shows its
    // object's new name.
    const auto showName = [](QTreeWidgetItem* node, const QString& name) {
        // An object whose node is not in the tree has nothing to update.
        if (node)
            node->setText(0, name);
    };
    mConnections.append(QObject::connect(
        &mDocument, &ProjectDocument::ScreenRenamed, &mTree, [this, showName](TLedFactory* screen) {
            // Screens take their name from their settings, while programs and regions have Name()
            // on the object itself.
            showName(mTree.TreeNode(screen), screen->Settings().Name());
        }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::ProgramRenamed, &mTree,
                                         [this, showName](TProgramInfo* program) {
                                             showName(mTree.TreeNode(program), program->Name());
                                         }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::RegionRenamed, &mTree,
                                         [this, showName](TRegionInfo* region) {
                                             showName(mTree.TreeNode(region), region->Name());
                                         }));
    // A null parent gives a null child, and RemoveNode and the move handlers ignore null.
    const auto childOf = [](QTreeWidgetItem* parent, int index) {
        return parent ? parent->child(index) : nullptr;
    };
    mConnections.append(
        QObject::connect(&mDocument, &ProjectDocument::ScreenRemoved, &mTree,
                         [this](int index) { RemoveNode(mTree.topLevelItem(index)); }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::ProgramRemoved, &mTree,
                                         [this, childOf](TLedFactory* screen, int index) {
                                             RemoveNode(childOf(mTree.TreeNode(screen), index));
                                         }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::RegionRemoved, &mTree,
                                         [this, childOf](TProgramInfo* program, int index) {
                                             RemoveNode(childOf(mTree.TreeNode(program), index));
                                         }));
    // The tree is told only the direction of a move. For example, from 2 to 1 gives to < from, so
    // the node moves up.
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::ProgramMoved, &mTree,
                                         [this, childOf](TLedFactory* screen, int from, int to) {
                                             if (QTreeWidgetItem* node =
                                                     childOf(mTree.TreeNode(screen), from))
                                                 mTree.MoveNode(node, to < from);
                                         }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::RegionMoved, &mTree,
                                         [this, childOf](TProgramInfo* program, int from, int to) {
                                             if (QTreeWidgetItem* node =
                                                     childOf(mTree.TreeNode(program), from))
                                                 mTree.MoveNode(node, to < from);
                                         }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::ScreenAdded, &mTree,
                                         [this](TLedFactory* screen) {
                                             // The node is placed by the screen's index in the
                                             // document's list, so tree order follows document
                                             // order.
                                             int counter = mDocument.Screens().IndexOf(screen);
                                             mTree.AddScreenNode(*screen, counter);
                                         }));
    mConnections.append(
        QObject::connect(&mDocument, &ProjectDocument::ProgramAdded, &mTree,
                         [this](TLedFactory* screen, TProgramInfo* program) {
                             // A program whose screen has no node gets no node either.
                             if (QTreeWidgetItem* screenNode = mTree.TreeNode(screen)) {
                                 int counter = screen->Programs().IndexOf(program);
                                 // An added or pasted program shows its regions.
                                 mTree.AddProgramNode(screenNode, *program, counter)
                                     ->setExpanded(true);
                             }
                         }));
    mConnections.append(QObject::connect(&mDocument, &ProjectDocument::RegionAdded, &mTree,
                                         [this](TProgramInfo* program, TRegionInfo* region) {
                                             if (QTreeWidgetItem* programNode =
                                                     mTree.TreeNode(program)) {
                                                 // As with screens, the region's index in its program
                                                 // decides where its node goes among its siblings.
                                                 int counter = program->Regions().IndexOf(region);
                                                 mTree.AddRegionNode(programNode, *region, counter);
                                             }
                                         }));
}

QMenu* ProjectTreeController::PopupMenu() const
{
    return mMenu;
}

void ProjectTreeController::Retranslate()
{
    // Without a menu there are no actions to caption.
    if (!mMenu)
        return;
    // A missing key in the text section falls back to the entry's Chinese caption.
    for (int i = 0; i < mMenuActions.size(); ++i)
        mMenuActions[i]->setText(kTexts.Caption(kTreeMenu[i].Name, kTreeMenu[i].Caption));
}

void ProjectTreeController::Warn(const QString& text) const
{
    // An empty text shows nothing. Callers can therefore pass on a warning that the document left
    // empty after a silent failure.
    if (text.isEmpty())
        return;
    ShowWarning(mView.Owner, text, mView.MessageTitle());
}

// --- The tree and the project.

void ProjectTreeController::ShowScreens()
{
    // The counter is handed to each AddScreenNode call in turn. After the nodes are built, the
    // first screen with its first program and region becomes the selection.
    int counter = 0;
    for (TLedFactory* screen : mDocument.Screens())
        mTree.AddScreenNode(*screen, counter);
    if (!mDocument.Screens().IsEmpty())
        SelectFirstOf(*mDocument.Screens()[0]);
}

void ProjectTreeController::Clear()
{
    // The copy source points into the tree, so it is dropped with the nodes.
    mTree.clear();
    mCopySourceNode = nullptr;
}

// The top-level ancestor's node data is the screen's 1-based position. For example, data 1 gives
// index 0. Data 0, which RemoveNode gives a node it is deleting, and any out-of-range value yield
// null.
TLedFactory* ProjectTreeController::ScreenOfNode(QTreeWidgetItem* node) const
{
    while (node && node->parent())
        node = node->parent();
    const int index = TProjectTree::NodeData(node) - 1;
    return index >= 0 && index < mDocument.Screens().Count() ? mDocument.Screens().Items(index)
                                                             : nullptr;
}

// A region node counts as its parent program. A program node's data is its 1-based position within
// its screen.
TProgramInfo* ProjectTreeController::ProgramOfNode(QTreeWidgetItem* node) const
{
    if (TProjectTree::GetNodeLevel(node) == 3)
        node = node->parent();
    if (TProjectTree::GetNodeLevel(node) != 2)
        return nullptr;
    TLedFactory* screen = ScreenOfNode(node);
    const int index = TProjectTree::NodeData(node) - 1;
    if (!screen || index < 0 || index >= screen->Programs().Count())
        return nullptr;
    return screen->Programs().Items(index);
}

// The program comes from the parent node, and the region node's own data is its 1-based position
// within that program.
TRegionInfo* ProjectTreeController::RegionOfNode(QTreeWidgetItem* node) const
{
    if (TProjectTree::GetNodeLevel(node) != 3)
        return nullptr;
    TProgramInfo* program = ProgramOfNode(node);
    const int index = TProjectTree::NodeData(node) - 1;
    if (!program || index < 0 || index >= program->Regions().Count())
        return nullptr;
    return program->Regions().Items(index);
}

// --- The selection.

void ProjectTreeController::SelectNode(QTreeWidgetItem* node)
{
    // The canvas, the frames and the panel follow the document's selection.
    if (!node || TProjectTree::NodeData(node) == 0) {
        mDocument.Select(nullptr);
    } else {
        switch (TProjectTree::GetNodeLevel(node)) {
        case 1:
            SelectScreenNode(node);
            break;
        case 2:
            SelectProgramNode(node);
            break;
        case 3:
            SelectRegionNode(node);
            break;
        default:
            break;
        }
    }
}

// ScreenOfNode returns null for such a node, and Select(nullptr) clears the selection.
void ProjectTreeController::SelectScreenNode(QTreeWidgetItem* node)
{
    // A node whose screen is not in the project selects nothing.
    mDocument.Select(ScreenOfNode(node));
}

// A program node that no longer maps to both a screen and a program clears the selection.
void ProjectTreeController::SelectProgramNode(QTreeWidgetItem* node)
{
    TLedFactory* screen = ScreenOfNode(node);
    TProgramInfo* program = ProgramOfNode(node);
    if (screen && program)
        mDocument.Select(screen, program);
    else
        mDocument.Select(nullptr);
}

// Unlike a program node, a region node that does not resolve leaves the document's selection as it
// was.
void ProjectTreeController::SelectRegionNode(QTreeWidgetItem* node)
{
    TLedFactory* screen = ScreenOfNode(node);
    TRegionInfo* region = RegionOfNode(node);
    if (screen && region)
        mDocument.Select(screen, ProgramOfNode(node), region);
}

// The deepest object given picks the node: a region's node before its program's, and a program's
// before its screen's.
void ProjectTreeController::FollowSelection(TLedFactory* screen, TProgramInfo* program,
                                            TRegionInfo* region)
{
    QTreeWidgetItem* node = region    ? mTree.TreeNode(region)
                            : program ? mTree.TreeNode(program)
                            : screen  ? mTree.TreeNode(screen)
                                      : nullptr;
    // Reselecting the node that is already current would only emit currentItemChanged again for
    // nothing.
    if (!node || node == mTree.currentItem())
        return;
    mFollowingDocument = true;
    mTree.setCurrentItem(node);
    mFollowingDocument = false;
}

// --- Adding.

TLedFactory* ProjectTreeController::TargetScreen()
{
    // An empty project first gets a screen through the add-screen command. When that command
    // leaves the project empty, nothing is returned.
    if (mDocument.Screens().IsEmpty()) {
        mScreens.AddScreen(false, false);
        return mDocument.Screens().IsEmpty() ? nullptr : mDocument.Screens()[0];
    }
    // The current screen is preferred, then the first screen.
    if (TLedFactory* screen = mDocument.CurrentScreen())
        return screen;
    return mDocument.Screens()[0];
}

TProgramInfo* ProjectTreeController::AddProgram(bool select)
{
    // The tree tab is brought forward so that the new node can be seen.
    mLeftPanel.ShowProjectTree();
    TLedFactory* screen = TargetScreen();
    if (!screen)
        return nullptr;
    // The limits are the target screen's card model's.
    QString warning;
    // On failure the document fills warning, for example when the target screen's card model's
    // limit is reached, and returns null.
    TProgramInfo* added =
        mDocument.AddProgram(*screen, mView.PreviewMaker(), mView.Zoom(), warning);
    if (!added) {
        Warn(warning);
        return nullptr;
    }
    // Callers that add a program on the way to adding a region pass false, so the selection is
    // left to the region add.
    if (select)
        mDocument.Select(screen, added);
    return added;
}

TProgramInfo* ProjectTreeController::TargetProgram()
{
    // A screen without programs gets one first.
    const auto firstProgramOf = [this](TLedFactory* screen) -> TProgramInfo* {
        // AddProgram targets TargetScreen, which is the current screen or the first one. The
        // emptiness check afterwards is what decides whether a program is there to return.
        if (!screen)
            return nullptr;
        if (screen->Programs().IsEmpty())
            AddProgram(false);
        return screen->Programs().IsEmpty() ? nullptr : screen->Programs()[0];
    };
    // As in TargetScreen, an empty project gets its screen first, then that screen's first
    // program.
    if (mDocument.Screens().IsEmpty()) {
        mScreens.AddScreen(false, false);
        return firstProgramOf(mDocument.Screens().IsEmpty() ? nullptr : mDocument.Screens()[0]);
    }
    // A selected region makes its program the current program, so the region is added beside it.
    if (TProgramInfo* program = mDocument.CurrentProgram())
        return program;
    if (TLedFactory* screen = mDocument.CurrentScreen())
        return firstProgramOf(screen);
    // Nothing selected: the first screen, selected first when it has no program to take.
    TLedFactory* first = mDocument.Screens()[0];
    // Selecting the first screen makes it the current screen, so the AddProgram inside
    // firstProgramOf adds to that screen.
    if (first->Programs().IsEmpty())
        mDocument.Select(first);
    return firstProgramOf(first);
}

TRegionInfo* ProjectTreeController::AddRegion(int regionType, bool select)
{
    mLeftPanel.ShowProjectTree();
    TProgramInfo* program = TargetProgram();
    TLedFactory* screen = mDocument.ScreenOf(program);
    TRegionInfo* added = nullptr;
    QString warning;
    // Both are needed: a null program, or a program with no screen, adds nothing and leaves
    // warning empty, so no message appears.
    if (program && screen)
        added = mDocument.AddRegion(*program, regionType, mView.PreviewMaker(), warning);
    if (!added) {
        // The picture flag is cleared here as well, whatever the caller did.
        mDocument.SetStartNewEntry(false);
        if (!warning.isEmpty())
            Warn(warning);
        return nullptr;
    }
    // Selecting the new region is what shows its panel, which is where the start-new-entry flag is
    // used.
    if (select)
        mDocument.Select(screen, program, added);
    return added;
}

void ProjectTreeController::ShowDynamicBackground()
{
    // Nothing happens without a current screen, while that screen previews, or when it has no
    // programs.
    TLedFactory* screen = mDocument.CurrentScreen();
    if (!screen || screen->Previewing() || screen->Programs().IsEmpty())
        return;
    TProgramInfo* program = screen->GetCurrentProgram();
    // The program is reselected only when another program or a region is what is selected now, so
    // its own panel is the one shown.
    if (program && (program != mDocument.CurrentProgram() || mDocument.CurrentRegion()))
        mDocument.Select(screen, program);
    // The program's dynamic-background settings stand in its panel, which the selection shows;
    // the highlight points the user at them until another node's panel replaces it.
    mView.HighlightDynamicBackground();
}

// --- The card model's limits.

void ProjectTreeController::EnableAddActions()
{
    // Without a current screen, the commands keep their last states.
    TLedFactory* screen = mDocument.CurrentScreen();
    if (!screen)
        return;
    const TCardModelInfo model = screen->CardModel();
    mCommands.Action(TCommandId::ActionAddAmimateBackground)->setEnabled(model.DynamicBackground);
    // A kind the card model has no switch for keeps its command as it is.
    for (const TRegionKind& kind : RegionKinds::All())
        if (const TRegionKindUi* shown = RegionKindsUi::Find(kind.TypeCode); shown && kind.Enabled)
            mCommands.Action(shown->InsertCommand.Id)->setEnabled(model.*kind.Enabled);
}

// --- The popup menu's commands.

void ProjectTreeController::UpdatePopupMenu()
{
    if (!mMenu)
        return;
    // The states come from the current node, the copy source and the number of screens.
    const TProjectTreeRules::MenuStates states = TProjectTreeRules::PopupStates(
        mTree.currentItem(), mCopySourceNode, mTree.GetScreenCount());
    // Same order as kTreeMenu and mMenuActions.
    const bool enabled[] = {states.MoveUp,   states.MoveDown, states.Delete,
                            states.Copy,     states.Paste,    states.Expand,
                            states.Collapse, states.Rename,   states.CloneScreen};
    for (int i = 0; i < mMenuActions.size(); ++i)
        mMenuActions[i]->setEnabled(enabled[i]);
}

void ProjectTreeController::MoveSelected(bool up)
{
    // The selected region moves within its program; otherwise the selected program moves within
    // its screen. With only a screen selected, nothing moves and no message is shown.
    TLedFactory* screen = mDocument.CurrentScreen();
    TProgramInfo* program = mDocument.CurrentProgram();
    TRegionInfo* region = mDocument.CurrentRegion();
    if (!screen) {
        Warn(kTexts.Text("Messages.AskToSelectOneTreeNode", u"请选择一个节点！"));
        return;
    }
    // The document refuses a move past either end, returning false.
    const bool moved =
        region ? mDocument.MoveRegion(*region, up) : program && mDocument.MoveProgram(*program, up);
    // The canvas shows the new order.
    if (moved)
        mDocument.Select(screen, program, region);
}

void ProjectTreeController::DeleteSelected()
{
    if (mDocument.Previewing())
        return;
    TLedFactory* screen = mDocument.CurrentScreen();
    TProgramInfo* program = mDocument.CurrentProgram();
    TRegionInfo* region = mDocument.CurrentRegion();
    if (!screen)
        return;
    // No program selected means the screen itself would go, and the last screen must stay.
    if (!program && mDocument.Screens().Count() <= 1) {
        Warn(kTexts.Text("Messages.WarnOnDeleteOneMonitor",
                         u"不能删除，工程必须至少存在一个屏幕！"));
        return;
    }
    // Anything but Yes, including closing the box, cancels the delete.
    if (AskYesNo(mView.Owner, kTexts.Text("Messages.ConfDeleteProgramListNode", u"确认要删除吗？"),
                 mView.MessageTitle()) != QMessageBox::Yes)
        return;

    // What shows the object lets go of it on the document's about-to-be-removed signal; the
    // one in its place is selected then, or the one before it, or its owner.
    const auto neighbour = [](auto& list, int position) {
        // The position is clamped to the shortened list. For example, deleting index 2 of 3 leaves
        // 2 items, so min(2, 1) = 1 picks the one before. Deleting index 0 picks the one that
        // moved into its place.
        return list.IsEmpty() ? nullptr : list[std::min(position, list.Count() - 1)];
    };
    if (region) {
        // The position is read before the delete, while the region is still in the list.
        const int position = program->Regions().IndexOf(region);
        mDocument.DeleteRegion(*region);
        mDocument.Select(screen, program, neighbour(program->Regions(), position));
    } else if (program) {
        const int position = screen->Programs().IndexOf(program);
        mDocument.DeleteProgram(*program);
        // A screen left without programs becomes the selection itself.
        if (TProgramInfo* next = neighbour(screen->Programs(), position))
            mDocument.Select(screen, next);
        else
            mDocument.Select(screen);
    } else {
        // The guard keeps clearing the current item from running SelectNode. The explicit
        // Select(nullptr) then clears the document's selection once.
        mDocument.DeleteScreen(mDocument.Screens().IndexOf(screen));
        // The tree shows nothing selected.
        mFollowingDocument = true;
        mTree.setCurrentItem(nullptr);
        mFollowingDocument = false;
        mDocument.Select(nullptr);
    }
}

void ProjectTreeController::RemoveNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Later siblings are renumbered so their 1-based data matches the document's new positions.
    // The node itself gets 0, so any lookup made while it is still in the tree finds nothing.
    TProjectTree::RenumberFollowing(node);
    TProjectTree::SetNodeData(node, 0);
    // The walk up from the copy source catches the case where the removed node is the source or
    // one of its ancestors. For example, deleting a program also drops a copied region of it.
    for (QTreeWidgetItem* at = mCopySourceNode; at; at = at->parent())
        if (at == node) {
            mCopySourceNode = nullptr;
            break;
        }
    // The deleted node's selection change is ignored; the command that deleted it selects.
    const QSignalBlocker blocker(mTree);
    delete node;
}

void ProjectTreeController::CopySelected()
{
    // Only a region or a program can be copied. With only a screen selected, the previous copy
    // source stays.
    if (TRegionInfo* region = mDocument.CurrentRegion())
        mCopySourceNode = mTree.TreeNode(region);
    else if (TProgramInfo* program = mDocument.CurrentProgram())
        mCopySourceNode = mTree.TreeNode(program);
}

void ProjectTreeController::Paste()
{
    TLedFactory* screen = mDocument.CurrentScreen();
    if (!mCopySourceNode || !screen || mDocument.Previewing())
        return;
    QString warning;
    // CopySelected only ever records region nodes (level 3) or program nodes, so anything else is
    // treated as a program.
    if (TProjectTree::GetNodeLevel(mCopySourceNode) == 3) {
        // A region goes into the selected program, or the program of the selected region.
        TProgramInfo* target = mDocument.CurrentProgram();
        TRegionInfo* source = RegionOfNode(mCopySourceNode);
        if (!target || !source)
            return;
        if (TRegionInfo* added = mDocument.PasteRegion(*source, *target, warning)) {
            mDocument.Select(screen, target, added);
            return;
        }
    } else {
        TProgramInfo* source = ProgramOfNode(mCopySourceNode);
        if (!source)
            return;
        if (TProgramInfo* added = mDocument.PasteProgram(*source, *screen, warning)) {
            mDocument.Select(screen, added);
            return;
        }
    }
    // Both paste kinds end here on failure. Warn shows nothing when the document left warning
    // empty.
    Warn(warning);
}

void ProjectTreeController::CloneScreen()
{
    TLedFactory* current = mDocument.CurrentScreen();
    if (!current || current->Previewing())
        return;
    QString warning;
    TLedFactory* added = mDocument.CloneScreen(*current, warning);
    if (!added) {
        Warn(warning);
        return;
    }
    // The clone's first program and region are selected, so its panel shows at once.
    SelectFirstOf(*added);
}

void ProjectTreeController::SelectFirstOf(TLedFactory& screen)
{
    TProgramInfo* program = screen.Programs().IsEmpty() ? nullptr : screen.Programs()[0];
    TRegionInfo* region =
        program && !program->Regions().IsEmpty() ? program->Regions()[0] : nullptr;
    mDocument.Select(&screen, program, region);
}

void ProjectTreeController::ExpandSelected()
{
    if (QTreeWidgetItem* node = mTree.currentItem())
        node->setExpanded(true);
}

void ProjectTreeController::CollapseSelected()
{
    if (QTreeWidgetItem* node = mTree.currentItem())
        node->setExpanded(false);
}

void ProjectTreeController::RenameSelected()
{
    QTreeWidgetItem* node = mTree.currentItem();
    if (!node) {
        // Nothing is renamed without a current node.
        Warn(kTexts.Text("AskToSelectOneTreeNode", u"请选择一个节点！"));
        return;
    }
    // The edit opens in place, and its result arrives later at FinishRename through the edit
    // handler.
    mTree.editItem(node, 0);
}

void ProjectTreeController::FinishRename(QTreeWidgetItem* node, const QString& newText)
{
    // Only screens (level 1) resolve a screen here. Only screen names are checked against each
    // other, excluding the screen being renamed.
    const int level = TProjectTree::GetNodeLevel(node);
    TLedFactory* screen = level == 1 ? ScreenOfNode(node) : nullptr;
    QStringList others;
    if (level == 1)
        for (const TLedFactory* other : mDocument.Screens())
            if (other != screen)
                others.append(other->Settings().Name());
    // A colony card is recognised by its current name in the configuration.
    const bool colony = screen && mConfig.IsColonyCardName(screen->Settings().Name());
    switch (TProjectTreeRules::CheckRename(level, newText, others, colony)) {
    case TProjectTreeRules::Rename::Keep:
        return;
    case TProjectTreeRules::Rename::KeepDuplicate:
        Warn(kTexts.Text("ScreeNameRepeat", u"屏幕名称不允许重复!"));
        return;
    // When the configuration cannot rename the card, the project keeps the old name as well.
    case TProjectTreeRules::Rename::ApplyColony:
        // The colony's group file names the card: it is renamed there first, and the project
        // is saved so that both agree.
        if (!mConfig.RenameColonyCard(screen->Settings().Name(), newText))
            return;
        mDocument.RenameScreen(*screen, newText);
        // Save shows its own warning when it fails.
        mProject.Save();
        break;
    case TProjectTreeRules::Rename::Apply:
        // The node takes the name when the document says so.
        if (screen)
            mDocument.RenameScreen(*screen, newText);
        else if (level == 2) {
            if (TProgramInfo* program = ProgramOfNode(node))
                mDocument.RenameProgram(*program, newText);
        } else if (TRegionInfo* region = RegionOfNode(node)) {
            mDocument.RenameRegion(*region, newText);
        }
        break;
    }
}
