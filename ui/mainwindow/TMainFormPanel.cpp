// The main window's property panel: its controller put together, the bottom area's height, the
// option frames let go of and the regions' callbacks wired.
#include "ui/mainwindow/TMainForm.h"

#include "model/regions/TRegionInfo.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>

#include <algorithm>
#include <utility>

void TMainForm::CreateRegionPanel()
{
    RegionPanelController::View view;
    view.ShowPanelBox = [this](bool shown) { ScrollBoxRegionParams->setVisible(shown); };
    view.ShowScreenInfoBox = [this](bool shown) { PanelMonitorParams->setVisible(shown); };
    view.ShowScreenInfo = [this](const RegionPanelController::ScreenInfo& info) {
        txtCardModel->setText(info.CardModel);
        txtMonitorWidth->setText(info.Width);
        txtMonitorHeight->setText(info.Height);
        txtMonitorColorMode->setText(info.ColorMode);
        txtMonitorConnectMode->setText(info.ConnectMode);
        txtMonitorConnectPort->setText(info.ConnectPort);
    };
    view.ShowPageText = [this](const QString& text) {
        if (text.isEmpty()) {
            LabelRegionPageInfos->clear();
            PanelRegionPageInfos->setFixedWidth(0);
            return;
        }
        LabelRegionPageInfos->setText(text);
        // The panel's layout keeps the label centred both ways; sizing the label by hand
        // would pin it to the panel's top edge, above the buttons beside it.
        PanelRegionPageInfos->setFixedWidth(LabelRegionPageInfos->sizeHint().width() + 4);
        LabelRegionPageInfos->repaint();
    };
    view.FitBottomArea = [this] { FitBottomArea(); };
    mRegionPanel = std::make_unique<RegionPanelController>(
        *mDocument, *PanelRegionParams,
        RegionPanelController::Frames{&mRegionFrames, frmOptionProgram, frmOptionDynamicBackground},
        std::move(view));
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitBottomArea();
}

void TMainForm::FitBottomArea()
{
    constexpr int kMinCanvasHeight = 200;
    if (!mSplitterBottom || mBottomAreaSizedByUser)
        return;
    const QList<int> sizes = mSplitterBottom->sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    // One height for the screen information and for the property panel of every kind, so the
    // canvas does not jump from one selection to the next. The panel's row scrolls sideways on
    // a narrow window: room for that scroll bar is always kept.
    const int panel = PanelRegionParams->UniformHeight() + 2 * ScrollBoxRegionParams->frameWidth() +
                      ScrollBoxRegionParams->horizontalScrollBar()->sizeHint().height();
    const int needed = std::max(PanelMonitorParams->sizeHint().height(), panel);
    // The canvas shares the upper pane with its tool bar; the canvas itself keeps a third of
    // the window's height (200 px at least). Below that the panel scrolls.
    const int aroundCanvas =
        ScrollBoxMonitor->height() > 0 && sizes[0] >= ScrollBoxMonitor->height()
            ? sizes[0] - ScrollBoxMonitor->height()
            : ToolBarClient->sizeHint().height();
    const int canvas = std::max(kMinCanvasHeight, height() / 3);
    const int wanted = std::min(needed, std::max(0, total - canvas - aroundCanvas));
    if (wanted > 0 && wanted != sizes[1])
        mSplitterBottom->setSizes({total - wanted, wanted});
}

void TMainForm::ReleaseFrames()
{
    mRegionFrames.Release();
    if (mRtfEditor)
        mRtfEditor->SetRegion(nullptr);
    if (frmOptionProgram)
        frmOptionProgram->SetProgram(nullptr);
    if (frmOptionDynamicBackground)
        frmOptionDynamicBackground->SetProgram(nullptr);
}

void TMainForm::WireRegion(TRegionInfo* region)
{
    region->SetOnPositionChanged([this](TRegionInfo* sender) { RegionPositionChanged(sender); });
    region->SetOnPagesChanged([this](TRegionInfo* sender) { RegionPagesChanged(sender); });
    // A press on the canvas selects the region in the document; the tree and the left panel
    // follow.
    region->SetOnSelect([this](TRegionInfo* sender) { mDocument->PressRegion(sender); });
    region->SetOnDblClick([this](TRegionInfo* sender) { RegionDblClicked(sender); });
}
