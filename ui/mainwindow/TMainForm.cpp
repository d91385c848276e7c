// The main window's creation, layout, first show, closing and destruction, the language menu
// and its switch, and the About box.
#include "ui/mainwindow/TMainForm.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/StatusPoster.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "core/log/TLogHandler.h"
#include "model/grid/TGridCtrlLib.h"
#include "model/regions/TPictureRegionInfo.h"
#include "render/office/TOfficeHandler.h"
#include "ui/controls/FormTranslator.h"
#include "ui/controls/TFlashBorderComboBox.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionProgram.h"
#include "ui/frames/TFrameOptionText.h"
#include "ui/mainwindow/QtOwnTexts.h"
#include "ui/mainwindow/TDlgAbout.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TRegionPanel.h"
#include "ui/services/MessageBoxService.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("TMainForm");
const TextSection kTexts(kSection);

struct ParamLabel
{
    const char* name;
    const char16_t* caption;
};

const ParamLabel kMonitorParamLabels[] = {
    {"lblCardModel", u"控制卡型号："},        {"lblMonitorWidth", u"屏幕宽度："},
    {"lblMonitorHeight", u"屏幕高度："},      {"lblMonitorColorMode", u"颜色模式："},
    {"lblMonitorConnectMode", u"通讯方式："}, {"lblMonitorConnectPort", u"通讯端口："},
};

// Lists and labels measured themselves in the language they were made in, and a list that
// fits its contents once keeps that first measure: after a switch every list measures its items
// again, and every layout forgets the sizes it kept, from the controls out to the window.
void MeasureAgain(QWidget* window)
{
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        // A list keeps its size and its least size from the items it first measured until its
        // style changes: it is told so, and measures the items it has now.
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(list, &styleChange);
    }
    // A layout keeps each control's measure until the control itself says it changed.
    for (QWidget* control : window->findChildren<QWidget*>())
        control->updateGeometry();
    const QList<QLayout*> layouts = window->findChildren<QLayout*>();
    for (QLayout* layout : layouts)
        layout->invalidate();
    // Inner layouts first, so each outer one lays out the new measures of what it holds.
    for (auto it = layouts.crbegin(); it != layouts.crend(); ++it)
        (*it)->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

TMainForm::TMainForm(ProgramServices& services, TMainFormOptions options, QWidget* parent)
    : QMainWindow(parent), mOptions(std::move(options)), mServices(services),
      mConfig(&services.Config()), mCardModels(&services.CardModels()),
      mDocument(new ProjectDocument(this))
{
    setObjectName(QStringLiteral("MainForm"));
    connect(mDocument, &ProjectDocument::SelectionChanged, this, &TMainForm::FollowSelection);
    mCreated = FormCreate();
}

TMainForm::~TMainForm()
{
    QObject::disconnect(mStatusConnection);
    OutcomeRules::SetStatusBarSink({});
    // A node being renamed hands its text over when its edit box goes with the tree, after
    // this window is gone: the rename is dropped instead.
    if (treeProgramList)
        treeProgramList->SetEditHandler({});
    // The frames and the screens go first, then the shared editor; the program's services
    // outlive the window.
    ReleaseFrames();
    mRegionFrames.Delete();
    // Freeing the screens is no change of the project, and the window no longer follows it.
    mDocument->disconnect(this);
    mDocument->Screens().SetOnModified({});
    // The screens' controls lie on the canvas: the canvas lets go of its screen, and the
    // screens go before the canvas does.
    if (MonitorFrame)
        MonitorFrame->SetScreen(nullptr, -1, false, -1);
    // The tree and the panel stop following the document before its screens go, so nothing is
    // selected or filled anew while the window is taken down.
    mTreeController.reset();
    mRegionPanel.reset();
    mDocument->Clear();
    delete frmOptionDynamicBackground.data();
    delete frmOptionProgram.data();
    delete mRtfEditor.data();
}

void TMainForm::FailStartup(const QString& text, bool error)
{
    if (error)
        ShowError(this, text, mMessageTitle);
    else
        ShowWarning(this, text, mMessageTitle);
    // The window stays hidden: the program ends without running its event loop.
    TLogHandler::Log(QStringLiteral("start-up failed: %1").arg(text));
}

