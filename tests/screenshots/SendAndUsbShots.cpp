// Pictures of the send dialog (before the send, at about 40 %, after a success and after a
// failure) and of the USB export dialog (two drives listed, every option ticked, and an export
// running, written and refused by a full drive, each as the dialog's own run leaves it).
#include "tests/screenshots/ScreenshotRegistry.h"

#include "comm/frames/TProtocolResult.h"
#include "core/Exception.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "platform/drives/RemovableDriveProvider.h"
#include "send/ScreenSendJob.h"
#include "send/UsbExportJob.h"
#include "ui/dialogs/send/TDlgSend.h"
#include "ui/dialogs/send/TDlgUsbForm.h"
#include "ui/mainwindow/ProgramServices.h"

#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace {

TLedFactory* KeepScreen(ShotContext& context)
{
    context.Keep(
        std::make_unique<NowSource::FixedScope>(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7))));
    auto* screen = context.Keep(std::make_unique<TLedFactory>());
    screen->Settings().SetName(QStringLiteral("Hall"));
    screen->Settings().SetWidth(192);
    screen->Settings().SetHeight(64);
    auto program = std::make_unique<TProgramInfo>(nullptr, 64, 192);
    program->SetName(QStringLiteral("P1"));
    program->SetSize(192, 64);
    TProgramInfo& added = *program;
    screen->Programs().Add(std::move(program));
    std::unique_ptr<TRegionInfo> clock = RegionFactory::Create(rtClock, nullptr, 64, 192);
    clock->BaseInfo()->SetWidth(192);
    clock->BaseInfo()->SetHeight(64);
    added.Regions().Add(std::move(clock));
    return screen;
}

QString Msg(const char* key, const char* defaultText)
{
    return TLanguageHandler::Current().GetMessage(QString::fromLatin1(key),
                                                  QString::fromUtf8(defaultText));
}

// The statuses of a send up to its download.
void ShowPreparation(TDlgSend& dialog)
{
    dialog.ShowStatus(Msg("Comm.ProtocolTestStart", "正在连接控制卡，请稍候..."));
    dialog.ShowStatus(Msg("Comm.MakingMonitorFile", "正在生成屏参文件..."));
    dialog.ShowStatus(Msg("Comm.MakingDataFile", "正在生成内容数据..."));
    dialog.ShowStatus(Msg("Comm.SendingMonitorFile", "正在发送屏参文件..."));
    dialog.ShowStatus(Msg("Comm.SendingDataFile", "内容数据准备完毕，开始发送..."));
}

TDlgSend* NewSendDialog(ShotContext& context)
{
    auto* dialog = new TDlgSend(KeepScreen(context));
    dialog->SetAutoStart(false);
    return dialog;
}

RemovableDrive Drive(const char* label, const char* root, const char* fileSystem, qint64 free)
{
    RemovableDrive drive;
    drive.Label = QString::fromLatin1(label);
    drive.RootPath = QString::fromLatin1(root);
    drive.FileSystem = QString::fromLatin1(fileSystem);
    drive.FreeBytes = free;
    return drive;
}

