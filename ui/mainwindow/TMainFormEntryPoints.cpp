// The main window's entry points: the members by which the window's parts, the regions' and
// frames' callbacks and the tests reach each concern. Each hands on to the controller that
// holds the concern's logic, or for a press on the canvas, the card model's limits and the
// default names to the document and the project's rules; the window itself only wires them.
#include "ui/mainwindow/TMainForm.h"

#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEditRules.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TRegionPanel.h"
#include "ui/services/MessageBoxService.h"

#include <QListWidget>

// --- The project (ProjectCommands).

void TMainForm::OpenStartupProject()
{
    // mProjectCommands exists only once CreateCommands has run CreateProjectCommands, so this and
    // the other project entry points below can be called only after the window's creation has
    // reached that step.
    mProjectCommands->OpenStartupProject();
}

bool TMainForm::OpenProjectFile(const QString& fileName)
{
    // The result passes through unchanged.
    return mProjectCommands->OpenProjectFile(fileName);
}

bool TMainForm::ActionSaveProjectExecute()
{
    return mProjectCommands->Save();
}

bool TMainForm::ActionSaveAsProjectExecute()
{
    return mProjectCommands->SaveAs();
}

bool TMainForm::ActionNewProjectExecute()
{
    // The command table's handler ignores this result; only direct callers such as tests read
    // whether the project was replaced.
    return mProjectCommands->NewProject();
}

bool TMainForm::ActionOpenProjectExecute()
{
    return mProjectCommands->OpenProject();
}

QMessageBox::StandardButton TMainForm::AskSaveChanges()
{
    // The button the user picked comes straight from ProjectCommands, which asks the question.
    return mProjectCommands->AskSaveChanges();
}

// --- The project tree (ProjectTreeController) and adding a screen (AddScreenCommand).

TLedFactory* TMainForm::AddScreen(bool useDefaults, bool select)
{
    // mAddScreen is made in CreateLeftPanel, before the project, tree and canvas commands that are
    // handed it.
    return mAddScreen->AddScreen(useDefaults, select);
}

