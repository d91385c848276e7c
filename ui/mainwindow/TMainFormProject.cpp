// The main window's project: the project commands handed on to ProjectCommands, the screens let
// go of, adding a screen and the tree's node that becomes the document's selection handed on to
// ProjectTreeController, and the document's selection, which the canvas, the frames and the
// panel follow.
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

void TMainForm::OpenStartupProject()
{
    mProjectCommands->OpenStartupProject();
}

bool TMainForm::OpenProjectFile(const QString& fileName)
{
    return mProjectCommands->OpenProjectFile(fileName);
}

void TMainForm::ReleaseScreens()
{
    MonitorFrame->SetScreen(nullptr, -1, false, -1);
    ReleaseFrames();
    mTreeController->Clear();
}

TLedFactory* TMainForm::AddScreen(bool useDefaults, bool select)
{
    return mTreeController->AddScreen(useDefaults, select);
}

bool TMainForm::ActionSaveProjectExecute()
{
    return mProjectCommands->Save();
}

bool TMainForm::ActionSaveAsProjectExecute()
{
    return mProjectCommands->SaveAs();
}

void TMainForm::treeProgramListChange(QTreeWidgetItem* node)
{
    mTreeController->SelectNode(node);
}

void TMainForm::SelectScreen(QTreeWidgetItem* node)
{
    mTreeController->SelectScreenNode(node);
}

void TMainForm::SelectProgram(QTreeWidgetItem* node)
{
    mTreeController->SelectProgramNode(node);
}

void TMainForm::SelectRegion(QTreeWidgetItem* node)
{
    mTreeController->SelectRegionNode(node);
}

void TMainForm::FollowSelection(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region)
{
    // The tree and the property panel follow the selection on their own, the panel after the
    // canvas.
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
        screen->SetCurrentProgramIndex(programIndex);
        EnableAddActions();
        return;
    }
    const int regionIndex = program->Regions().IndexOf(region);
    if (screen == MonitorFrame->LedFactory()) {
        if (programIndex != MonitorFrame->ProgramIndex())
            MonitorFrame->ShowProgram(programIndex, regionIndex);
        else
            program->Regions().SetSelectedIndex(regionIndex);
    } else {
        ShowScreen(screen, programIndex, false, regionIndex);
    }
    screen->SetCurrentProgramIndex(programIndex);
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
