// The main window of the editor: the project tree on the left, the screen canvas in the middle,
// the property panel at the bottom, the menu, the tool bars and the status bar. Its parts live in
// files by concern: creation, layout, first show and closing (TMainForm.cpp), the commands and
// their controllers put together (TMainFormCommands.cpp, TMainFormActions.cpp with the project
// commands, TMainFormCardCommands.cpp with the card commands, TMainFormTree.cpp with the left
// panel, the add-screen command and the tree, TMainFormPanel.cpp, TMainFormPreview.cpp), the
// canvas following the document's selection (TMainFormProject.cpp), the status bar and the
// window's messages (TMainFormStatus.cpp). The members below that hand on to a controller are
// defined together in TMainFormEntryPoints.cpp. Its rules live in the controllers and in
// TMainFormRules, TRegionOptionRules and TStatusTable, which tests drive without the window.
#pragma once

#include "model/project/ProjectDocument.h"
#include "model/project/TLedFactory.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/CardCommands.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/ProgramServices.h"
#include "ui/mainwindow/PreviewController.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/ProjectTreeController.h"
#include "ui/mainwindow/RegionPanelController.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/colony/IScreenLookup.h"
#include "ui/editors/TDlgRtfEditor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionProgram.h"
#include "ui/mainwindow/TRegionFrames.h"

#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QActionGroup;
class QDialog;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCardModelInfoHandler;
class TEasyOleRichEdit;
class TFrameMonitor;
class TLanguageHandler;
class TMainCommandTable;
class TProjectTree;
class TRegionFlashBorder;
class TRegionInfo;
class TRegionPanel;
class TSystemConfigHandler;

// What the window's creation takes from outside besides the program's services; tests
// replace single steps.
struct TMainFormOptions
{
    // Loads the configuration files; the handler's own LoadConfigs when empty.
    std::function<bool(TSystemConfigHandler&)> LoadConfigs;
    // Whether Office documents can be imported, with the reason when not; the Office import's
    // own check when empty.
    std::function<bool(QString& message)> CheckOfficeImport;
};

