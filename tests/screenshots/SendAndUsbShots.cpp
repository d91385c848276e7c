// Pictures of the send dialog (before the send, at about 40 %, after a success and after a
// failure) and of the USB export dialog (two drives listed, a build running, a success, a
// failure, every option ticked).
#include "tests/screenshots/ScreenshotRegistry.h"

#include "comm/frames/TProtocolResult.h"
#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "platform/drives/RemovableDriveProvider.h"
#include "ui/dialogs/send/ScreenSendJob.h"
#include "ui/dialogs/send/TDlgSend.h"
#include "ui/dialogs/send/TDlgUsbForm.h"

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

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-running")
{
    TDlgUsbForm* dialog = NewUsbDialog(context);
    dialog->ShowStatus(
        TDlgUsbForm::StatusKind::Running,
        TLanguageHandler::Current().GetText(QStringLiteral("TDlgUsbForm"),
                                            QStringLiteral("Messages.ExportToUsbRunning"),
                                            QStringLiteral("正在生成，请稍后...")));
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-succeeded")
{
    TDlgUsbForm* dialog = NewUsbDialog(context);
    dialog->ShowStatus(
        TDlgUsbForm::StatusKind::Success,
        TLanguageHandler::Current().GetText(QStringLiteral("TDlgUsbForm"),
                                            QStringLiteral("Messages.ExportToUsbSuccess"),
                                            QStringLiteral("文件已成功导入到U盘。")));
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgUsbForm-failed")
{
    TDlgUsbForm* dialog = NewUsbDialog(context);
    // As the dialog tells a file that could not be written: the failure, then the file, the
    // reason and what the drive holds.
    const TLanguageHandler& language = TLanguageHandler::Current();
    dialog->ShowStatus(
        TDlgUsbForm::StatusKind::Failure,
        language.GetText(QStringLiteral("TDlgUsbForm"), QStringLiteral("Messages.ExportToUsbFail"),
                         QStringLiteral("导入U盘失败。")) +
            QLatin1Char('\n') +
            language.GetTextFmt(
                QStringLiteral("TDlgUsbForm"), QStringLiteral("Messages.UsbFileNotWritten"),
                QStringLiteral("文件 %s 无法写入（%s）。U盘上原有的文件未改动。"),
                {QStringLiteral("ALL.rcf"), QStringLiteral("No space left on device")}));
    return dialog;
}
