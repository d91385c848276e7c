/*
 * Builds and drives the project tree widget, where each node holds three values under user roles:
 * its sibling position + 1, its image number and the address of the model object it shows.
 * AddScreenNode, AddProgramNode and AddRegionNode build the three levels top down, each child list
 * numbered by a counter that starts again at 0, and a node's depth decides which object type its
 * stored address is cast back to. Lookups by object walk the whole tree, and icons are drawn on
 * first use and cached per image number. An edit in place ends in FinishEdit, which hands the text
 * to the window's handler instead of writing the node; the Delete key and right presses are
 * intercepted before the base class sees them.
 */
#include "ui/mainwindow/TProjectTree.h"

#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"
#include "ui/mainwindow/Pictograms.h"
#include "ui/mainwindow/RegionKindsUi.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

#include <optional>

namespace {
// The roles must differ from each other: NodeData reads the position + 1 under the first and
// NodeImage reads the image number under the second, so a shared role would make one overwrite the
// other.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
// The screen, program or region the node shows, as the address it has in the document.
constexpr int kObjectRole = Qt::UserRole + 2;

// The address is stored as void* and loses its type; only the node's level, in ScreenOfNode,
// ProgramOfNode and RegionOfNode, tells which type to cast it back to.
void SetNodeObject(QTreeWidgetItem* node, const void* object)
{
    node->setData(0, kObjectRole, QVariant::fromValue(const_cast<void*>(object)));
}

void* NodeObject(const QTreeWidgetItem* node)
{
    // A node with nothing under the role gives an invalid QVariant, whose value<void*>() is null,
    // so such a node matches no object in FindNode.
    return node ? node->data(0, kObjectRole).value<void*>() : nullptr;
}

// One small picture per node kind: a coloured tile with the kind's pictogram (the same as on
// its tool button), so the kinds are told apart at a glance in any language.
struct ImageStyle
{
    QColor color;
    bool drawn; // false: a plain tile
    Pictograms::Kind kind;
};

// The images of the screens, the programs and a plain tile; the region kinds' images come
// from the kinds' table.
using Pictograms::Kind;
// Indexed by image number: entries 0 and 1 line up with kImageScreen and kImageProgram, and the
// third is a grey tile without a pictogram. ImageIcon checks the region kinds' table after this
// array, so a kind's entry wins for the same number.
const ImageStyle kImages[] = {
    {QColor(40, 90, 160), true, Kind::Screen},
    {QColor(50, 140, 70), true, Kind::Program},
    {QColor(120, 120, 120), false, Kind::Screen},
};
// The editor's text goes to the tree's handler, which decides; the model is never written here.
class TreeEditDelegate : public QStyledItemDelegate
{
public:
    explicit TreeEditDelegate(TProjectTree* tree) : QStyledItemDelegate(tree), mTree(tree) {}

    // The model argument is ignored, so with no handler set an edit leaves the node's text as it
    // was; an editor that is not a QLineEdit is dropped.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            return;
        mTree->FinishEdit(mTree->itemFromIndex(index), edit->text());
    }

private:
    TProjectTree* mTree;
};
} // namespace

// Editing starts only from the edit key or a click on the node that is already selected. The
// custom menu policy leaves the popup to the window, and the delegate takes the tree as its
// parent.
TProjectTree::TProjectTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("treeProgramList"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setIconSize(QSize(16, 16));
    setItemDelegate(new TreeEditDelegate(this));
}

// Matching the level as well as the address keeps a lookup of one object type from returning a
// node of another level. A null object returns before the walk, so nodes with no object never
// match.
QTreeWidgetItem* TProjectTree::FindNode(int level, const void* object) const
{
    if (!object)
        return nullptr;
    // Looked up on a user's action over a tree of a few screens: a walk finds the node without
    // a second index to keep in step with every add, delete, move and clear.
    for (QTreeWidgetItemIterator it(const_cast<TProjectTree*>(this)); *it; ++it)
        if (GetNodeLevel(*it) == level && NodeObject(*it) == object)
            return *it;
    return nullptr;
}

