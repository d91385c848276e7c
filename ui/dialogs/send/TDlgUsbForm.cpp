// The USB export dialog.
#include "ui/dialogs/send/TDlgUsbForm.h"

#include "core/Exception.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/CommonFunctions.h"
#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/TLedFactory.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/card/CardStatusCodes.h"
#include "ui/dialogs/send/TMakeDataThread.h"
#include "ui/services/MessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so each control is created and named in one
// statement.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The date of the timer times: the card reads only their time of day.
QDateTime TimerMoment(const QTime& time, const QDateTime& previous)
{
    // The previous date is kept when it is valid and a valid timer time; otherwise a fixed date is
    // used. An unchanged time therefore yields the same moment as before.
    const QDate date = previous.isValid() && TDisplayInfo::IsValidTimerTime(previous)
                           ? previous.date()
                           : QDate(2000, 1, 1);
    return QDateTime(date, time);
}

} // namespace

TDlgUsbForm::TDlgUsbForm(TLedFactory* screen, QWidget* parent, RemovableDriveProvider* provider)
    : TCardDialogBase(parent), mProvider(provider ? provider : &RemovableDriveProvider::Current())
{
    setObjectName(QStringLiteral("DlgUsbForm"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    LabelSelectUsb = Named(new QLabel(this), "LabelSelectUsb");
    cmbUsbDrivers = Named(new QComboBox(this), "cmbUsbDrivers");
    cmbUsbDrivers->setMinimumContentsLength(24);
    cmbUsbDrivers->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    LabelUsbFreeSize = Named(new QLabel(this), "LabelUsbFreeSize");
    txtUsbFreeSize = Named(new QLabel(this), "txtUsbFreeSize");
    LabelUsbFileSystem = Named(new QLabel(this), "LabelUsbFileSystem");
    txtUsbFileSystem = Named(new QLabel(this), "txtUsbFileSystem");
    LabelMonitorSize = Named(new QLabel(this), "LabelMonitorSize");
    txtMonitorSize = Named(new QLabel(this), "txtMonitorSize");
    LabelMonitorBoardType = Named(new QLabel(this), "LabelMonitorBoardType");
    txtMonitorBoardType = Named(new QLabel(this), "txtMonitorBoardType");
    // These four are filled by ShowScreenTexts, but this dialog never shows them.
    for (QLabel* hidden :
         {LabelMonitorSize, txtMonitorSize, LabelMonitorBoardType, txtMonitorBoardType})
        hidden->hide();

    // Clock.
    chkCheckTime = Named(new QCheckBox(this), "chkCheckTime");
    GroupBoxDateTime = Named(new QGroupBox(this), "GroupBoxDateTime");
    optManulTiming = Named(new QRadioButton(GroupBoxDateTime), "optManulTiming");
    dtDate = Named(new QDateEdit(GroupBoxDateTime), "dtDate");
    dtDate->setCalendarPopup(true);
    dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtTime = Named(new QTimeEdit(GroupBoxDateTime), "dtTime");
    dtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    optAutoTiming = Named(new QRadioButton(GroupBoxDateTime), "optAutoTiming");
    // Automatic timing and manual brightness are the defaults until SetOptions loads the screen's
    // options.
    optAutoTiming->setChecked(true);
    auto* timeLayout = new QGridLayout(GroupBoxDateTime);
    timeLayout->addWidget(optManulTiming, 0, 0);
    timeLayout->addWidget(dtDate, 0, 1);
    timeLayout->addWidget(dtTime, 0, 2);
    timeLayout->addWidget(optAutoTiming, 1, 0, 1, 3);
    LabelDateTimeNoChange = Named(new QLabel(this), "LabelDateTimeNoChange");

    // Brightness.
    chkLight = Named(new QCheckBox(this), "chkLight");
    GroupBoxLight = Named(new QGroupBox(this), "GroupBoxLight");
    optManualLight = Named(new QRadioButton(GroupBoxLight), "optManualLight");
    optManualLight->setChecked(true);
    optAutoLight = Named(new QRadioButton(GroupBoxLight), "optAutoLight");
    edtLight = Named(new TEasySpinEdit(GroupBoxLight), "edtLight");
    // Brightness ranges from 0 to 15 and starts at the top; SetOptions replaces the value.
    edtLight->SetMin(0);
    edtLight->SetMax(15);
    edtLight->SetValue(15);
    auto* lightLayout = new QHBoxLayout(GroupBoxLight);
    lightLayout->addWidget(optManualLight);
    lightLayout->addWidget(edtLight);
    lightLayout->addWidget(optAutoLight);
    lightLayout->addStretch(1);
    LabelLightNoChange = Named(new QLabel(this), "LabelLightNoChange");

    // On/off timer.
    chkTimeOnOff = Named(new QCheckBox(this), "chkTimeOnOff");
    GroupBoxOnOff = Named(new QGroupBox(this), "GroupBoxOnOff");
    LabelOn = Named(new QLabel(GroupBoxOnOff), "LabelOn");
    tmOn = Named(new QTimeEdit(GroupBoxOnOff), "tmOn");
    tmOn->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    LabelOff = Named(new QLabel(GroupBoxOnOff), "LabelOff");
    tmOff = Named(new QTimeEdit(GroupBoxOnOff), "tmOff");
    tmOff->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* onOffLayout = new QGridLayout(GroupBoxOnOff);
    onOffLayout->addWidget(LabelOn, 0, 0);
    onOffLayout->addWidget(tmOn, 0, 1);
    onOffLayout->addWidget(LabelOff, 1, 0);
    onOffLayout->addWidget(tmOff, 1, 1);
    onOffLayout->setColumnStretch(2, 1);
    LabelOnOffNoChange = Named(new QLabel(this), "LabelOnOffNoChange");

    // Status area.
    LabelPrompt = Named(new QLabel(this), "LabelPrompt");
    LabelPrompt->setWordWrap(true);
    ImageProgress = Named(new QProgressBar(this), "ImageProgress");
    // A range of 0 to 0 turns the bar into an endless busy indicator, which ShowStatus shows only
    // for a running build.
    ImageProgress->setRange(0, 0);
    ImageProgress->setTextVisible(false);
    ImageProgress->setFixedWidth(64);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    ImageSuccess = Named(new QLabel(this), "ImageSuccess");
    ImageSuccess->setPixmap(
        style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(iconSize, iconSize));
    ImageFail = Named(new QLabel(this), "ImageFail");
    ImageFail->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize, iconSize));

    btnExport = Named(new QPushButton(this), "btnExport");
    btnExport->setDefault(true);
    btnCancel = Named(new QPushButton(this), "btnCancel");

    auto* driveLayout = new QGridLayout;
    driveLayout->addWidget(LabelSelectUsb, 0, 0);
    driveLayout->addWidget(cmbUsbDrivers, 0, 1, 1, 3);
    driveLayout->addWidget(LabelUsbFreeSize, 1, 0);
    driveLayout->addWidget(txtUsbFreeSize, 1, 1);
    driveLayout->addWidget(LabelUsbFileSystem, 1, 2);
    driveLayout->addWidget(txtUsbFileSystem, 1, 3);
    driveLayout->addWidget(LabelMonitorSize, 2, 0);
    driveLayout->addWidget(txtMonitorSize, 2, 1);
    driveLayout->addWidget(LabelMonitorBoardType, 2, 2);
    driveLayout->addWidget(txtMonitorBoardType, 2, 3);
    driveLayout->setColumnStretch(1, 1);
    driveLayout->setColumnStretch(3, 1);

    auto* options = new QGridLayout;
    options->addWidget(chkCheckTime, 0, 0, Qt::AlignTop);
    options->addWidget(GroupBoxDateTime, 0, 1);
    // Each row puts its group box and its no-change label in the same cell, and UpdateGroups shows
    // exactly one of the two, following the row's checkbox.
    options->addWidget(LabelDateTimeNoChange, 0, 1, Qt::AlignTop);
    options->addWidget(chkLight, 1, 0, Qt::AlignTop);
    options->addWidget(GroupBoxLight, 1, 1);
    options->addWidget(LabelLightNoChange, 1, 1, Qt::AlignTop);
    options->addWidget(chkTimeOnOff, 2, 0, Qt::AlignTop);
    options->addWidget(GroupBoxOnOff, 2, 1);
    options->addWidget(LabelOnOffNoChange, 2, 1, Qt::AlignTop);
    options->setColumnStretch(1, 1);

    auto* status = new QHBoxLayout;
    status->addWidget(ImageProgress);
    status->addWidget(ImageSuccess);
    status->addWidget(ImageFail);
    status->addWidget(LabelPrompt, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    setMinimumWidth(440);
    layout->addLayout(driveLayout);
    layout->addLayout(options);
    layout->addLayout(status);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(chkCheckTime, &QCheckBox::toggled, this, &TDlgUsbForm::UpdateGroups);
    connect(chkLight, &QCheckBox::toggled, this, &TDlgUsbForm::UpdateGroups);
    connect(chkTimeOnOff, &QCheckBox::toggled, this, &TDlgUsbForm::UpdateGroups);
    // Changing the selection refreshes free space and file system. RefreshDrives blocks this
    // signal while it refills the list.
    connect(cmbUsbDrivers, &QComboBox::currentIndexChanged, this, &TDlgUsbForm::ShowDrive);
    connect(btnExport, &QPushButton::clicked, this, &TDlgUsbForm::Export);
    connect(btnCancel, &QPushButton::clicked, this, &TDlgUsbForm::CancelClicked);
    // The drive list follows plugging and unplugging at any time, also while a build runs.
    connect(mProvider, &RemovableDriveProvider::DrivesChanged, this, &TDlgUsbForm::RefreshDrives);

    // Hides the prompt and all three status icons before anything else is shown.
    ShowStatus(StatusKind::None, QString());
    Retranslate();
    // SetScreen loads the screen's options into the controls. RefreshDrives comes last, so the
    // drive list and the Export button reflect mClosable at that moment.
    SetScreen(screen);
    UpdateGroups();
    RefreshDrives();
}

TDlgUsbForm::~TDlgUsbForm()
{
    // Joined before any control goes; its queued signal dies with the dialog.
    mThread.reset();
}

void TDlgUsbForm::Retranslate()
{
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("导入U盘")));
    LabelSelectUsb->setText(
        Texts().Caption(QStringLiteral("LabelSelectUsb"), QStringLiteral("选择USB驱动器")));
    LabelUsbFreeSize->setText(
        Texts().Caption(QStringLiteral("LabelUsbFreeSize"), QStringLiteral("可用容量：")));
    LabelUsbFileSystem->setText(
        Texts().Caption(QStringLiteral("LabelUsbFileSystem"), QStringLiteral("文件格式：")));
    LabelMonitorSize->setText(
        Texts().Caption(QStringLiteral("LabelMonitorSize"), QStringLiteral("屏体尺寸：")));
    LabelMonitorBoardType->setText(
        Texts().Caption(QStringLiteral("LabelMonitorBoardType"), QStringLiteral("单元板类型：")));
    chkCheckTime->setText(
        Texts().Caption(QStringLiteral("chkCheckTime"), QStringLiteral("校时：")));
    optManulTiming->setText(
        Texts().Caption(QStringLiteral("optManulTiming"), QStringLiteral("手动")));
    optAutoTiming->setText(
        Texts().Caption(QStringLiteral("optAutoTiming"), QStringLiteral("系统时间")));
    LabelDateTimeNoChange->setText(
        Texts().Caption(QStringLiteral("LabelDateTimeNoChange"), QStringLiteral("保持不变")));
    chkLight->setText(Texts().Caption(QStringLiteral("chkLight"), QStringLiteral("亮度调节：")));
    optManualLight->setText(
        Texts().Caption(QStringLiteral("optManualLight"), QStringLiteral("手动")));
    optAutoLight->setText(Texts().Caption(QStringLiteral("optAutoLight"), QStringLiteral("自动")));
    LabelLightNoChange->setText(
        Texts().Caption(QStringLiteral("LabelLightNoChange"), QStringLiteral("保持不变")));
    chkTimeOnOff->setText(
        Texts().Caption(QStringLiteral("chkTimeOnOff"), QStringLiteral("定时开关屏：")));
    LabelOn->setText(Texts().Caption(QStringLiteral("LabelOn"), QStringLiteral("开机时间")));
    LabelOff->setText(Texts().Caption(QStringLiteral("LabelOff"), QStringLiteral("关机时间")));
    LabelOnOffNoChange->setText(
        Texts().Caption(QStringLiteral("LabelOnOffNoChange"), QStringLiteral("常亮")));
    btnExport->setText(Texts().Caption(QStringLiteral("btnExport"), QStringLiteral("导入U盘")));
    // The cancel text and the screen texts are rebuilt by their own helpers because they also
    // change with the export state and the screen.
    ShowCancelText();
    ShowScreenTexts();
}

