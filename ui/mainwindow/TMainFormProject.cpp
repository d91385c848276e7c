// The main window's project on the canvas: the screens let go of, and the document's selection,
// which the canvas shows.
#include "ui/mainwindow/TMainForm.h"

#include "core/config/TSystemConfigHandler.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TRegionInfo.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionProgram.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>

void TMainForm::ReleaseScreens()
{
    MonitorFrame->SetScreen(nullptr, -1, false, -1);
    ReleaseFrames();
}

void TMainForm::FollowSelection(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region)
{
    // The tree and the property panel follow the selection on their own, the panel after the
    // canvas. The canvas is the one that writes the screen's current program and the program's
    // selected region, as it shows them.
    if (!screen)
        return;
    if (!program) {
        ShowScreen(screen, -1, false, -1);
        EnableAddActions();
        return;
    }
    const int programIndex = screen->Programs().IndexOf(program);
    if (!region) {
        if (screen != MonitorFrame->LedFactory())
            ShowScreen(screen, programIndex, false, 0);
        else
            MonitorFrame->ShowProgram(programIndex, 0);
        EnableAddActions();
        return;
    }
    const int regionIndex = program->Regions().IndexOf(region);
    if (screen == MonitorFrame->LedFactory()) {
        if (programIndex != MonitorFrame->ProgramIndex())
            MonitorFrame->ShowProgram(programIndex, regionIndex);
        else
            MonitorFrame->SelectRegion(regionIndex);
    } else {
        ShowScreen(screen, programIndex, false, regionIndex);
    }
    EnableAddActions();
}

void TMainForm::ShowScreen(TLedFactory* screen, int programIndex, bool resizeOnly, int regionIndex)
{
    // The canvas shows the screen, its program and region. Each build and preview takes the
    // screen's own colour filter, so nothing program-wide switches here; the region kinds'
    // frames and the shared editor take the screen's colour mode as they join the window.
    MonitorFrame->SetScreen(screen, programIndex, resizeOnly, regionIndex);
    if (!screen)
        return;
    const quint8 colorMode = screen->Settings().ColorMode();
    const quint8 grayed = screen->Settings().ColorGrayed();
    mRegionFrames.SetColors(colorMode, grayed);
    mRtfEditor->SetColorMode(colorMode);
    mRtfEditor->SetColorGrayed(grayed);
}
