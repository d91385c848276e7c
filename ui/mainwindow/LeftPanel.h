// The main window's left panel: the project tree and the picture library in one place, one of
// them shown, the library's button under them or, while the library shows, above them under the
// tree's button. The tree's commands show the tree before each add, the picture library's
// button and picker switch between the two, and a press on a region of the canvas (the
// document's RegionPressed) shows the tree and gives it the focus.
#pragma once

#include <QMetaObject>

class ProjectDocument;
class QWidget;

class LeftPanel
{
public:
    struct Widgets
    {
        // The panel, whose vertical layout holds the tree's button, the tree, the library and
        // the library's button in that order.
        QWidget* Panel = nullptr;
        QWidget* ProjectTree = nullptr;
        QWidget* Pictures = nullptr;
        QWidget* PicturesButton = nullptr;
    };

    // The widgets outlive the panel's switch.
    LeftPanel(ProjectDocument& document, Widgets widgets);
    ~LeftPanel();
    LeftPanel(const LeftPanel&) = delete;
    LeftPanel& operator=(const LeftPanel&) = delete;

    // The panel shows the picture library, or the project tree; each shown already changes
    // nothing.
    void ShowPictures();
    void ShowProjectTree();

private:
    // `shown` in place of `hidden`, the library's button at `buttonPlace` of the panel's layout
    // (its end for -1).
    void Show(QWidget* shown, QWidget* hidden, int buttonPlace);

    Widgets mWidgets;
    QMetaObject::Connection mRegionPressed;
};