QTreeWidgetItem* TProjectTree::TreeNode(const TLedFactory* screen) const
{
    return FindNode(1, screen);
}

QTreeWidgetItem* TProjectTree::TreeNode(const TProgramInfo* program) const
{
    return FindNode(2, program);
}

QTreeWidgetItem* TProjectTree::TreeNode(const TRegionInfo* region) const
{
    return FindNode(3, region);
}

// Only AddScreenNode makes root nodes, and it binds a TLedFactory, so the level alone decides the
// cast.
TLedFactory* TProjectTree::ScreenOfNode(const QTreeWidgetItem* node)
{
    return GetNodeLevel(node) == 1 ? static_cast<TLedFactory*>(NodeObject(node)) : nullptr;
}

TProgramInfo* TProjectTree::ProgramOfNode(const QTreeWidgetItem* node)
{
    return GetNodeLevel(node) == 2 ? static_cast<TProgramInfo*>(NodeObject(node)) : nullptr;
}

TRegionInfo* TProjectTree::RegionOfNode(const QTreeWidgetItem* node)
{
    return GetNodeLevel(node) == 3 ? static_cast<TRegionInfo*>(NodeObject(node)) : nullptr;
}

// Root nodes are renumbered through the tree's top-level list. A node in neither a parent nor a
// tree gives a count of 0 and an index of -1, so nothing changes. Example: siblings hold 1, 2, 3,
// 4 and the node holds 2, so the last two become 2 and 3 while the node keeps 2 until it is
// removed.
void TProjectTree::RenumberFollowing(QTreeWidgetItem* node)
{
    if (!node)
        return;
    QTreeWidgetItem* parent = node->parent();
    QTreeWidget* tree = node->treeWidget();
    const int count = parent ? parent->childCount() : (tree ? tree->topLevelItemCount() : 0);
    const int index =
        parent ? parent->indexOfChild(node) : (tree ? tree->indexOfTopLevelItem(node) : -1);
    for (int i = index + 1; i < count && index >= 0; ++i) {
        QTreeWidgetItem* sibling = parent ? parent->child(i) : tree->topLevelItem(i);
        // Siblings holding 0 are still being made or deleted, so they keep 0 instead of going
        // negative.
        if (NodeData(sibling) != 0)
            SetNodeData(sibling, NodeData(sibling) - 1);
    }
}

// Root nodes have no parent and so cannot move here. Example: the node at index 2 moved up gets
// target 1 and data 2, and the sibling that now sits at index 2 gets data 3.
bool TProjectTree::MoveNode(QTreeWidgetItem* node, bool up)
{
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    if (!parent)
        return false;
    const int index = parent->indexOfChild(node);
    const int target = up ? index - 1 : index + 1;
    if (target < 0 || target >= parent->childCount())
        return false;
    // The take and insert would otherwise emit current and selection changes. The current node and
    // the expansion are saved first and put back after the insert.
    const QSignalBlocker blocker(this);
    QTreeWidgetItem* current = currentItem();
    const bool expanded = node->isExpanded();
    parent->takeChild(index);
    parent->insertChild(target, node);
    node->setExpanded(expanded);
    SetNodeData(node, target + 1);
    // The child now at the node's old index is the sibling it changed places with.
    SetNodeData(parent->child(index), index + 1);
    setCurrentItem(current);
    return true;
}

void TProjectTree::FinishEdit(QTreeWidgetItem* node, const QString& newText)
{
    if (node && mEditHandler)
        mEditHandler(node, newText);
}

