// The main window's project tree: adding screens, programs and regions with their default names
// and the card model's limits, the popup menu and its commands (move, delete, copy and paste,
// expand and collapse, rename, clone a screen), the Delete key and the regions' own clicks.
// The naming and enabling rules live in TProjectTreeRules.
#include "ui/mainwindow/TMainForm.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "core/log/TLogHandler.h"
#include "model/project/RegionFactory.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TRegionInfo.h"
#include "platform/dialogs/MessageBoxService.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <QLabel>
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

namespace
{
const TextSection kTexts(QStringLiteral("TMainForm"));

struct TreeMenuEntry
{
    const char* Name;
    const char16_t* Caption;
    bool SeparatorAfter;
};

const TreeMenuEntry kTreeMenu[] = {
    {"mnuTreeProgramListMoveUp", u"上移", false},
    {"mnuTreeProgramListMoveDown", u"下移", true},
    {"mnuTreeProgramListDelete", u"删除", false},
    {"mnuTreeProgramListCopy", u"复制", false},
    {"mnuTreeProgramListPaste", u"粘贴", true},
    {"mnuTreeProgramListExpand", u"展开", false},
    {"mnuTreeProgramListCollapse", u"收起", true},
    {"mnuTreeProgramListRename", u"重命名", true},
    {"mnuCopyLedFactory", u"克隆屏幕", false},
};
} // namespace

int TMainForm::ExecDialog(QDialog& dialog)
{
    return mRunDialog ? mRunDialog(dialog) : dialog.exec();
}

void TMainForm::CreateTreeCommands()
{
    TMainCommandTable& commands = *mCommands;
    // Every add does nothing while the current screen is being previewed: the shortcuts still
    // reach the commands then.
    auto add = [this](TCommandId id, int regionType) {
        mCommands->SetHandler(id, [this, regionType] {
            if (mDocument->Previewing())
                return;
            if (regionType == rtPicture)
                mStartNewEntry = true;
            if (!AddRegion(regionType, true))
                mStartNewEntry = false;
        });
    };
    for (const TRegionKindUi& kind : RegionKindsUi::All())
        add(kind.InsertCommand, kind.TypeCode);
    commands.SetHandler(TCommandId::ActionAddMonitor, [this] {
        if (!(mDocument->Previewing()))
            AddScreen(false, true);
    });
    commands.SetHandler(TCommandId::ActionAddProgram, [this] {
        if (!(mDocument->Previewing()))
            AddProgram(true);
    });
    commands.SetHandler(TCommandId::ActionAddAmimateBackground,
                        [this] { ActionAddAmimateBackgroundExecute(); });
    commands.SetHandler(TCommandId::ActionDeleteNode, [this] { mnuTreeProgramListDeleteClick(); });

    PopupMenuTreeProgramList = new QMenu(this);
    PopupMenuTreeProgramList->setObjectName(QStringLiteral("PopupMenuTreeProgramList"));
    const std::function<void()> handlers[] = {
        [this] { mnuTreeProgramListMoveUpClick(); },   [this] { mnuTreeProgramListMoveDownClick(); },
        [this] { mnuTreeProgramListDeleteClick(); },   [this] { mnuTreeProgramListCopyClick(); },
        [this] { mnuTreeProgramListPasteClick(); },    [this] { mnuTreeProgramListExpandClick(); },
        [this] { mnuTreeProgramListCollapseClick(); }, [this] { mnuTreeProgramListRenameClick(); },
        [this] { mnuCopyLedFactoryClick(); },
    };
    for (int i = 0; i < int(std::size(kTreeMenu)); ++i) {
        QAction* action = PopupMenuTreeProgramList->addAction(QString());
        action->setObjectName(QLatin1String(kTreeMenu[i].Name));
        connect(action, &QAction::triggered, this, handlers[i]);
        mTreeMenuActions.append(action);
        if (kTreeMenu[i].SeparatorAfter)
            PopupMenuTreeProgramList->addSeparator();
    }
    connect(treeProgramList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuTreeProgramListPopup();
        PopupMenuTreeProgramList->popup(treeProgramList->viewport()->mapToGlobal(at));
    });
    connect(treeProgramList, &TProjectTree::DeleteKeyPressed, this,
            [this] { mnuTreeProgramListDeleteClick(); });
    treeProgramList->SetEditHandler(
        [this](QTreeWidgetItem* node, const QString& text) { treeProgramListEdited(node, text); });
    RetranslateTree();
}

