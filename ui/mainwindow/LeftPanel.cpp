// The left panel's switch between the project tree and the picture library.
#include "ui/mainwindow/LeftPanel.h"

#include "model/project/ProjectDocument.h"

#include <QVBoxLayout>
#include <QWidget>

LeftPanel::LeftPanel(ProjectDocument& document, Widgets widgets) : mWidgets(widgets)
{
    // A press on the canvas points the user at the pressed region's node.
    mRegionPressed =
        QObject::connect(&document, &ProjectDocument::RegionPressed, mWidgets.ProjectTree, [this] {
            ShowProjectTree();
            mWidgets.ProjectTree->setFocus();
        });
}

LeftPanel::~LeftPanel()
{
    QObject::disconnect(mRegionPressed);
}

void LeftPanel::ShowPictures()
{
    // The library's button moves up under the tree's.
    Show(mWidgets.Pictures, mWidgets.ProjectTree, 1);
}

void LeftPanel::ShowProjectTree()
{
    // The library's button goes back to the bottom.
    Show(mWidgets.ProjectTree, mWidgets.Pictures, -1);
}

void LeftPanel::Show(QWidget* shown, QWidget* hidden, int buttonPlace)
{
    if (shown->isVisibleTo(mWidgets.Panel))
        return;
    hidden->hide();
    shown->show();
    auto* left = static_cast<QVBoxLayout*>(mWidgets.Panel->layout());
    left->removeWidget(mWidgets.PicturesButton);
    left->insertWidget(buttonPlace, mWidgets.PicturesButton);
}