bool TMainForm::FormCreate()
{
    mFirstShow = true;

    // Qt's own buttons and file dialogs speak the program's language too.
    QtOwnTexts::Use(Language().GetLanguageCode());
    mMessageTitle = Language().GetFormCaption(this, QStringLiteral(u"Zelnor图文编辑软件"));

    const bool configLoaded =
        mOptions.LoadConfigs ? mOptions.LoadConfigs(*mConfig) : mConfig->LoadConfigs();
    if (!configLoaded) {
        FailStartup(
            Language().GetMessage(QStringLiteral("Comm.InitFail"), QStringLiteral(u"初始化失败！")),
            false);
        return false;
    }

    if (mCardModels->ModelNames().isEmpty()) {
        FailStartup(Language().GetText(kSection, QStringLiteral("Messages.LoadSystemConfigFail"),
                                       QStringLiteral(u"加载系统配置失败！")),
                    true);
        return false;
    }

    mRtfEditor = new TDlgRtfEditor(this);
    mRtfEditor->setObjectName(QStringLiteral("DlgRtfEditor"));
    CreateLayout();
    CreateCommands();
    CreateOptionFrames();
    FillSpeedLists();
    mDocument->SetModified(false);

    FormTranslator(Language()).TranslateForm(this);
    Retranslate();
    BuildLanguageMenu();
    mMessageTitle = Language().GetFormCaption(this, QStringLiteral(u"Zelnor图文编辑软件"));
    UpdateCaption();
    LoadProductPicture();
    WireScanSetMessages();
    mStatusConnection = StatusPoster::Connect(this, &TMainForm::ShowStatus);

    // The grid editor is our own and always present. Without LibreOffice, Word, Excel and HTML
    // entries show no pages: the program says so and starts.
    if (!TGridCtrlLib::IsLoaded()) {
        FailStartup(
            Language().GetMessage(QStringLiteral("Comm.InitFail"), QStringLiteral(u"初始化失败！")),
            false);
        return false;
    }
    QString officeMessage;
    const bool officeAvailable = mOptions.CheckOfficeImport
                                     ? mOptions.CheckOfficeImport(officeMessage)
                                     : TOfficeHandler::CheckOfficeImport(officeMessage);
    if (!officeAvailable) {
        TLogHandler::Log(officeMessage);
        mStatusPanel->setStyleSheet(QString());
        mStatusPanel->setText(officeMessage);
        mStatusPanel->setToolTip(officeMessage);
    }
    return true;
}