void TProjectTree::keyPressEvent(QKeyEvent* event)
{
    // During an edit the key stays with the view, so it deletes text rather than a node. Otherwise
    // it is consumed and only signalled, and the window decides what to delete.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        emit DeleteKeyPressed();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TProjectTree::mousePressEvent(QMouseEvent* event)
{
    // A right press selects the node under the pointer, so the popup acts on it; on empty
    // space nothing stays selected and the popup offers nothing.
    if (event->button() == Qt::RightButton) {
        // The press is not passed to the base class, so none of the base class's press handling
        // runs for a right press.
        setCurrentItem(itemAt(event->position().toPoint()));
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// Any node with a grandparent gives 3, however deep it sits.
int TProjectTree::GetNodeLevel(const QTreeWidgetItem* node)
{
    if (!node)
        return 0;
    if (!node->parent())
        return 1;
    if (node->parent()->parent())
        return 3;
    return 2;
}

int TProjectTree::NodeData(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kDataRole).toInt() : 0;
}

void TProjectTree::SetNodeData(QTreeWidgetItem* node, int data)
{
    if (node)
        node->setData(0, kDataRole, data);
}

int TProjectTree::NodeImage(const QTreeWidgetItem* node)
{
    // No node gives -1, while a node without the image role reads 0 through toInt.
    return node ? node->data(0, kImageRole).toInt() : -1;
}

int TProjectTree::GetRegionImageIndex(int regionType)
{
    const TRegionKindUi* kind = RegionKindsUi::Find(regionType);
    return kind ? kind->TreeImage : -1;
}

const QIcon& TProjectTree::ImageIcon(int image) const
{
    // Every node of one image shows the same picture: it is drawn once per tree.
    if (auto found = mIcons.constFind(image); found != mIcons.cend())
        return *found;
    // The entry is inserted before it is drawn, so an unknown image is cached as an empty icon and
    // its lookup is not repeated.
    QIcon& icon = mIcons[image];
    std::optional<ImageStyle> style;
    if (image >= 0 && image < int(std::size(kImages)))
        style = kImages[image];
    for (const TRegionKindUi& kind : RegionKindsUi::All())
        if (kind.TreeImage == image)
            style = ImageStyle{kind.Color, true, kind.Pictogram};
    if (!style)
        return icon;
    // The tile fills the 16-pixel icon size set in the constructor, and the pictogram sits inside
    // a 2-pixel margin.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(style->color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    if (style->drawn)
        Pictograms::Draw(painter, style->kind, QRectF(2, 2, 12, 12));
    // Painting on the pixmap is ended before the pixmap is turned into the icon.
    painter.end();
    icon = QIcon(pixmap);
    return icon;
}

// The caller's counter is incremented before use, so its first screen gets 1. The programs count
// from a local 0, so each screen's programs are numbered 1, 2, and so on. The node keeps the
// screen's address, so the screen must outlive the node.
QTreeWidgetItem* TProjectTree::AddScreenNode(TLedFactory& screen, int& counter)
{
    auto* node = new QTreeWidgetItem(this);
    node->setText(0, screen.Settings().Name());
    node->setData(0, kImageRole, int(kImageScreen));
    node->setIcon(0, ImageIcon(kImageScreen));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    SetNodeData(node, ++counter);
    SetNodeObject(node, &screen);
    int programs = 0;
    for (TProgramInfo* program : screen.Programs())
        AddProgramNode(node, *program, programs);
    return node;
}

QTreeWidgetItem* TProjectTree::AddProgramNode(QTreeWidgetItem* screenNode, TProgramInfo& program,
                                              int& counter)
{
    auto* node = new QTreeWidgetItem(screenNode);
    node->setText(0, program.Name());
    node->setData(0, kImageRole, int(kImageProgram));
    node->setIcon(0, ImageIcon(kImageProgram));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    SetNodeData(node, ++counter);
    SetNodeObject(node, &program);
    int regions = 0;
    for (TRegionInfo* region : program.Regions())
        AddRegionNode(node, *region, regions);
    return node;
}

QTreeWidgetItem* TProjectTree::AddRegionNode(QTreeWidgetItem* programNode, TRegionInfo& region,
                                             int& counter)
{
    auto* node = new QTreeWidgetItem(programNode);
    const int image = GetRegionImageIndex(region.RegionType());
    node->setText(0, region.Name());
    node->setData(0, kImageRole, image);
    node->setIcon(0, ImageIcon(image));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    SetNodeData(node, ++counter);
    SetNodeObject(node, &region);
    // The signal fires once the node has its text, data and object and sits in the tree, so a
    // receiver can already find it with TreeNode.
    emit RegionNodeAdded(&region);
    return node;
}