void TMainForm::RetranslateTree()
{
    for (int i = 0; i < mTreeMenuActions.size(); ++i)
        mTreeMenuActions[i]->setText(kTexts.Caption(kTreeMenu[i].Name, kTreeMenu[i].Caption));
}

// --- Names.

QString TMainForm::MakeUniqueName(const QString& format, int number,
                                  QTreeWidgetItem* parentNode) const
{
    const QStringList siblings =
        parentNode ? TProjectTreeRules::ChildTexts(parentNode) : treeProgramList->RootTexts();
    return TMainFormRules::MakeUniqueName(format, number, siblings);
}

QString TMainForm::MakeRegionName(int regionType, QTreeWidgetItem* programNode) const
{
    return TProjectTreeRules::MakeRegionName(regionType,
                                             CountChildrenOfImage(programNode, regionType),
                                             TProjectTreeRules::ChildTexts(programNode));
}

QString TMainForm::MakeCloneName(const QString& name, QTreeWidgetItem* parentNode) const
{
    return TProjectTreeRules::MakeCloneName(
        name, parentNode ? TProjectTreeRules::ChildTexts(parentNode) : treeProgramList->RootTexts());
}

int TMainForm::GetScreenCount() const
{
    return treeProgramList->GetScreenCount();
}

int TMainForm::CountChildrenOfImage(QTreeWidgetItem* programNode, int regionType)
{
    const int image = TProjectTree::GetRegionImageIndex(regionType);
    int count = 0;
    if (programNode)
        for (int i = 0; i < programNode->childCount(); ++i)
            if (TProjectTree::NodeImage(programNode->child(i)) == image)
                ++count;
    return count;
}

// --- Adding.

bool TMainForm::RunNewScreenDialog(const QString& name, TMonitorInfo& chosen)
{
    // The first screen of a project cannot be refused: a project always has one.
    TdlgMonitorSetting dialog(&chosen, treeProgramList->topLevelItemCount() > 0, this, mConfig,
                              mCardModels);
    dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") + name);
    return ExecDialog(dialog) == QDialog::Accepted;
}

QTreeWidgetItem* TMainForm::TargetScreenNode()
{
    if (treeProgramList->topLevelItemCount() == 0) {
        AddScreen(false, false);
        return treeProgramList->topLevelItem(0);
    }
    QTreeWidgetItem* node = treeProgramList->currentItem();
    switch (TProjectTree::GetNodeLevel(node)) {
    case 0:
        return treeProgramList->topLevelItem(0);
    case 1:
        return node;
    case 2:
        return node->parent();
    default:
        return node->parent()->parent();
    }
}

TProgramInfo* TMainForm::AddProgram(bool select)
{
    btnProgramListClick();
    QTreeWidgetItem* screenNode = TargetScreenNode();
    TLedFactory* screen = ScreenOfNode(screenNode);
    if (!screen)
        return nullptr;
    // The limits are the target screen's card model's.
    QString warning;
    if (!TMainFormRules::CanAddPrograms(*screen, 1, warning)) {
        Warn(warning);
        return nullptr;
    }
    const QString name = MakeUniqueName(kTexts.Text("Messages.ProgramName", u"节目"),
                                        screenNode->childCount() + 1, screenNode);
    const TProgramInfo::PreviewMaker maker = MonitorFrame->PreviewMaker();
    auto program = std::make_unique<TProgramInfo>(maker(), screen->Settings().Height(),
                                                  screen->Settings().Width(), maker);
    program->SetScreen(screen);
    program->SetName(name);
    program->SetZoom(MonitorFrame->Zoom());
    // Only the canvas's shown program is visible; the selection shows the new one.
    program->SetVisible(false);
    TProgramInfo* added = program.get();
    screen->Programs().Add(std::move(program));
    int counter = screen->Programs().Count() - 1;
    QTreeWidgetItem* node = treeProgramList->AddProgramNode(screenNode, *added, counter);
    if (select)
        treeProgramList->setCurrentItem(node);
    return added;
}

