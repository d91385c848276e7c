// The project tree's commands: adding screens, programs and regions, the popup menu and its
// commands (move, delete, copy and paste, expand and collapse, rename, clone a screen), renaming
// in place, the Delete key and the regions' own clicks, and the node that becomes the document's
// selection. The project document makes the edits of programs and regions under the card
// model's limits and its naming rules; this controller takes their targets from the document's
// selection, keeps the tree's nodes in step with what the document adds, removes, moves and
// renames, and is handed what only the window can do as functions.
#pragma once

#include "model/project/TProgramInfo.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectDocument;
class QAction;
class QDialog;
class QMenu;
class QTreeWidgetItem;
class QWidget;
class TCardModelInfoHandler;
class TLedFactory;
class TMainCommandTable;
class TMonitorInfo;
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
        // Shows a dialog (the screen parameters of a new screen) and gives its result.
        std::function<int(QDialog&)> RunDialog;
        // Makes the controls of new programs and regions on the canvas.
        std::function<TProgramInfo::PreviewMaker()> PreviewMaker;
        // The canvas's zoom, which a new program takes.
        std::function<int()> Zoom;
        // The left panel shows the project tree, should it show the picture library.
        std::function<void()> ShowTree;
        // Saves the project, after a colony card's screen was renamed.
        std::function<bool()> SaveProject;
        // Points the user at the dynamic-background settings of the program's panel.
        std::function<void()> HighlightDynamicBackground;
        // The picture frame opens the entry selected in its list, as a double click on it does.
        std::function<void()> OpenPictureEntry;
    };

    // Sets the handlers of the tree's commands in `commands`, makes the popup menu and wires the
    // tree's selection, context menu, Delete key and edits. The tree, the table and the view's
    // owner outlive the controller.
    ProjectTreeController(ProjectDocument& document, TProjectTree& tree,
                          TMainCommandTable& commands, TSystemConfigHandler& config,
                          TCardModelInfoHandler& cardModels, View view);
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
    // A region's control on the canvas was pressed: the tree shows and takes the focus, and the
    // document selects the region (unless it is selected already); the tree's current node
    // follows the document.
    void RegionPressed(TRegionInfo* region);
    // As RegionPressed; a picture region then opens the entry its frame has selected.
    void RegionDoubleClicked(TRegionInfo* region);

    // --- Adding. Each shows the tree first; null when nothing was added.
    // The default screen, or one through the screen-parameter dialog (which may be cancelled
    // only when the tree holds a screen).
    TLedFactory* AddScreen(bool useDefaults, bool select);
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
    // A screen from the screen-parameter dialog's values into `chosen`; false when not OK.
    bool RunNewScreenDialog(const QString& name, TMonitorInfo& chosen);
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
    TMainCommandTable& mCommands;
    TSystemConfigHandler& mConfig;
    TCardModelInfoHandler& mCardModels;
    View mView;
    QTreeWidgetItem* mCopySourceNode = nullptr;
    // The tree's current node is following the document's selection.
    bool mFollowingDocument = false;
    // Placed under the view's owner, freed with the controller unless someone took it first.
    QPointer<QMenu> mMenu;
    QList<QAction*> mMenuActions;
    QList<QMetaObject::Connection> mConnections;
};