void TMainForm::CreateLayout()
{
    // The window opens maximised; this is its size when restored.
    resize(1028, 665);
    setMinimumSize(121, 55);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelMain"));
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitterBottom = new QSplitter(Qt::Vertical, central);
    splitterBottom->setObjectName(QStringLiteral("SplitterBottom"));
    centralLayout->addWidget(splitterBottom);

    auto* splitterLeft = new QSplitter(Qt::Horizontal, splitterBottom);
    splitterLeft->setObjectName(QStringLiteral("SplitterLeft"));

    // Left: the project tree between its two switch buttons.
    PanelLeft = new QWidget(splitterLeft);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelLeft->setMinimumWidth(60);
    auto* left = new QVBoxLayout(PanelLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    btnProgramList = new QToolButton(PanelLeft);
    btnProgramList->setObjectName(QStringLiteral("btnProgramList"));
    btnProgramList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnProgramList->setToolButtonStyle(Qt::ToolButtonTextOnly);
    treeProgramList = new TProjectTree(PanelLeft);
    auto* pictures = new QTreeWidget(PanelLeft);
    pictures->setObjectName(QStringLiteral("treePictures"));
    pictures->setHeaderHidden(true);
    treePictures = pictures;
    treePictures->hide();
    btnPictures = new QToolButton(PanelLeft);
    btnPictures->setObjectName(QStringLiteral("btnPictures"));
    btnPictures->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnPictures->setToolButtonStyle(Qt::ToolButtonTextOnly);
    left->addWidget(btnProgramList);
    left->addWidget(treeProgramList, 1);
    left->addWidget(treePictures, 1);
    left->addWidget(btnPictures);

    // Centre: the canvas in its scroll box, the zoom, alignment and page tool bar below.
    PanelClient = new QWidget(splitterLeft);
    PanelClient->setObjectName(QStringLiteral("PanelClient"));
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    ScrollBoxMonitor = new QScrollArea(PanelClient);
    ScrollBoxMonitor->setObjectName(QStringLiteral("ScrollBoxMonitor"));
    // Silver around the canvas. Set as the window colour: a background role set here would
    // pass down to the canvas's black panel and paint it silver too.
    QPalette silver = ScrollBoxMonitor->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    ScrollBoxMonitor->setPalette(silver);
    ScrollBoxMonitor->viewport()->setAutoFillBackground(true);
    ScrollBoxMonitor->setWidgetResizable(false);
    ScrollBoxMonitor->setAlignment(Qt::AlignCenter);
    MonitorFrame = new TFrameMonitor;
    MonitorFrame->setObjectName(QStringLiteral("MonitorFrame"));
    ScrollBoxMonitor->setWidget(MonitorFrame);
    client->addWidget(ScrollBoxMonitor, 1);
    ToolBarClient = new QToolBar(PanelClient);
    ToolBarClient->setObjectName(QStringLiteral("ToolBarClient"));
    ToolBarClient->setIconSize(QSize(16, 16));
    PanelRegionPageInfos = new QWidget(ToolBarClient);
    PanelRegionPageInfos->setObjectName(QStringLiteral("PanelRegionPageInfos"));
    auto* pageLayout = new QHBoxLayout(PanelRegionPageInfos);
    pageLayout->setContentsMargins(2, 0, 2, 0);
    LabelRegionPageInfos = new QLabel(PanelRegionPageInfos);
    LabelRegionPageInfos->setObjectName(QStringLiteral("LabelRegionPageInfos"));
    LabelRegionPageInfos->setAlignment(Qt::AlignCenter);
    pageLayout->addWidget(LabelRegionPageInfos);
    ToolBarClient->addWidget(PanelRegionPageInfos);
    client->addWidget(ToolBarClient);

    splitterLeft->addWidget(PanelLeft);
    splitterLeft->addWidget(PanelClient);
    splitterLeft->setStretchFactor(0, 0);
    splitterLeft->setStretchFactor(1, 1);
    splitterLeft->setSizes({169, 859});

    // Bottom: the screen information or the property panel, one at a time.
    PanelBottom = new QWidget(splitterBottom);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* bottom = new QVBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    PanelMonitorParams = new QWidget(PanelBottom);
    PanelMonitorParams->setObjectName(QStringLiteral("PanelMonitorParams"));
    auto* params = new QHBoxLayout(PanelMonitorParams);
    auto* grid = new QGridLayout;
    QLabel** values[] = {&txtCardModel,        &txtMonitorWidth,       &txtMonitorHeight,
                         &txtMonitorColorMode, &txtMonitorConnectMode, &txtMonitorConnectPort};
    const char* valueNames[] = {"txtCardModel",          "txtMonitorWidth",
                                "txtMonitorHeight",      "txtMonitorColorMode",
                                "txtMonitorConnectMode", "txtMonitorConnectPort"};
    for (int i = 0; i < 6; ++i) {
        auto* caption = new QLabel(PanelMonitorParams);
        caption->setObjectName(QLatin1String(kMonitorParamLabels[i].name));
        mMonitorParamLabels.append(caption);
        *values[i] = new QLabel(PanelMonitorParams);
        (*values[i])->setObjectName(QLatin1String(valueNames[i]));
        (*values[i])->setMinimumWidth(160);
        grid->addWidget(caption, i, 0, Qt::AlignRight);
        grid->addWidget(*values[i], i, 1);
    }
    grid->setRowStretch(6, 1);
    params->addLayout(grid);
    params->addStretch(1);
    ImageProductInfo = new QLabel(PanelMonitorParams);
    ImageProductInfo->setObjectName(QStringLiteral("ImageProductInfo"));
    params->addWidget(ImageProductInfo, 0, Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(PanelMonitorParams);

    ScrollBoxRegionParams = new QScrollArea(PanelBottom);
    ScrollBoxRegionParams->setObjectName(QStringLiteral("ScrollBoxRegionParams"));
    ScrollBoxRegionParams->setWidgetResizable(true);
    ScrollBoxRegionParams->setFrameShape(QFrame::NoFrame);
    PanelRegionParams = new TRegionPanel;
    ScrollBoxRegionParams->setWidget(PanelRegionParams);
    ScrollBoxRegionParams->hide();
    bottom->addWidget(ScrollBoxRegionParams);

    splitterBottom->addWidget(splitterLeft);
    splitterBottom->addWidget(PanelBottom);
    splitterBottom->setStretchFactor(0, 1);
    splitterBottom->setStretchFactor(1, 0);
    splitterBottom->setSizes({410, 255});
    mSplitterBottom = splitterBottom;
    // Only a drag moves the splitter with this signal; the window's own setSizes does not.
    connect(splitterBottom, &QSplitter::splitterMoved, this,
            [this] { mBottomAreaSizedByUser = true; });
    setCentralWidget(central);

    // Status: one panel 300 wide.
    mStatusPanel = new QLabel(this);
    mStatusPanel->setObjectName(QStringLiteral("StatusBarSystemPanel0"));
    mStatusPanel->setMinimumWidth(300);
    statusBar()->setObjectName(QStringLiteral("StatusBarSystem"));
    statusBar()->addWidget(mStatusPanel, 1);
    // The last send, export or card command's outcome, with its screen and time.
    mOutcomePanel = new QLabel(this);
    mOutcomePanel->setObjectName(QStringLiteral("StatusBarOutcome"));
    statusBar()->addPermanentWidget(mOutcomePanel);
    OutcomeRules::SetStatusBarSink(
        [this](const OutcomeRules::Entry& outcome) { ShowOutcome(outcome); });

    connect(treeProgramList, &TProjectTree::RegionNodeAdded, this,
            [this](TRegionInfo* region) { WireRegion(region); });
    connect(btnProgramList, &QToolButton::clicked, this, [this] { btnProgramListClick(); });
    connect(btnPictures, &QToolButton::clicked, this, [this] { btnPicturesClick(); });
}

void TMainForm::Retranslate()
{
    mCommands->Retranslate();
    ShowScanToolEntry();
    btnProgramList->setText(kTexts.Text(QStringLiteral("btnProgramList.Caption"), u"节目管理"));
    btnPictures->setText(kTexts.Text(QStringLiteral("btnPictures.Caption"), u"图片资源库"));
    for (QLabel* label : mMonitorParamLabels)
        for (const ParamLabel& text : kMonitorParamLabels)
            if (label->objectName() == QLatin1String(text.name))
                label->setText(
                    kTexts.Text(label->objectName() + QStringLiteral(".Caption"), text.caption));
    PanelRegionParams->Retranslate();
    // The speed notes in the new language, each list keeping its speed.
    const QStringList speeds = TMainFormRules::SpeedItems();
    for (QComboBox* list : SpeedLists())
        PanelRegionParams->FillSpeedList(list, speeds);
    mTreeController->Retranslate();
    mPreview->Retranslate();
    if (CurrentScreen())
        ShowScreenInfo();
    // The status bar says what it keeps again, in the new language.
    if (mStatusPanel)
        ShowStatus(mStatusCode);
    if (mOutcomePanel && mOutcome)
        ShowOutcome(*mOutcome);
}

void TMainForm::CreateOptionFrames()
{
    // The option frames: the region kinds' frames (from the kinds' table) and the program
    // frame in the region panel's frame place, the dynamic-background frame in its own place.
    // Each gets its field's name as object name, and starts hidden.
    mRegionFrames.Create([this](QWidget* frame) { PanelRegionParams->AddRegionFrame(frame); });
    TFrameOptionPicture* picture = RegionFrame<TFrameOptionPicture>(rtPicture);
    picture->SetRtfEditor(mRtfEditor);
    frmOptionProgram = new TFrameOptionProgram;
    frmOptionProgram->setObjectName(QStringLiteral("frmOptionProgram"));
    PanelRegionParams->AddRegionFrame(frmOptionProgram);
    frmOptionDynamicBackground = new TFrameOptionDynamicBackground;
    frmOptionDynamicBackground->setObjectName(QStringLiteral("frmOptionDynamicBackground"));
    PanelRegionParams->AddDynamicBackgroundFrame(frmOptionDynamicBackground);
    PanelRegionParams->ShowPart(TRegionPanel::Part::DynamicBackground, false);
    // The text frame writes every edit into its region itself; the window only follows.
    TFrameOptionText* text = RegionFrame<TFrameOptionText>(rtText);
    connect(text, &TFrameOptionText::OnChange, this,
            [this, text](QObject*) { TextFrameChanged(text->Editor()); });
    connect(RegionFrame<TFrameOptionFlashText>(rtFlashText), &TFrameOptionFlashText::OnChange, this,
            [this](QObject*) { FlashTextFrameChanged(nullptr); });
    connect(picture, &TFrameOptionPicture::OnEntryChanged, this,
            [this](TPictureRegionInfo* region) { PictureEntryChanged(region); });
    CreateRegionPanel();
}

QList<QComboBox*> TMainForm::SpeedLists() const
{
    QList<QComboBox*> lists = PanelRegionParams->SpeedLists();
    if (frmOptionDynamicBackground)
        lists.append(frmOptionDynamicBackground->SpeedList());
    return lists;
}

void TMainForm::FillSpeedLists()
{
    PanelRegionParams->FillBorderPatterns();
    const QStringList speeds = TMainFormRules::SpeedItems();
    for (QComboBox* list : SpeedLists()) {
        const QSignalBlocker blocker(list);
        PanelRegionParams->FillSpeedList(list, speeds);
        list->setCurrentIndex(TMainFormRules::kDefaultSpeedIndex);
    }
    TRegionPanel::Values mode;
    mode.DisplayMode = 2;
    PanelRegionParams->Fill(mode);
}

void TMainForm::LoadProductPicture()
{
    const QString fileName = InstallFolders::ConfigPath() + QStringLiteral("qdhm2.cvz");
    if (!QFile::exists(fileName))
        return;
    QPixmap picture;
    if (picture.load(fileName, "PNG") && !picture.isNull())
        ImageProductInfo->setPixmap(picture);
}

void TMainForm::BuildLanguageMenu()
{
    for (QAction* action : mLanguageActions) {
        mLanguageMenu->removeAction(action);
        delete action;
    }
    mLanguageActions.clear();
    QAction* automatic = mCommands->Action(QStringLiteral("ActionSelectLanguage"));
    automatic->setCheckable(true);
    automatic->setData(0);
    mLanguageGroup->addAction(automatic);
    const QStringList& names = Language().LanguageNames();
    for (int i = 1; i < names.size(); ++i) {
        auto* action = new QAction(names[i], this);
        action->setObjectName(QStringLiteral("ActionSelectLanguage%1").arg(i));
        action->setCheckable(true);
        action->setData(i);
        mLanguageGroup->addAction(action);
        mLanguageMenu->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { ActionSelectLanguageExecute(i); });
        mLanguageActions.append(action);
    }
    const QList<QAction*> entries = mLanguageMenu->actions();
    const int current = Language().CurrentIndex();
    if (current >= 0 && current < entries.size())
        entries[current]->setChecked(true);
}

void TMainForm::ActionSelectLanguageExecute(int index)
{
    Language().SetLanguageIndex(index);
    if (!Language().Changed())
        return;
    QtOwnTexts::Use(Language().GetLanguageCode());
    FormTranslator(Language()).TranslateForm(this);
    Retranslate();
    // The option frames (and the shared rich-text editor) translate themselves on the
    // application's language-change event.
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &languageChange);
    // The application passes the switch on to every window as posted events: the frames take
    // their new texts now, so the panel can give the frame shown its new width.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    MeasureAgain(this);
    mRegionPanel->FitRegionFrame();
    // The frame's new width moves the panel's other groups: lay them out with it.
    MeasureAgain(this);
    if (mRtfEditor)
        mRtfEditor->Retranslate();
    mMessageTitle = Language().GetFormCaption(this, QStringLiteral(u"Zelnor图文编辑软件"));
    UpdateCaption();
    if (TRegionInfo* region = mDocument->CurrentRegion())
        ShowPageInfo(region);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
}

void TMainForm::ActionShowDialogAboutExecute()
{
    if (mDocument->Previewing())
        return;
    TDlgAbout about(this);
    about.exec();
}

void TMainForm::ActionExitExecute()
{
    close();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!mFirstShow || !mCreated)
        return;
    mFirstShow = false;
    OpenStartupProject();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!mCreated) {
        event->accept();
        return;
    }
    // Closing stops the preview first, with the window unlocked again should it stay open.
    if (mDocument->Previewing())
        ActionPreviewExecute();
    if (AskSaveChanges() == QMessageBox::Cancel) {
        event->ignore();
        return;
    }
    event->accept();
}

void TMainForm::Warn(const QString& text)
{
    ShowWarning(this, text, mMessageTitle);
}
