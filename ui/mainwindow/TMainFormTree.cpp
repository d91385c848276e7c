// The main window's project tree and left panel: the tree's commands and their rules are
// ProjectTreeController's, put together here with what only the window can do, beside the left
// panel's switch and the add-screen command; the canvas, the option frames and the caption
// follow the document's edits and selection.
#include "ui/mainwindow/TMainForm.h"

#include "model/project/ProjectDocument.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/ProjectTreeController.h"
#include "ui/mainwindow/TProjectTree.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

int TMainForm::ExecDialog(QDialog& dialog)
{
    return mRunDialog ? mRunDialog(dialog) : dialog.exec();
}

void TMainForm::CreateLeftPanel()
{
    mLeftPanel = std::make_unique<LeftPanel>(
        *mDocument, LeftPanel::Widgets{PanelLeft, treeProgramList, treePictures, btnPictures});
    AddScreenCommand::View view;
    view.Owner = this;
    view.RunDialog = [this](QDialog& dialog) { return ExecDialog(dialog); };
    view.PreviewMaker = [this] { return MonitorFrame->PreviewMaker(); };
    mAddScreen = std::make_unique<AddScreenCommand>(*mDocument, *mLeftPanel, *mConfig, *mCardModels,
                                                    std::move(view));
}

void TMainForm::CreateTreeCommands()
{
    ProjectTreeController::View view;
    view.Owner = this;
    view.MessageTitle = [this] { return mMessageTitle; };
    view.PreviewMaker = [this] { return MonitorFrame->PreviewMaker(); };
    view.Zoom = [this] { return MonitorFrame->Zoom(); };
    view.HighlightDynamicBackground = [this] {
        if (frmOptionDynamicBackground) {
            frmOptionDynamicBackground->HighlightImage()->show();
            frmOptionDynamicBackground->setFocus();
        }
    };
    // The canvas and the option frames let go of the screens before the tree does, as the
    // project is replaced or emptied.
    connect(mDocument, &ProjectDocument::ScreensAboutToBeReset, this, [this] { ReleaseScreens(); });
    mTreeController = std::make_unique<ProjectTreeController>(
        *mDocument, *treeProgramList, *mLeftPanel, *mAddScreen, *mProjectCommands, *mCommands,
        *mConfig, std::move(view));
    // The canvas and the option frames let go of what a delete is about to free.
    connect(mDocument, &ProjectDocument::ScreenAboutToBeRemoved, this, [this] {
        ReleaseFrames();
        MonitorFrame->SetScreen(nullptr, -1, false, -1);
    });
    connect(mDocument, &ProjectDocument::ProgramAboutToBeRemoved, this,
            [this](TProgramInfo* program) {
                ReleaseFrames();
                if (mDocument->ScreenOf(program) == MonitorFrame->LedFactory())
                    MonitorFrame->ShowProgram(-1, -1);
            });
    connect(mDocument, &ProjectDocument::RegionAboutToBeRemoved, this, [this] { ReleaseFrames(); });
    // The caption names the current screen and the project file.
    connect(mDocument, &ProjectDocument::SelectionChanged, this, [this] { UpdateCaption(); });
    connect(mDocument, &ProjectDocument::ScreenRenamed, this, [this] { UpdateCaption(); });
    connect(mDocument, &ProjectDocument::FileNameChanged, this, [this] { UpdateCaption(); });
    // A project cleared or read in has no current screen until the tree selects one.
    connect(mDocument, &ProjectDocument::ScreensReset, this, [this] { UpdateCaption(); });
}
