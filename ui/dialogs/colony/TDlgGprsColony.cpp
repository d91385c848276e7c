// The GPRS colony dialog.
#include "ui/dialogs/colony/TDlgGprsColony.h"

#include "core/language/TextSection.h"
#include "ui/dialogs/colony/TColonyManager.h"
#include "ui/dialogs/colony/TDlgColonyAddDevice.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// Defined before kTexts on purpose: namespace-scope objects in one file are built in the order
// they are written, so kSection already holds its value when kTexts is built from it.
const QString kSection = QStringLiteral("TDlgGprsColony");
const TextSection kTexts(kSection);

// The note lines are built once, on the first call, into a function-local static, and each later
// call returns that same list.
const QStringList& MemoDefaults()
{
    static const QStringList lines{
        QStringLiteral("说明："), QStringLiteral("1、常规组发送：把与终端同名的屏幕发送到该终端。"),
        QStringLiteral(
            "2、克隆组发送：把指定的主屏幕发送到所有选中的终端，按各终端的屏幕尺寸调整。"),
        QStringLiteral("3、命令只发送到用选择框选中的终端。")};
    return lines;
}

// Sets the object name and returns the same pointer, so each widget can be created, named and
// stored in a member in one statement.
template <typename T> T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace

TDlgGprsColony::TDlgGprsColony(TSystemConfigHandler& config, GprsColonySettingsInfo& gprsSettings,
                               const IScreenLookup* screens, QWidget* parent)
    : QDialog(parent), mScreens(screens),
      mController(new GprsColonyController(config, gprsSettings, screens, this))
{
    setObjectName(kSection);
    // The maximize button is on from the start; SetMaximizable takes it away while a run is busy
    // and puts it back afterwards.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    PanelTop = Named(new QWidget(this), "PanelTop");
    chkSelectAll = Named(new QCheckBox(PanelTop), "chkSelectAll");
    LabelGroups = Named(new QLabel(PanelTop), "LabelGroups");
    cmbGroups = Named(new QComboBox(PanelTop), "cmbGroups");
    cmbGroups->setMinimumContentsLength(12);
    cmbGroups->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    btnAddGroup = Named(new QPushButton(PanelTop), "btnAddGroup");
    btnDeleteGroup = Named(new QPushButton(PanelTop), "btnDeleteGroup");
    btnAddDevice = Named(new QPushButton(PanelTop), "btnAddDevice");
    btnEditDevice = Named(new QPushButton(PanelTop), "btnEditDevice");
    btnDeleteDevice = Named(new QPushButton(PanelTop), "btnDeleteDevice");
    auto* top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(chkSelectAll);
    top->addSpacing(12);
    top->addWidget(LabelGroups);
    top->addWidget(cmbGroups);
    top->addWidget(btnAddGroup);
    top->addWidget(btnDeleteGroup);
    top->addSpacing(12);
    top->addWidget(btnAddDevice);
    top->addWidget(btnEditDevice);
    top->addWidget(btnDeleteDevice);
    top->addStretch(1);

    PanelClient = Named(new QWidget(this), "PanelClient");
    ListViewCards = Named(new QTreeView(PanelClient), "ListViewCards");
    // The view shows the controller's row model directly, so row numbers in the view are row
    // numbers in the controller, which SelectedRow and SelectedRows depend on.
    ListViewCards->setModel(&mController->Rows());
    ListViewCards->setRootIsDecorated(false);
    ListViewCards->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewCards->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewCards->setContextMenuPolicy(Qt::CustomContextMenu);
    // Columns size to their contents, so a long status in a row widens its column instead of being
    // cut off.
    ListViewCards->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Both the view and its viewport get the filter: key and context-menu events arrive at the
    // view, but mouse events arrive at the viewport.
    ListViewCards->installEventFilter(this);
    ListViewCards->viewport()->installEventFilter(this);
    MemoNote = Named(new QPlainTextEdit(PanelClient), "MemoNote");
    MemoNote->setReadOnly(true);
    // The fixed width stops the note from taking space from the list, which gets the stretch
    // factor 1 below.
    MemoNote->setFixedWidth(220);
    auto* client = new QHBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(ListViewCards, 1);
    client->addWidget(MemoNote);

    PanelBottom = Named(new QWidget(this), "PanelBottom");
    optRegularSend = Named(new QRadioButton(PanelBottom), "optRegularSend");
    optRegularSend->setChecked(true);
    optCloneSend = Named(new QRadioButton(PanelBottom), "optCloneSend");
    optOpenScreen = Named(new QRadioButton(PanelBottom), "optOpenScreen");
    optCloseScreen = Named(new QRadioButton(PanelBottom), "optCloseScreen");
    optTiming = Named(new QRadioButton(PanelBottom), "optTiming");
    optQueryStatus = Named(new QRadioButton(PanelBottom), "optQueryStatus");
    btnSendProtocol = Named(new QPushButton(PanelBottom), "btnSendProtocol");
    LabelCloneScreens = Named(new QLabel(PanelBottom), "LabelCloneScreens");
    cmbCloneScreens = Named(new QComboBox(PanelBottom), "cmbCloneScreens");
    cmbCloneScreens->setMinimumContentsLength(14);
    auto* bottom = new QGridLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(optRegularSend, 0, 0);
    bottom->addWidget(optCloneSend, 0, 1);
    bottom->addWidget(optOpenScreen, 0, 2);
    bottom->addWidget(optCloseScreen, 0, 3);
    bottom->addWidget(optTiming, 0, 4);
    bottom->addWidget(optQueryStatus, 0, 5);
    // Column 6 is left empty and given the stretch, so the send button is pushed to the right edge
    // of the row.
    bottom->addWidget(btnSendProtocol, 0, 7);
    bottom->addWidget(LabelCloneScreens, 1, 0);
    // The clone-screen combo spans columns 1 and 2, under the clone-send and open-screen options.
    bottom->addWidget(cmbCloneScreens, 1, 1, 1, 2);
    bottom->setColumnStretch(6, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelTop);
    layout->addWidget(PanelClient, 1);
    layout->addWidget(PanelBottom);

    // Over the list, centred, while a run goes on.
    PanelProgress = Named(new QWidget(this), "PanelProgress");
    // The panel fills its own background, so the list under it does not show through while it sits
    // on top.
    PanelProgress->setAutoFillBackground(true);
    ProgressBar = Named(new QProgressBar(PanelProgress), "ProgressBar");
    ProgressBar->setMinimumWidth(360);
    auto* progress = new QVBoxLayout(PanelProgress);
    progress->addWidget(ProgressBar);
    // Hidden until SetBusy(true) shows it, centres it and raises it.
    PanelProgress->hide();

    PopupMenuListView = Named(new QMenu(this), "PopupMenuListView");
    // The actions start with empty text; Translate copies each one's text from its button or radio
    // button.
    mnuAddDevice = PopupMenuListView->addAction(QString());
    mnuEditDevice = PopupMenuListView->addAction(QString());
    mnuDeleteDevice = PopupMenuListView->addAction(QString());
    PopupMenuListView->addSeparator();
    mnuRegularSend = PopupMenuListView->addAction(QString());
    mnuCloneSend = PopupMenuListView->addAction(QString());
    mnuOpenScreen = PopupMenuListView->addAction(QString());
    mnuCloseScreen = PopupMenuListView->addAction(QString());
    mnuTiming = PopupMenuListView->addAction(QString());
    mnuQueryStatus = PopupMenuListView->addAction(QString());

    resize(1000, 560);

    // The controller asks for text through this callback: answer gets what was typed, and the
    // return value tells whether the input dialog was accepted.
    mController->AskText = [this](const QString& caption, const QString& prompt, QString& answer) {
        bool ok = false;
        answer = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, QString(), &ok);
        return ok;
    };
    mController->ShowDeviceDialog = [this](GprsColonyController::DeviceRequest& request) {
        return ShowDeviceDialog(request);
    };

    connect(mController, &GprsColonyController::GroupsChanged, this, &TDlgGprsColony::FillGroups);
    connect(mController, &GprsColonyController::BusyChanged, this, &TDlgGprsColony::SetBusy);
    // qMax keeps the range from going negative. A maximum of 0 gives the range 0..0, which
    // QProgressBar shows as a busy indicator and not as a percentage.
    connect(mController, &GprsColonyController::ProgressChanged, this, [this](int value, int max) {
        ProgressBar->setRange(0, qMax(0, max));
        ProgressBar->setValue(value);
    });
    connect(cmbGroups, &QComboBox::currentIndexChanged, this, [this](int index) {
        // FillGroups sets the index with signals blocked, so this runs only for a user's choice;
        // the comparison also skips a choice of the group already shown, and -1 from an emptied
        // combo is ignored.
        if (index >= 0 && index != mController->CurrentGroupIndex())
            mController->ShowGroup(index);
    });
    connect(cmbCloneScreens, &QComboBox::currentTextChanged, mController,
            &GprsColonyController::SetCloneScreen);
    connect(chkSelectAll, &QCheckBox::toggled, mController, &GprsColonyController::SetSelectAll);
    connect(btnAddGroup, &QPushButton::clicked, mController, &GprsColonyController::AddGroup);
    connect(btnDeleteGroup, &QPushButton::clicked, mController, &GprsColonyController::DeleteGroup);
    connect(btnAddDevice, &QPushButton::clicked, mController, &GprsColonyController::AddDevice);
    connect(mnuAddDevice, &QAction::triggered, mController, &GprsColonyController::AddDevice);
    // SelectedRow can return -1 when nothing is selected, and that -1 is passed on to EditDevice
    // as it is.
    const auto edit = [this] { mController->EditDevice(SelectedRow()); };
    connect(btnEditDevice, &QPushButton::clicked, this, edit);
    connect(mnuEditDevice, &QAction::triggered, this, edit);
    connect(ListViewCards, &QTreeView::doubleClicked, this, edit);
    // SelectedRows are sorted in ascending order before DeleteDevices gets them.
    const auto remove = [this] { mController->DeleteDevices(SelectedRows()); };
    connect(btnDeleteDevice, &QPushButton::clicked, this, remove);
    connect(mnuDeleteDevice, &QAction::triggered, this, remove);
    connect(btnSendProtocol, &QPushButton::clicked, this, &TDlgGprsColony::SendProtocol);
    connect(ListViewCards, &QTreeView::customContextMenuRequested, this,
            &TDlgGprsColony::ShowPopup);
    // Each popup command is paired with its radio button, so the menu runs exactly the command the
    // bottom panel would run.
    const QList<QPair<QAction*, QRadioButton*>> commands{
        {mnuRegularSend, optRegularSend}, {mnuCloneSend, optCloneSend},
        {mnuOpenScreen, optOpenScreen},   {mnuCloseScreen, optCloseScreen},
        {mnuTiming, optTiming},           {mnuQueryStatus, optQueryStatus}};
    for (const auto& [action, option] : commands) {
        // The structured binding is copied into a plain variable because a C++17 lambda cannot
        // capture a structured binding.
        QRadioButton* radio = option;
        connect(action, &QAction::triggered, this, [this, radio] { RunFromMenu(radio); });
    }

    // Translate comes before Load because it also sets the controller's headers and owner window.
    Translate();
    mController->Load();
    {
        // Signals are blocked while the combo is filled, so SetCloneScreen is not called once per
        // added item; it is called once, explicitly, just after.
        const QSignalBlocker blocker(cmbCloneScreens);
        cmbCloneScreens->addItems(mController->CloneScreenNames());
        // With no clone screens the index is -1, so currentText is empty and SetCloneScreen
        // receives an empty name.
        cmbCloneScreens->setCurrentIndex(cmbCloneScreens->count() > 0 ? 0 : -1);
    }
    mController->SetCloneScreen(cmbCloneScreens->currentText());
}

