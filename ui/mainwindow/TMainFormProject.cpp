// The main window's project: the project commands handed on to ProjectCommands, the screens
// shown in the tree and let go of, adding a screen, and the tree's node that becomes the
// document's selection, which the canvas, the frames and the panel follow.
#include "ui/mainwindow/TMainForm.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TRegionInfo.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/MessageBoxService.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionProgram.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QSignalBlocker>

namespace {
const QString kSection = QStringLiteral("TMainForm");
}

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
    treeProgramList->clear();
    mCopySourceNode = nullptr;
}

void TMainForm::ShowScreens()
{
    int counter = 0;
    for (TLedFactory* screen : mDocument->Screens())
        treeProgramList->AddScreenNode(*screen, counter);
    if (mDocument->Screens().IsEmpty())
        return;
    QTreeWidgetItem* screenNode = treeProgramList->topLevelItem(0);
    QTreeWidgetItem* select = screenNode;
    if (screenNode->childCount() > 0) {
        select = screenNode->child(0);
        if (select->childCount() > 0)
            select = select->child(0);
    }
    treeProgramList->setCurrentItem(select);
}

TLedFactory* TMainForm::AddScreen(bool useDefaults, bool select)
{
    btnProgramListClick();
    const int n = treeProgramList->GetScreenCount();
    const QString name = TMainFormRules::MakeUniqueName(
        TLanguageHandler::Current().GetText(kSection, QStringLiteral("Messages.MonitorName"),
                                            QStringLiteral(u"显示屏%d")),
        n + 1, GetScreenNames());
    // Without the defaults the screen-parameter dialog gives the values; not confirmed, nothing
    // is added.
    TMonitorInfo chosen;
    if (!useDefaults && !RunNewScreenDialog(name, chosen))
        return nullptr;
    TCardModelInfo record0;
    mCardModels->GetCardModel(0, record0);

    auto screen = std::make_unique<TLedFactory>(MonitorFrame->PreviewMaker());
    screen->SetScreenId(n);
    if (TLedFactory* gprs = TMainFormRules::FirstGprsScreen(mDocument->Screens()))
        TMainFormRules::CopyGprsParameters(*gprs, *screen);
    TLedFactory* added = mDocument->AddScreen(std::move(screen));
    if (useDefaults)
        TMainFormRules::ApplyDefaultScreen(added->Settings(), name, record0);
    else
        TProjectTreeRules::ApplyChosenScreen(
            added->Settings(), name, chosen,
            mCardModels->FindCardModel(chosen.ControlCardInfo().Model(), chosen.ColorMode() + 1,
                                       chosen.ColorGrayed()));
    int counter = mDocument->Screens().Count() - 1;
    QTreeWidgetItem* node = treeProgramList->AddScreenNode(*added, counter);
    if (select)
        treeProgramList->setCurrentItem(node);
    return added;
}

bool TMainForm::ActionSaveProjectExecute()
{
    return mProjectCommands->Save();
}

bool TMainForm::ActionSaveAsProjectExecute()
{
    return mProjectCommands->SaveAs();
}

TLedFactory* TMainForm::ScreenOfNode(QTreeWidgetItem* node) const
{
    while (node && node->parent())
        node = node->parent();
    const int index = TProjectTree::NodeData(node) - 1;
    return index >= 0 && index < mDocument->Screens().Count() ? mDocument->Screens().Items(index)
                                                              : nullptr;
}

TProgramInfo* TMainForm::ProgramOfNode(QTreeWidgetItem* node) const
{
    if (TProjectTree::GetNodeLevel(node) == 3)
        node = node->parent();
    if (TProjectTree::GetNodeLevel(node) != 2)
        return nullptr;
    TLedFactory* screen = ScreenOfNode(node);
    const int index = TProjectTree::NodeData(node) - 1;
    if (!screen || index < 0 || index >= screen->Programs().Count())
        return nullptr;
    return screen->Programs().Items(index);
}

TRegionInfo* TMainForm::RegionOfNode(QTreeWidgetItem* node) const
{
    if (TProjectTree::GetNodeLevel(node) != 3)
        return nullptr;
    TProgramInfo* program = ProgramOfNode(node);
    const int index = TProjectTree::NodeData(node) - 1;
    if (!program || index < 0 || index >= program->Regions().Count())
        return nullptr;
    return program->Regions().Items(index);
}

void TMainForm::treeProgramListChange(QTreeWidgetItem* node)
{
    // The tree's node becomes the project's selection; the window follows the selection.
    if (!node || TProjectTree::NodeData(node) == 0) {
        mDocument->Select(nullptr);
    } else {
        switch (TProjectTree::GetNodeLevel(node)) {
        case 1:
            SelectScreen(node);
            break;
        case 2:
            SelectProgram(node);
            break;
        case 3:
            SelectRegion(node);
            break;
        default:
            break;
        }
    }
    UpdateCaption();
}

void TMainForm::SelectScreen(QTreeWidgetItem* node)
{
    if (TLedFactory* screen = ScreenOfNode(node)) {
        mDocument->Select(screen);
        return;
    }
    ShowPropertyPanel(nullptr);
    ShowPageInfo(nullptr);
}

void TMainForm::SelectProgram(QTreeWidgetItem* node)
{
    TLedFactory* screen = ScreenOfNode(node);
    TProgramInfo* program = ProgramOfNode(node);
    if (screen && program)
        mDocument->Select(screen, program);
    else
        ShowPropertyPanel(nullptr);
}

void TMainForm::SelectRegion(QTreeWidgetItem* node)
{
    TLedFactory* screen = ScreenOfNode(node);
    TRegionInfo* region = RegionOfNode(node);
    if (screen && region)
        mDocument->Select(screen, ProgramOfNode(node), region);
}

void TMainForm::FollowSelection(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region)
{
    // The tree marks what is selected; it already does when the selection came from it.
    QTreeWidgetItem* node = region    ? region->TreeNode()
                            : program ? program->TreeNode()
                            : screen  ? screen->TreeNode()
                                      : nullptr;
    if (node && node != treeProgramList->currentItem()) {
        const QSignalBlocker blocker(treeProgramList);
        treeProgramList->setCurrentItem(node);
    }
    // The property panel follows the selection on its own, after the canvas.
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