QTreeWidgetItem* TMainForm::TargetProgramNode()
{
    auto firstProgramOf = [this](QTreeWidgetItem* screenNode) -> QTreeWidgetItem* {
        if (!screenNode)
            return nullptr;
        if (screenNode->childCount() == 0)
            AddProgram(false);
        return screenNode->childCount() > 0 ? screenNode->child(0) : nullptr;
    };
    if (treeProgramList->topLevelItemCount() == 0) {
        AddScreen(false, false);
        return firstProgramOf(treeProgramList->topLevelItem(0));
    }
    QTreeWidgetItem* node = treeProgramList->currentItem();
    switch (TProjectTree::GetNodeLevel(node)) {
    case 0: {
        QTreeWidgetItem* first = treeProgramList->topLevelItem(0);
        if (first->childCount() == 0)
            treeProgramList->setCurrentItem(first);
        return firstProgramOf(first);
    }
    case 1:
        return firstProgramOf(node);
    case 2:
        return node;
    default:
        return node->parent();
    }
}

TRegionInfo* TMainForm::AddRegion(int regionType, bool select)
{
    btnProgramListClick();
    QTreeWidgetItem* programNode = TargetProgramNode();
    TProgramInfo* program = ProgramOfNode(programNode);
    TLedFactory* screen = ScreenOfNode(programNode);
    if (!program || !screen) {
        mStartNewEntry = false;
        return nullptr;
    }
    if (!CanAddRegions(program, 1) || !CanAddRegionsOfType(program, regionType, 1)) {
        mStartNewEntry = false;
        return nullptr;
    }
    // A new region is square: the smaller side of the program's content area, at its top
    // left corner.
    TRegionBaseInfo place(nullptr);
    place.SetName(MakeRegionName(regionType, programNode));
    const TRegionBounds content = program->GetContentRect();
    const int side = program->GetContentMinSide();
    place.SetX(content.Left);
    place.SetY(content.Left);
    place.SetWidth(side);
    place.SetHeight(side);

    std::unique_ptr<TRegionInfo> region =
        RegionFactory::Create(regionType, MonitorFrame->PreviewMaker()(), screen->Settings().Height(),
                              screen->Settings().Width(), &place);
    if (!region)
        return nullptr;
    TRegionInfo* added = region.get();
    added->SetColorMode(screen->Settings().ColorMode());
    program->Regions().Add(std::move(region));
    added->SetVisible(program->Visible());
    int counter = program->Regions().Count() - 1;
    QTreeWidgetItem* node = treeProgramList->AddRegionNode(programNode, *added, counter);
    added->Redraw();
    if (select)
        treeProgramList->setCurrentItem(node);
    return added;
}

void TMainForm::ActionAddAmimateBackgroundExecute()
{
    if (!CurrentScreen() || CurrentScreen()->Previewing() || CurrentScreen()->Programs().IsEmpty())
        return;
    if (TProgramInfo* program = CurrentScreen()->GetCurrentProgram())
        if (program->TreeNode())
            treeProgramList->setCurrentItem(program->TreeNode());
    // The program's dynamic-background settings stand in its panel, which the selection shows;
    // the highlight points the user at them until another node's panel replaces it.
    if (frmOptionDynamicBackground) {
        frmOptionDynamicBackground->HighlightImage()->show();
        frmOptionDynamicBackground->setFocus();
    }
}

// --- The popup menu.