TDlgGprsColony::~TDlgGprsColony() = default;

void TDlgGprsColony::Translate()
{
    setWindowTitle(kTexts.Text("Caption", QStringLiteral("GPRS集群发送管理")));
    LabelGroups->setText(kTexts.Text("LabelGroups.Caption", QStringLiteral("群组：")));
    chkSelectAll->setText(kTexts.Text("chkSelectAll.Caption", QStringLiteral("全选")));
    btnAddGroup->setText(kTexts.Text("btnAddGroup.Caption", QStringLiteral("添加群组")));
    btnDeleteGroup->setText(kTexts.Text("btnDeleteGroup.Caption", QStringLiteral("删除群组")));
    btnAddDevice->setText(kTexts.Text("btnAddDevice.Caption", QStringLiteral("添加终端")));
    btnEditDevice->setText(kTexts.Text("btnEditDevice.Caption", QStringLiteral("修改终端")));
    btnDeleteDevice->setText(kTexts.Text("btnDeleteDevice.Caption", QStringLiteral("删除终端")));
    optRegularSend->setText(kTexts.Text("optRegularSend.Caption", QStringLiteral("常规组发送")));
    optCloneSend->setText(kTexts.Text("optCloneSend.Caption", QStringLiteral("克隆组发送")));
    optOpenScreen->setText(kTexts.Text("optOpenScreen.Caption", QStringLiteral("软件开机")));
    optCloseScreen->setText(kTexts.Text("optCloseScreen.Caption", QStringLiteral("软件关机")));
    optTiming->setText(kTexts.Text("optTiming.Caption", QStringLiteral("校时")));
    optQueryStatus->setText(kTexts.Text("optQueryStatus.Caption", QStringLiteral("查询状态")));
    btnSendProtocol->setText(kTexts.Text("btnSendProtocol.Caption", QStringLiteral("执行命令")));
    LabelCloneScreens->setText(
        kTexts.Text("LabelCloneScreens.Caption", QStringLiteral("指定主屏幕：")));
    MemoNote->setPlainText(
        kTexts.List(QStringLiteral("MemoNote.Items"), MemoDefaults()).join(QLatin1Char('\n')));
    // The popup items stand for the buttons and radio buttons.
    mnuAddDevice->setText(btnAddDevice->text());
    mnuEditDevice->setText(btnEditDevice->text());
    mnuDeleteDevice->setText(btnDeleteDevice->text());
    mnuRegularSend->setText(optRegularSend->text());
    mnuCloneSend->setText(optCloneSend->text());
    mnuOpenScreen->setText(optOpenScreen->text());
    mnuCloseScreen->setText(optCloseScreen->text());
    mnuTiming->setText(optTiming->text());
    mnuQueryStatus->setText(optQueryStatus->text());
    mController->SetHeaders();
    // The window title is read after setWindowTitle above, so the controller gets the translated
    // caption.
    mController->SetOwner(this, windowTitle());
}

