// The main window's commands on the screen canvas: the preview of the current screen (which
// locks the window meanwhile), the zoom and the canvas's place in its scroll box, the four
// buttons that push the selected region against an edge, the page buttons, and the picture
// library, whose pictures become a picture region through the picker (added as the tree's
// picture command adds one, the left panel showing the tree again). It works on the project
// document and the window's canvas widgets; what only the window can do (the picker's owner,
// showing a dialog, the picture frame) it gives as functions, so tests drive the commands
// without a window.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>

class LeftPanel;
class ProjectDocument;
class ProjectTreeController;
class QDialog;
class QScrollArea;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class ResourceLibrary;
class TFrameMonitor;
class TFrameOptionPicture;
class TMainCommandTable;
class TRegionInfo;

class PreviewController
{
public:
    // The window's widgets the commands work on.
    struct Widgets
    {
        TFrameMonitor* Monitor = nullptr;
        QScrollArea* MonitorBox = nullptr;
        // The canvas tool bar, which holds the page label's panel: the buttons are put round it.
        QToolBar* CanvasBar = nullptr;
        QWidget* PageLabel = nullptr;
        // What a preview locks besides the canvas and its placing buttons: the left and bottom
        // panels and the menu bar, and every button of the main tool bar but Preview's.
        QList<QWidget*> Locked;
        QToolBar* MainToolBar = nullptr;
        // The picture library's categories, in the left panel.
        QTreeWidget* Pictures = nullptr;
    };

    struct View
    {
        // The picker's owner.
        QWidget* Owner = nullptr;
        std::function<int(QDialog& dialog)> RunDialog;
        // The picture frame (null when there is none).
        std::function<TFrameOptionPicture*()> PictureFrame;
    };

    // Sets the Preview command's handler and puts the canvas buttons and the library's
    // categories in place. The tree's commands add the library's picture region, and the left
    // panel shows the tree after it; both outlive the controller.
    PreviewController(ProjectDocument& document, TMainCommandTable& commands, LeftPanel& leftPanel,
                      ProjectTreeController& tree, Widgets widgets, View view);
    ~PreviewController();
    PreviewController(const PreviewController&) = delete;
    PreviewController& operator=(const PreviewController&) = delete;

    // Starts or stops the preview of the current screen; nothing without one.
    void Preview();
    // The window's editing controls while no preview runs; the zoom buttons stay enabled.
    void SetEditingEnabled(bool enabled);
    // The Preview button's picture: 8 while no preview runs, 12 while one runs.
    int PreviewImageIndex() const { return mPreviewImage; }

    // 1:1, one step smaller, one step larger (the canvas keeps its factor within its range).
    void ZoomInit();
    void ZoomIn();
    void ZoomOut();
    // A canvas smaller than its box stands in the box's middle, a larger one at its scroll
    // position.
    void PlaceCanvas();

    // The selected region against an edge of its program, or one page back or on; nothing
    // without a selected region.
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();
    void PreviousPage();
    void NextPage();

    // The library node's category added as one picture region through the picker; a root
    // opens nothing.
    void PicturesClicked(QTreeWidgetItem* node);
    // The picker's pictures (the program's own when null).
    void SetResourceLibrary(const ResourceLibrary* library) { mLibrary = library; }

    // The buttons' hints, the Preview command's caption and the library's categories in the
    // current language.
    void Retranslate();

private:
    void CreateCanvasButtons();
    void BuildPicturesTree();
    void ShowPreviewState(int image);
    TRegionInfo* SelectedRegion() const;

    ProjectDocument& mDocument;
    TMainCommandTable& mCommands;
    LeftPanel& mLeftPanel;
    ProjectTreeController& mTree;
    Widgets mWidgets;
    View mView;
    const ResourceLibrary* mLibrary = nullptr;
    int mPreviewImage = 8;
    // The widgets' signals this controller follows, let go of before it goes.
    QList<QMetaObject::Connection> mConnections;
};
