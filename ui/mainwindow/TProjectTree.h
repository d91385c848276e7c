// The project tree: screens at the root, their programs below them, the programs' regions
// below those. Each node's data is its position among its siblings + 1 (0 while a node is
// being made or deleted), so data - 1 indexes the list the node mirrors; each node's text is
// its object's name. The tree holds no project data of its own: each node knows the screen,
// program or region it shows, and the tree answers the node of an object; the model knows
// nothing of the nodes.
#pragma once

#include <QHash>
#include <QIcon>
#include <QTreeWidget>

#include <functional>

class TLedFactory;
class TProgramInfo;
class TRegionInfo;

class TProjectTree : public QTreeWidget
{
    Q_OBJECT

public:
    // Node images, by level and region type.
    enum Image
    {
        kImageScreen = 0,
        kImageProgram = 1,
    };

    explicit TProjectTree(QWidget* parent = nullptr);

    // 0 for no node, 1 for a root node, 3 for a node with a grandparent, else 2.
    static int GetNodeLevel(const QTreeWidgetItem* node);
    // The node's position + 1; 0 for a node being made or deleted (and for no node).
    static int NodeData(const QTreeWidgetItem* node);
    static void SetNodeData(QTreeWidgetItem* node, int data);
    static int NodeImage(const QTreeWidgetItem* node);
    // The image of a region type, as the kinds' table gives it (0 text 4, 1 picture 3, 2 clock
    // 6, 3 watch 7, 4 flash text 5, 5 timing 8, 6 temperature 9); -1 for any other type.
    static int GetRegionImageIndex(int regionType);

    // Each adds a node with the object's name and image, increments the counter and gives the
    // node its new value as data, lets the node know its object, and adds the child nodes
    // with a counter of their own from 0.
    QTreeWidgetItem* AddScreenNode(TLedFactory& screen, int& counter);
    QTreeWidgetItem* AddProgramNode(QTreeWidgetItem* screenNode, TProgramInfo& program,
                                    int& counter);
    QTreeWidgetItem* AddRegionNode(QTreeWidgetItem* programNode, TRegionInfo& region, int& counter);

    // The tree node of a screen, a program or a region; null for an object the tree does not
    // show (a copy, a region of a program not in the tree, or null).
    QTreeWidgetItem* TreeNode(const TLedFactory* screen) const;
    QTreeWidgetItem* TreeNode(const TProgramInfo* program) const;
    QTreeWidgetItem* TreeNode(const TRegionInfo* region) const;
    // The object a node shows; null for no node or a node of another level.
    static TLedFactory* ScreenOfNode(const QTreeWidgetItem* node);
    static TProgramInfo* ProgramOfNode(const QTreeWidgetItem* node);
    static TRegionInfo* RegionOfNode(const QTreeWidgetItem* node);

    // The number of root nodes.
    int GetScreenCount() const { return topLevelItemCount(); }

    // Every sibling after `node` whose data is not 0 moves down by one (before `node` leaves).
    static void RenumberFollowing(QTreeWidgetItem* node);
    // The node changes places with its previous (`up`) or next sibling and both take their
    // new positions + 1 as data; false when it has no such sibling. The current node and the
    // expansion stay; no selection signal fires.
    bool MoveNode(QTreeWidgetItem* node, bool up);

    // The end of an edit in place: the handler decides whether the node takes the text (it
    // sets the text itself); the edit never writes the node on its own.
    using EditHandler = std::function<void(QTreeWidgetItem* node, const QString& newText)>;
    void SetEditHandler(EditHandler handler) { mEditHandler = std::move(handler); }
    void FinishEdit(QTreeWidgetItem* node, const QString& newText);

signals:
    // A region node was added: the window wires the region's events to itself.
    void RegionNodeAdded(TRegionInfo* region);
    // The Delete key was pressed outside an edit.
    void DeleteKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The picture of a node image, drawn on first use; an empty icon for an unknown image.
    const QIcon& ImageIcon(int image) const;
    // The node of `level` whose object is `object`.
    QTreeWidgetItem* FindNode(int level, const void* object) const;

    EditHandler mEditHandler;
    mutable QHash<int, QIcon> mIcons;
};