void TDlgGprsColony::changeEvent(QEvent* event)
{
    // A language change rebuilds every caption, the note and the column headers, and then the base
    // class handles the event as usual.
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QDialog::changeEvent(event);
}

void TDlgGprsColony::FillGroups(const QStringList& names, int current)
{
    // Blocked signals keep clear, addItems and setCurrentIndex from reaching the
    // currentIndexChanged handler, which would otherwise send the group back to the controller.
    const QSignalBlocker blocker(cmbGroups);
    cmbGroups->clear();
    cmbGroups->addItems(names);
    cmbGroups->setCurrentIndex(current);
}

GprsColonyController::Command TDlgGprsColony::CheckedCommand() const
{
    using Command = GprsColonyController::Command;
    if (optCloneSend->isChecked())
        return Command::CloneSend;
    if (optOpenScreen->isChecked())
        return Command::OpenScreen;
    if (optCloseScreen->isChecked())
        return Command::CloseScreen;
    if (optTiming->isChecked())
        return Command::Timing;
    if (optQueryStatus->isChecked())
        return Command::QueryStatus;
    // Regular send is the fallback when none of the other five options is checked.
    return Command::RegularSend;
}

void TDlgGprsColony::SendProtocol()
{
    mController->Run(CheckedCommand());
}

