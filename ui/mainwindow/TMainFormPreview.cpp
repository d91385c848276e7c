// The main window's commands on the screen canvas (the preview, the zoom and the canvas's place,
// the region placing and page buttons, the picture library): their controller,
// PreviewController, put together.
#include "ui/mainwindow/TMainForm.h"

#include "ui/frames/TFrameOptionPicture.h"
#include "ui/mainwindow/PreviewController.h"
#include "ui/mainwindow/TProjectTree.h"

#include <QMenuBar>
#include <QToolButton>

void TMainForm::CreatePreviewCommands()
{
    PreviewController::Widgets widgets;
    widgets.Monitor = MonitorFrame;
    widgets.MonitorBox = ScrollBoxMonitor;
    widgets.CanvasBar = ToolBarClient;
    widgets.PageLabel = PanelRegionPageInfos;
    widgets.Locked = {PanelBottom, PanelLeft, menuBar()};
    widgets.MainToolBar = ToolBarMain;
    widgets.Pictures = treePictures;
    PreviewController::View view;
    view.Owner = this;
    view.RunDialog = [this](QDialog& dialog) { return ExecDialog(dialog); };
    view.PictureFrame = [this] { return RegionFrame<TFrameOptionPicture>(rtPicture); };
    mPreview = std::make_unique<PreviewController>(
        *mDocument, *mCommands, *mLeftPanel, *mTreeController, std::move(widgets), std::move(view));
}
