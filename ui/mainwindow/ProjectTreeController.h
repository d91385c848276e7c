// The project tree's commands: adding programs and regions (and the screen they need), the
// popup menu and its commands (move, delete, copy and paste, expand and collapse, rename, clone
// a screen), renaming in place, the Delete key, and the node that becomes the document's
// selection. The project document makes the edits under the card model's limits and its naming
// rules; this controller takes their targets from the document's selection, shows the tree
// before each add, keeps the tree's nodes in step with what the document adds, removes, moves
// and renames and with its selection, and is handed what only the window can do as functions.
#pragma once

#include "model/project/TProgramInfo.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class AddScreenCommand;
class LeftPanel;
class ProjectCommands;
class ProjectDocument;
class QAction;
class QMenu;
class QTreeWidgetItem;
class QWidget;
class TLedFactory;
class TMainCommandTable;
class TProjectTree;
class TRegionInfo;
class TSystemConfigHandler;

class ProjectTreeController
{
public:
    struct View
    {
        // The owner of the messages, the dialogs and the popup menu.
        QWidget* Owner = nullptr;
        std::function<QString()> MessageTitle;
        // Makes the controls of new programs and regions on the canvas.
        std::function<TProgramInfo::PreviewMaker()> PreviewMaker;
        // The canvas's zoom, which a new program takes.
        std::function<int()> Zoom;
        // Points the user at the dynamic-background settings of the program's panel.
        std::function<void()> HighlightDynamicBackground;
    };

    // Sets the handlers of the tree's commands in `commands`, makes the popup menu and wires the
    // tree's selection, context menu, Delete key and edits. Everything handed in outlives the
    // controller: the left panel shows the tree before an add, `screens` adds the screen an add
    // needs (and the add-screen command's), `project` saves after a colony card's rename.
    ProjectTreeController(ProjectDocument& document, TProjectTree& tree, LeftPanel& leftPanel,
                          AddScreenCommand& screens, ProjectCommands& project,
                          TMainCommandTable& commands, TSystemConfigHandler& config, View view);
    ~ProjectTreeController();
    ProjectTreeController(const ProjectTreeController&) = delete;
    ProjectTreeController& operator=(const ProjectTreeController&) = delete;

    // The popup menu's texts in the current language.
    void Retranslate();

    // --- The tree and the project.
    // The tree shows the document's screens, the first region of the first program of the
    // first screen (or as far down as there is) selected.
    void ShowScreens();
    // Every node goes and the copied node is forgotten (the screens are about to go).
    void Clear();
    // The screen, program and region of a node (each null where the node has none).
    TLedFactory* ScreenOfNode(QTreeWidgetItem* node) const;
    TProgramInfo* ProgramOfNode(QTreeWidgetItem* node) const;
    TRegionInfo* RegionOfNode(QTreeWidgetItem* node) const;

    // --- The selection: a node becomes the document's selection (none for no node or a node
    //     being made or deleted).
    void SelectNode(QTreeWidgetItem* node);
    void SelectScreenNode(QTreeWidgetItem* node);
    void SelectProgramNode(QTreeWidgetItem* node);
    void SelectRegionNode(QTreeWidgetItem* node);

    // --- Adding. Each shows the tree first; null when nothing was added. A screen the add needs
    //     comes through the screen-parameter dialog.
    // To the selected node's screen; the first screen with none selected, a new one with none
    // there.
    TProgramInfo* AddProgram(bool select);
    // To the selected node's program, adding the screen and the program that are missing; a
    // square of the content area's smaller side at its top left.
    TRegionInfo* AddRegion(int regionType, bool select);
    // With a screen ready that has programs, its current program is selected and the dynamic
    // background's settings are pointed at.
    void ShowDynamicBackground();

    // The add commands enabled by the current screen's card model.
    void EnableAddActions();

    // --- The popup menu and its commands on the selected node.
    QMenu* PopupMenu() const;
    // The entries enabled by the selection and the copied node.
    void UpdatePopupMenu();
    QTreeWidgetItem* CopySourceNode() const { return mCopySourceNode; }
    // Moves the selected program or region one place up or down in its list.
    void MoveSelected(bool up);
    // After the user's Yes; never the last screen.
    void DeleteSelected();
    void CopySelected();
    // The copied region into the selected program, or the copied program into the selected
    // screen, within the card model's limits.
    void Paste();
    void ExpandSelected();
    void CollapseSelected();
    // Starts editing the selected node's text in place.
    void RenameSelected();
    // A copy of the current screen with everything on it, selected as far down as it goes.
    void CloneScreen();
    // The end of an edit in place: the node and its object take the new text, or keep theirs.
    void FinishRename(QTreeWidgetItem* node, const QString& newText);

private:
    void CreateCommands();
    void CreatePopupMenu();
    // The tree's selection, context menu, Delete key and edits reach the controller.
    void WireTree();
    // Shows a warning; nothing for no text.
    void Warn(const QString& text) const;
    // The target of an add, from the document's selection: the screen (adding the screen
    // first when there is none) or the program (adding what is missing).
    TLedFactory* TargetScreen();
    TProgramInfo* TargetProgram();
    // Selects the first region of the screen's first program, or as far down as there is.
    void SelectFirstOf(TLedFactory& screen);
    // The tree's current node becomes the node of the document's selection, when it has one
    // and it is another, without selecting it again.
    void FollowSelection(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region);
    // The node of what the document removed goes (with its children), the ones after it are
    // renumbered and a copied node in it is forgotten, without a selection signal.
    void RemoveNode(QTreeWidgetItem* node);

    ProjectDocument& mDocument;
    TProjectTree& mTree;
    LeftPanel& mLeftPanel;
    AddScreenCommand& mScreens;
    ProjectCommands& mProject;
    TMainCommandTable& mCommands;
    TSystemConfigHandler& mConfig;
    View mView;
    QTreeWidgetItem* mCopySourceNode = nullptr;
    // The tree's current node is following the document's selection.
    bool mFollowingDocument = false;
    // Placed under the view's owner, freed with the controller unless someone took it first.
    QPointer<QMenu> mMenu;
    QList<QAction*> mMenuActions;
    QList<QMetaObject::Connection> mConnections;
};