void TDlgGprsColony::RunFromMenu(QRadioButton* option)
{
    // Checking the option first makes CheckedCommand return it. The run itself goes through the
    // button's click, which QAbstractButton ignores while the button is disabled, so while busy
    // the menu starts nothing.
    option->setChecked(true);
    btnSendProtocol->click();
}

QList<int> TDlgGprsColony::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : ListViewCards->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows lists rows in selection order, not in row order; sorting gives a stable
    // ascending list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TDlgGprsColony::SelectedRow() const
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return -1;
    const QModelIndex current = ListViewCards->currentIndex();
    // The current row wins only when it is one of the selected rows. With rows 2, 5 and 8
    // selected, a current row of 5 gives 5, but a current row of 3 gives 2, the lowest selected
    // row.
    return current.isValid() && rows.contains(current.row()) ? current.row() : rows.first();
}

void TDlgGprsColony::ShowPopup(const QPoint& at)
{
    const bool selected = !SelectedRows().isEmpty();
    // Edit and delete are offered only while at least one row is selected; add is always offered.
    mnuEditDevice->setEnabled(selected);
    mnuDeleteDevice->setEnabled(selected);
    // customContextMenuRequested gives a scroll area's position in viewport coordinates, so the
    // point is mapped through the viewport, not the view.
    PopupMenuListView->popup(ListViewCards->viewport()->mapToGlobal(at));
}