void TMainForm::treeProgramListChange(QTreeWidgetItem* node)
{
    // The controller turns the node into the document's selection; the canvas then follows through
    // FollowSelection.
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

void TMainForm::EnableAddActions()
{
    mTreeController->EnableAddActions();
}

// --- The card model's limits and the default names: the project's rules, over the document's
//     screens and the objects the nodes show.

bool TMainForm::CanAddPrograms(int n)
{
    // With no current screen the answer is false and no warning is shown.
    TLedFactory* screen = mDocument->CurrentScreen();
    if (!screen)
        return false;
    QString warning;
    // The rules fill in the warning only on refusal; it is shown once, under the window's message
    // title.
    if (ProjectEditRules::CanAddPrograms(*screen, n, warning))
        return true;
    ShowWarning(this, warning, mMessageTitle);
    return false;
}

bool TMainForm::CanAddRegions(TProgramInfo* program, int n)
{
    // A program that knows its screen is checked against that screen's card model, even when
    // another screen is current; only a program without a screen falls back to the current one.
    TLedFactory* screen =
        program && program->Screen() ? program->Screen() : mDocument->CurrentScreen();
    // A null program is refused silently, even when a current screen exists.
    if (!screen || !program)
        return false;
    QString warning;
    if (ProjectEditRules::CanAddRegions(*screen, *program, n, warning))
        return true;
    ShowWarning(this, warning, mMessageTitle);
    return false;
}

bool TMainForm::CanAddRegionsOfType(TProgramInfo* program, int regionType, int n)
{
    // The same screen choice as CanAddRegions, with the limit checked per region kind.
    TLedFactory* screen =
        program && program->Screen() ? program->Screen() : mDocument->CurrentScreen();
    if (!screen || !program)
        return false;
    QString warning;
    if (ProjectEditRules::CanAddRegionsOfType(*screen, *program, regionType, n, warning))
        return true;
    ShowWarning(this, warning, mMessageTitle);
    return false;
}

TProgramInfo* TMainForm::AddProgram(bool select)
{
    return mTreeController->AddProgram(select);
}

TRegionInfo* TMainForm::AddRegion(int regionType, bool select)
{
    return mTreeController->AddRegion(regionType, select);
}

QString TMainForm::MakeUniqueName(const QString& format, int number,
                                  QTreeWidgetItem* parentNode) const
{
    // The siblings are the parent node's children: a program node's regions, a screen node's
    // programs, the screens at the root.
    if (const TProgramInfo* program = TProjectTree::ProgramOfNode(parentNode))
        return ProjectEditRules::MakeUniqueName(format, number,
                                                ProjectDocument::RegionNames(*program));
    // Any parent that is not a program node is resolved by the document from the screen its node
    // shows.
    return mDocument->MakeUniqueName(format, number, TProjectTree::ScreenOfNode(parentNode));
}

QString TMainForm::MakeRegionName(int regionType, QTreeWidgetItem* programNode) const
{
    if (const TProgramInfo* program = TProjectTree::ProgramOfNode(programNode))
        return ProjectDocument::MakeRegionName(regionType, *program);
    // Without a program node the name is built from count 0 and an empty list of names, so no
    // existing region can change it.
    return ProjectEditRules::MakeRegionName(regionType, 0, {});
}

QString TMainForm::MakeCloneName(const QString& name, QTreeWidgetItem* parentNode) const
{
    if (const TProgramInfo* program = TProjectTree::ProgramOfNode(parentNode))
        return ProjectEditRules::MakeCloneName(name, ProjectDocument::RegionNames(*program));
    return mDocument->MakeCloneName(name, TProjectTree::ScreenOfNode(parentNode));
}

int TMainForm::GetScreenCount() const
{
    // The count is taken from the tree's nodes, not from the document's list of screens.
    return treeProgramList->GetScreenCount();
}

int TMainForm::CountChildrenOfImage(QTreeWidgetItem* programNode, int regionType)
{
    // The regions of the kind in the program's own list, whatever its node shows.
    const TProgramInfo* program = TProjectTree::ProgramOfNode(programNode);
    // A node that shows no program counts 0.
    return program ? ProjectDocument::CountChildrenOfImage(*program, regionType) : 0;
}

void TMainForm::PopupMenuTreeProgramListPopup()
{
    mTreeController->UpdatePopupMenu();
}

void TMainForm::mnuTreeProgramListMoveUpClick()
{
    // true moves the selected node up, false (below) moves it down.
    mTreeController->MoveSelected(true);
}

void TMainForm::mnuTreeProgramListMoveDownClick()
{
    mTreeController->MoveSelected(false);
}

void TMainForm::mnuTreeProgramListDeleteClick()
{
    mTreeController->DeleteSelected();
}

void TMainForm::mnuTreeProgramListCopyClick()
{
    mTreeController->CopySelected();
}

void TMainForm::mnuTreeProgramListPasteClick()
{
    mTreeController->Paste();
}

void TMainForm::mnuTreeProgramListExpandClick()
{
    mTreeController->ExpandSelected();
}

void TMainForm::mnuTreeProgramListCollapseClick()
{
    mTreeController->CollapseSelected();
}

void TMainForm::mnuTreeProgramListRenameClick()
{
    mTreeController->RenameSelected();
}

void TMainForm::mnuCopyLedFactoryClick()
{
    // Cloning acts on the selected screen through the tree's controller, which also names the
    // copy.
    mTreeController->CloneScreen();
}

void TMainForm::treeProgramListEdited(QTreeWidgetItem* node, const QString& newText)
{
    // The tree hands in the edited text; the controller decides whether the rename stands.
    mTreeController->FinishRename(node, newText);
}

void TMainForm::RegionSelected(TRegionInfo* region)
{
    // A null region is passed on as it is; the document decides what pressing nothing selects.
    mDocument->PressRegion(region);
}

void TMainForm::RegionDblClicked(TRegionInfo* region)
{
    // Unlike a single press, a double click on no region does nothing.
    if (!region)
        return;
    // The press comes first so that the picture frame already shows this region when OpenEntry
    // runs.
    mDocument->PressRegion(region);
    // The picture frame shows the region now, and opens the entry selected in its list as a
    // double click on the entry does.
    if (region->RegionType() != rtPicture)
        return;
    // The frame is null when rtPicture's frame is of another class; a current row of -1 (no entry
    // selected) opens nothing.
    if (TFrameOptionPicture* frame = RegionFrame<TFrameOptionPicture>(rtPicture))
        if (frame->List()->currentRow() >= 0)
            frame->OpenEntry(frame->List()->currentRow());
}

void TMainForm::ActionAddAmimateBackgroundExecute()
{
    mTreeController->ShowDynamicBackground();
}

// --- The property panel (RegionPanelController).

void TMainForm::ShowPropertyPanel(TRegionInfo* region)
{
    mRegionPanel->ShowPropertyPanel(region);
}

void TMainForm::ShowRegionPanel(bool show, TRegionInfo* region)
{
    mRegionPanel->ShowRegionPanel(show, region);
}

void TMainForm::ShowFlashBorder(TRegionFlashBorder* border)
{
    mRegionPanel->ShowFlashBorder(border);
}

void TMainForm::OnRegionOptionChangeExecute(QObject* sender)
{
    // The sender is mapped to its option's tag, so the controller learns which option changed
    // without knowing the widget.
    mRegionPanel->OptionChanged(TRegionPanel::Tag(sender));
}

void TMainForm::RegionPositionChanged(TRegionInfo* region)
{
    mRegionPanel->RegionPositionChanged(region);
}

void TMainForm::RegionPagesChanged(TRegionInfo* region)
{
    // Goes through ShowPageInfo, the same path the canvas's page buttons end in.
    ShowPageInfo(region);
}

void TMainForm::PictureEntryChanged(TRegionInfo* region)
{
    mRegionPanel->PictureEntryChanged(region);
}

void TMainForm::TextFrameChanged(TEasyOleRichEdit*)
{
    // The editor argument is not used: text and flash text edits both end in the same
    // ContentChanged.
    mRegionPanel->ContentChanged();
}

void TMainForm::FlashTextFrameChanged(TEasyOleRichEdit*)
{
    mRegionPanel->ContentChanged();
}

void TMainForm::ShowScreenInfo()
{
    mRegionPanel->ShowScreenInfo();
}

void TMainForm::ShowPageInfo(TRegionInfo* region)
{
    mRegionPanel->ShowPageInfo(region);
}

// --- Preview, zoom, region placement and the left panel (PreviewController).

void TMainForm::ActionPreviewExecute()
{
    mPreview->Preview();
}

void TMainForm::SetEditingEnabled(bool enabled)
{
    // The preview controller enables or disables editing while a preview runs.
    mPreview->SetEditingEnabled(enabled);
}

void TMainForm::ToolButtonZoomInitClick()
{
    mPreview->ZoomInit();
}

void TMainForm::ToolButtonZoomInClick()
{
    mPreview->ZoomIn();
}

void TMainForm::ToolButtonZoomOutClick()
{
    mPreview->ZoomOut();
}

void TMainForm::ScrollBoxMonitorResize()
{
    // Each resize of the scroll area places the canvas again through the preview controller.
    mPreview->PlaceCanvas();
}

void TMainForm::ToolButtonRegionLeftClick()
{
    mPreview->AlignLeft();
}

void TMainForm::ToolButtonRegionRightClick()
{
    mPreview->AlignRight();
}

void TMainForm::ToolButtonRegionTopClick()
{
    mPreview->AlignTop();
}

void TMainForm::ToolButtonRegionBottomClick()
{
    mPreview->AlignBottom();
}

void TMainForm::ToolButtonLastRegionPageClick()
{
    // The "Last" button steps to the previous page of the region.
    mPreview->PreviousPage();
}

void TMainForm::ToolButtonNextRegionPageClick()
{
    mPreview->NextPage();
}

void TMainForm::btnPicturesClick()
{
    // LeftPanel switches the left panel to the picture library; btnProgramListClick switches back
    // to the tree.
    mLeftPanel->ShowPictures();
}

void TMainForm::btnProgramListClick()
{
    mLeftPanel->ShowProjectTree();
}

void TMainForm::treePicturesMouseUp(QTreeWidgetItem* node)
{
    // The preview controller handles the library node: its category is added as one picture
    // region.
    mPreview->PicturesClicked(node);
}

// --- Card commands and sending (CardCommands).

void TMainForm::ActionSendExecute()
{
    // Sending, like batch send and USB export, runs the content check inside CardCommands first.
    mCardCommands->Send();
}

void TMainForm::ActionBatchSendExecute()
{
    mCardCommands->BatchSend();
}

void TMainForm::ActionExportToUsbExecute()
{
    mCardCommands->ExportToUsb();
}

bool TMainForm::ScreenReady() const
{
    // CardCommands answers; the header's rule is that CurrentScreen is set and not being
    // previewed.
    return mCardCommands->ScreenReady();
}