void TMainForm::PopupMenuTreeProgramListPopup()
{
    const TProjectTreeRules::MenuStates states = TProjectTreeRules::PopupStates(
        treeProgramList->currentItem(), mCopySourceNode, GetScreenCount());
    const bool enabled[] = {states.MoveUp, states.MoveDown, states.Delete,
                            states.Copy,   states.Paste,    states.Expand,
                            states.Collapse, states.Rename, states.CloneScreen};
    for (int i = 0; i < mTreeMenuActions.size(); ++i)
        mTreeMenuActions[i]->setEnabled(enabled[i]);
}

void TMainForm::mnuTreeProgramListMoveUpClick()
{
    MoveSelectedNode(true);
}

void TMainForm::mnuTreeProgramListMoveDownClick()
{
    MoveSelectedNode(false);
}

void TMainForm::MoveSelectedNode(bool up)
{
    QTreeWidgetItem* node = treeProgramList->currentItem();
    if (!node) {
        Warn(kTexts.Text("Messages.AskToSelectOneTreeNode", u"请选择一个节点！"));
        return;
    }
    const int level = TProjectTree::GetNodeLevel(node);
    if (level < 2)
        return;
    const int from = TProjectTree::NodeData(node) - 1;
    const int to = up ? from - 1 : from + 1;
    TLedFactory* screen = ScreenOfNode(node);
    TProgramInfo* program = level == 3 ? ProgramOfNode(node->parent()) : nullptr;
    if (!treeProgramList->MoveNode(node, up))
        return;
    if (level == 2)
        screen->Programs().Exchange(from, to);
    else
        program->Regions().Exchange(from, to);
    ProjectModified();
    treeProgramListChange(node);
}

void TMainForm::ReleaseForDelete(int level, TLedFactory* screen)
{
    // The frames show the selected program or region: they let go before it is freed.
    ReleaseFrames();
    if (level == 1) {
        MonitorFrame->SetScreen(nullptr, -1, false, -1);
        mDocument->ClearSelection();
    } else if (level == 2 && screen == MonitorFrame->LedFactory()) {
        MonitorFrame->ShowProgram(-1, -1);
    }
}

void TMainForm::mnuTreeProgramListDeleteClick()
{
    if (mDocument->Previewing())
        return;
    QTreeWidgetItem* node = treeProgramList->currentItem();
    if (!node)
        return;
    const int level = TProjectTree::GetNodeLevel(node);
    if (level == 1 && GetScreenCount() <= 1) {
        Warn(kTexts.Text("Messages.WarnOnDeleteOneMonitor",
                         u"不能删除，工程必须至少存在一个屏幕！"));
        return;
    }
    if (AskYesNo(this, kTexts.Text("Messages.ConfDeleteProgramListNode", u"确认要删除吗？"),
                 mMessageTitle) != QMessageBox::Yes)
        return;

    const int index = TProjectTree::NodeData(node) - 1;
    TLedFactory* screen = ScreenOfNode(node);
    TProgramInfo* program = level == 3 ? ProgramOfNode(node->parent()) : nullptr;
    QTreeWidgetItem* parent = node->parent();
    const int position = parent ? parent->indexOfChild(node) : -1;

    ReleaseForDelete(level, screen);
    if (level == 1) {
        mDocument->DeleteScreen(index);
    } else if (level == 2) {
        mDocument->Release(screen->Programs()[index]);
        screen->Programs().Delete(index);
    } else if (program) {
        mDocument->Release(nullptr, program->Regions()[index]);
        program->Regions().Delete(index);
    }

    TProjectTree::RenumberFollowing(node);
    TProjectTree::SetNodeData(node, 0);
    for (QTreeWidgetItem* at = mCopySourceNode; at; at = at->parent())
        if (at == node) {
            mCopySourceNode = nullptr;
            break;
        }
    {
        // The deleted node's selection change is ignored; the selection follows below.
        const QSignalBlocker blocker(treeProgramList);
        delete node;
    }
    if (parent && parent->childCount() > 0) {
        treeProgramList->setCurrentItem(parent->child(std::min(position, parent->childCount() - 1)));
        treeProgramListChange(treeProgramList->currentItem());
    } else if (parent) {
        treeProgramList->setCurrentItem(parent);
        treeProgramListChange(parent);
    } else {
        treeProgramList->setCurrentItem(nullptr);
        treeProgramListChange(nullptr);
    }
}