bool TDlgGprsColony::ShowDeviceDialog(GprsColonyController::DeviceRequest& request)
{
    TDlgColonyAddDevice dialog(mScreens, this);
    dialog.SetGroups(request.Groups, request.GroupIndex);
    dialog.SetScreens(request.Screens, request.ScreenIndex);
    dialog.SetDeviceId(request.Id);
    dialog.SetDeviceIdEnabled(request.IdEnabled);
    dialog.SetScreenEnabled(request.ScreenEnabled);
    // On cancel the request is left exactly as it came in and false tells the controller that
    // nothing was chosen.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.Id = dialog.DeviceId();
    // The screen index is read from the dialog's combo and the group index from GroupIndex, both
    // as indexes into the lists handed in by SetScreens and SetGroups.
    request.ScreenIndex = dialog.ScreenNames()->currentIndex();
    request.GroupIndex = dialog.GroupIndex();
    return true;
}

void TDlgGprsColony::SetMaximizable(bool on)
{
    Qt::WindowFlags flags = windowFlags();
    // Returning early when the flag already has the wanted value avoids touching the native window
    // on every SetBusy call.
    if (flags.testFlag(Qt::WindowMaximizeButtonHint) == on)
        return;
    flags.setFlag(Qt::WindowMaximizeButtonHint, on);
    // A window already made keeps its native window: setWindowFlags would hide it, and a
    // hidden dialog ends its modal loop.
    if (QWindow* window = windowHandle()) {
        // overrideWindowFlags only updates the widget's own record of the flags, and
        // window->setFlags changes the native window without hiding it.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void TDlgGprsColony::SetBusy(bool busy)
{
    // A run keeps the window at its size.
    SetMaximizable(!busy);
    PanelTop->setEnabled(!busy);
    // The list stays enabled (a disabled list greys its statuses) and refuses input instead.
    mListInputRefused = busy;
    MemoNote->setEnabled(!busy);
    PanelBottom->setEnabled(!busy);
    if (busy) {
        // The bar restarts at 0 for each run, before the first ProgressChanged arrives.
        ProgressBar->setValue(0);
        CentreProgress();
        PanelProgress->show();
        PanelProgress->raise();
    } else {
        PanelProgress->hide();
    }
}

bool TDlgGprsColony::eventFilter(QObject* watched, QEvent* event)
{
    // Only the list and its viewport are filtered; wheel and scroll-bar events are not in the list
    // below, so the list can still be scrolled while busy.
    if (mListInputRefused && (watched == ListViewCards || watched == ListViewCards->viewport())) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
            // Returning true consumes the event, so the view never sees it.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDlgGprsColony::CentreProgress()
{
    // adjustSize first makes the panel's layout settle, so the size hint includes the bar's
    // 360-pixel minimum width.
    PanelProgress->adjustSize();
    const QSize size = PanelProgress->sizeHint();
    // The panel is placed in the middle of the dialog. For a 1000×560 dialog and a 380×40 hint it
    // goes to (310, 260); integer division drops a half pixel.
    PanelProgress->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                               size.width(), size.height());
}

void TDlgGprsColony::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Centring runs even while the panel is hidden, so it is already in place when SetBusy shows
    // it.
    CentreProgress();
}

void TDlgGprsColony::reject()
{
    // Escape and the dialog's own cancel paths come here; the dialog closes only when the
    // controller's Close returns true.
    if (mController->Close())
        QDialog::reject();
}

void TDlgGprsColony::closeEvent(QCloseEvent* event)
{
    // Ignoring the close event keeps the title-bar close from ending the dialog in the middle of a
    // run.
    if (mController->IsBusy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