class TMainForm : public QMainWindow, public IScreenLookup
{
    Q_OBJECT

public:
    // The services outlive the window.
    explicit TMainForm(ProgramServices& services, TMainFormOptions options = {},
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    // False when the creation failed (its message was shown): the window must not be shown,
    // and it opens and writes nothing.
    bool Created() const { return mCreated; }

    // --- State: the project is the document's; the window shows it.
    ProjectDocument& Document() const { return *mDocument; }
    bool Modified() const { return mDocument->Modified(); }
    void SetModified(bool modified) { mDocument->SetModified(modified); }
    const QString& MessageTitle() const { return mMessageTitle; }
    const QString& ProjectFileName() const { return mDocument->FileName(); }
    TLedFactory* CurrentScreen() const { return mDocument->CurrentScreen(); }
    TLedFactoryList& Screens() { return mDocument->Screens(); }
    bool PanelEventsEnabled() const { return mRegionPanel && mRegionPanel->EventsEnabled(); }
    TMainCommandTable& Commands() const { return *mCommands; }
    TProjectTree* Tree() const { return treeProgramList; }
    TRegionPanel* RegionPanel() const { return PanelRegionParams; }
    QWidget* MonitorParamsPanel() const { return PanelMonitorParams; }
    QLabel* StatusPanel() const { return mStatusPanel; }
    // The status bar's line of the last job's outcome, kept to be said again in the language
    // the user switches to.
    QLabel* OutcomePanel() const { return mOutcomePanel; }
    void ShowOutcome(const OutcomeRules::Entry& outcome);
    QLabel* PageInfoLabel() const { return LabelRegionPageInfos; }
    TFrameMonitor* Monitor() const { return MonitorFrame; }
    TFrameOptionProgram* ProgramFrame() const { return frmOptionProgram; }
    // The option frame of a region kind, as its class (null for another class).
    template <class Frame> Frame* RegionFrame(int typeCode) const
    {
        return mRegionFrames.FrameAs<Frame>(typeCode);
    }
    TDlgRtfEditor* RtfEditor() const { return mRtfEditor; }
    TFrameOptionDynamicBackground* DynamicBackgroundFrame() const
    {
        return frmOptionDynamicBackground;
    }
    QMenu* LanguageMenu() const { return mLanguageMenu; }
    QActionGroup* LanguageGroup() const { return mLanguageGroup; }

    // --- Start-up and closing.
    void OpenStartupProject();
    void BuildLanguageMenu();
    void FillSpeedLists();
    void CreateOptionFrames();
    void LoadProductPicture();
    void ActionSelectLanguageExecute(int index);
    void ActionShowDialogAboutExecute();
    void ActionExitExecute();

    // --- The project.
    // Replaces the project by the file's; false (its warning shown) when it could not be read.
    bool OpenProjectFile(const QString& fileName);
    // Adds a screen (AddScreenCommand): the default screen, or through the screen-parameter
    // dialog; null when nothing was added.
    TLedFactory* AddScreen(bool useDefaults, bool select);
    // Saves the project to ProjectFileName; false (its warning shown) when it was not saved.
    bool ActionSaveProjectExecute();
    // Asks for a file name and saves there; false when cancelled or failed.
    bool ActionSaveAsProjectExecute();
    // New and Open; true when the project was replaced. The project commands are
    // ProjectCommands'.
    bool ActionNewProjectExecute();
    bool ActionOpenProjectExecute();
    // Send, batch send and USB export of the current screen, after the content check
    // (TSendActions).
    void ActionSendExecute();
    void ActionBatchSendExecute();
    void ActionExportToUsbExecute();
    // Starts the configured scan-configuration tool (TScanTool).
    void ActionConfigPelvarSetExecute();
    // Enables the scan tool's entry when a tool is configured, else says why in its tool tip.
    void ShowScanToolEntry();

    // --- Card commands on the selected screen.
    // CurrentScreen is set and not being previewed.
    bool ScreenReady() const;
    void ActionNetworkSettingExecute();
    void ToolButtonSearchCardClick();
    void ActionModifyMonitorParamsExecute();

    // --- The tree's selection: a node becomes the document's selection.
    void treeProgramListChange(QTreeWidgetItem* node);
    void SelectScreen(QTreeWidgetItem* node);
    void SelectProgram(QTreeWidgetItem* node);
    void SelectRegion(QTreeWidgetItem* node);
    void ShowScreen(TLedFactory* screen, int programIndex, bool resizeOnly, int regionIndex);

    // --- The property panel (RegionPanelController).
    void ShowPropertyPanel(TRegionInfo* region);
    void ShowRegionPanel(bool show, TRegionInfo* region);
    void ShowFlashBorder(TRegionFlashBorder* border);
    void OnRegionOptionChangeExecute(QObject* sender);
    void RegionPositionChanged(TRegionInfo* region);
    void RegionPagesChanged(TRegionInfo* region);
    void PictureEntryChanged(TRegionInfo* region);
    void TextFrameChanged(TEasyOleRichEdit* editor);
    void FlashTextFrameChanged(TEasyOleRichEdit* editor);
    void ShowScreenInfo();
    void ShowPageInfo(TRegionInfo* region);

    // --- Card-model limits (each warns when it refuses), by the project's rules.
    void EnableAddActions();
    bool CanAddPrograms(int n);
    bool CanAddRegions(TProgramInfo* program, int n);
    bool CanAddRegionsOfType(TProgramInfo* program, int regionType, int n);

    // --- Window services.
    void UpdateCaption();
    void ProjectModified();
    QMessageBox::StandardButton AskSaveChanges();
    // IScreenLookup: the names of the project's screens in their order; the first screen of a
    // name; the screens of the names in their order (names without a screen skipped).
    QStringList GetScreenNames() const override;
    TLedFactory* FindScreenByName(const QString& name) const override;
    QList<TLedFactory*> GetScreensByNames(const QStringList& names) const override;
    void ShowStatus(int code);

    // --- The project tree, handed on to ProjectTreeController.
    // How the window shows its modal dialogs (the screen parameters, the picture library);
    // exec() unless replaced (tests answer the dialogs through it).
    using DialogRunner = std::function<int(QDialog& dialog)>;
    void SetDialogRunner(DialogRunner runner) { mRunDialog = std::move(runner); }
    int ExecDialog(QDialog& dialog);
    TProgramInfo* AddProgram(bool select);
    TRegionInfo* AddRegion(int regionType, bool select);
    // The default names among the objects of the parent node's children (the screens' for no
    // node) and the count of a kind in a program node's program, by the project's rules.
    QString MakeUniqueName(const QString& format, int number, QTreeWidgetItem* parentNode) const;
    QString MakeRegionName(int regionType, QTreeWidgetItem* programNode) const;
    QString MakeCloneName(const QString& name, QTreeWidgetItem* parentNode) const;
    int GetScreenCount() const;
    static int CountChildrenOfImage(QTreeWidgetItem* programNode, int regionType);
    QTreeWidgetItem* CopySourceNode() const { return mTreeController->CopySourceNode(); }
    QMenu* TreePopupMenu() const { return mTreeController->PopupMenu(); }
    void PopupMenuTreeProgramListPopup();
    void mnuTreeProgramListMoveUpClick();
    void mnuTreeProgramListMoveDownClick();
    void mnuTreeProgramListDeleteClick();
    void mnuTreeProgramListCopyClick();
    void mnuTreeProgramListPasteClick();
    void mnuTreeProgramListExpandClick();
    void mnuTreeProgramListCollapseClick();
    void mnuTreeProgramListRenameClick();
    void mnuCopyLedFactoryClick();
    void treeProgramListEdited(QTreeWidgetItem* node, const QString& newText);
    // A press on a region of the canvas: the document selects it, and the left panel shows the
    // tree. A double click does the same, and a picture region's frame then opens the entry
    // selected in its list.
    void RegionSelected(TRegionInfo* region);
    void RegionDblClicked(TRegionInfo* region);
    void ActionAddAmimateBackgroundExecute();

    // --- Preview, zoom and region placement (PreviewController).
    void ActionPreviewExecute();
    void SetEditingEnabled(bool enabled);
    void ToolButtonZoomInitClick();
    void ToolButtonZoomInClick();
    void ToolButtonZoomOutClick();
    void ScrollBoxMonitorResize();
    void ToolButtonRegionLeftClick();
    void ToolButtonRegionRightClick();
    void ToolButtonRegionTopClick();
    void ToolButtonRegionBottomClick();
    void ToolButtonLastRegionPageClick();
    void ToolButtonNextRegionPageClick();
    // The left panel shows the picture library, or the project tree (LeftPanel).
    void btnPicturesClick();
    void btnProgramListClick();
    // The library node's category added as one picture region through the picker.
    void treePicturesMouseUp(QTreeWidgetItem* node);
    QToolBar* ClientToolBar() const { return ToolBarClient; }
    QToolBar* MainToolBar() const { return ToolBarMain; }
    QWidget* BottomPanel() const { return PanelBottom; }

protected:
    void showEvent(QShowEvent* event) override;
    // The property panel's groups wrap at the new width: the bottom area follows their height.
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Creation steps.
    bool FormCreate();
    void CreateLayout();
    // The window's commands and their controllers, each made after what it is handed.
    void CreateCommands();
    // The left panel's switch and the add-screen command, which the project's, the tree's and
    // the canvas's commands are handed.
    void CreateLeftPanel();
    void CreateProjectCommands();
    // The card commands, which save through the project commands.
    void CreateCardCommands();
    // The property panel's controller, on the panel and its option frames.
    void CreateRegionPanel();
    // The canvas and the option frames let go of every screen.
    void ReleaseScreens();
    void WireScanSetMessages();
    void Retranslate();
    void FailStartup(const QString& text, bool error);
    // Puts the tree's controller together, which sets the handlers of the tree's commands.
    void CreateTreeCommands();
    // The canvas commands' controller, on the canvas and the left panel.
    void CreatePreviewCommands();
    // The canvas shows the document's selection (the tree and the panel follow it on their own).
    void FollowSelection(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region);

    // The program's language handler.
    TLanguageHandler& Language() const { return mServices.Language(); }
    // Message boxes with the window's title.
    void Warn(const QString& text);

    void WireRegion(TRegionInfo* region);
    // Every option frame lets go of the region or program it shows (before they are freed).
    void ReleaseFrames();
    // The bottom area takes the height the panel shown asks for, the canvas keeping at least
    // kMinCanvasHeight, until the user drags the splitter: from then on the user's height stands.
    void FitBottomArea();
    // The three speed lists: the region's, the flash border's and the dynamic background's.
    QList<QComboBox*> SpeedLists() const;

    TMainFormOptions mOptions;
    bool mCreated = false;
    // The status codes posted from any thread, shown on this window's thread.
    QMetaObject::Connection mStatusConnection;

    // The program-wide services, handed in.
    ProgramServices& mServices;
    TSystemConfigHandler* mConfig = nullptr;
    TCardModelInfoHandler* mCardModels = nullptr;
    // The one shared rich-text editor dialog, owned by the window.
    QPointer<TDlgRtfEditor> mRtfEditor;

    // The project shown; a child of the window.
    ProjectDocument* mDocument = nullptr;
    // The controllers of the window's concerns, and what several of them are handed.
    std::unique_ptr<LeftPanel> mLeftPanel;
    std::unique_ptr<AddScreenCommand> mAddScreen;
    std::unique_ptr<ProjectCommands> mProjectCommands;
    std::unique_ptr<CardCommands> mCardCommands;
    std::unique_ptr<RegionPanelController> mRegionPanel;
    std::unique_ptr<PreviewController> mPreview;
    // Made with the tree's commands, once the tree is there.
    std::unique_ptr<ProjectTreeController> mTreeController;

    // Fields of the window.
    QString mMessageTitle;
    DialogRunner mRunDialog;
    bool mFirstShow = true;

    // The option frames, hosted in the region panel as they are made: one per region kind,
    // the program's and the dynamic background's.
    TRegionFrames mRegionFrames;
    QPointer<TFrameOptionProgram> frmOptionProgram;
    QPointer<TFrameOptionDynamicBackground> frmOptionDynamicBackground;

    // Layout.
    TMainCommandTable* mCommands = nullptr;
    QToolBar* ToolBarMain = nullptr;
    QWidget* PanelLeft = nullptr;
    QToolButton* btnProgramList = nullptr;
    TProjectTree* treeProgramList = nullptr;
    QTreeWidget* treePictures = nullptr;
    QToolButton* btnPictures = nullptr;
    QWidget* PanelClient = nullptr;
    QScrollArea* ScrollBoxMonitor = nullptr;
    TFrameMonitor* MonitorFrame = nullptr;
    QToolBar* ToolBarClient = nullptr;
    QWidget* PanelRegionPageInfos = nullptr;
    QLabel* LabelRegionPageInfos = nullptr;
    QWidget* PanelBottom = nullptr;
    QSplitter* mSplitterBottom = nullptr;
    bool mBottomAreaSizedByUser = false;
    QWidget* PanelMonitorParams = nullptr;
    QScrollArea* ScrollBoxRegionParams = nullptr;
    TRegionPanel* PanelRegionParams = nullptr;
    QLabel* txtCardModel = nullptr;
    QLabel* txtMonitorWidth = nullptr;
    QLabel* txtMonitorHeight = nullptr;
    QLabel* txtMonitorColorMode = nullptr;
    QLabel* txtMonitorConnectMode = nullptr;
    QLabel* txtMonitorConnectPort = nullptr;
    QLabel* ImageProductInfo = nullptr;
    QList<QLabel*> mMonitorParamLabels;
    QLabel* mStatusPanel = nullptr;
    QLabel* mOutcomePanel = nullptr;
    std::optional<OutcomeRules::Entry> mOutcome;
    int mStatusCode = 0; // the status code shown, said again after a language switch
    QMenu* mLanguageMenu = nullptr;
    QActionGroup* mLanguageGroup = nullptr;
    QList<QAction*> mLanguageActions;
};