void TMainForm::mnuTreeProgramListCopyClick()
{
    QTreeWidgetItem* node = treeProgramList->currentItem();
    if (TProjectTree::GetNodeLevel(node) >= 2)
        mCopySourceNode = node;
}

void TMainForm::mnuTreeProgramListPasteClick()
{
    QTreeWidgetItem* selected = treeProgramList->currentItem();
    if (!mCopySourceNode || !selected || (mDocument->Previewing()))
        return;
    const int selectedLevel = TProjectTree::GetNodeLevel(selected);
    if (TProjectTree::GetNodeLevel(mCopySourceNode) == 3) {
        if (selectedLevel < 2)
            return;
        QTreeWidgetItem* programNode = selectedLevel == 2 ? selected : selected->parent();
        TProgramInfo* target = ProgramOfNode(programNode);
        TRegionInfo* source = RegionOfNode(mCopySourceNode);
        if (!target || !source || !CanAddRegions(target, 1) ||
            !CanAddRegionsOfType(target, source->RegionType(), 1))
            return;
        std::unique_ptr<TRegionInfo> copy;
        try {
            copy = source->Clone();
        } catch (const Exception& error) {
            Warn(error.Message());
            return;
        }
        TRegionInfo* added = copy.get();
        added->BaseInfo()->SetName(MakeCloneName(source->Name(), programNode));
        target->Regions().Add(std::move(copy));
        added->SetVisible(target->Visible());
        added->UpdateBounds();
        int counter = target->Regions().Count() - 1;
        QTreeWidgetItem* node = treeProgramList->AddRegionNode(programNode, *added, counter);
        added->Redraw();
        treeProgramList->setCurrentItem(node);
        return;
    }
    QTreeWidgetItem* screenNode = const_cast<QTreeWidgetItem*>(TProjectTreeRules::ScreenNodeOf(selected));
    TLedFactory* screen = ScreenOfNode(screenNode);
    TProgramInfo* source = ProgramOfNode(mCopySourceNode);
    if (!screen || !source)
        return;
    QString warning;
    if (!TMainFormRules::CanAddPrograms(*screen, 1, warning)) {
        Warn(warning);
        return;
    }
    // The copy must hold every region of the source within the card model's limits.
    TProgramInfo empty(nullptr, screen->Settings().Height(), screen->Settings().Width());
    if (!TMainFormRules::CanAddRegions(*screen, empty, source->Regions().Count(), warning)) {
        Warn(warning);
        return;
    }
    for (const TRegionKind& kind : RegionKinds::All()) {
        const int type = kind.TypeCode;
        int count = 0;
        for (const TRegionInfo* region : source->Regions())
            count += region->RegionType() == type ? 1 : 0;
        if (count > 0 && !TMainFormRules::CanAddRegionsOfType(*screen, empty, type, count, warning)) {
            Warn(warning);
            return;
        }
    }
    std::unique_ptr<TProgramInfo> copy;
    try {
        copy = source->Clone();
    } catch (const Exception& error) {
        Warn(error.Message());
        return;
    }
    TProgramInfo* added = copy.get();
    added->SetScreen(screen);
    added->SetSize(screen->Settings().Width(), screen->Settings().Height());
    for (TRegionInfo* region : added->Regions())
        region->UpdateBounds();
    added->SetVisible(false);
    added->SetName(MakeCloneName(source->Name(), screenNode));
    screen->Programs().Add(std::move(copy));
    int counter = screen->Programs().Count() - 1;
    QTreeWidgetItem* node = treeProgramList->AddProgramNode(screenNode, *added, counter);
    treeProgramList->setCurrentItem(node);
}