TDlgUsbForm* NewUsbDialog(ShotContext& context)
{
    auto* drives = context.Keep(std::make_unique<ListedDriveProvider>());
    drives->SetDrives({Drive("STICK", "/media/ann/STICK", "vfat", 7'516'192'768),
                       Drive("CARD", "/media/ann/CARD", "vfat", 1'932'735'283)});
    return new TDlgUsbForm(KeepScreen(context), nullptr, drives);
}

} // namespace

DORVESSA_SCREENSHOT("dialogs/TDlgSend-idle")
{
    return NewSendDialog(context);
}

DORVESSA_SCREENSHOT("dialogs/TDlgSend-sending")
{
    TDlgSend* dialog = NewSendDialog(context);
    ShowPreparation(*dialog);
    dialog->ShowProgress(40, 12);
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgSend-succeeded")
{
    TDlgSend* dialog = NewSendDialog(context);
    ShowPreparation(*dialog);
    dialog->ShowProgress(100, 0);
    dialog->ShowStatus(Msg("Comm.SendDataFileSuccess", "发送成功。"));
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgSend-failed")
{
    TDlgSend* dialog = NewSendDialog(context);
    ShowPreparation(*dialog);
    dialog->ShowProgress(60, 8);
    // The card fell silent at the third packet of a region's file.
    TProtocolResult silent;
    silent.SetState(ResultCodeType::UnauthorizedAccessReplyPacket);
    silent.SetStep(TransferStep::FilePacket, QStringLiteral("p0_r0.acf"), 3, 5);
    const QString failure = TLanguageHandler::Current().GetMessageFmt(
        QStringLiteral("Comm.SendDataFileFail"), QStringLiteral("发送失败，错误原因：%s。"),
        {ScreenSendJob::FailureReason(silent)});
    dialog->ShowStatus(failure);
    dialog->ShowStatus(
        Msg("Comm.ScreenLeftOff", "控制卡的屏幕已关闭，其内容不完整，请检查连接后重新发送。"));
    // The run is over, as the send thread's end leaves it: the reason as the headline in the
    // error colour, what follows from it below, and the Close button.
    dialog->ShowEnd(true, failure);
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-drives")
{
    return NewUsbDialog(context);
}

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-options")
{
    TDlgUsbForm* dialog = NewUsbDialog(context);
    UsbExportOptions options;
    options.CheckTime = true;
    options.ManualTiming = true;
    options.Timing = QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7));
    options.CheckLight = true;
    options.LightValue = 12;
    options.TimeOnOff = true;
    options.OnTime = QDateTime(QDate(2000, 1, 1), QTime(7, 0, 0));
    options.OffTime = QDateTime(QDate(2000, 1, 1), QTime(23, 30, 0));
    dialog->SetOptions(options);
    return dialog;
}

// The export's three states as the dialog reaches them: a real export to a folder of the shot's
// own, held after the build for "running", and ended by the dialog itself.
namespace {

// Writes nothing: the drive is full, as the system says it in the pass's language.
class FullDrive : public UsbFileWriter
{
public:
    explicit FullDrive(QString reason) : mReason(std::move(reason)) {}
    void WriteWhole(const QString&, const QByteArray&) override { throw Exception(mReason); }

private:
    QString mReason;
};

enum class Ending
{
    Held,
    Written,
    DriveFull,
};

// The dialog must show what the run gives it; a picture of a state it never reaches is refused.
void Require(bool holds, const char* what, const TDlgUsbForm* dialog)
{
    if (!holds)
        throw std::runtime_error(std::string("the export dialog is not as its run leaves it: ") +
                                 what + " (" + dialog->PromptText().toStdString() + ")");
}

// What the dialog shows after the run the shot gave it.
void RequireRunState(const TDlgUsbForm* dialog, Ending ending)
{
    auto* exportButton = dialog->findChild<QPushButton*>(QStringLiteral("btnExport"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    Require(exportButton && cancel, "its buttons", dialog);
    const TLanguageHandler& language = TLanguageHandler::Current();
    if (ending == Ending::Held) {
        Require(dialog->Status() == TDlgUsbForm::StatusKind::Running, "running", dialog);
        Require(!exportButton->isEnabled(), "Export disabled while it runs", dialog);
        Require(cancel->text() == language.GetText(QStringLiteral("TDlgUsbForm"),
                                                   QStringLiteral("btnCancel.Caption"),
                                                   QStringLiteral("取消")),
                "Cancel while it runs", dialog);
    } else {
        Require(dialog->Status() == (ending == Ending::Written ? TDlgUsbForm::StatusKind::Success
                                                               : TDlgUsbForm::StatusKind::Failure),
                "the outcome of its run", dialog);
        Require(exportButton->isEnabled(), "Export enabled again", dialog);
        Require(cancel->text() == language.GetText(QStringLiteral("TDlgUsbForm"),
                                                   QStringLiteral("btnClose.Caption"),
                                                   QStringLiteral("关闭(&C)")),
                "Close once the run has ended", dialog);
    }
}

TDlgUsbForm* ExportingUsbDialog(ShotContext& context, Ending ending)
{
    auto* services = context.Keep(std::make_unique<ProgramServices>());
    if (services->CardModels().ModelNames().isEmpty())
        services->CardModels().LoadCardModels();
    TLedFactory* screen = KeepScreen(context);
    if (!services->CardModels().ModelNames().isEmpty())
        screen->Settings().ControlCardInfo().SetModel(services->CardModels().ModelNames().first());
    // The first scan set the installation ships.
    services->Config().LoadConfigs();
    screen->Settings().SetScanSetIndex(0, services->Config().ScanSets());
    const QString root = context.Folder() + QStringLiteral("/STICK");
    QDir().mkpath(root);
    auto* drives = context.Keep(std::make_unique<ListedDriveProvider>());
    RemovableDrive stick = Drive("STICK", "/media/ann/STICK", "vfat", 7'516'192'768);
    stick.RootPath = root;
    drives->SetDrives({stick});
    auto* dialog = new TDlgUsbForm(screen, nullptr, drives);
    const QString full = context.Language() == QLatin1String("en")
                             ? QStringLiteral("No space left on device")
                             : QStringLiteral(u"设备上没有空间");
    dialog->SetJobSetup([ending, full](UsbExportJob& job) {
        if (ending == Ending::DriveFull)
            job.SetWriter(std::make_unique<FullDrive>(full));
        if (ending == Ending::Held)
            // The build stays at its end until the dialog, closing, cancels it.
            job.OnBuilt = [&job] {
                while (!job.CancelRequested())
                    QThread::msleep(5);
            };
    });
    dialog->show();
    QEventLoop loop;
    QObject::connect(dialog, &TDlgUsbForm::ExportFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    dialog->Export();
    if (ending != Ending::Held && dialog->Thread())
        loop.exec();

    try {
        RequireRunState(dialog, ending);
    } catch (...) {
        // Freeing the dialog cancels a build still held.
        delete dialog;
        throw;
    }
    return dialog;
}

} // namespace

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-running")
{
    return ExportingUsbDialog(context, Ending::Held);
}

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-succeeded")
{
    return ExportingUsbDialog(context, Ending::Written);
}

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-failed")
{
    return ExportingUsbDialog(context, Ending::DriveFull);
}