void TDlgUsbForm::ShowCancelText()
{
    // The button reads Close once an export has ended and Cancel before that; CancelClicked
    // decides from mClosable what a click does.
    btnCancel->setText(mExportEnded
                           ? Texts().Caption(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"))
                           : Texts().Caption(QStringLiteral("btnCancel"), QStringLiteral("取消")));
}

void TDlgUsbForm::showEvent(QShowEvent* event)
{
    TCardDialogBase::showEvent(event);
    // From the first show on, an export may start and a missing drive is reported. RefreshDrives,
    // Export and MayClose all read this flag, and StartBuild clears it until BuildDone.
    mClosable = true;
}

void TDlgUsbForm::SetScreen(TLedFactory* screen)
{
    mScreen = screen;
    // A null screen is kept but leaves the controls as they were; Export and ShowScreenTexts then
    // do nothing.
    if (!screen)
        return;
    ShowScreenTexts();
    SetOptions(UsbExportJob::InitialOptions(screen->Settings()));
}

void TDlgUsbForm::ShowScreenTexts()
{
    if (!mScreen)
        return;
    const TMonitorInfo& settings = mScreen->Settings();
    const TLanguageHandler& language = TLanguageHandler::Current();
    txtMonitorSize->setText(language.GetTextFmt(
        QStringLiteral("TDlgUsbForm"), QStringLiteral("Messages.MonitorSize"),
        QStringLiteral("屏宽 %d 点 屏高 %d 点"), {settings.Width(), settings.Height()}));
    QString scanSet = settings.ScanSet().Name;
    // Without a system configuration the scan set's own name is shown; with one, its display name.
    if (const TSystemConfigHandler* config = TSystemConfigHandler::Instance())
        scanSet = config->GetScanSetDisplayName(settings.ScanSet());
    txtMonitorBoardType->setText(language.GetTextFmt(
        QStringLiteral("TDlgUsbForm"), QStringLiteral("Messages.MonitorBoardType"),
        QStringLiteral("%s，%s"), {scanSet, settings.GetColorModeName()}));
}

void TDlgUsbForm::SetOptions(const UsbExportOptions& options)
{
    chkCheckTime->setChecked(options.CheckTime);
    optManulTiming->setChecked(options.ManualTiming);
    optAutoTiming->setChecked(!options.ManualTiming);
    // An invalid timing, or one not after ZeroDateTime, shows the current time instead.
    const QDateTime timing =
        options.Timing.isValid() && options.Timing > TDisplayInfo::ZeroDateTime()
            ? options.Timing
            : NowSource::Now();
    dtDate->setDate(timing.date());
    dtTime->setTime(timing.time());
    chkLight->setChecked(options.CheckLight);
    optAutoLight->setChecked(options.AutoLight);
    optManualLight->setChecked(!options.AutoLight);
    edtLight->SetValue(options.LightValue);
    chkTimeOnOff->setChecked(options.TimeOnOff);
    tmOn->setTime(options.OnTime.time());
    tmOff->setTime(options.OffTime.time());
    // setChecked emits toggled only on a change, so the groups are updated here also for the case
    // where nothing changed.
    UpdateGroups();
}

UsbExportOptions TDlgUsbForm::Options() const
{
    UsbExportOptions options;
    options.CheckTime = chkCheckTime->isChecked();
    options.ManualTiming = optManulTiming->isChecked();
    options.Timing = QDateTime(dtDate->date(), dtTime->time());
    options.CheckLight = chkLight->isChecked();
    options.AutoLight = optAutoLight->isChecked();
    // Commits a value still being typed before it is read.
    edtLight->EditExit();
    options.LightValue = edtLight->Value();
    options.TimeOnOff = chkTimeOnOff->isChecked();
    // With a screen, each timer time keeps the date of the screen's current open or close time;
    // without one, TimerMoment falls back to its fixed date.
    const TDisplayInfo* display = mScreen ? &mScreen->Settings().DisplayInfo() : nullptr;
    options.OnTime =
        TimerMoment(tmOn->time(), display ? display->AutoOpenScreenTime() : QDateTime());
    options.OffTime =
        TimerMoment(tmOff->time(), display ? display->AutoCloseScreenTime() : QDateTime());
    return options;
}

void TDlgUsbForm::UpdateGroups()
{
    GroupBoxDateTime->setVisible(chkCheckTime->isChecked());
    LabelDateTimeNoChange->setVisible(!chkCheckTime->isChecked());
    GroupBoxLight->setVisible(chkLight->isChecked());
    LabelLightNoChange->setVisible(!chkLight->isChecked());
    GroupBoxOnOff->setVisible(chkTimeOnOff->isChecked());
    LabelOnOffNoChange->setVisible(!chkTimeOnOff->isChecked());
}

const RemovableDrive* TDlgUsbForm::SelectedDrive() const
{
    const int index = cmbUsbDrivers->currentIndex();
    // An empty combo gives -1, and that or an index past mDrives gives null.
    return index >= 0 && index < mDrives.size() ? &mDrives[index] : nullptr;
}

void TDlgUsbForm::SelectDrive(int index)
{
    cmbUsbDrivers->setCurrentIndex(index);
}

void TDlgUsbForm::RefreshDrives()
{
    // The selected drive stays selected when it is still there.
    const QString selected = SelectedDrive() ? SelectedDrive()->RootPath : QString();
    mDrives = mProvider->Drives();
    {
        // Blocked so that clearing and refilling fire no currentIndexChanged while the list and
        // mDrives disagree; ShowDrive runs once at the end instead.
        const QSignalBlocker blocker(cmbUsbDrivers);
        cmbUsbDrivers->clear();
        for (const RemovableDrive& drive : mDrives)
            cmbUsbDrivers->addItem(drive.DisplayName());
    }
    // Export needs a listed drive and no running build.
    btnExport->setEnabled(!mDrives.isEmpty() && mClosable);
    if (mDrives.isEmpty()) {
        txtUsbFreeSize->clear();
        txtUsbFileSystem->clear();
        // While a build runs, the missing-drive failure does not replace the running status.
        if (mClosable)
            ShowStatus(StatusKind::Failure, Texts().Text(QStringLiteral("Messages.NoUsb"),
                                                         QStringLiteral("未找到U盘，请插入U盘！")));
        return;
    }
    // The old root path is looked up in the new list, and the first drive is chosen when it is
    // gone. For example, with two drives and the second selected, unplugging the first finds the
    // second at index 0, so it stays selected.
    int index = 0;
    for (int i = 0; i < mDrives.size(); ++i)
        if (mDrives[i].RootPath == selected)
            index = i;
    cmbUsbDrivers->setCurrentIndex(index);
    // With a drive present and nothing running, any failure message, such as the missing-drive
    // one, is cleared.
    if (mClosable && mStatusKind == StatusKind::Failure)
        ShowStatus(StatusKind::None, QString());
    // Called directly because setCurrentIndex emits nothing when the index does not change.
    ShowDrive();
}

void TDlgUsbForm::ShowDrive()
{
    const RemovableDrive* drive = SelectedDrive();
    if (!drive) {
        txtUsbFreeSize->clear();
        txtUsbFileSystem->clear();
        return;
    }
    // A negative FreeBytes is taken as unknown and shows nothing.
    txtUsbFreeSize->setText(drive->FreeBytes >= 0 ? FormatByteSize(quint64(drive->FreeBytes))
                                                  : QString());
    txtUsbFileSystem->setText(drive->FileSystem.toUpper());
}

QString TDlgUsbForm::PromptText() const
{
    return LabelPrompt->text();
}

void TDlgUsbForm::ShowStatus(StatusKind kind, const QString& text)
{
    mStatusKind = kind;
    LabelPrompt->setText(text);
    // Running, Success and Failure show one icon each, and None hides both the icons and the
    // prompt. mStatusKind is kept so that RefreshDrives and BuildDone can test it.
    LabelPrompt->setVisible(kind != StatusKind::None);
    // A failure reads in the error colour, a success in the success colour.
    OutcomeRules::Paint(LabelPrompt, kind == StatusKind::Failure   ? OutcomeRules::ErrorColor()
                                     : kind == StatusKind::Success ? OutcomeRules::SuccessColor()
                                                                   : QColor());
    ImageProgress->setVisible(kind == StatusKind::Running);
    ImageSuccess->setVisible(kind == StatusKind::Success);
    ImageFail->setVisible(kind == StatusKind::Failure);
}

void TDlgUsbForm::Export()
{
    const RemovableDrive* drive = SelectedDrive();
    // Ignored without a drive, while a build runs, or without a screen.
    if (!drive || !mClosable || !mScreen)
        return;
    // Only a FAT file system goes on to the build; an unreadable or other file system gets a
    // warning box and nothing changes.
    switch (UsbExportJob::CheckFileSystem(drive->FileSystem)) {
    case UsbExportJob::FileSystemCheck::Unreadable:
        ShowWarning(this,
                    Texts().Text(QStringLiteral("Messages.ReadUsbFileSystemFail"),
                                 QStringLiteral("无法识别U盘的文件系统！")),
                    windowTitle());
        return;
    case UsbExportJob::FileSystemCheck::NotFat:
        ShowWarning(this,
                    Texts().Text(QStringLiteral("Messages.InvalidUsbFileSystemFail"),
                                 QStringLiteral("只能使用FAT或FAT32格式化的U盘！")),
                    windowTitle());
        return;
    case UsbExportJob::FileSystemCheck::Fat:
        break;
    }
    StartBuild();
}

void TDlgUsbForm::StartBuild()
{
    const RemovableDrive* drive = SelectedDrive();
    if (!drive)
        return;
    QString message;
    // Overlapping regions stop the export before anything is prepared, and the overlap check's
    // message is shown as the failure.
    if (!mScreen->CheckRegionOverlap(message)) {
        ShowStatus(StatusKind::Failure, message);
        return;
    }
    // The options and the moment are kept so that, after a successful write, ApplyOptions stores
    // exactly what was written.
    mRunningOptions = Options();
    mPreparedNow = NowSource::Now();
    UsbExportJob::Input input;
    try {
        // If Prepare fails, the dialog stays idle with its controls enabled and shows the reason
        // as the failure.
        input = UsbExportJob::Prepare(*mScreen, mRunningOptions, drive->RootPath);
    } catch (const Exception& e) {
        ShowStatus(StatusKind::Failure, e.Message());
        return;
    }
    ShowStatus(StatusKind::Running, Texts().Text(QStringLiteral("Messages.ExportToUsbRunning"),
                                                 QStringLiteral("正在生成，请稍后...")));
    // Cancel stays usable while Export, the drive list and all option controls are disabled until
    // BuildDone.
    mCancelled = false;
    mClosable = false;
    mExportEnded = false;
    ShowCancelText();
    SetEnabled({btnExport, cmbUsbDrivers, chkCheckTime, GroupBoxDateTime, chkLight, GroupBoxLight,
                chkTimeOnOff, GroupBoxOnOff},
               false);
    mThread = std::make_unique<TMakeDataThread>(std::move(input));
    // The setup hook may adjust the job before the thread starts.
    if (mJobSetup)
        mJobSetup(mThread->Job());
    connect(mThread.get(), &TMakeDataThread::Done, this, &TDlgUsbForm::BuildDone);
    mThread->start();
}

void TDlgUsbForm::BuildDone()
{
    if (!mThread)
        return;
    // Joins the thread so its result can be copied into mLastResult, which outlives the thread
    // object.
    mThread->wait();
    mLastResult = std::make_unique<UsbExportJob::Result>(mThread->Result());
    mThread.reset();
    mClosable = true;
    SetEnabled({cmbUsbDrivers, chkCheckTime, GroupBoxDateTime, chkLight, GroupBoxLight,
                chkTimeOnOff, GroupBoxOnOff},
               true);
    // Export comes back only if a drive is still listed.
    btnExport->setEnabled(!mDrives.isEmpty());
    // Nothing runs any more: the button closes the dialog.
    mExportEnded = true;
    ShowCancelText();

    const UsbExportJob::Result& result = *mLastResult;
    switch (result.Code) {
    case UsbExportJob::kWritten: {
        // What reached the drive now holds for the screen too.
        UsbExportJob::ApplyOptions(mScreen->Settings(), mRunningOptions, mPreparedNow);
        QString text = Texts().Text(QStringLiteral("Messages.ExportToUsbSuccess"),
                                    QStringLiteral("文件已成功导入到U盘。"));
        // Content files that were not found are listed on a second line after the success text.
        if (!result.MissingFiles.isEmpty())
            text +=
                QLatin1Char('\n') + TLanguageHandler::Current().GetMessageFmt(
                                        QStringLiteral("Comm.MissingContentFiles"),
                                        QStringLiteral("以下文件未找到，发送的内容中不含它们：%s"),
                                        {result.MissingFiles.join(QStringLiteral("，"))});
        ShowStatus(StatusKind::Success, text);
        // The three options are turned off so a later export does not repeat them. Signals are
        // blocked so that UpdateGroups runs once afterwards.
        const QSignalBlocker a(chkCheckTime), b(chkLight), c(chkTimeOnOff);
        chkCheckTime->setChecked(false);
        chkLight->setChecked(false);
        chkTimeOnOff->setChecked(false);
        UpdateGroups();
        break;
    }
    case UsbExportJob::kTooBig:
        ShowStatus(StatusKind::Failure,
                   Texts().Text(QStringLiteral("Messages.OutOfStorageCapacity"),
                                QStringLiteral("导入U盘失败，生成的内容大小超出卡得剩余容量。")));
        break;
    case UsbExportJob::kCancelled:
        ShowStatus(StatusKind::Failure, Texts().Text(QStringLiteral("Messages.CancelExportToUsb"),
                                                     QStringLiteral("取消导入U盘。")));
        break;
    case UsbExportJob::kDriveMissing:
        ShowStatus(StatusKind::Failure, Texts().Text(QStringLiteral("Messages.UsbNotFound"),
                                                     QStringLiteral("未找到U盘，请插入U盘。")));
        break;
    case UsbExportJob::kWriteFailed: {
        // The failure, then which file and why, and what the drive holds now.
        const QString reason =
            result.DriveChanged
                ? TLanguageHandler::Current().GetTextFmt(
                      QStringLiteral("TDlgUsbForm"), QStringLiteral("Messages.UsbFileNotPlaced"),
                      QStringLiteral("文件 %s 无法写入（%s）。U盘上的内容不完整，请重新导入。"),
                      {result.FailedFile, result.ErrorText})
                : TLanguageHandler::Current().GetTextFmt(
                      QStringLiteral("TDlgUsbForm"), QStringLiteral("Messages.UsbFileNotWritten"),
                      QStringLiteral("文件 %s 无法写入（%s）。U盘上原有的文件未改动。"),
                      {result.FailedFile, result.ErrorText});
        ShowStatus(StatusKind::Failure, Texts().Text(QStringLiteral("Messages.ExportToUsbFail"),
                                                     QStringLiteral("导入U盘失败。")) +
                                            QLatin1Char('\n') + reason);
        break;
    }
    default:
        // Any other code is reported with the job's error text.
        ShowStatus(StatusKind::Failure, TLanguageHandler::Current().GetTextFmt(
                                            QStringLiteral("TDlgUsbForm"),
                                            QStringLiteral("Messages.ExportToUsbBuildFail"),
                                            QStringLiteral("导入U盘失败：%s"), {result.ErrorText}));
        break;
    }
    // A fresh OutcomeRules records this export alone. It judges success or failure by the status
    // just shown and reports it with the prompt text.
    OutcomeRules outcome;
    outcome.Start();
    if (mStatusKind == StatusKind::Success)
        outcome.Succeed(PromptText());
    else
        outcome.Fail(PromptText());
    outcome.Report(mScreen->Settings().Name(), QStringLiteral("TDlgUsbForm"),
                   QStringLiteral("Caption"), QStringLiteral(u"导入U盘"));
    // Emitted after the status, the controls and, on success, the screen's settings have been
    // updated.
    emit ExportFinished(result.Code);
}

void TDlgUsbForm::CancelClicked()
{
    // When idle, the button closes the dialog. While a build runs, it only asks the thread to
    // cancel, and the result still arrives through BuildDone.
    if (mClosable) {
        reject();
        return;
    }
    mCancelled = true;
    if (mThread)
        mThread->Cancel();
}

bool TDlgUsbForm::MayClose(int) const
{
    // Closing is refused while a build runs; the argument is not used.
    return mClosable;
}