void TMainForm::mnuCopyLedFactoryClick()
{
    if (!CurrentScreen() || CurrentScreen()->Previewing())
        return;
    std::unique_ptr<TLedFactory> copy;
    try {
        copy = CurrentScreen()->Clone();
    } catch (const Exception& error) {
        Warn(error.Message());
        return;
    }
    TLedFactory* added = copy.get();
    // The copy's programs stay hidden until the selection shows one.
    added->Programs().SetVisible(false);
    added->SetScreenId(mDocument->Screens().Count());
    mDocument->AddScreen(std::move(copy));
    added->Settings().SetName(MakeCloneName(added->Settings().Name(), nullptr));
    int counter = mDocument->Screens().Count() - 1;
    QTreeWidgetItem* node = treeProgramList->AddScreenNode(*added, counter);
    SelectFirstOf(node);
}

void TMainForm::SelectFirstOf(QTreeWidgetItem* screenNode)
{
    QTreeWidgetItem* select = screenNode;
    if (select && select->childCount() > 0) {
        select = select->child(0);
        if (select->childCount() > 0)
            select = select->child(0);
    }
    treeProgramList->setCurrentItem(select);
}

void TMainForm::mnuTreeProgramListExpandClick()
{
    if (QTreeWidgetItem* node = treeProgramList->currentItem())
        node->setExpanded(true);
}

void TMainForm::mnuTreeProgramListCollapseClick()
{
    if (QTreeWidgetItem* node = treeProgramList->currentItem())
        node->setExpanded(false);
}

void TMainForm::mnuTreeProgramListRenameClick()
{
    QTreeWidgetItem* node = treeProgramList->currentItem();
    if (!node) {
        Warn(kTexts.Text("AskToSelectOneTreeNode", u"请选择一个节点！"));
        return;
    }
    treeProgramList->editItem(node, 0);
}

void TMainForm::treeProgramListEdited(QTreeWidgetItem* node, const QString& newText)
{
    const int level = TProjectTree::GetNodeLevel(node);
    TLedFactory* screen = level == 1 ? ScreenOfNode(node) : nullptr;
    QStringList others;
    for (int i = 0; i < treeProgramList->topLevelItemCount(); ++i)
        if (treeProgramList->topLevelItem(i) != node)
            others.append(treeProgramList->topLevelItem(i)->text(0));
    const bool colony = screen && mConfig->IsColonyCardName(screen->Settings().Name());
    switch (TProjectTreeRules::CheckRename(level, newText, others, colony)) {
    case TProjectTreeRules::Rename::Keep:
        return;
    case TProjectTreeRules::Rename::KeepDuplicate:
        Warn(kTexts.Text("ScreeNameRepeat", u"屏幕名称不允许重复!"));
        return;
    case TProjectTreeRules::Rename::ApplyColony:
        // The colony's group file names the card: it is renamed there first, and the project
        // is saved so that both agree.
        if (!mConfig->RenameColonyCard(screen->Settings().Name(), newText))
            return;
        node->setText(0, newText);
        screen->Settings().SetName(newText);
        ActionSaveProjectExecute();
        break;
    case TProjectTreeRules::Rename::Apply:
        node->setText(0, newText);
        if (screen)
            screen->Settings().SetName(newText);
        else if (level == 2) {
            if (TProgramInfo* program = ProgramOfNode(node))
                program->SetName(newText);
        } else if (TRegionInfo* region = RegionOfNode(node)) {
            region->SetName(newText);
        }
        break;
    }
    UpdateCaption();
}

void TMainForm::RegionSelected(QTreeWidgetItem* node)
{
    btnProgramListClick();
    treeProgramList->setFocus();
    if (node)
        treeProgramList->setCurrentItem(node);
}

void TMainForm::RegionDblClicked(TRegionInfo* region)
{
    if (!region)
        return;
    RegionSelected(region->TreeNode());
    if (region->RegionType() == rtPicture)
        if (TFrameOptionPicture* frame = PictureFrame())
            if (frame->List()->currentRow() >= 0)
                frame->OpenEntry(frame->List()->currentRow());
}
